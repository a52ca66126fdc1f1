// The band tower's cached layers follow what they show: a tower, its fader
// and its scope drawn after a change of gain, heat, selection, the on
// switch, type or device scale match a new tower drawn in that state.

#include <gtest/gtest.h>

#include "tests/ui/bands/BandsTestSupport.h"
#include "ui/Theme.h"
#include "ui/bands/BandScope.h"
#include "ui/bands/BandTower.h"
#include "ui/controls/LiveChildImage.h"

#include <functional>
#include <memory>

using velmora::ui::BandDisplay;
using velmora::ui::BandTower;

namespace
{

class BandLayersTest : public ::testing::Test
{
protected:
    void set (const char* field, float plain) { velmora::test::setPlain (velmora::test::bandParameter (processor, 2, field), plain); }

    std::unique_ptr<BandTower> makeTower()
    {
        auto tower = std::make_unique<BandTower> (processor.apvts, 2);
        tower->setSize (186, 388);
        tower->tick (display, 1.0f, 1.0f / 30.0f);
        return tower;
    }

    static BandDisplay hot (float heat)
    {
        BandDisplay d;
        d.harmonics[0] = 0.2f;
        d.harmonics[1] = 0.08f;
        d.harmonics[2] = 0.03f;
        d.harmonics[3] = 0.01f;
        d.thd = 6.0f;
        d.heat = heat;
        d.level = 0.5f; // no level meter: the scope's phase stands still

        return d;
    }

