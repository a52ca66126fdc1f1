// The bottom bar: its children in their rectangles and bound to their
// parameters, the readout texts, the caption panels and pictures of the bar.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/Theme.h"
#include "ui/panels/BottomBar.h"

#include <memory>

using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::ui::BottomBar;
using velmora::ui::ChoiceStrip;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;

// The three UTF-8 bytes have to go through CharPointer_UTF8, because juce::String's plain char
// constructor expects ASCII. The sign is also not the ASCII hyphen, so a "-" typed in an expected
// text would not match.
const juce::String kMinus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

// GoogleTest builds a new fixture for each test, so parameters changed or a bar destroyed in one
// test do not carry over into the next.
class BottomBarTest : public ::testing::Test
{
protected:
    BottomBarTest()
    {
        bar = std::make_unique<BottomBar> (processor);
        bar->setSize (1168, 46); // as the main view places it
    }

    // Takes the value in the parameter's own units, converts it to 0..1 and notifies listeners, so
    // the bar hears of it as it would of a host change. No gesture is opened. The id must exist,
    // since the pointer is dereferenced unchecked.
    void setPlain (const juce::String& id, float v)
    {
        auto& p = *processor.apvts.getParameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }
    // Undoes the 0..1 conversion of setPlain. The trip through normalised floats can cost a little
    // precision, so compare results with a tolerance.
    float plain (const juce::String& id)
    {
        auto& p = *processor.apvts.getParameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // The bar over the main view's backdrop, as it is seen there.
    juce::Image render (float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (1168 * scale), juce::roundToInt (46 * scale), true);
        juce::Graphics g (image);
        // The transform goes in before anything is drawn, so backdrop and bar both keep their
        // logical 1168 x 46 coordinates at each scale; at 0.5 they land in a 584 x 23 pixel image.
        g.addTransform (juce::AffineTransform::scale (scale));
        velmora::ui::theme::fillBackdrop (g, { 0.0f, 0.0f, 1168.0f, 46.0f }, 844.0f);
        bar->paintEntireComponent (g, true);
        return image;
    }

    // Must stay declared before the bar: members are destroyed in reverse order, so the bar lets
    // go of its parameters while the processor still exists.
    VelmoraProcessor processor;
    // Held by pointer so that a test can destroy the bar early while the processor lives on.
    std::unique_ptr<BottomBar> bar;
};

// Measures with the font settings the bar's captions are expected to use. The strips start where
// the caption text ends, so a change of caption font has to be made here as well.
float captionWidth (const char* text)
{
    return velmora::ui::theme::makeFont (10.5f, 2, 0.16f).getStringWidthFloat (text);
}
} // namespace

