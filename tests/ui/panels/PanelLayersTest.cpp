// The air tower's, air columns' and harmonic orbit's cached layers follow
// what they show: drawn after a change of value, shimmer, band, type,
// data, hover, form or device scale they match a new view in that state.

#include <gtest/gtest.h>

#include "tests/ui/bands/BandsTestSupport.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/Theme.h"
#include "ui/panels/AirTower.h"
#include "ui/panels/Header.h"
#include "ui/panels/HarmonicOrbit.h"

#include <functional>
#include <memory>

using velmora::ui::AirTower;
using velmora::ui::BandDisplay;
using velmora::ui::HarmonicOrbit;
using velmora::ui::Header;

namespace
{

// Fills only what the orbit cases vary. The four harmonics stay the same in each call, so two
// displays made here differ by heat, balance or distortion alone, and the level fields keep their
// zero defaults.
BandDisplay orbitDisplay (float heat, float evenOdd, float thd)
{
    BandDisplay d;
    d.harmonics[0] = 0.3f;
    d.harmonics[1] = 0.05f;
    d.harmonics[2] = 0.02f;
    d.harmonics[3] = 0.004f;
    d.evenOdd = evenOdd;
    d.thd = thd;
    d.heat = heat;
    return d;
}

TEST (PanelLayers, AirTowerDrawsWhatANewTowerDrawsAfterEachChange)
{
    VelmoraProcessor processor;
    auto& mid = *processor.apvts.getParameter ("air_mid");
    auto& high = *processor.apvts.getParameter ("air_high");
    // Both parameters live in the processor and outlive a tower, so they have to be put back by
    // hand. The start values 60 and 100 differ from the 25 and 0 that the cases set, so each of
    // those changes is a real one.
    const auto reset = [&]
    {
        velmora::test::setPlain (mid, 60.0f);
        velmora::test::setPlain (high, 100.0f);
    };
    // A new tower reads whatever the parameters hold at that moment. The size is the one the main
    // view gives the air tower, and the single tick passes an air level of 0.2 and a step of 0.5
    // s.
    const auto make = [&]
    {
        auto tower = std::make_unique<AirTower> (processor.apvts);
        tower->setSize (198, 388);
        tower->tick (0.2f, 0.5f);
        return tower;
    };

    struct Case
    {
        const char* what;
        std::function<void (AirTower&)> change;
        float scaleBefore, scaleAfter;
    };
    // The scale cases leave the tower alone, so the device scale is the only difference there: 1
    // to 2 enlarges, 2 to 0.5 shrinks by four.
    const Case cases[] {
        { "mid air", [&] (AirTower&) { velmora::test::setPlain (mid, 25.0f); }, 1.0f, 1.0f },
        { "high air off", [&] (AirTower&) { velmora::test::setPlain (high, 0.0f); }, 1.0f, 1.0f },
        // The same phase reached in one step: the sparkles twinkle, the readout moves.
        { "shimmer", [] (AirTower& t) { t.tick (0.05f, 0.7f); }, 1.0f, 1.0f },
        { "scale up", [] (AirTower&) {}, 1.0f, 2.0f },
        { "scale down", [] (AirTower&) {}, 2.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        reset();
        velmora::test::expectLayersFollow (make, c.change, c.scaleBefore, c.scaleAfter, velmora::ui::theme::backdrop,
                                           c.what);
        // The check above was handed the same change, which may have left a parameter at its
        // changed value. Without a second reset "mid air" could start at 25 and then change
        // nothing.
        reset();
        velmora::test::expectCachedImageFollows (make, c.change, c.scaleBefore, c.scaleAfter,
                                                 velmora::ui::theme::backdrop, c.what);
    }
}

TEST (PanelLayers, OrbitDrawsWhatANewOrbitDrawsAfterEachChange)
{
    // Captures nothing: the orbit gets its whole state through setData, here band 2, type 2,
    // switched on. Cases therefore need no reset between them.
    const auto make = []
    {
        auto orbit = std::make_unique<HarmonicOrbit>();
        orbit->setSize (240, 138);
        orbit->setData (2, 2, true, orbitDisplay (0.4f, 0.65f, 4.2f));
        return orbit;
    };
    // Calls the handler directly with a point 30 pixels from the right edge and 15 from the top of
    // the 240 x 138 orbit.
    const auto hover = [] (HarmonicOrbit& o)
    {
        o.mouseMove (velmora::test::makeMouseEvent (o, { 210.0f, 15.0f }, { 210.0f, 15.0f }, {}));
    };

    struct Case
    {
        const char* what;
        std::function<void (HarmonicOrbit&)> change;
        float scaleBefore, scaleAfter;
    };
    // Set against the start state, "band", "type" and "band off" each alter one setData argument,
    // while "heat and readouts" moves three display values together (heat 0.4 to 0.9, balance 0.65
    // to 0.3, distortion 4.2 to 14). "collapsed band" brings new data only after the collapse, so
    // it covers an update that arrives in the small form.
    const Case cases[] {
        { "band", [] (HarmonicOrbit& o) { o.setData (4, 2, true, orbitDisplay (0.4f, 0.65f, 4.2f)); }, 1.0f, 1.0f },
        { "type", [] (HarmonicOrbit& o) { o.setData (2, 7, true, orbitDisplay (0.4f, 0.65f, 4.2f)); }, 1.0f, 1.0f },
        { "heat and readouts", [] (HarmonicOrbit& o) { o.setData (2, 2, true, orbitDisplay (0.9f, 0.3f, 14.0f)); }, 1.0f, 1.0f },
        { "band off", [] (HarmonicOrbit& o) { o.setData (2, 2, false, orbitDisplay (0.4f, 0.65f, 4.2f)); }, 1.0f, 1.0f },
        { "hover", hover, 1.0f, 1.0f },
        { "collapsed", [] (HarmonicOrbit& o) { o.setCollapsed (true); }, 1.0f, 1.0f },
        { "collapsed band", [] (HarmonicOrbit& o) { o.setCollapsed (true); o.setData (0, 2, true, orbitDisplay (0.4f, 0.65f, 4.2f)); }, 1.0f, 1.0f },
        { "scale up", [] (HarmonicOrbit&) {}, 1.0f, 2.0f },
        { "scale down", [] (HarmonicOrbit&) {}, 2.0f, 0.5f },
    };
    for (const auto& c : cases)
        velmora::test::expectLayersFollow (make, c.change, c.scaleBefore, c.scaleAfter, velmora::ui::theme::backdrop,
                                           c.what);
}

TEST (PanelLayers, HeaderDrawsWhatANewHeaderDrawsAfterEachChange)
{
    VelmoraProcessor processor;
    const velmora::presettest::ScratchFolder userFolder;
    velmora::test::useUserPresetFolder (processor, userFolder.get());
    // The header shows a smoothed distortion, so one refresh after a change need not reach the
    // final reading. Many refreshes let a changed header and a new one come to rest at the same
    // value before they are compared.
    const auto settle = [&] (Header& h)
    {
        for (int i = 0; i < 200; ++i)
            h.refresh();
    };
    const auto make = [&]
    {
        auto header = std::make_unique<Header> (processor);
        header->setSize (1168, 40);
        settle (*header);
        return header;
    };
    const auto move = [] (Header& h, juce::Point<float> at)
    {
        h.mouseMove (velmora::test::makeMouseEvent (h, at, at, {}));
    };

    struct Case
    {
        const char* what;
        std::function<void (Header&)> change;
        float scaleBefore, scaleAfter;
    };
    // The slot case switches only from slot 0. switchSlot toggles, so an unguarded second run of
    // the change would go back to the first slot; with the guard the change can be repeated.
    const Case cases[] {
        { "preset", [&] (Header& h) { processor.presetManager->loadPreset (12); settle (h); }, 1.0f, 1.0f },
        { "slot", [&] (Header& h) { if (processor.activeSlot == 0) processor.switchSlot(); settle (h); }, 1.0f, 1.0f },
        { "hover", [&] (Header& h) { move (h, { 300.0f, 20.0f }); }, 1.0f, 1.0f },
        { "distortion", [&] (Header& h) { processor.meters.totalThd.store (7.5f); settle (h); }, 1.0f, 1.0f },
        { "size shown", [] (Header& h) { h.setUiScale (1.5f); }, 1.0f, 1.0f },
        { "scale up", [] (Header&) {}, 1.0f, 2.0f },
    };
    for (const auto& c : cases)
    {
        // Preset, slot and distortion belong to the shared processor, so the state left by one
        // case (preset 12, the other slot, 7.5) must be undone before the next builds its header.
        processor.presetManager->loadPreset (3);
        if (processor.activeSlot != 0)
            processor.switchSlot();
        processor.meters.totalThd.store (1.0f);
        velmora::test::expectLayersFollow (make, c.change, c.scaleBefore, c.scaleAfter, velmora::ui::theme::backdrop,
                                           c.what);
    }
}

} // namespace
