// The choice strip: segment geometry in its three styles, hit testing,
// selection as one gesture, hover and its repaints.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/RepaintCounter.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/Theme.h"
#include "ui/controls/ChoiceStrip.h"

#include <memory>

using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::ui::ChoiceStrip;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;

// Measures with the theme's font, so the expected widths follow the font in use and need no fixed
// numbers.
float labelWidth (const juce::String& label, float size)
{
    return velmora::ui::theme::makeFont (size, 1).getStringWidthFloat (label);
}

class ChoiceStripTest : public ::testing::Test
{
protected:
    // The id has to exist: the lookup gives null for an unknown one, and it is dereferenced here.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    // The strips are locals of the tests, so they are gone before the processor and its
    // parameters.
    VelmoraProcessor processor;
};
}

TEST_F (ChoiceStripTest, PillsShareTheFreeWidthEqually)
{
    const juce::StringArray labels { "1x", "4x", "16x" };
    ChoiceStrip strip (parameter ("quality"), labels, ChoiceStrip::Style::Pills, {});
    strip.setSize (190, 30);

    float sum = 0.0f;
    for (const auto& label : labels)
        sum += labelWidth (label, 12.0f) + 20.0f;
    // Free width is what remains after the two outer margins of 2 px, the two gaps of 2 px and the
    // labels with 20 px of padding each. If those padded labels summed to 92, each pill would gain
    // (182 - 92) / 3 = 30 px.
    const float extra = (190.0f - 4.0f - 4.0f - sum) / 3.0f;
    // If the labels alone filled the strip, there would be nothing to share and the checks below
    // would not apply.
    ASSERT_GT (extra, 0.0f);

    // Walks the expected left edge along the strip: it starts after the margin, then continues 2
    // px after each segment's right edge.
    float x = 2.0f;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto r = strip.getSegmentBounds (i);
        EXPECT_NEAR (r.getX(), x, 1.0e-3f);
        EXPECT_FLOAT_EQ (r.getY(), 2.0f);
        EXPECT_FLOAT_EQ (r.getHeight(), 26.0f);
        EXPECT_NEAR (r.getWidth() - labelWidth (labels[i], 12.0f) - 20.0f, extra, 1.0e-3f);
        x = r.getRight() + 2.0f;
    }
    EXPECT_NEAR (strip.getSegmentBounds (2).getRight(), 188.0f, 1.0e-3f); // 2 px from the end

    // Too narrow: no extra, the segments keep their label widths.
    strip.setSize (40, 30);
    EXPECT_NEAR (strip.getSegmentBounds (0).getWidth(), labelWidth ("1x", 12.0f) + 20.0f, 1.0e-3f);

    // The labels are measured at the strip's font size.
    strip.fontSize = 20.0f;
    // The strip is not resized after the font size changes, so the bounds have to come from the
    // current size and not from a layout kept from before. At 40 px there is still no free width
    // to add.
    EXPECT_NEAR (strip.getSegmentBounds (2).getWidth(), labelWidth ("16x", 20.0f) + 20.0f, 1.0e-3f);
}

TEST_F (ChoiceStripTest, SegmentedSplitsTheWholeWidth)
{
    ChoiceStrip strip (parameter (velmora::params::bandId (0, "channel")), { "ST", "L", "R", "M", "S" },
                       ChoiceStrip::Style::Segmented, juce::Colour (0xffd43cf0));
    strip.setSize (166, 28);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (strip.getSegmentBounds (i), juce::Rectangle<float> (i * 166.0f / 5.0f, 0.0f, 166.0f / 5.0f, 28.0f)) << i;
}

TEST_F (ChoiceStripTest, OutOfRangeAndEmptyGiveNothing)
{
    ChoiceStrip strip (parameter ("quality"), { "1x", "4x", "16x" }, ChoiceStrip::Style::Pills, {});
    strip.setSize (190, 30);
    EXPECT_TRUE (strip.getSegmentBounds (3).isEmpty());
    EXPECT_TRUE (strip.getSegmentBounds (-1).isEmpty());
    // The result has to be the default rectangle at the origin, not a zero-sized one placed where
    // a fourth segment would start.
    EXPECT_EQ (strip.getSegmentBounds (3).getPosition(), juce::Point<float>());

    ChoiceStrip none (parameter ("quality"), {}, ChoiceStrip::Style::Segmented, {});
    none.setSize (100, 30);
    EXPECT_TRUE (none.getSegmentBounds (0).isEmpty());
    // With no labels, a point inside the strip is still a miss, reported with the same -1 as a
    // point beyond the tolerance.
    EXPECT_EQ (none.segmentAt ({ 50, 15 }), -1);
}

