// The band tower: its layout, the dimmed look of a band that is off, the
// frame update into scope, picker and fader, selection by a press anywhere,
// the toggles' parameters, repaints of a still band and the picture.

#include <gtest/gtest.h>

#include "tests/ui/GestureRecorder.h"
#include "tests/ui/bands/BandsTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/Theme.h"
#include "ui/bands/BandTower.h"

#include <cmath>
#include <memory>

using velmora::test::GestureRecorder;
using velmora::ui::BandDisplay;
using velmora::ui::BandTower;

namespace
{

// Values written to the band's "type" parameter. The cases below expect a boost on kTube to count
// as hot and the same boost on kClean not to.
constexpr int kTube = 0, kClean = 10;

// Builds one tower on band index 2 of a fresh processor. Indices start at 0 while parameter ids
// start at 1, so this band's gain appears in a recorder as "b3_gain". The processor is declared
// before the tower and is therefore destroyed after it, which keeps the parameter store alive for
// as long as the tower is bound to it.
class BandTowerTest : public ::testing::Test
{
protected:
    BandTowerTest()
    {
        tower = std::make_unique<BandTower> (processor.apvts, 2);
        tower->setSize (186, 388);
        tower->onSelect = [this] (int band) { selections.push_back (band); };
    }

    juce::RangedAudioParameter& param (const char* field) { return velmora::test::bandParameter (processor, 2, field); }
    void set (const char* field, float plain) { velmora::test::setPlain (param (field), plain); }

    // The children expected to fade when the band is off. The badge is left out on purpose: it
    // switches the band back on, so it has to keep its full alpha.
    std::vector<juce::Component*> dimmable()
    {
        return { &tower->soloToggle, &tower->listenToggle, &tower->scope, &tower->picker, &tower->fader,
                 &tower->frequencyField, &tower->qField, &tower->channelStrip };
    }

