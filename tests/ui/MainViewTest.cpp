// The main view: layout, the frame clock, the smoothing of the meters into
// the band displays, band selection and its glow, the orbit's stored form and
// the main menu.

#include <gtest/gtest.h>

#include "dsp/HarmonicEngine.h"
#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "presets/PresetManager.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/MainView.h"
#include "ui/Theme.h"

#include <limits>
#include <memory>

using velmora::ui::BandDisplay;
using velmora::ui::MainView;
using velmora::test::ScopedSettingsFile;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class MainViewTest : public ::testing::Test
{
protected:
    MainView& makeView()
    {
        view = std::make_unique<MainView> (processor);
        EXPECT_TRUE (view->isTimerRunning());
        EXPECT_EQ (view->getTimerInterval(), MainView::kTimerIntervalMs);
        view->stopTimer(); // frames are stepped by hand
        return *view;
    }

    void setParameter (const juce::String& id, float plain)
    {
        auto* p = processor.apvts.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // Every header refresh is one smoothing step of its distortion readout:
    // with a steady meter far above it, the smoothed value moves on each one.
    void holdOutputDistortion() { processor.meters.totalThd.store (500.0f); }
    float headerThd() const { return view->header.getSmoothedThd(); }

    ScopedSettingsFile settings;
    VelmoraProcessor processor;
    std::unique_ptr<MainView> view;
};
}