TEST_F (BottomBarTest, ChildrenInTheirRectangles)
{
    struct Case { juce::Component* child; juce::Rectangle<int> bounds; const char* what; };
    const Case cases[] {
        { &bar->inSlider, { 0, 3, 142, 40 }, "In (3 px wider for its widest value)" },
        { &bar->linkButton, { 150, 3, 68, 40 }, "Link" },
        { &bar->outSlider, { 226, 3, 159, 40 }, "Out" },
        { &bar->mixSlider, { 393, 3, 141, 40 }, "Mix" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.child->getBounds(), c.bounds) << c.what;

    // 8-pixel gaps between the four.
    EXPECT_EQ (bar->linkButton.getX() - bar->inSlider.getRight(), 8);
    EXPECT_EQ (bar->outSlider.getX() - bar->linkButton.getRight(), 8);
    EXPECT_EQ (bar->mixSlider.getX() - bar->outSlider.getRight(), 8);
    EXPECT_EQ (bar->captions[0].area.getX() - (float) bar->mixSlider.getRight(), 8.0f);

    // The caption panels and their strips: 10 px after the caption text, 6 px
    // before the panel's right edge, 30 high at y 8.
    struct PanelCase { int index; const char* text; ChoiceStrip* strip; juce::Rectangle<float> area; };
    // DRIVE and DE-EMPH continue the row with 8 px gaps (542 + 245 + 8 = 795). QUALITY is placed
    // from the right edge instead: 978 + 190 = 1168, the full bar width.
    const PanelCase panels[] {
        { 0, "DRIVE", &bar->driveStrip, { 542, 3, 245, 40 } },
        { 1, "DE-EMPH", &bar->deEmphasisStrip, { 795, 3, 169, 40 } },
        { 2, "QUALITY", &bar->qualityStrip, { 978, 3, 190, 40 } },
    };
    for (const auto& p : panels)
    {
        SCOPED_TRACE (p.text);
        const auto& caption = bar->captions[p.index];
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ (caption.text, p.text);
        EXPECT_EQ (caption.strip, p.strip);
        EXPECT_EQ (caption.area, p.area);

        // The 20 px are 10 before the caption text and 10 after it.
        const float left = p.area.getX() + 20.0f + captionWidth (p.text);
        // The width comes from the unrounded left edge, and each is rounded by itself. In the
        // DRIVE panel, which ends at 787, a left edge of 600.4 would give x 600 and width 787 - 6
        // - 600.4 = 180.6, so 181.
        EXPECT_EQ (p.strip->getBounds(),
                   juce::Rectangle<int> (juce::roundToInt (left), 8, juce::roundToInt (p.area.getRight() - 6.0f - left), 30));
        EXPECT_TRUE (p.strip->showBackground);
    }
    EXPECT_LT (bar->captions[1].area.getRight(), bar->captions[2].area.getX()); // no overlap at full width
}

TEST_F (BottomBarTest, ChildOrderStylesAndTooltips)
{
    // Child order is JUCE's back-to-front order, not the order on screen: Link comes fourth
    // although it sits between In and Out.
    const juce::Component* order[] { &bar->inSlider, &bar->outSlider, &bar->mixSlider, &bar->linkButton,
                                     &bar->driveStrip, &bar->deEmphasisStrip, &bar->qualityStrip };
    // Stops the test on a wrong count, because the loop below would miss an eighth child.
    ASSERT_EQ (bar->getNumChildComponents(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (bar->getChildComponent (i), order[i]) << i;
        EXPECT_TRUE (order[i]->isVisible()) << i;
    }

    // A label's position is also its segment index, and the click test expects that index as the
    // parameter's value: "Aggr." is segment 2 and sets 2.
    EXPECT_EQ (bar->driveStrip.getLabels(), juce::StringArray ({ "Subtle", "Medium", "Aggr." }));
    EXPECT_EQ (bar->deEmphasisStrip.getLabels(), juce::StringArray ({ "Off", "On" }));
    EXPECT_EQ (bar->qualityStrip.getLabels(), juce::StringArray ({ "1x", "4x", "16x" }));
    EXPECT_EQ (bar->driveStrip.getStyle(), ChoiceStrip::Style::HotPills);
    EXPECT_EQ (bar->deEmphasisStrip.getStyle(), ChoiceStrip::Style::Pills);
    EXPECT_EQ (bar->qualityStrip.getStyle(), ChoiceStrip::Style::Pills);

    EXPECT_EQ (bar->inSlider.getTooltip(), "Input gain: drives the saturation harder. Drag, scroll, double-click: reset");
    EXPECT_EQ (bar->outSlider.getTooltip(), "Output gain. Drag, scroll, double-click: reset");
    EXPECT_EQ (bar->mixSlider.getTooltip(),
               "Mix: the EQ curve plays as drawn at any setting; Mix sets how much harmonic heat is added");
    EXPECT_EQ (bar->driveStrip.getTooltip(), "Drive into every band's saturator");
    EXPECT_EQ (bar->deEmphasisStrip.getTooltip(), "On: keep only the added harmonics, not the EQ boost");
    EXPECT_EQ (bar->qualityStrip.getTooltip(), "Oversampling of the saturation stage");
    EXPECT_EQ (bar->linkButton.getTooltip(), "Link: Output follows the inverse of Input so loudness stays put");
}

TEST_F (BottomBarTest, ReadoutTexts)
{
    struct Case { float value; juce::String gain; };
    // The sign follows the rounded text, not the raw value: -0.04 rounds to 0.0 and shows no
    // minus, and zero gets no plus.
    const Case gains[] {
        { 3.456f, "+3.5" }, { -0.04f, "0.0" }, { 0.0f, "0.0" }, { -12.0f, kMinus + "12.0" },
        { -24.0f, kMinus + "24.0" }, { 24.0f, "+24.0" },
    };
    for (const auto& c : gains)
        EXPECT_EQ (BottomBar::formatGain (c.value), c.gain) << c.value;

    struct PercentCase { float value; const char* text; };
    // Halves go to the even neighbour, so 50.5 reads 50% while 51.5 reads 52%.
    const PercentCase percents[] {
        { 50.5f, "50%" }, { 51.5f, "52%" }, { 0.0f, "0%" }, { 100.0f, "100%" }, { 49.6f, "50%" },
    };
    for (const auto& c : percents)
        EXPECT_EQ (BottomBar::formatPercent (c.value), c.text) << c.value;
}

TEST_F (BottomBarTest, EveryValueTextFitsItsBox)
{
    // The value box cuts off glyphs that do not fit, so the widest text of
    // each slider must fit whole.
    const auto mono = velmora::ui::theme::monoFont (13.0f, true);
    struct Case { velmora::ui::RailSlider* slider; const char* id; float widest; };
    const Case cases[] {
        { &bar->inSlider, "input_gain", -24.0f },
        { &bar->outSlider, "output_gain", -24.0f },
        { &bar->mixSlider, "mix", 100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Mix is the one slider here that reads in percent, so the formatter is chosen by the
        // slider's address.
        const auto text = c.slider == &bar->mixSlider ? BottomBar::formatPercent (c.widest) : BottomBar::formatGain (c.widest);
        EXPECT_GE (c.slider->getValueArea().getWidth(), mono.getStringWidthFloat (text));
    }
}

TEST_F (BottomBarTest, EachControlDrivesItsParameter)
{
    DesktopMouse mouse (*bar, { 0, 0, 1200, 100 });
    GestureRecorder recorder (processor);

    struct Case { ChoiceStrip* strip; int segment; const char* id; float expected; };
    // The order of the rows matters: the first leaves drive_mode at 2, so the last one is a real
    // change back to 0.
    const Case cases[] {
        { &bar->driveStrip, 2, "drive_mode", 2.0f },   // "Aggr." is Aggressive
        { &bar->qualityStrip, 0, "quality", 0.0f },    // "1x" is Normal
        { &bar->deEmphasisStrip, 1, "de_emphasis", 1.0f },
        { &bar->driveStrip, 0, "drive_mode", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The log accumulates per parameter. Without clearing, the second drive_mode click would
        // read "bvebve".
        recorder.clear();
        mouse.click (c.strip->getSegmentBounds (c.segment).getCentre(), {}, c.strip);
        EXPECT_FLOAT_EQ (plain (c.id), c.expected);
        // One complete gesture: begin, a single value change, end.
        EXPECT_EQ (recorder.log (c.id), "bve");
        EXPECT_EQ (c.strip->getSelected(), c.segment);
    }

    // Link both ways.
    recorder.clear();
    // Points are relative to the component passed along; this is the middle of the 68 x 40 button.
    mouse.click ({ 34, 20 }, {}, &bar->linkButton);
    EXPECT_FLOAT_EQ (plain ("link"), 1.0f);
    EXPECT_EQ (recorder.log ("link"), "bve");
    setPlain ("link", 0.0f);
    // No message loop runs between the write and this check, so the button has to follow the
    // parameter within the call.
    EXPECT_FALSE (bar->linkButton.getToggleState());

    // Rails: a drag on In, then a double-click on Out resets it.
    recorder.clear();
    mouse.press ({ 60, 20 }, {}, &bar->inSlider);
    mouse.drag ({ 60, 10 }, &bar->inSlider);
    mouse.release ({ 60, 10 }, &bar->inSlider);
    // 48 dB is the whole range from -24 to 24, spread over 300 px of travel; dragging up raises
    // the value from 0.
    EXPECT_NEAR (plain ("input_gain"), 1.6f, 1.0e-4f); // 48 dB x 10 / 300
    EXPECT_EQ (recorder.log ("input_gain"), "bve");

    // Moves the value off its reset target so the double-click has something to change; clearing
    // the log afterwards drops this write.
    setPlain ("output_gain", -6.0f);
    recorder.clear();
    mouse.doubleClick ({ 60, 20 }, {}, &bar->outSlider);
    EXPECT_FLOAT_EQ (plain ("output_gain"), 0.0f);
    // Three gestures: the first two change nothing, and the reset is written once in the third.
    EXPECT_EQ (recorder.log ("output_gain"), "bebebve");

    mouse.wheel ({ 60, 20 }, kNotch, {}, false, &bar->mixSlider);
    EXPECT_NEAR (plain ("mix"), 51.0f, 1.0e-4f);
    EXPECT_TRUE (recorder.allGesturesClosed());
}

TEST_F (BottomBarTest, DestroyedMidDragEndsTheGesture)
{
    // Outlives both the mouse and the bar, because the log is read after they are gone.
    GestureRecorder recorder (processor);
    {
        DesktopMouse mouse (*bar, { 0, 0, 1200, 100 });
        mouse.press ({ 60, 20 }, {}, &bar->mixSlider);
        mouse.drag ({ 90, 20 }, &bar->mixSlider);
        // Without a running drag the rest would prove nothing, so the test stops here.
        ASSERT_TRUE (bar->mixSlider.isDragging());
    }
    // No release is sent; the closing "e" has to come without one, and with no further value
    // change.
    bar.reset();
    EXPECT_EQ (recorder.log ("mix"), "bve");
    EXPECT_TRUE (recorder.allGesturesClosed());
}

TEST_F (BottomBarTest, NarrowBarKeepsItsFixedPlaces)
{
    bar->setSize (1100, 46);
    // Placed from the right edge: 1100 - 190 = 910, while DE-EMPH still ends at 795 + 169 = 964,
    // an overlap of 54 px.
    EXPECT_EQ (bar->captions[2].area.getX(), 910.0f);
    EXPECT_LT (bar->captions[2].area.getX(), bar->captions[1].area.getRight()); // QUALITY overlaps DE-EMPH
    EXPECT_EQ (bar->mixSlider.getBounds(), juce::Rectangle<int> (393, 3, 141, 40));

    // A taller bar centres its children; the panels use the unrounded centre.
    bar->setSize (1168, 47);
    EXPECT_EQ (bar->inSlider.getY(), 4); // (47 - 40) / 2 = 3.5, rounded
    EXPECT_FLOAT_EQ (bar->captions[0].area.getY(), 3.5f);
}

TEST_F (BottomBarTest, Pictures)
{
    // The default state, then one with every text at its widest.
    for (const bool extreme : { false, true })
    {
        // Nothing resets these values, so the default pictures must come first, and the brightness
        // checks at the end see the extreme state.
        if (extreme)
        {
            setPlain ("input_gain", -24.0f);
            setPlain ("output_gain", 24.0f);
            setPlain ("mix", 100.0f);
            setPlain ("link", 1.0f);
            setPlain ("drive_mode", 2.0f);
            setPlain ("de_emphasis", 1.0f);
            setPlain ("quality", 2.0f);
        }
        for (const float scale : { 0.5f, 1.0f, 2.0f })
        {
            const auto image = render (scale);
            const auto name = juce::String ("bottom-bar-") + (extreme ? "extreme" : "default") + "-scale-"
                              + juce::String (scale, scale < 1.0f ? 1 : 0) + ".png";
            // A coarse check that a picture was written; its pixels are not compared.
            EXPECT_GT (velmora::test::writePng (image, name).getSize(), 1000);
            // The crop is in image pixels: 1080 x 92 at scale 2 is the left 540 x 46 of the bar,
            // which holds the three sliders and Link.
            if (extreme && scale == 2.0f) // a close look at the widest texts
                velmora::test::writePng (image.getClippedImage ({ 0, 0, 1080, 92 }), "bottom-bar-extreme-left-scale-2.png");
        }
    }

    // The panels and children are brighter than the backdrop between them.
    const auto image = render (1.0f);
    // At scale 1 pixels equal bar coordinates, so x 535 to 540 lies in the gap between Mix, ending
    // at 534, and the DRIVE panel, starting at 542.
    const float gap = velmora::test::meanBrightness (image, { 535, 8, 5, 30 });
    EXPECT_GT (velmora::test::meanBrightness (image, { 548, 8, 30, 30 }), gap); // the DRIVE panel
    EXPECT_GT (velmora::test::meanBrightness (image, { 20, 8, 5, 30 }), gap);   // the In slider's surface
    // The comparisons above are only relative; this limit also keeps the backdrop itself dark.
    EXPECT_LT (gap, 0.12f);
}
