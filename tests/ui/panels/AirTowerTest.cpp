// The air tower: its columns' places and tooltips, the shimmer readout and
// what repaints it, the shimmer phase, and its pictures.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/panels/AirTower.h"

#include <cmath>
#include <limits>

using velmora::test::RepaintCounter;
using velmora::ui::AirTower;

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float levelForDb (float db) { return std::pow (10.0f, db / 20.0f); }

class AirTowerTest : public ::testing::Test
{
protected:
    AirTowerTest()
    {
        tower.setBounds (986, 448, 198, 388);
        tower.setVisible (true);
    }

    void setPlain (const char* id, float v)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    VelmoraProcessor processor;
    AirTower tower { processor.apvts };
};
}

TEST_F (AirTowerTest, ColumnsAndTheirTooltips)
{
    EXPECT_EQ (tower.getNumChildComponents(), 2);
    EXPECT_EQ (tower.getChildComponent (0), &tower.midColumn);
    EXPECT_EQ (tower.midColumn.getBounds(), juce::Rectangle<int> (18, 48, 80, 280));
    EXPECT_EQ (tower.highColumn.getBounds(), juce::Rectangle<int> (100, 48, 80, 280));
    EXPECT_EQ (tower.midColumn.getTooltip(), "Mid Air: presence sparkle from about 5 kHz. Drag, scroll, double-click: reset");
    EXPECT_EQ (tower.highColumn.getTooltip(), "High Air: silky top end from about 10 kHz. Drag, scroll, double-click: reset");
    EXPECT_EQ (tower.midColumn.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));

    // Each column follows its own parameter.
    setPlain (velmora::params::id::airMid, 40.0f);
    setPlain (velmora::params::id::airHigh, 75.0f);
    EXPECT_FLOAT_EQ (tower.midColumn.getValue(), 40.0f);
    EXPECT_FLOAT_EQ (tower.highColumn.getValue(), 75.0f);
}