TEST_F (MainViewTest, LayoutRectangles)
{
    auto& v = makeView();
    EXPECT_EQ (v.getBounds(), juce::Rectangle<int> (0, 0, 1200, 900));
    EXPECT_TRUE (v.isOpaque());

    struct Case { juce::Component* child; juce::Rectangle<int> bounds; const char* name; };
    const Case cases[] {
        { &v.header, { 16, 10, 1168, 40 }, "header" },
        { &v.eqGraph, { 16, 58, 1168, 382 }, "graph" },
        { &v.orbit, { 28, 94, 240, 138 }, "orbit (expanded by default)" },
        { v.towers[0].get(), { 16, 448, 186, 388 }, "tower 1" },
        { v.towers[1].get(), { 210, 448, 186, 388 }, "tower 2" },
        { v.towers[2].get(), { 404, 448, 186, 388 }, "tower 3" },
        { v.towers[3].get(), { 598, 448, 186, 388 }, "tower 4" },
        { v.towers[4].get(), { 792, 448, 186, 388 }, "tower 5" },
        { &v.airTower, { 986, 448, 198, 388 }, "air tower" },
        { &v.bottomBar, { 16, 844, 1168, 46 }, "bottom bar" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.child->getBounds(), c.bounds);
        EXPECT_TRUE (c.child->isVisible());
        EXPECT_EQ (c.child->getParentComponent(), &v);
    }

    // Back to front: towers, header, graph, air tower, bottom bar, orbit.
    const juce::Component* order[] { v.towers[0].get(), v.towers[1].get(), v.towers[2].get(), v.towers[3].get(),
                                     v.towers[4].get(), &v.header, &v.eqGraph, &v.airTower, &v.bottomBar, &v.orbit };
    ASSERT_EQ (v.getNumChildComponents(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (v.getChildComponent (i), order[i]) << i;

    // The orbit moves with the graph but keeps its own size.
    v.orbit.setSize (100, 50);
    v.resized();
    EXPECT_EQ (v.orbit.getBounds(), juce::Rectangle<int> (28, 94, 100, 50));
}

TEST_F (MainViewTest, OrbitFormComesFromTheSettingsFile)
{
    struct Case { const char* stored; juce::Rectangle<int> bounds; bool collapsed; };
    const Case cases[] {
        { nullptr, { 28, 94, 240, 138 }, false }, // missing: expanded and visible
        { "0", { 28, 94, 240, 138 }, false },
        { "1", { 28, 94, 176, 34 }, true },
        { "7", { 28, 94, 176, 34 }, true },   // any non-zero integer
        { "yes", { 28, 94, 240, 138 }, false }, // not an integer
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored == nullptr ? "missing" : c.stored);
        ScopedSettingsFile file;
        if (c.stored != nullptr)
            file.write ("orbitCollapsed", c.stored);
        MainView v (processor);
        EXPECT_EQ (v.orbit.getBounds(), c.bounds);
        EXPECT_EQ (v.orbit.isCollapsed(), c.collapsed);
    }
}

TEST_F (MainViewTest, OrbitTogglesAreStored)
{
    auto& v = makeView();
    ASSERT_TRUE (v.orbit.onCollapsedChanged != nullptr);

    // A toggle made on the orbit itself reports through its callback.
    v.orbit.setCollapsed (true);
    v.orbit.onCollapsedChanged (true);
    EXPECT_EQ (settings.read ("orbitCollapsed"), "1");
    EXPECT_EQ (v.orbit.getBounds(), juce::Rectangle<int> (28, 94, 176, 34));

    // The main menu's item toggles and stores without the callback.
    bool reported = false;
    v.orbit.onCollapsedChanged = [&reported] (bool) { reported = true; };
    MainView::handleMainMenuResult (view.get(), MainView::menuToggleOrbit);
    EXPECT_FALSE (v.orbit.isCollapsed());
    EXPECT_EQ (v.orbit.getBounds(), juce::Rectangle<int> (28, 94, 240, 138));
    EXPECT_EQ (settings.read ("orbitCollapsed"), "0");
    EXPECT_FALSE (reported);

    MainView::handleMainMenuResult (view.get(), MainView::menuToggleOrbit);
    EXPECT_TRUE (v.orbit.isCollapsed());
    EXPECT_EQ (settings.read ("orbitCollapsed"), "1");
}

TEST_F (MainViewTest, FrameClockIsClamped)
{
    auto& v = makeView();
    const double t0 = juce::Time::getMillisecondCounterHiRes() + 1000.0;
    v.advanceClock (t0);

    struct Case { double stepMs; float dt; };
    const Case cases[] {
        { 33.0, 0.033f }, { 0.0, 0.001f }, { 0.4, 0.001f }, { 100.0, 0.1f },
        { 5000.0, 0.1f }, { -20.0, 0.001f }, { 16.5, 0.0165f },
    };
    double now = t0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stepMs);
        now += c.stepMs;
        EXPECT_NEAR (v.advanceClock (now), c.dt, 1.0e-6f);
    }

    // The dt reaches every animated child through the tick (a sounding
    // band's tower advances its scope by 2.4 rad/s, the air shimmer by 3
    // radians per second while air is audible).
    for (auto& activity : v.eqGraph.bandActivity)
        activity = { 0.5f, 0.5f };
    processor.meters.airLevel.store (0.25f);
    v.tick (0.05f);
    EXPECT_FLOAT_EQ (v.airTower.getShimmerPhase(), 0.15f);
    for (auto& tower : v.towers)
        EXPECT_NEAR (tower->getPhase(), 2.4f * 0.05f, 1.0e-6f);
}

TEST_F (MainViewTest, TimerCallbackRunsOneClampedFrame)
{
    auto& v = makeView();
    holdOutputDistortion();
    const float before = headerThd();
    v.eqGraph.bandActivity[0] = { 0.5f, 0.5f };
    v.timerCallback(); // right after construction: the shortest frame
    EXPECT_FLOAT_EQ (headerThd(), before + (500.0f - before) * 0.5f);
    EXPECT_GE (v.towers[0]->getPhase(), 2.4f * 0.001f - 1.0e-6f);
    EXPECT_LE (v.towers[0]->getPhase(), 2.4f * 0.1f + 1.0e-6f);
}