    VelmoraProcessor processor;
    BandDisplay display = hot (0.4f);
};

TEST_F (BandLayersTest, TowerDrawsWhatANewTowerDrawsAfterEachChange)
{
    set ("gain", 6.0f);
    set ("type", 0.0f);

    struct Case
    {
        const char* what;
        std::function<void (BandTower&)> change;
        float scaleBefore, scaleAfter;
    };
    const Case cases[] {
        { "gain", [this] (BandTower& t) { set ("gain", 9.5f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "cut", [this] (BandTower& t) { set ("gain", -4.0f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "heat", [this] (BandTower& t) { display = hot (0.8f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "selected", [] (BandTower& t) { t.setSelected (true); }, 1.0f, 1.0f },
        { "q field", [this] (BandTower&) { set ("q", 3.5f); }, 1.0f, 1.0f },
        { "solo", [this] (BandTower&) { set ("solo", 1.0f); }, 1.0f, 1.0f },
        { "band off", [this] (BandTower& t) { set ("on", 0.0f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "type", [this] (BandTower& t) { set ("type", 10.0f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "scale up", [] (BandTower&) {}, 1.0f, 2.0f },
        { "scale down", [] (BandTower&) {}, 2.0f, 0.5f },
    };

    const auto reset = [this]
    {
        set ("gain", 6.0f);
        set ("type", 0.0f);
        set ("on", 1.0f);
        set ("q", 1.0f);
        set ("solo", 0.0f);
        display = hot (0.4f);
    };
    for (const auto& c : cases)
    {
        reset();
        velmora::test::expectLayersFollow ([this] { return makeTower(); }, c.change, c.scaleBefore, c.scaleAfter,
                                           velmora::ui::theme::backdrop, c.what);

        // In the editor the tower is drawn through its cached image, the
        // scope and fader live over it: the same picture.
        reset();
        velmora::test::expectCachedImageFollows ([this] { return makeTower(); }, c.change, c.scaleBefore,
                                                 c.scaleAfter, velmora::ui::theme::backdrop, c.what);
    }
}

TEST_F (BandLayersTest, ScopeAndFaderFramesLeaveTheTowersStillImage)
{
    set ("gain", 6.0f);
    auto tower = makeTower();
    juce::Component parent;
    parent.setSize (186, 388);
    parent.addAndMakeVisible (*tower);
    auto* image = dynamic_cast<velmora::ui::LiveChildImage*> (tower->getCachedComponentImage());
    ASSERT_NE (image, nullptr);

    velmora::test::renderAtScale (parent, 1.0f, velmora::ui::theme::backdrop);
    const int paints = image->getStillPaints();
    for (int frame = 0; frame < 5; ++frame)
    {
        display = hot (0.3f + 0.1f * (float) frame);
        display.levelMeter = 0.7f;
        tower->tick (display, 1.0f, 1.0f / 30.0f);
        velmora::test::renderAtScale (parent, 1.0f, velmora::ui::theme::backdrop);
    }
    EXPECT_EQ (image->getStillPaints(), paints);

    // A still child's change paints the still image again, once.
    set ("q", 3.5f);
    tower->soloToggle.repaint();
    velmora::test::renderAtScale (parent, 1.0f, velmora::ui::theme::backdrop);
    EXPECT_EQ (image->getStillPaints(), paints + 1);
    parent.removeChildComponent (tower.get());
}

// Frames through the cached image compose again only what the scope and
// the fader changed: after a run of frames in which the heat, the levels,
// the phase, the gain, the type and the selection move, at each device
// scale, the tower shows what a new tower shows in the last state.
TEST_F (BandLayersTest, FramesComposedWherePartsChangedMatchANewTower)
{
    struct Frame
    {
        float heat, harmonic, gain;
        int type;
        bool selected;
    };
    const Frame frames[] {
        { 0.4f, 0.2f, 6.0f, 0, false }, { 0.9f, 0.5f, 6.0f, 0, false }, { 0.1f, 0.01f, 6.0f, 0, false },
        { 0.6f, 0.3f, 12.0f, 0, false }, { 0.6f, 0.0f, 12.0f, 0, true }, { 0.3f, 0.2f, -5.0f, 0, true },
        { 0.7f, 0.4f, 3.0f, 10, true }, { 0.7f, 0.4f, 3.0f, 2, false }, { 0.2f, 0.1f, 3.0f, 2, false },
    };
    const auto stateOf = [] (const Frame& f)
    {
        auto d = hot (f.heat);
        d.harmonics[0] = f.harmonic;
        d.levelMeter = 0.7f; // the phase moves on every frame
        return d;
    };
    for (const float scale : { 1.0f, 2.0f })
    {
        set ("gain", 6.0f);
        set ("type", 0.0f);
        display = hot (0.4f);
        auto tower = makeTower();
        juce::Component parent;
        parent.setSize (186, 388);
        parent.addAndMakeVisible (*tower);
        velmora::test::renderAtScale (parent, scale, velmora::ui::theme::backdrop);

        for (size_t i = 0; i < std::size (frames); ++i)
        {
            const auto& f = frames[i];
            set ("gain", f.gain);
            set ("type", (float) f.type);
            tower->setSelected (f.selected);
            display = stateOf (f);
            tower->tick (display, 1.0f, 1.0f / 30.0f);
            const auto cached = velmora::test::renderAtScale (parent, scale, velmora::ui::theme::backdrop);

            // A new tower in this state, its scope at the same phase.
            auto fresh = makeTower();
            fresh->setSelected (f.selected);
            fresh->scope.setData (fresh->scope.type, fresh->scope.drive, fresh->scope.gainDb, fresh->scope.level,
                                  tower->scope.levelMeter, fresh->scope.heat, fresh->scope.colour, tower->getPhase());
            fresh->fader.setHeat (display, tower->fader.isHeatActive());
            const auto expected = velmora::test::renderAtScale (*fresh, scale, velmora::ui::theme::backdrop);
            EXPECT_LE (velmora::test::largestDifference (cached, expected), 2) << "frame " << i << " at scale " << scale;
        }
        parent.removeChildComponent (tower.get());
    }
}

TEST (BandScopeLayers, ScopeRendersAgainWhenAnyShownValueChanges)
{
    using velmora::ui::BandScope;
    const auto make = []
    {
        auto scope = std::make_unique<BandScope>();
        scope->setSize (166, 40);
        scope->setData (0, 2.0f, 6.0f, 0.5f, 0.7f, 0.4f, juce::Colour (0xff8a5cff), 0.3f);
        return scope;
    };

    struct Case
    {
        const char* what;
        std::function<void (BandScope&)> change;
        float scaleBefore, scaleAfter;
    };
    const juce::Colour colour (0xff8a5cff);
    const Case cases[] {
        { "phase", [&] (BandScope& s) { s.setData (0, 2.0f, 6.0f, 0.5f, 0.7f, 0.4f, colour, 1.1f); }, 1.0f, 1.0f },
        { "heat", [&] (BandScope& s) { s.setData (0, 2.0f, 6.0f, 0.5f, 0.7f, 0.9f, colour, 0.3f); }, 1.0f, 1.0f },
        { "colour", [] (BandScope& s) { s.setData (10, 2.0f, 6.0f, 0.5f, 0.7f, 0.4f, juce::Colours::cyan, 0.3f); }, 1.0f, 1.0f },
        { "type", [&] (BandScope& s) { s.setData (10, 2.0f, 6.0f, 0.5f, 0.7f, 0.4f, colour, 0.3f); }, 1.0f, 1.0f },
        { "drive", [&] (BandScope& s) { s.setData (0, 9.0f, 6.0f, 0.5f, 0.7f, 0.4f, colour, 0.3f); }, 1.0f, 1.0f },
        { "level", [&] (BandScope& s) { s.setData (0, 2.0f, 6.0f, 1.5f, 0.7f, 0.4f, colour, 0.3f); }, 1.0f, 1.0f },
        { "cut", [&] (BandScope& s) { s.setData (0, 2.0f, -3.0f, 0.5f, 0.7f, 0.4f, colour, 0.3f); }, 1.0f, 1.0f },
        // A change within the repaint tolerance is still drawn when painted.
        { "phase field", [] (BandScope& s) { s.phase = 0.8f; }, 1.0f, 1.0f },
        { "scale", [] (BandScope&) {}, 1.0f, 2.0f },
    };
    for (const auto& c : cases)
        velmora::test::expectLayersFollow (make, c.change, c.scaleBefore, c.scaleAfter,
                                           velmora::ui::theme::backdrop, c.what);
}

} // namespace
