// The harmonic orbit: petal levels and the signal rule, the petals' shape,
// both forms and the collapse button, presses that pass through to the graph,
// the remembered form, the change test with its repaints, and pictures.

#include <gtest/gtest.h>

#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/MainView.h"
#include "ui/panels/HarmonicOrbit.h"

#include <limits>

using velmora::ui::BandDisplay;
using velmora::ui::HarmonicOrbit;
using velmora::test::makeMouseEvent;
using velmora::test::RepaintCounter;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

BandDisplay makeDisplay (float h2, float h3, float h4, float h5, float evenOdd, float thd, float heat)
{
    BandDisplay d;
    d.harmonics[0] = h2;
    d.harmonics[1] = h3;
    d.harmonics[2] = h4;
    d.harmonics[3] = h5;
    d.evenOdd = evenOdd;
    d.thd = thd;
    d.heat = heat;
    return d;
}

class HarmonicOrbitTest : public ::testing::Test
{
protected:
    HarmonicOrbitTest()
    {
        orbit.setBounds (28, 94, 240, 138);
        orbit.setVisible (true);
    }

    void press (juce::Point<float> at)
    {
        orbit.mouseDown (makeMouseEvent (orbit, at, at));
    }

    HarmonicOrbit orbit;
};
}

TEST (HarmonicOrbitLevels, PetalLevelOnTheDecibelScale)
{
    struct Case { float ratio; float level; };
    const Case cases[] {
        { 0.0f, 0.0f }, { 0.000001f, 0.0f }, { -0.5f, 0.0f }, { kNaN, 0.0f }, { 0.001f, 0.0f },
        { 0.01f, 0.35714f }, { 0.1f, 0.71429f }, { 0.631f, 1.0f }, { 0.5f, 0.96392f }, { 4.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ratio);
        EXPECT_NEAR (HarmonicOrbit::petalLevel (c.ratio), c.level, 1.0e-4f);
    }
}