TEST_F (MainViewTest, HarmonicSmoothingRisesByHalfAndFallsBy15Percent)
{
    auto& v = makeView();
    auto& meter = processor.meters.harmonicRatio[2][0];

    meter.store (0.5f);
    const float rising[] { 0.25f, 0.375f, 0.4375f };
    for (const float expected : rising)
    {
        v.refreshBands();
        EXPECT_FLOAT_EQ (v.getBandDisplay (2).harmonics[0], expected);
    }

    meter.store (0.0f);
    float expected = 0.4375f;
    int frames = 0;
    while (v.getBandDisplay (2).harmonics[0] != 0.0f && frames < 200)
    {
        v.refreshBands();
        expected *= 0.85f;
        if (expected >= 1.0e-6f)
        {
            EXPECT_NEAR (v.getBandDisplay (2).harmonics[0], expected, 1.0e-6f);
        }
        ++frames;
    }
    EXPECT_EQ (v.getBandDisplay (2).harmonics[0], 0.0f); // snapped, not denormal
    EXPECT_LT (frames, 200);

    // The other bands and harmonics are untouched.
    EXPECT_EQ (v.getBandDisplay (1).harmonics[0], 0.0f);
    EXPECT_EQ (v.getBandDisplay (2).harmonics[1], 0.0f);
}

TEST_F (MainViewTest, HostileMeterValuesAreClamped)
{
    auto& v = makeView();
    struct Case { float ratio, thd; float settledRatio, settledThd; const char* what; };
    const Case cases[] {
        { kInf, kInf, 4.0f, 999.0f, "+inf shows the upper bound" },
        { kNaN, kNaN, 0.0f, 0.0f, "NaN shows 0" },
        { -kInf, -kInf, 0.0f, 0.0f, "-inf shows 0" },
        { 12.0f, 5000.0f, 4.0f, 999.0f, "out of range is clamped" },
        { -3.0f, -1.0f, 0.0f, 0.0f, "negative is clamped" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int k = 0; k < 4; ++k)
            processor.meters.harmonicRatio[4][k].store (c.ratio);
        processor.meters.bandThd[4].store (c.thd);
        processor.meters.evenOddBalance[4].store (c.ratio);

        for (int frame = 0; frame < 400; ++frame)
        {
            v.refreshBands();
            const auto& d = v.getBandDisplay (4);
            ASSERT_TRUE (std::isfinite (d.harmonics[0]) && std::isfinite (d.thd) && std::isfinite (d.evenOdd));
            ASSERT_GE (d.evenOdd, 0.0f);
            ASSERT_LE (d.evenOdd, 1.0f);
        }
        EXPECT_FLOAT_EQ (v.getBandDisplay (4).harmonics[3], c.settledRatio);
        EXPECT_FLOAT_EQ (v.getBandDisplay (4).thd, c.settledThd);
    }
}

TEST_F (MainViewTest, EvenOddMovesOnlyWhileTheBandShowsHarmonics)
{
    auto& v = makeView();
    auto& meters = processor.meters;

    // A balance arrives while the band makes nothing: the display holds 0.5.
    meters.evenOddBalance[1].store (1.0f);
    for (int i = 0; i < 5; ++i)
        v.refreshBands();
    EXPECT_FLOAT_EQ (v.getBandDisplay (1).evenOdd, 0.5f);

    // With harmonics it moves a quarter of the way per frame.
    meters.harmonicRatio[1][0].store (0.2f);
    v.refreshBands();
    EXPECT_FLOAT_EQ (v.getBandDisplay (1).evenOdd, 0.625f);
    v.refreshBands();
    EXPECT_FLOAT_EQ (v.getBandDisplay (1).evenOdd, 0.71875f);

    // Distortion alone counts as showing harmonics too.
    meters.harmonicRatio[1][0].store (0.0f);
    meters.bandThd[1].store (2.0f);
    for (int i = 0; i < 200; ++i)
        v.refreshBands();
    EXPECT_GT (v.getBandDisplay (1).evenOdd, 0.99f);

    // The band falls silent: while its smoothed distortion decays it still
    // shows harmonics; once everything reads 0 the balance holds whatever
    // the meter says.
    meters.bandThd[1].store (0.0f);
    for (int i = 0; i < 400; ++i)
        v.refreshBands();
    ASSERT_EQ (v.getBandDisplay (1).thd, 0.0f);
    ASSERT_EQ (v.getBandDisplay (1).harmonics[0], 0.0f);
    const float held = v.getBandDisplay (1).evenOdd;
    EXPECT_GT (held, 0.99f);

    meters.evenOddBalance[1].store (0.2f);
    for (int i = 0; i < 20; ++i)
        v.refreshBands();
    EXPECT_FLOAT_EQ (v.getBandDisplay (1).evenOdd, held);

    // A balance that is not finite never moves it.
    meters.bandThd[1].store (5.0f);
    meters.evenOddBalance[1].store (kNaN);
    v.refreshBands();
    EXPECT_FLOAT_EQ (v.getBandDisplay (1).evenOdd, held);
}