TEST_F (ChoiceStripTest, HitTestingTable)
{
    ChoiceStrip strip (parameter ("quality"), { "1x", "4x", "16x" }, ChoiceStrip::Style::Pills, {});
    strip.setSize (190, 30);
    const auto first = strip.getSegmentBounds (0);
    const auto second = strip.getSegmentBounds (1);
    const float gapStart = first.getRight(); // the gap is [gapStart, gapStart + 2)

    struct Case { juce::Point<float> p; int expected; const char* what; };
    // The segments span y 2 to 28 and, together, x 2 to 188. A hit may lie up to 4 px above or
    // below but only 1 px to the side: y -1 is 3 px off and hits, y -2.5 is 4.5 px off and misses,
    // x 189.5 is 1.5 px off and misses. The 1 px at the sides also splits the 2 px gap evenly
    // between its neighbours.
    const Case cases[] {
        { { first.getCentreX(), 15.0f }, 0, "centre of the first" },
        { { first.getCentreX(), -1.0f }, 0, "3 px above the segment (y 2) still hits" },
        { { first.getCentreX(), -2.5f }, -1, "more than 4 px above" },
        { { second.getCentreX(), 31.5f }, 1, "below the strip, within 4 px of the segment" },
        { { gapStart + 0.5f, 15.0f }, 0, "first pixel column of the gap: left" },
        { { gapStart + 1.5f, 15.0f }, 1, "second pixel column of the gap: right" },
        { { 1.5f, 15.0f }, 0, "left margin, within 1 px" },
        { { 0.5f, 15.0f }, -1, "left margin beyond 1 px" },
        { { 189.5f, 15.0f }, -1, "right margin beyond 1 px" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (strip.segmentAt (c.p), c.expected) << c.what;
}

TEST_F (ChoiceStripTest, PressSelectsOnceAndTheSelectedSegmentSendsNothing)
{
    struct Case { const char* id; juce::StringArray labels; int press; float expectedPlain; };
    // Each case has to press a segment that is not selected at the start, or the first click would
    // send nothing. For "quality" that excludes index 1, its default.
    const Case cases[] {
        { "de_emphasis", { "Off", "On" }, 1, 1.0f },
        { "drive_mode", { "Subtle", "Medium", "Aggr." }, 2, 2.0f },
        { "quality", { "1x", "4x", "16x" }, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ChoiceStrip strip (parameter (c.id), c.labels, ChoiceStrip::Style::Pills, {});
        strip.setSize (190, 30);
        GestureRecorder recorder (processor);
        // The mouse needs the strip in a desktop window, here larger than the strip itself.
        DesktopMouse mouse (strip, { 0, 0, 300, 100 });

        mouse.click (strip.getSegmentBounds (c.press).getCentre());
        auto& p = parameter (c.id);
        // The parameter holds a normalised value; converted back, it has to equal the index of the
        // pressed segment.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValue()), c.expectedPlain);
        EXPECT_EQ (strip.getSelected(), c.press);
        EXPECT_EQ (recorder.log (c.id), "bve");

        // Pressing the selected one again, with any button or modifier, sends nothing.
        mouse.click (strip.getSegmentBounds (c.press).getCentre(), juce::ModifierKeys::altModifier);
        // The log keeps growing over the whole case, so an unchanged "bve" means that the second
        // click added nothing, not even an empty gesture.
        EXPECT_EQ (recorder.log (c.id), "bve");
        // Neither does the wheel.
        mouse.wheel (strip.getSegmentBounds (c.press).getCentre(), kNotch);
        EXPECT_EQ (recorder.log (c.id), "bve");
    }
}

TEST_F (ChoiceStripTest, SelectionFollowsTheParameter)
{
    ChoiceStrip strip (parameter ("quality"), { "1x", "4x", "16x" }, ChoiceStrip::Style::Pills, {});
    EXPECT_EQ (strip.getSelected(), 1); // the default "4x"
    // The argument is normalised, not an index: with three choices 0, 0.5 and 1 stand for indices
    // 0, 1 and 2, so 1.0 selects the last segment.
    parameter ("quality").setValueNotifyingHost (1.0f);
    // Read straight after the write, so the selection must be up to date without a message loop
    // having run.
    EXPECT_EQ (strip.getSelected(), 2);
    EXPECT_EQ (strip.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (ChoiceStripTest, HoverRepaintsOnlyWhenTheSegmentChanges)
{
    ChoiceStrip strip (parameter ("quality"), { "1x", "4x", "16x" }, ChoiceStrip::Style::Pills, {});
    strip.setSize (190, 30);
    // The window is larger than the 190 x 30 strip, which leaves room for the pointer to move off
    // it.
    DesktopMouse mouse (strip, { 0, 0, 300, 100 });
    velmora::test::RepaintCounter repaints (strip);
    const auto seg0 = strip.getSegmentBounds (0);

    mouse.move (seg0.getCentre());
    EXPECT_EQ (strip.getHovered(), 0);
    EXPECT_EQ (repaints.count, 1);

    // Each segment is at least 20 px wide and here 26 px high, so these small moves from the
    // centre stay inside it.
    mouse.move (seg0.getCentre().translated (3.0f, 2.0f)); // same segment
    mouse.move (seg0.getCentre().translated (-3.0f, -2.0f));
    EXPECT_EQ (repaints.count, 1);

    mouse.move (strip.getSegmentBounds (2).getCentre());
    EXPECT_EQ (strip.getHovered(), 2);
    // Moving from one segment to another is a single change: clearing the old hover and setting
    // the new one must not repaint twice.
    EXPECT_EQ (repaints.count, 2);

    // This point is relative to the window. At y 80 it is far below the strip, beyond the 4 px
    // tolerance, so the hover goes back to -1.
    mouse.move ({ 150, 80 }, &mouse.getWindow()); // leaves the strip
    EXPECT_EQ (strip.getHovered(), -1);
    EXPECT_EQ (repaints.count, 3);

    // Leaving again, or the parameter reporting its unchanged value, costs nothing.
    mouse.move ({ 160, 85 }, &mouse.getWindow());
    EXPECT_EQ (repaints.count, 3);
}

TEST_F (ChoiceStripTest, LooksOfTheThreeStyles)
{
    using velmora::test::renderAtScale;
    const auto background = velmora::ui::theme::surface;
    const juce::Colour band (0xff7458f2);

    ChoiceStrip pills (parameter ("quality"), { "1x", "4x", "16x" }, ChoiceStrip::Style::Pills, {});
    ChoiceStrip hot (parameter ("drive_mode"), { "Subtle", "Medium", "Aggr." }, ChoiceStrip::Style::HotPills, {});
    ChoiceStrip segmented (parameter (velmora::params::bandId (2, "channel")), { "ST", "L", "R", "M", "S" },
                           ChoiceStrip::Style::Segmented, band);
    segmented.fontSize = 11.5f;
    for (auto* s : { &pills, &hot })
        s->setSize (190, 30);
    segmented.setSize (166, 28);

    // Selected pill on the cool gradient, hot pill on the warm one.
    const auto pillImage = renderAtScale (pills, 1.0f, background);
    // Nothing has been pressed in this test, so the sample relies on index 1 being the default of
    // "quality". It is taken 4 px inside the pill's left edge, at half the strip's height.
    const auto p = pillImage.getPixelAt ((int) pills.getSegmentBounds (1).getX() + 4, 15);
    // Compares channels with each other rather than with exact colours, so the gradients can be
    // adjusted as long as one stays cool and the other warm.
    EXPECT_GT (p.getBlue(), p.getRed());
    const auto hotImage = renderAtScale (hot, 1.0f, background);
    const auto h = hotImage.getPixelAt ((int) hot.getSegmentBounds (0).getX() + 4, 15);
    EXPECT_GT (h.getRed(), h.getBlue());

    // The background box shows only when asked for.
    const juce::Point<int> corner (1, 15);
    pills.showBackground = true;
    // Rendered from the same strip as the earlier image, which therefore had to be taken before
    // the flag was set.
    const auto withBackground = renderAtScale (pills, 1.0f, background);
    EXPECT_NE (withBackground.getPixelAt (corner.x, corner.y), pillImage.getPixelAt (corner.x, corner.y));

    // Segmented: the selected segment filled with the colour, outer corners rounded.
    const auto segImage = renderAtScale (segmented, 1.0f, background);
    // Inside the first segment, which covers x 0 to 33.2, and far enough from the corner to miss
    // its rounding. The pixel at (0, 0) is cut off by that rounding and keeps the background.
    const auto selectedFill = segImage.getPixelAt (4, 4);
    EXPECT_NEAR (selectedFill.getRed(), band.getRed(), 3);
    EXPECT_NEAR (selectedFill.getBlue(), band.getBlue(), 3);
    EXPECT_EQ (segImage.getPixelAt (0, 0), background);

    // A sheet of the three at scale 1 and 2, for looking at.
    juce::Component sheet;
    // Declared after the strips, so it is destroyed first and lets go of them; adding a child this
    // way does not pass ownership.
    sheet.setSize (210, 120);
    sheet.addAndMakeVisible (pills);
    sheet.addAndMakeVisible (hot);
    sheet.addAndMakeVisible (segmented);
    // The strips are stacked without overlap: they end at y 38, 74 and 110 on a sheet 120 high.
    // The first one still shows the background box that was switched on above.
    pills.setTopLeftPosition (10, 8);
    hot.setTopLeftPosition (10, 44);
    segmented.setTopLeftPosition (10, 82);
    for (const float scale : { 1.0f, 2.0f })
        velmora::test::writePng (renderAtScale (sheet, scale, background),
                                 "choice-strips-scale-" + juce::String (scale, 0) + ".png");
}