TEST_F (AirTowerTest, ReadoutTexts)
{
    const auto minus = juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    const auto dash = juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93"));
    struct Case { float db; juce::String text; };
    const Case cases[] {
        { -69.0f, minus + "69 dB" }, { -71.0f, dash }, { -70.0f, dash }, { -69.6f, minus + "70 dB" },
        { -12.04f, minus + "12 dB" }, { -100.0f, dash }, { 0.2f, "0 dB" }, { 3.0f, "+3 dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.db);
        EXPECT_EQ (AirTower::readoutText (c.db), c.text);
    }
}

TEST_F (AirTowerTest, TickReadsTheLevelInWholeDecibels)
{
    struct Case { float level; float db; };
    const Case cases[] {
        { 0.0f, -100.0f }, { -1.0f, -100.0f }, { kNaN, -100.0f }, { kInf, -100.0f },
        { 0.25f, -12.0412f }, { 1.0e-7f, -100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        AirTower fresh (processor.apvts);
        fresh.tick (c.level, 0.033f);
        EXPECT_NEAR (fresh.getAirDb(), c.db, 1.0e-3f);
    }
}

TEST_F (AirTowerTest, ReadoutRepaintsOnlyWhenItsTextChanges)
{
    RepaintCounter repaints (tower);

    // From the start (-100 dB, the dash) to -12 dB: the bottom 48 px repaint.
    tower.tick (0.25f, 0.033f);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (repaints.lastArea, juce::Rectangle<int> (0, 388 - 48, 198, 48));

    // Between -12.3 and -11.7 dB the readout stays at -12 dB.
    for (const float db : { -12.3f, -11.7f, -12.2f, -11.8f })
        tower.tick (levelForDb (db), 0.033f);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_NEAR (tower.getAirDb(), -12.04f, 0.01f);

    // A whole dB further: one repaint.
    tower.tick (levelForDb (-13.0f), 0.033f);
    EXPECT_EQ (repaints.count, 2);

    // -69 dB shows a number, -71 dB the dash: crossing repaints, either way.
    tower.tick (levelForDb (-69.0f), 0.033f);
    EXPECT_EQ (repaints.count, 3);
    tower.tick (levelForDb (-71.0f), 0.033f);
    EXPECT_EQ (repaints.count, 4);
    EXPECT_EQ (AirTower::readoutText (tower.getAirDb()), juce::String::charToString ((juce::juce_wchar) 0x2013));
    tower.tick (levelForDb (-69.0f), 0.033f);
    EXPECT_EQ (repaints.count, 5);

    // Below -70 dB the dash stays whatever the level does: no repaint per dB.
    tower.tick (levelForDb (-71.0f), 0.033f);
    const int atDash = repaints.count;
    for (const float db : { -75.0f, -85.0f, -99.0f, -72.0f })
        tower.tick (levelForDb (db), 0.033f);
    tower.tick (0.0f, 0.033f);
    EXPECT_EQ (repaints.count, atDash);
}

TEST_F (AirTowerTest, ShimmerMovesOnlyWhileAirIsAudible)
{
    setPlain (velmora::params::id::airMid, 30.0f); // the high column stays at 0 %
    RepaintCounter midRepaints (tower.midColumn);
    RepaintCounter highRepaints (tower.highColumn);

    tower.tick (levelForDb (-20.0f), 0.1f);
    EXPECT_FLOAT_EQ (tower.getShimmerPhase(), 0.3f);
    EXPECT_FLOAT_EQ (tower.midColumn.getPhase(), 0.3f);
    EXPECT_FLOAT_EQ (tower.highColumn.getPhase(), 0.3f);
    EXPECT_EQ (midRepaints.count, 1);
    EXPECT_EQ (highRepaints.count, 0); // at 0 % its twinkle does not repaint

    // At or below -70 dB the phase stands still and the columns get nothing.
    tower.tick (levelForDb (-75.0f), 0.1f);
    tower.tick (0.0f, 0.1f);
    EXPECT_FLOAT_EQ (tower.getShimmerPhase(), 0.3f);
    EXPECT_EQ (midRepaints.count, 1);

    // The phase wraps at 128 pi: about 134 s of audible air.
    AirTower wrapping (processor.apvts);
    float expected = 0.0f;
    for (int i = 0; i < 1341; ++i)
    {
        wrapping.tick (0.25f, 0.1f);
        expected = std::fmod (expected + 0.3f, AirTower::kPhaseWrap);
    }
    EXPECT_NEAR (wrapping.getShimmerPhase(), expected, 1.0e-3f);
    EXPECT_LT (wrapping.getShimmerPhase(), 1.0f);
    EXPECT_GE (wrapping.getShimmerPhase(), 0.0f);
}

TEST_F (AirTowerTest, Pictures)
{
    using velmora::test::colourDistance;

    // The same values draw the same picture: fixed seeds.
    const auto quiet = velmora::test::renderOnBackdrop (tower, 1.0f, 448.0f);
    EXPECT_TRUE (velmora::test::sameImage (quiet, velmora::test::renderOnBackdrop (tower, 1.0f, 448.0f)));
    velmora::test::writePng (quiet, "air-tower-quiet-scale-1.png");

    // 0 %: no fill in the well, only its dark floor.
    EXPECT_LE (colourDistance (quiet.getPixelAt (18 + 40, 48 + 100), velmora::ui::theme::inputFill), 4);

    setPlain (velmora::params::id::airMid, 40.0f);
    setPlain (velmora::params::id::airHigh, 100.0f);
    tower.tick (0.25f, 0.5f);
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = velmora::test::renderOnBackdrop (tower, scale, 448.0f);
        velmora::test::writePng (image, "air-tower-scale-" + juce::String ((int) scale) + ".png");

        // The high column is full: its body is lit near the top, the mid
        // column's well stays dark there and is lit near its floor.
        const auto px = [&image, scale] (float x, float y)
        { return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        EXPECT_GT (px (100 + 24, 48 + 30).getPerceivedBrightness(), 0.45f);
        EXPECT_LT (px (18 + 24, 48 + 30).getPerceivedBrightness(), 0.15f);
        EXPECT_GT (px (18 + 24, 48 + 190).getPerceivedBrightness(), 0.3f);
    }
}

// The backdrop's sparkles stay whole inside the tower: none is cut by its
// left or right edge, where only the dark backdrop and the faint border show.
TEST_F (AirTowerTest, SparklesStayInsideTheEdges)
{
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = velmora::test::renderOnBackdrop (tower, scale, 448.0f);
        velmora::test::writePng (image, "air-tower-edges-scale-" + juce::String (scale) + ".png");
        for (const int x : { 0, image.getWidth() - 1 })
        {
            float brightest = 0.0f;
            for (int y = juce::roundToInt (50.0f * scale); y < juce::roundToInt (266.0f * scale); ++y)
                brightest = juce::jmax (brightest, image.getPixelAt (x, y).getPerceivedBrightness());
            EXPECT_LT (brightest, 0.2f) << "column " << x;
        }
    }
}