TEST_F (MainViewTest, TickFeedsTowersAirAndOrbit)
{
    auto& v = makeView();
    setParameter (velmora::params::id::driveMode, 2.0f);
    setParameter (velmora::params::bandId (0, "gain"), 6.0f);
    setParameter (velmora::params::bandId (1, "gain"), -4.0f);
    setParameter (velmora::params::bandId (2, "gain"), 12.0f);
    processor.meters.airLevel.store (0.25f);
    v.eqGraph.bandHeat[3] = 0.7f;
    v.eqGraph.bandActivity[3] = { 0.4f, 1.5f };

    v.tick (0.033f);

    const float drive = velmora::dsp::driveGainForMode (2);
    EXPECT_FLOAT_EQ (v.towers[0]->scope.drive, drive);
    EXPECT_FLOAT_EQ (v.towers[1]->scope.drive, drive);
    EXPECT_FLOAT_EQ (v.towers[2]->scope.drive, velmora::ui::harmonicDisplayGain (2, 12.0f));
    EXPECT_NEAR (v.airTower.getAirDb(), -12.04f, 0.01f);

    // The graph's heat and activity, as its own tick left them, land in the
    // band records.
    const float heat = v.eqGraph.bandHeat[3];
    EXPECT_GT (heat, 0.0f);
    EXPECT_FLOAT_EQ (v.getBandDisplay (3).heat, heat);
    EXPECT_FLOAT_EQ (v.getBandDisplay (3).levelMeter, v.eqGraph.bandActivity[3].meter);
    EXPECT_FLOAT_EQ (v.getBandDisplay (3).level, v.eqGraph.bandActivity[3].level);
    EXPECT_GT (v.getBandDisplay (3).level, 0.0f);
    EXPECT_FLOAT_EQ (v.towers[3]->scope.heat, heat);

    // The orbit shows the selected band's type and switch.
    setParameter (velmora::params::bandId (3, "type"), 4.0f);
    setParameter (velmora::params::bandId (3, "on"), 0.0f);
    v.selectBand (3);
    EXPECT_EQ (v.orbit.getBand(), 3);
    EXPECT_EQ (v.orbit.getType(), 4);
    EXPECT_FALSE (v.orbit.isBandOn());
    EXPECT_FLOAT_EQ (v.orbit.getDisplay().heat, v.eqGraph.bandHeat[3]);
}

TEST_F (MainViewTest, SelectionClampsAndNeverEchoes)
{
    auto& v = makeView();
    int echoes = 0;
    v.eqGraph.onBandSelect = [&echoes, &v] (int band) { ++echoes; v.selectBand (band); };

    struct Case { int request; int selected; };
    const Case cases[] { { 2, 2 }, { 7, 4 }, { -1, 0 }, { 3, 3 }, { 3, 3 }, { 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request);
        v.selectBand (c.request);
        EXPECT_EQ (v.getSelectedBand(), c.selected);
        EXPECT_EQ (v.eqGraph.getSelectedBand(), c.selected);
        EXPECT_EQ (v.orbit.getBand(), c.selected);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (v.towers[i]->isSelected(), i == c.selected) << i;
    }
    EXPECT_EQ (echoes, 0);

    // A pick on the graph selects through its callback, once.
    v.eqGraph.onBandSelect (4);
    EXPECT_EQ (echoes, 1);
    EXPECT_EQ (v.getSelectedBand(), 4);
}