TEST_F (HarmonicOrbitTest, SignalRule)
{
    struct Case { bool on; float thd; float ratioEach; bool signal; const char* what; };
    const Case cases[] {
        { true, 0.0f, 0.0f, false, "silent" },
        { true, 0.004f, 0.0000025f, false, "0.004 % and ratios adding up to 0.00001" },
        { true, 0.006f, 0.0f, true, "0.006 % alone" },
        { true, 0.0f, 0.000003f, true, "ratios above 0.00001" },
        { false, 5.0f, 0.2f, false, "band off" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        orbit.setData (0, 0, c.on, makeDisplay (c.ratioEach, c.ratioEach, c.ratioEach, c.ratioEach, 0.5f, c.thd, 0.0f));
        EXPECT_EQ (orbit.hasSignal(), c.signal);
    }
}

TEST_F (HarmonicOrbitTest, PetalsPointOutwardsWithTheirLevel)
{
    const juce::Point<float> centre (60.0f, 80.0f);
    struct Case { int k; float level; };
    for (const auto& c : { Case { 0, 0.0f }, Case { 0, 1.0f }, Case { 1, 0.5f }, Case { 2, 1.0f }, Case { 3, 0.0f } })
    {
        SCOPED_TRACE (juce::String (c.k) + " at " + juce::String (c.level));
        juce::Path petal;
        HarmonicOrbit::makePetal (petal, centre, c.k, c.level);
        const float length = 17.0f + 30.0f * c.level;
        const auto bounds = petal.getBounds();

        // The tip is the farthest point: up for H2, right for H3, down for
        // H4, left for H5; the base lies on the radius-12 circle.
        switch (c.k)
        {
            case 0: EXPECT_NEAR (bounds.getY(), centre.y - length, 0.01f); break;
            case 1: EXPECT_NEAR (bounds.getRight(), centre.x + length, 0.01f); break;
            case 2: EXPECT_NEAR (bounds.getBottom(), centre.y + length, 0.01f); break;
            case 3: EXPECT_NEAR (bounds.getX(), centre.x - length, 0.01f); break;
        }
        EXPECT_TRUE (petal.contains (centre + (juce::Point<float> (0.0f, 0.0f).getPointOnCircumference (14.0f, juce::MathConstants<float>::halfPi * (float) c.k))));
        EXPECT_FALSE (petal.contains (centre));
    }
}

//==============================================================================
TEST_F (HarmonicOrbitTest, BothFormsAndTheButton)
{
    EXPECT_FALSE (orbit.isCollapsed());
    EXPECT_EQ (orbit.getButtonBounds(), juce::Rectangle<float> (200.0f, 6.0f, 30.0f, 22.0f));
    // One text, and a second one for the distortion corner of the expanded form.
    const juce::String orbitText ("Harmonics H2 to H5 of the selected band, measured relative to its fundamental");
    const juce::String cornerText ("Distortion of this band's boost");
    EXPECT_EQ (orbit.getTooltipAt ({ 215, 17 }), orbitText);
    EXPECT_EQ (orbit.getTooltipAt ({ 119, 120 }), orbitText);
    EXPECT_EQ (orbit.getTooltipAt ({ 120, 106 }), cornerText);
    EXPECT_EQ (orbit.getTooltipAt ({ 200, 130 }), cornerText);

    RepaintCounter repaints (orbit);
    orbit.setCollapsed (true);
    EXPECT_TRUE (orbit.isCollapsed());
    EXPECT_EQ (orbit.getBounds(), juce::Rectangle<int> (28, 94, 176, 34));
    EXPECT_EQ (orbit.getButtonBounds(), juce::Rectangle<float> (144.0f, 6.0f, 26.0f, 22.0f));
    EXPECT_GE (repaints.count, 1);

    // The same form again: no bounds change, no repaint.
    const int count = repaints.count;
    orbit.setCollapsed (true);
    EXPECT_EQ (repaints.count, count);
    EXPECT_EQ (orbit.getBounds(), juce::Rectangle<int> (28, 94, 176, 34));

    EXPECT_EQ (orbit.getTooltipAt ({ 150, 30 }), orbitText);

    orbit.setCollapsed (false);
    EXPECT_EQ (orbit.getBounds(), juce::Rectangle<int> (28, 94, 240, 138));
}

TEST_F (HarmonicOrbitTest, OnlyTheButtonZoneTakesTheMouseWhenExpanded)
{
    struct Case { int x, y; bool expanded, collapsed; };
    const Case cases[] {
        { 196, 2, true, true }, { 233, 31, true, false }, { 215, 17, true, false },
        { 195, 10, false, false }, { 234, 10, false, false }, { 210, 1, false, true }, { 210, 32, false, false },
        { 60, 80, false, false }, { 150, 120, false, false }, { 5, 5, false, true }, { 170, 30, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        orbit.setCollapsed (false);
        EXPECT_EQ (orbit.hitTest (c.x, c.y), c.expanded);
        orbit.setCollapsed (true);
        const bool insideCollapsed = c.x < 176 && c.y < 34;
        if (insideCollapsed)
        {
            EXPECT_TRUE (orbit.hitTest (c.x, c.y));
        }
    }
}

TEST_F (HarmonicOrbitTest, PressesToggleAndReport)
{
    std::vector<bool> reports;
    orbit.onCollapsedChanged = [&reports] (bool c) { reports.push_back (c); };

    // Expanded: a press beside the button does nothing.
    press ({ 100.0f, 60.0f });
    EXPECT_FALSE (orbit.isCollapsed());
    EXPECT_TRUE (reports.empty());

    // On the button (grown by 4 px) it collapses and reports.
    press ({ 197.0f, 3.0f });
    EXPECT_TRUE (orbit.isCollapsed());
    ASSERT_EQ (reports.size(), (size_t) 1);
    EXPECT_TRUE (reports[0]);

    // Collapsed: a press anywhere expands.
    press ({ 20.0f, 20.0f });
    EXPECT_FALSE (orbit.isCollapsed());
    ASSERT_EQ (reports.size(), (size_t) 2);
    EXPECT_FALSE (reports[1]);

    // Without a callback the toggle still happens.
    orbit.onCollapsedChanged = nullptr;
    press ({ 215.0f, 17.0f });
    EXPECT_TRUE (orbit.isCollapsed());

    // The hover highlight follows the reactive zone.
    orbit.setCollapsed (false);
    RepaintCounter repaints (orbit);
    orbit.mouseMove (makeMouseEvent (orbit, { 210.0f, 15.0f }, { 210.0f, 15.0f }, {}));
    EXPECT_TRUE (orbit.isButtonHovered());
    EXPECT_EQ (repaints.count, 1);
    orbit.mouseMove (makeMouseEvent (orbit, { 212.0f, 15.0f }, { 212.0f, 15.0f }, {}));
    EXPECT_EQ (repaints.count, 1);
    orbit.mouseExit (makeMouseEvent (orbit, { 300.0f, 15.0f }, { 300.0f, 15.0f }, {}));
    EXPECT_FALSE (orbit.isButtonHovered());
    EXPECT_EQ (repaints.count, 2);
}

//==============================================================================
TEST_F (HarmonicOrbitTest, RepaintsOnlyBeyondItsTolerances)
{
    // H5 at 0.0005 lies below the petal scale.
    const auto base = makeDisplay (0.1f, 0.05f, 0.02f, 0.0005f, 0.5f, 2.0f, 0.4f);
    RepaintCounter repaints (orbit);

    struct Case { const char* what; BandDisplay display; int band, type; bool on; bool repaints; };
    auto with = [&base] (auto change) { auto d = base; change (d); return d; };
    const Case cases[] {
        { "same", base, 2, 3, true, false },
        { "balance +0.0039", with ([] (BandDisplay& d) { d.evenOdd += 0.0039f; }), 2, 3, true, false },
        { "balance +0.006", with ([] (BandDisplay& d) { d.evenOdd += 0.006f; }), 2, 3, true, true },
        { "distortion +0.039 %", with ([] (BandDisplay& d) { d.thd += 0.039f; }), 2, 3, true, false },
        { "distortion +0.05 %", with ([] (BandDisplay& d) { d.thd += 0.05f; }), 2, 3, true, true },
        { "heat +0.0039", with ([] (BandDisplay& d) { d.heat += 0.0039f; }), 2, 3, true, false },
        { "heat +0.006", with ([] (BandDisplay& d) { d.heat += 0.006f; }), 2, 3, true, true },
        { "H3 +0.2 dB", with ([] (BandDisplay& d) { d.harmonics[1] *= 1.023f; }), 2, 3, true, false },
        { "H3 +0.3 dB", with ([] (BandDisplay& d) { d.harmonics[1] *= 1.035f; }), 2, 3, true, true },
        { "H5 from 0.0005 to 0.0009 (both no petal)", with ([] (BandDisplay& d) { d.harmonics[3] = 0.0009f; }), 2, 3, true, false },
        { "level and meter are not shown", with ([] (BandDisplay& d) { d.level = 3.0f; d.levelMeter = 0.9f; }), 2, 3, true, false },
        { "band", base, 1, 3, true, true },
        { "type", base, 2, 4, true, true },
        { "switched off", base, 2, 3, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        orbit.setData (0, 0, true, base);
        orbit.setData (2, 3, true, base); // the reference is stored exactly
        const int before = repaints.count;
        orbit.setData (c.band, c.type, c.on, c.display);
        EXPECT_EQ (repaints.count - before, c.repaints ? 1 : 0);
    }
}

TEST_F (HarmonicOrbitTest, ComparesWithWhatItLastShowed)
{
    // Steps below the tolerance add up against the values last shown.
    auto d = makeDisplay (0.1f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 0.2f);
    orbit.setData (0, 0, true, d);
    RepaintCounter repaints (orbit);

    d.evenOdd += 0.003f;
    orbit.setData (0, 0, true, d);
    EXPECT_EQ (repaints.count, 0);
    d.evenOdd += 0.003f;
    orbit.setData (0, 0, true, d);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_FLOAT_EQ (orbit.getDisplay().evenOdd, d.evenOdd);
}

TEST_F (HarmonicOrbitTest, RepaintsWhenTheSignalAppearsOrGoes)
{
    // The distortion moves by far less than its tolerance, but the band now
    // shows harmonics: bar, percentages and petals change.
    orbit.setData (0, 0, true, makeDisplay (0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.004f, 0.0f));
    ASSERT_FALSE (orbit.hasSignal());
    RepaintCounter repaints (orbit);

    orbit.setData (0, 0, true, makeDisplay (0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.006f, 0.0f));
    EXPECT_TRUE (orbit.hasSignal());
    EXPECT_EQ (repaints.count, 1);

    orbit.setData (0, 0, true, makeDisplay (0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.004f, 0.0f));
    EXPECT_FALSE (orbit.hasSignal());
    EXPECT_EQ (repaints.count, 2);

    // Ratios that cross 0.00001 together (every petal at level 0 either way).
    orbit.setData (0, 0, true, makeDisplay (0.000003f, 0.000003f, 0.000003f, 0.000003f, 0.5f, 0.0f, 0.0f));
    EXPECT_TRUE (orbit.hasSignal());
    EXPECT_EQ (repaints.count, 3);

    // With the signal held by the ratios, the readout's colour still turns at 0.005 %.
    orbit.setData (0, 0, true, makeDisplay (0.000003f, 0.000003f, 0.000003f, 0.000003f, 0.5f, 0.006f, 0.0f));
    EXPECT_EQ (repaints.count, 4);
}

TEST_F (HarmonicOrbitTest, RepaintsWhenAReadoutTextChanges)
{
    // Steps inside the tolerances that still change a digit of the distortion
    // readout or of the balance percentages; a steady band must not keep the
    // old digit.
    struct Case { const char* what; float thdFrom, thdTo, balanceFrom, balanceTo; bool repaints; };
    const Case cases[] {
        { "1.04 % to 1.06 % (1.0% to 1.1%)", 1.04f, 1.06f, 0.5f, 0.5f, true },
        { "1.01 % to 1.03 % (1.0% both)", 1.01f, 1.03f, 0.5f, 0.5f, false },
        { "9.99 % to 10.01 % (10.0% to 10%)", 9.99f, 10.01f, 0.5f, 0.5f, true },
        { "12.48 % to 12.51 % (12% to 13%)", 12.48f, 12.51f, 0.5f, 0.5f, true },
        { "12.1 % to 12.13 % (12% both)", 12.1f, 12.13f, 0.5f, 0.5f, false },
        { "balance 0.5249 to 0.5251 (52% to 53%)", 2.0f, 2.0f, 0.5249f, 0.5251f, true },
        { "balance 0.521 to 0.523 (52% both)", 2.0f, 2.0f, 0.521f, 0.523f, false },
    };

    RepaintCounter repaints (orbit);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        orbit.setData (1, 0, true, makeDisplay (0.1f, 0.0f, 0.0f, 0.0f, 0.9f, 50.0f, 0.3f));
        orbit.setData (0, 0, true, makeDisplay (0.1f, 0.0f, 0.0f, 0.0f, c.balanceFrom, c.thdFrom, 0.3f));
        const int before = repaints.count;
        orbit.setData (0, 0, true, makeDisplay (0.1f, 0.0f, 0.0f, 0.0f, c.balanceTo, c.thdTo, 0.3f));
        EXPECT_EQ (repaints.count - before, c.repaints ? 1 : 0);
        EXPECT_FLOAT_EQ (orbit.getDisplay().thd, c.repaints ? c.thdTo : c.thdFrom);
    }
}

TEST_F (HarmonicOrbitTest, CollapsedStoresWithoutRepainting)
{
    orbit.setCollapsed (true);
    RepaintCounter repaints (orbit);
    orbit.setData (3, 2, true, makeDisplay (0.3f, 0.1f, 0.0f, 0.0f, 0.7f, 4.0f, 0.6f));
    orbit.setData (4, 1, false, makeDisplay (0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f, 0.0f));
    EXPECT_EQ (repaints.count, 0);
    EXPECT_EQ (orbit.getBand(), 4);
    EXPECT_EQ (orbit.getType(), 1);
    EXPECT_FALSE (orbit.isBandOn());
    EXPECT_FLOAT_EQ (orbit.getDisplay().evenOdd, 0.2f);
}

//==============================================================================
TEST (HarmonicOrbitInTheView, PressesBesideTheButtonReachTheGraph)
{
    velmora::test::ScopedSettingsFile settings;
    VelmoraProcessor processor;
    velmora::ui::MainView view (processor);
    view.stopTimer();
    view.setVisible (true);

    // Expanded: only the button zone is the orbit's.
    struct Case { juce::Point<int> at; juce::Component* expanded; };
    const Case cases[] {
        { { 28 + 100, 94 + 60 }, &view.eqGraph },  // the orbit's picture
        { { 28 + 60, 94 + 80 }, &view.eqGraph },   // the core disc
        { { 28 + 215, 94 + 17 }, &view.orbit },     // the collapse button
        { { 28 + 198, 94 + 3 }, &view.orbit },      // its grown edge
        { { 28 + 236, 94 + 17 }, &view.eqGraph },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        EXPECT_EQ (view.getComponentAt (c.at), c.expanded);
    }

    // A real press on the button collapses it and the form is remembered.
    auto& orbit = view.orbit;
    const juce::Point<float> onButton (215.0f, 17.0f);
    orbit.mouseDown (makeMouseEvent (orbit, onButton, onButton));
    EXPECT_TRUE (orbit.isCollapsed());
    EXPECT_EQ (settings.read ("orbitCollapsed"), "1");

    // Collapsed, the whole strip is the orbit's and below it is the graph.
    EXPECT_EQ (view.getComponentAt (juce::Point<int> (28 + 100, 94 + 20)), &view.orbit);
    EXPECT_EQ (view.getComponentAt (juce::Point<int> (28 + 100, 94 + 60)), &view.eqGraph);

    // The next view opens collapsed; a press anywhere on it expands and stores.
    velmora::ui::MainView next (processor);
    next.stopTimer();
    next.setVisible (true);
    EXPECT_TRUE (next.orbit.isCollapsed());
    const juce::Point<float> anywhere (40.0f, 20.0f);
    next.orbit.mouseDown (makeMouseEvent (next.orbit, anywhere, anywhere));
    EXPECT_FALSE (next.orbit.isCollapsed());
    EXPECT_EQ (next.orbit.getBounds(), juce::Rectangle<int> (28, 94, 240, 138));
    EXPECT_EQ (settings.read ("orbitCollapsed"), "0");
}

//==============================================================================
TEST_F (HarmonicOrbitTest, PicturesOfBothForms)
{
    using velmora::test::colourDistance;
    namespace theme = velmora::ui::theme;

    // No data yet: minimum petals, the empty bar.
    auto image = velmora::test::renderOnBackdrop (orbit, 1.0f, 94.0f);
    velmora::test::writePng (image, "orbit-fresh-scale-1.png");
    EXPECT_LE (colourDistance (image.getPixelAt (150, 77), theme::well), 8);
    EXPECT_LT (image.getPixelAt (60, 40).getPerceivedBrightness(), 0.12f); // no long petal up there

    // A hot band with a full H2 petal and an even balance.
    orbit.setData (2, 3, true, makeDisplay (1.0f, 0.05f, 0.01f, 0.002f, 0.5f, 12.4f, 0.8f));
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        image = velmora::test::renderOnBackdrop (orbit, scale, 94.0f);
        velmora::test::writePng (image, "orbit-expanded-scale-" + juce::String ((int) scale) + ".png");

        const auto px = [&image, scale] (float x, float y) { return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        EXPECT_LE (colourDistance (px (150.0f, 77.5f), theme::amber), 6);       // even part
        EXPECT_LE (colourDistance (px (200.0f, 77.5f), theme::lightBlue), 6);   // odd part
        EXPECT_GT (colourDistance (px (177.0f, 77.5f), theme::amber), 60);      // the 2 px gap
        EXPECT_GT (px (60.0f, 40.0f).getPerceivedBrightness(), 0.3f);           // the full H2 petal
    }

    // Balance 1: only the even part, 104 px.
    orbit.setData (2, 3, true, makeDisplay (1.0f, 0.05f, 0.01f, 0.002f, 1.0f, 12.4f, 0.8f));
    image = velmora::test::renderOnBackdrop (orbit, 1.0f, 94.0f);
    EXPECT_LE (colourDistance (image.getPixelAt (225, 77), theme::amber), 6);

    // The band switched off: no petals grow and the bar is empty.
    orbit.setData (2, 3, false, makeDisplay (1.0f, 0.05f, 0.01f, 0.002f, 0.5f, 12.4f, 0.8f));
    image = velmora::test::renderOnBackdrop (orbit, 1.0f, 94.0f);
    velmora::test::writePng (image, "orbit-band-off-scale-1.png");
    EXPECT_LE (colourDistance (image.getPixelAt (150, 77), theme::well), 8);
    EXPECT_LT (image.getPixelAt (60, 40).getPerceivedBrightness(), 0.12f);

    // Collapsed: the strip with the band's dot.
    orbit.setCollapsed (true);
    for (const float scale : { 1.0f, 2.0f })
    {
        image = velmora::test::renderOnBackdrop (orbit, scale, 94.0f);
        velmora::test::writePng (image, "orbit-collapsed-scale-" + juce::String ((int) scale) + ".png");
        EXPECT_LE (colourDistance (image.getPixelAt (juce::roundToInt (16 * scale), juce::roundToInt (17 * scale)),
                                   theme::bandColour (2)), 10);
    }
}