    VelmoraProcessor processor;
    std::unique_ptr<BandTower> tower;
    std::vector<int> selections;
};

TEST_F (BandTowerTest, ChildrenInTheirPlaces)
{
    struct Case { juce::Component* child; juce::Rectangle<int> bounds; const char* name; };
    // Rows stand in child order, which the index check below relies on, so a new child belongs at
    // its own position here. The columns keep 10 px margins in the 186 px width: the listen toggle
    // ends at 148 + 28 = 176, and so does the q field at 110 + 66.
    const Case cases[] {
        { &tower->badge, { 10, 13, 28, 28 }, "badge" },
        { &tower->soloToggle, { 116, 13, 28, 28 }, "solo" },
        { &tower->listenToggle, { 148, 13, 28, 28 }, "listen" },
        { &tower->scope, { 10, 48, 166, 40 }, "scope" },
        { &tower->picker, { 10, 94, 166, 36 }, "picker" },
        { &tower->fader, { 10, 136, 166, 174 }, "fader" },
        { &tower->frequencyField, { 10, 316, 94, 30 }, "frequency" },
        { &tower->qField, { 110, 316, 66, 30 }, "q" },
        { &tower->channelStrip, { 10, 352, 166, 28 }, "channel" },
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.child->getBounds(), c.bounds);
        EXPECT_TRUE (c.child->isVisible());
        EXPECT_EQ (tower->getIndexOfChildComponent (c.child), index++);
    }
    // Both flags start as true so that the expectations fail unless the getter writes false. With
    // clicks refused, JUCE hands a press on the scope to the tower behind it, which is how that
    // press can still select the band.
    bool clicks = true, childClicks = true;
    tower->scope.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_EQ (tower->soloToggle.getButtonText(), "S");
    EXPECT_EQ (tower->listenToggle.getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xce\x94")));
    EXPECT_EQ (tower->soloToggle.getTooltip(), "Solo: hear only this band");
    // The escaped bytes form one UTF-8 character and need CharPointer_UTF8, because juce::String's
    // plain char constructor expects ASCII. The space after the escape also ends it; a hex digit
    // standing there would be read as part of it.
    EXPECT_EQ (tower->listenToggle.getTooltip(),
               juce::String (juce::CharPointer_UTF8 ("\xce\x94 listen: hear only the harmonics this band adds")));
    EXPECT_EQ (tower->channelStrip.getTooltip(), "Channel: Stereo, Left, Right, Mid or Side");
    EXPECT_FLOAT_EQ (tower->channelStrip.fontSize, 11.5f);
}

TEST (BandTowerCaption, FollowsTheFilterShape)
{
    const char* expected[] { "Low", "Bell", "Bell", "Bell", "High" };
    for (int band = 0; band < 5; ++band)
        EXPECT_EQ (BandTower::shapeCaption (band), expected[band]) << band;
}

// Alphas are read after a single tick with no waiting, so a gradual fade would fail here. The same
// display goes into all three ticks, which leaves the "on" parameter as the one thing that
// changes.
TEST_F (BandTowerTest, BandOffDimsItsControlsWithinOneFrame)
{
    BandDisplay display;
    display.levelMeter = 0.5f;
    display.level = 0.7f;
    tower->tick (display, 1.0f, 0.1f);
    const float phaseOn = tower->getPhase();
    // The phase runs at 2.4 per unit of frame time, so a frame of 0.1 adds 0.24.
    EXPECT_NEAR (phaseOn, 0.24f, 1.0e-6f);
    for (auto* child : dimmable())
        EXPECT_FLOAT_EQ (child->getAlpha(), 1.0f);

    set ("on", 0.0f); // from the host
    // The badge follows the parameter at once, before a tick. The dimming below is checked after
    // the next tick.
    EXPECT_FALSE (tower->badge.getToggleState());
    tower->tick (display, 1.0f, 0.1f);
    EXPECT_FALSE (tower->isBandOn());
    for (auto* child : dimmable())
        EXPECT_FLOAT_EQ (child->getAlpha(), 0.4f) << child->getName();
    EXPECT_FLOAT_EQ (tower->badge.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (tower->getPhase(), phaseOn) << "the phase stops";
    // The display still carries a meter of 0.5; the tower replaces it with zero for a band that is
    // off.
    EXPECT_EQ (tower->scope.levelMeter, 0.0f);
    EXPECT_TRUE (tower->scope.isEnabled()) << "dimmed controls stay usable";

    set ("on", 1.0f);
    tower->tick (display, 1.0f, 0.1f);
    for (auto* child : dimmable())
        EXPECT_FLOAT_EQ (child->getAlpha(), 1.0f);
    // The phase goes on from where it stood: 0.24 held while off, plus 0.24 for this frame. A
    // reset would give 0.24, and counting the frame spent off would give 0.72.
    EXPECT_NEAR (tower->getPhase(), 0.48f, 1.0e-6f);
    EXPECT_FLOAT_EQ (tower->scope.levelMeter, 0.5f);
}

// No tick is made here, so the constructor itself has to read the "on" parameter. Otherwise a band
// that is off would show at full strength until its first frame.
TEST_F (BandTowerTest, BandOffAtConstructionStartsDimmed)
{
    set ("on", 0.0f);
    BandTower off (processor.apvts, 2);
    EXPECT_FALSE (off.isBandOn());
    EXPECT_FLOAT_EQ (off.fader.getAlpha(), 0.4f);
}

TEST_F (BandTowerTest, FrameFeedsScopePickerAndFader)
{
    struct Case { bool on; float gain; int type; bool heatActive; };
    // Heat needs three things together: the band on, a gain above zero and a type other than
    // Clean. The 0.01 row shows that the smallest boost tried already counts, while exactly 0 does
    // not.
    const Case cases[] {
        { true, 6.0f, kTube, true },
        { true, 0.01f, kTube, true },
        { true, 0.0f, kTube, false },
        { true, -6.0f, kTube, false },
        { true, 6.0f, kClean, false },
        { false, 6.0f, kTube, false },
    };
    BandDisplay display;
    display.heat = 0.4f;
    display.level = 0.3f;
    display.levelMeter = 0.2f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.gain) + " dB type " + juce::String (c.type) + (c.on ? " on" : " off"));
        set ("on", c.on ? 1.0f : 0.0f);
        set ("type", (float) c.type);
        // The parameter snaps to its step, so the scope is compared with the stored value and not
        // with the number asked for.
        const float stored = velmora::test::setPlain (param ("gain"), c.gain);
        tower->tick (display, 3.5f, 0.033f);
        EXPECT_EQ (tower->fader.isHeatActive(), c.heatActive);
        EXPECT_EQ (tower->scope.type, c.type);
        EXPECT_FLOAT_EQ (tower->scope.drive, 3.5f);
        EXPECT_FLOAT_EQ (tower->scope.gainDb, stored);
        EXPECT_FLOAT_EQ (tower->scope.level, 0.3f);
        // Switching the band off silences the meter alone; level, heat, drive and gain still reach
        // the scope unchanged.
        EXPECT_FLOAT_EQ (tower->scope.levelMeter, c.on ? 0.2f : 0.0f);
        EXPECT_FLOAT_EQ (tower->scope.heat, 0.4f);
        EXPECT_EQ (tower->scope.colour, velmora::ui::theme::bandColour (2));
        // The picker's hot look ignores the on switch, unlike the fader's heat. In the last case,
        // a Tube boost on a band that is off, the picker is hot while the fader is not.
        EXPECT_EQ (tower->picker.isHot(), c.gain > 0.0f && c.type != kClean);
    }
}