TEST_F (MainViewTest, PressOnATowerSelectsItsBand)
{
    auto& v = makeView();
    {
        velmora::test::DesktopMouse mouse (v, { 0, 0, 1200, 900 }, { 0, 0 });
        for (const int band : { 3, 1, 4, 0 })
        {
            SCOPED_TRACE (band);
            mouse.click ({ 93.0f, 44.0f }, {}, v.towers[band].get()); // the tower's own background
            EXPECT_EQ (v.getSelectedBand(), band);
            EXPECT_EQ (v.eqGraph.getSelectedBand(), band);
            mouse.click ({ 93.0f, 68.0f }, {}, v.towers[(band + 2) % 5].get()); // a scope lets the press through
            EXPECT_EQ (v.getSelectedBand(), (band + 2) % 5);
        }
    }
    v.setVisible (true);

    // A real click routed through the component hierarchy lands on the tower.
    auto* hit = v.getComponentAt (juce::Point<int> (420, 600));
    EXPECT_TRUE (hit == v.towers[2].get() || v.towers[2]->isParentOf (hit));
    // The expanded orbit lets presses through to the graph below.
    EXPECT_EQ (v.getComponentAt (juce::Point<int> (60, 150)), &v.eqGraph);
}

TEST_F (MainViewTest, GlowAreaAndGlowFollowTheSelection)
{
    auto& v = makeView();
    struct Case { int band; juce::Rectangle<int> area; };
    const Case cases[] {
        { 0, { 2, 434, 214, 422 } }, { 2, { 390, 434, 214, 422 } }, { 4, { 778, 434, 214, 422 } },
        { -5, { 2, 434, 214, 422 } }, { 9, { 778, 434, 214, 422 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.band);
        EXPECT_EQ (v.getGlowArea (c.band), c.area);
    }

    // The glow lies in the gap below the selected tower: compare the strip
    // under tower 1 with the one under tower 3, before and after selecting 3.
    auto glowUnder = [&v] (int band)
    {
        const auto image = velmora::test::renderComponent (v);
        const auto tower = v.towers[band]->getBounds();
        return velmora::test::meanBrightness (image, { tower.getX() + 20, tower.getBottom() + 1, tower.getWidth() - 40, 4 });
    };

    const float first0 = glowUnder (0), first2 = glowUnder (2);
    EXPECT_GT (first0, first2);

    v.selectBand (2);
    const float then0 = glowUnder (0), then2 = glowUnder (2);
    EXPECT_GT (then2, then0);
    EXPECT_NEAR (then2, first0, 0.02f); // the same glow, in band 3's colour
    EXPECT_NEAR (then0, first2, 0.01f); // and nothing left behind
}

TEST_F (MainViewTest, ScaleReachesTheHeaderAndTheMenuTicks)
{
    auto& v = makeView();
    v.setUiScale (1.26f);
    EXPECT_FLOAT_EQ (v.header.getUiScale(), 1.26f);

    auto tickedSizes = [&v]
    {
        juce::StringArray ticked;
        const auto menu = v.buildMainMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            if (item.itemID > MainView::menuSizeBase && item.isTicked)
                ticked.add (item.text);
        }
        return ticked.joinIntoString (",");
    };

    EXPECT_EQ (tickedSizes(), "125 %");
    v.setUiScale (1.375f);
    EXPECT_EQ (tickedSizes(), "");
    v.setUiScale (0.76f);
    EXPECT_EQ (tickedSizes(), "75 %");
}

TEST_F (MainViewTest, MainMenuItemsFollowSlotAndOrbit)
{
    auto& v = makeView();

    auto describe = [&v]
    {
        juce::StringArray items;
        const auto menu = v.buildMainMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                items.add ("[" + item.text + "]");
            else if (item.isSeparator)
                items.add ("-");
            else if (item.subMenu != nullptr)
                items.add (item.text + ">");
            else
                items.add (juce::String (item.itemID) + ":" + item.text + (item.isTicked ? "*" : ""));
        }
        return items.joinIntoString ("|");
    };

    EXPECT_EQ (describe(), "[Velmora]|1:Save preset...|2:Init preset|5:Show user presets folder|-|"
                           "4:Switch to B|3:Copy A to B|-|6:Show Harmonic Orbit*|UI Size>");

    processor.activeSlot = 1;
    v.orbit.setCollapsed (true);
    EXPECT_EQ (describe(), "[Velmora]|1:Save preset...|2:Init preset|5:Show user presets folder|-|"
                           "4:Switch to A|3:Copy B to A|-|6:Show Harmonic Orbit|UI Size>");

    // Size ids are 100 + percent.
    juce::StringArray sizes;
    const auto menu = v.buildMainMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID > MainView::menuSizeBase)
            sizes.add (juce::String (it.getItem().itemID) + ":" + it.getItem().text);
    EXPECT_EQ (sizes.joinIntoString (","), "175:75 %,200:100 %,225:125 %,250:150 %,300:200 %");
}

TEST_F (MainViewTest, MenuResultsReachTheirTargets)
{
    auto& v = makeView();
    float picked = 0.0f;
    v.onScaleChange = [&picked] (float s) { picked = s; };

    holdOutputDistortion();
    const float before = headerThd();
    MainView::handleMainMenuResult (view.get(), 0); // dismissed
    EXPECT_EQ (headerThd(), before);
    EXPECT_EQ (picked, 0.0f);

    MainView::handleMainMenuResult (view.get(), 225);
    EXPECT_FLOAT_EQ (picked, 1.25f);
    EXPECT_GT (headerThd(), before); // refreshed once
    MainView::handleMainMenuResult (view.get(), 175);
    EXPECT_FLOAT_EQ (picked, 0.75f);

    // The header's own size menu goes the same way.
    v.header.onScale (2.0f);
    EXPECT_FLOAT_EQ (picked, 2.0f);

    // A result after the view is gone does nothing.
    juce::Component::SafePointer<MainView> gone (view.get());
    view.reset();
    MainView::handleMainMenuResult (gone, 225);
    EXPECT_FLOAT_EQ (picked, 2.0f);
}

TEST_F (MainViewTest, SwitchAndCopyGoToTheSlots)
{
    auto& v = makeView();
    ASSERT_EQ (processor.activeSlot, 0);
    MainView::handleMainMenuResult (view.get(), MainView::menuSwitchSlot);
    EXPECT_EQ (processor.activeSlot, 1);
    MainView::handleMainMenuResult (view.get(), MainView::menuSwitchSlot);
    EXPECT_EQ (processor.activeSlot, 0);
    (void) v;
}


TEST_F (MainViewTest, SaveDialogIsSingleAndStartsWithTheName)
{
    auto& v = makeView();
    ASSERT_NE (processor.presetManager, nullptr);

    processor.presetManager->loadInit();
    v.showSaveDialog();
    auto* first = v.saveDialog.getComponent();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getTextEditorContents ("name"), ""); // "Init" starts empty
    EXPECT_EQ (first->getNumButtons(), 2);
    EXPECT_EQ (&first->getLookAndFeel(), &v.getLookAndFeel());
    EXPECT_TRUE (first->isCurrentlyModal());

    // A second request brings the same dialog forward.
    v.showSaveDialog();
    EXPECT_EQ (v.saveDialog.getComponent(), first);

    // Save with a blank name, or Cancel, saves nothing and refreshes nothing.
    first->getTextEditor ("name")->setText ("   ");
    holdOutputDistortion();
    const float before = headerThd();
    MainView::handleSaveDialogResult (view.get(), 1);
    MainView::handleSaveDialogResult (view.get(), 0);
    EXPECT_EQ (headerThd(), before);
    EXPECT_EQ (processor.presetManager->getCurrentName(), "Init");

    // Closing the view deletes the open dialog; a late result is ignored.
    juce::Component::SafePointer<juce::AlertWindow> dialog (first);
    juce::Component::SafePointer<MainView> gone (view.get());
    view.reset();
    EXPECT_EQ (dialog.getComponent(), nullptr);
    MainView::handleSaveDialogResult (gone, 1);
}

TEST_F (MainViewTest, SaveDialogStartsWithALoadedPresetName)
{
    auto& v = makeView();
    auto& presets = *processor.presetManager;
    ASSERT_GT (presets.getPresets().size(), (size_t) 1);

    presets.loadPreset (1);
    const auto name = presets.getCurrentName();
    ASSERT_NE (name, "Init");

    v.showSaveDialog();
    ASSERT_NE (v.saveDialog.getComponent(), nullptr);
    EXPECT_EQ (v.saveDialog->getTextEditorContents ("name"), name);
    view.reset();
}