TEST_F (BandTowerTest, PhaseWrapsAt128Pi)
{
    BandDisplay display;
    display.levelMeter = 0.5f;
    float expected = 0.0f;
    bool wrapped = false;
    // One turn takes 402.12387 / 0.24, about 1676 frames, so 1700 frames pass the wrap once and
    // end near 5.9. Fewer frames would leave the wrap untested, which the wrapped flag guards
    // against.
    for (int frame = 0; frame < 1700; ++frame)
    {
        tower->tick (display, 1.0f, 0.1f);
        // Adds up frame by frame in float, as the tower's phase does, so that rounding builds up
        // alike. A closed formula over 1700 frames could miss the tight float comparison below.
        const float next = std::fmod (expected + 2.4f * 0.1f, 402.12387f);
        wrapped = wrapped || next < expected;
        expected = next;
    }
    EXPECT_TRUE (wrapped);
    EXPECT_FLOAT_EQ (tower->getPhase(), expected);
    EXPECT_LT (tower->getPhase(), 402.12387f);

    // Silent band: the phase stands.
    display.levelMeter = 0.0f;
    tower->tick (display, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ (tower->getPhase(), expected);
}

TEST_F (BandTowerTest, StillBandDoesNotRepaint)
{
    BandDisplay display;
    display.heat = 0.2f;
    display.harmonics[0] = 0.05f;
    display.thd = 1.0f;
    set ("gain", 4.0f);
    // This first tick takes in the new gain, heat and harmonics and may repaint. The counts are
    // read after it, so the 60 equal frames that follow must add nothing.
    tower->tick (display, 2.0f, 0.033f);

    const auto counts = [this]
    {
        return std::array<int, 4> { tower->getRepaintRequests(), tower->scope.getRepaintRequests(),
                                    tower->picker.getRepaintRequests(), tower->fader.getRepaintRequests() };
    };
    const auto before = counts();
    for (int frame = 0; frame < 60; ++frame)
        tower->tick (display, 2.0f, 0.033f);
    EXPECT_EQ (counts(), before);

    // A band that sounds moves its scope only.
    display.levelMeter = 0.5f;
    for (int frame = 0; frame < 10; ++frame)
        tower->tick (display, 2.0f, 0.033f);
    const auto moving = counts();
    EXPECT_EQ (moving[0], before[0]);
    // The running phase changes the wave on each tick, so ten ticks ask for exactly ten scope
    // repaints.
    EXPECT_EQ (moving[1], before[1] + 10);
    EXPECT_EQ (moving[2], before[2]);
    EXPECT_EQ (moving[3], before[3]);
}

TEST_F (BandTowerTest, SelectingTwiceRepaintsOnce)
{
    const int base = tower->getRepaintRequests();
    tower->setSelected (true);
    tower->setSelected (true);
    EXPECT_TRUE (tower->isSelected());
    EXPECT_EQ (tower->getRepaintRequests(), base + 1);
    tower->setSelected (false);
    EXPECT_EQ (tower->getRepaintRequests(), base + 2);
}

TEST_F (BandTowerTest, PressAnywhereSelectsTheBandOnce)
{
    velmora::test::DesktopMouse mouse (*tower, { 100, 100, 220, 420 });
    struct Spot { const char* name; juce::Point<float> at; };
    // The points follow the layout: y 44 falls in the gap between the badge row, which ends at 41,
    // and the scope at 48, and y 385 lies below the channel strip, which ends at 380.
    const Spot spots[] {
        { "background", { 93.0f, 44.0f } },    { "caption", { 95.0f, 27.0f } },
        { "scope", { 93.0f, 68.0f } },         { "fader", { 40.0f, 220.0f } },
        { "frequency", { 50.0f, 330.0f } },    { "q", { 140.0f, 330.0f } },
        { "channel strip", { 20.0f, 366.0f } }, { "solo", { 130.0f, 27.0f } },
        { "listen", { 162.0f, 27.0f } },       { "badge", { 24.0f, 27.0f } },
        { "bottom edge", { 93.0f, 385.0f } },  { "picker", { 93.0f, 112.0f } },
    };
    for (const auto& spot : spots)
    {
        SCOPED_TRACE (spot.name);
        // Starting from an empty list lets one comparison show that the press arrived and that it
        // arrived once; a press reported by both child and tower would give { 2, 2 }.
        selections.clear();
        mouse.click (spot.at);
        // Closes a menu the click may have opened, such as the picker's, so that it cannot take
        // the click meant for the next spot.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_EQ (selections, std::vector<int> { 2 });
    }
}

TEST_F (BandTowerTest, FaderDragSelectsAndChangesTheGain)
{
    velmora::test::DesktopMouse mouse (*tower, { 100, 100, 220, 420 });
    GestureRecorder recorder (processor);
    mouse.press ({ 40.0f, 240.0f });
    mouse.drag ({ 40.0f, 222.0f });
    mouse.drag ({ 40.0f, 204.0f });
    mouse.release ({ 40.0f, 204.0f });
    EXPECT_EQ (selections, std::vector<int> { 2 });
    // The pointer rises from 240 to 204, and 36 px at 18 px per decibel give +2 dB from the
    // default of 0. The tolerance is a little over half a hundredth of a decibel.
    EXPECT_NEAR (velmora::test::plainOf (param ("gain")), 2.0f, 0.006f);
    EXPECT_EQ (recorder.of ("b3_gain").gestures(), 1);
    EXPECT_TRUE (recorder.allGesturesClosed());
}

TEST_F (BandTowerTest, TogglesReachTheirParameters)
{
    velmora::test::DesktopMouse mouse (*tower, { 100, 100, 220, 420 });
    struct Case { const char* field; juce::Point<float> at; float first; };
    // The third number is the value after the first click. Solo and listen start off and go to 1,
    // while a band starts on and goes to 0. The second click restores the start value, so the
    // cases do not affect one another.
    const Case cases[] { { "solo", { 130.0f, 27.0f }, 1.0f }, { "listen", { 162.0f, 27.0f }, 1.0f },
                         { "on", { 24.0f, 27.0f }, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        GestureRecorder recorder (processor);
        const auto id = velmora::params::bandId (2, c.field);
        mouse.click (c.at);
        EXPECT_FLOAT_EQ (velmora::test::plainOf (param (c.field)), c.first);
        mouse.click (c.at);
        EXPECT_FLOAT_EQ (velmora::test::plainOf (param (c.field)), 1.0f - c.first);
        EXPECT_EQ (recorder.of (id).gestures(), 2);
        EXPECT_TRUE (recorder.allGesturesClosed());
    }

    // And back: the host's changes show on the buttons.
    set ("solo", 1.0f);
    set ("listen", 1.0f);
    set ("on", 0.0f);
    EXPECT_TRUE (tower->soloToggle.getToggleState());
    EXPECT_TRUE (tower->listenToggle.getToggleState());
    EXPECT_FALSE (tower->badge.getToggleState());
}

// Five towers on the main view's backdrop: a boosting band, a cutting band, a
// band that is off (but set to boost), the default band and a Clean boost.
TEST (BandTowerSnapshot, BoostingCuttingAndSwitchedOffBands)
{
    VelmoraProcessor processor;
    auto& state = processor.apvts;
    struct Setup { float gain; int type; bool on; float heat; float meter; };
    const Setup setups[] { { 9.0f, kTube, true, 0.6f, 0.6f }, { -6.0f, 3, true, 0.0f, 0.4f },
                           { 9.0f, kTube, false, 0.0f, 0.0f }, { 0.0f, 2, true, 0.0f, 0.0f },
                           { 6.0f, kClean, true, 0.0f, 0.5f } };

    juce::Component row;
    // Towers are 186 px wide with 8 px between them, a pitch of 194, and the whole row has a 16 px
    // margin: 994 by 420 px.
    row.setSize (5 * 194 - 8 + 32, 388 + 32);
    std::unique_ptr<BandTower> towers[5];
    for (int band = 0; band < 5; ++band)
    {
        const auto& s = setups[band];
        auto set = [&] (const char* field, float plain)
        { velmora::test::setPlain (velmora::test::bandParameter (processor, band, field), plain); };
        set ("gain", s.gain);
        set ("type", (float) s.type);
        set ("on", s.on ? 1.0f : 0.0f);
        towers[band] = std::make_unique<BandTower> (state, band);
        towers[band]->setBounds (16 + 194 * band, 16, 186, 388);
        row.addAndMakeVisible (*towers[band]);

        BandDisplay display;
        display.heat = s.heat;
        display.levelMeter = s.meter;
        display.level = s.meter;
        display.thd = s.heat > 0.0f ? 4.0f : 0.0f;
        display.harmonics[0] = s.heat * 0.5f;
        display.harmonics[1] = s.heat * 0.1f;
        display.harmonics[2] = s.heat * 0.02f;
        display.harmonics[3] = s.heat * 0.004f;
        for (int frame = 0; frame < 10; ++frame)
            towers[band]->tick (display, velmora::ui::harmonicDisplayGain (1, s.gain), 0.033f);
    }
    towers[0]->setSelected (true);

    juce::Image full;
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (row.getWidth() * scale),
                           juce::roundToInt (row.getHeight() * scale), true);
        {
            // The inner block ends the Graphics before the picture is written and measured, so
            // that pending drawing has reached the image by then.
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            velmora::ui::theme::fillBackdrop (g, row.getLocalBounds().toFloat(), 432.0f);
            // The flag ignores the row's own alpha only. Alphas of the components inside still
            // apply, so the dimmed controls show up in the picture.
            row.paintEntireComponent (g, true);
        }
        velmora::test::writePng (image, "band-towers-" + juce::String (scale) + ".png");
        // The measurements below use component coordinates, which match pixels at scale 1 only.
        if (scale == 1.0f)
            full = image;
    }

    // The switched-off tower is darker than the same boost switched on, and
    // its stripe is faint.
    const auto faderArea = [] (int band) { return juce::Rectangle<int> (16 + 194 * band + 10, 16 + 136, 166, 174); };
    EXPECT_LT (velmora::test::meanBrightness (full, faderArea (2)), velmora::test::meanBrightness (full, faderArea (0)));
    // Samples the middle of the tower's width, one pixel below its top edge. Towers 1 and 2 are
    // compared because neither is selected, so the selected look of tower 0 has no part in the
    // result.
    const auto stripe = [&] (int band) { return full.getPixelAt (16 + 194 * band + 93, 17); };
    EXPECT_GT (stripe (1).getBrightness(), stripe (2).getBrightness());
}

} // namespace
