// The look-and-feel: colour ids, fixed font sizes, themed drawing of text
// buttons, popup menus and tooltips, and the tooltip placement rule.

#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/LookAndFeel.h"
#include "ui/Theme.h"

using namespace velmora::ui;

// The expected colours are written out as literals instead of being read from the theme, so a
// change to a palette value fails here until the table is changed with it.
TEST (LookAndFeelColours, ConstructorSetsTheThemedIds)
{
    VelmoraLookAndFeel lf;
    struct Case { int id; juce::uint32 argb; const char* name; };
    // Values are alpha, red, green, blue. One accent, 7458f2, serves three rows at different
    // alphas: opaque for the focused editor outline, 0x66 (102/255 = 0.4) for selected text and
    // 0x59 (89/255, about 0.35) for the menu highlight.
    const Case cases[] {
        { juce::ResizableWindow::backgroundColourId, 0xff0c0e25, "window background" },
        { juce::PopupMenu::backgroundColourId, 0xff11132d, "menu background" },
        { juce::PopupMenu::textColourId, 0xffe7e9ff, "menu text" },
        { juce::PopupMenu::headerTextColourId, 0xff9ea4d6, "menu header" },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x597458f2, "menu highlight" },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff, "menu highlighted text" },
        { juce::TextButton::buttonColourId, 0xff11132d, "button" },
        { juce::TextButton::textColourOffId, 0xffe7e9ff, "button text off" },
        { juce::TextButton::textColourOnId, 0xffe7e9ff, "button text on" },
        { juce::Label::textColourId, 0xffe7e9ff, "label text" },
        { juce::TextEditor::backgroundColourId, 0xff07081a, "editor background" },
        { juce::TextEditor::textColourId, 0xffe7e9ff, "editor text" },
        { juce::TextEditor::outlineColourId, 0xff2b3060, "editor outline" },
        { juce::TextEditor::focusedOutlineColourId, 0xff7458f2, "editor focus" },
        { juce::TextEditor::highlightColourId, 0x667458f2, "editor highlight" },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff, "editor highlighted text" },
        { juce::CaretComponent::caretColourId, 0xffffffff, "caret" },
        { juce::AlertWindow::backgroundColourId, 0xff11132d, "alert background" },
        { juce::AlertWindow::textColourId, 0xffe7e9ff, "alert text" },
        { juce::AlertWindow::outlineColourId, 0xff2b3060, "alert outline" },
        { juce::TooltipWindow::backgroundColourId, 0xff11132d, "tooltip background" },
        { juce::TooltipWindow::textColourId, 0xffe7e9ff, "tooltip text" },
        { juce::TooltipWindow::outlineColourId, 0xff2b3060, "tooltip outline" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The comparison covers the alpha byte too, so a translucent highlight that turned opaque
        // would fail. EXPECT lets the loop go on, so one run reports each wrong row by its traced
        // name.
        EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb);
    }

    // Everything else keeps the base look's scheme.
    juce::LookAndFeel_V4 base;
    // A fresh base look supplies the expected value, so this holds whichever colour the framework
    // picks for a slider thumb.
    EXPECT_EQ (lf.findColour (juce::Slider::thumbColourId), base.findColour (juce::Slider::thumbColourId));
}

TEST (LookAndFeelFonts, FixedSizesAndStyles)
{
    VelmoraLookAndFeel lf;
    juce::TextButton button ("OK");

    struct Case { int buttonHeight; float fontHeight; };
    // The font is half the button height, capped at 14: 20 gives 10 and 24 gives 12, 28 just
    // reaches the cap, and 40 would give 20 but stays at 14.
    for (const auto& c : { Case { 20, 10.0f }, Case { 24, 12.0f }, Case { 28, 14.0f }, Case { 40, 14.0f } })
    {
        SCOPED_TRACE (c.buttonHeight);
        EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, c.buttonHeight).getHeight(), c.fontHeight);
    }

    // The size 10 has no bearing here, because only typefaces are compared and heights are checked
    // separately. The comparison is by pointer, so it relies on equal weights sharing one typeface
    // object.
    const auto semibold = theme::makeFont (10.0f, 2).getTypefacePtr();
    const auto regular = theme::makeFont (10.0f, 1).getTypefacePtr();
    EXPECT_EQ (lf.getTextButtonFont (button, 30).getTypefacePtr(), semibold);
    EXPECT_EQ (lf.getAlertWindowTitleFont().getTypefacePtr(), semibold);
    EXPECT_FLOAT_EQ (lf.getAlertWindowTitleFont().getHeight(), 17.0f);
    EXPECT_EQ (lf.getAlertWindowMessageFont().getTypefacePtr(), regular);
    EXPECT_FLOAT_EQ (lf.getAlertWindowMessageFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (lf.getAlertWindowFont().getHeight(), 14.0f);
    EXPECT_EQ (lf.getPopupMenuFont().getTypefacePtr(), regular);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 15.0f);
}

namespace
{
// Brightest red channel of a rendered button: where its text is drawn.
int brightestText (juce::Component& c)
{
    // Taking the maximum finds pixels the glyphs cover fully and passes over their blended,
    // antialiased edges. It reads as text only while the text is brighter in red than the fill and
    // border around it.
    const auto image = velmora::test::renderComponent (c);
    int best = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getRed());
    return best;
}
}

TEST (LookAndFeelButtons, TextIgnoresButtonColoursAndDimsWhenDisabled)
{
    // Declared before the components so that it outlives them; they refer to the look without
    // owning it.
    VelmoraLookAndFeel lf;
    juce::Component parent;
    parent.setLookAndFeel (&lf);
    parent.setSize (200, 60);

    juce::TextButton button ("SAVE");
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red); // must be ignored
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::yellow); // must be ignored
    // The button gets no look of its own. It finds the themed one through its parent, so it must
    // be added before anything is rendered.
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 200, 60);

    const int enabled = brightestText (button);
    EXPECT_GT (enabled, 200); // theme text (0xe7 red) rather than a red tint or yellow fill

    // The fill is the theme's panel, whatever the button's colour id says.
    const auto image = velmora::test::renderComponent (button);
    // Close to the left edge at mid height, clear of the border and of the short centred text, so
    // this pixel shows the fill alone.
    const auto fill = image.getPixelAt (6, 30);
    EXPECT_NEAR (fill.getRed(), theme::panel.getRed(), 2);
    EXPECT_NEAR (fill.getGreen(), theme::panel.getGreen(), 2);
    EXPECT_NEAR (fill.getBlue(), theme::panel.getBlue(), 2);

    button.setEnabled (false);
    const int disabled = brightestText (button);

    // 0.4 of the alpha over the panel: roughly panel + 0.4 x (text - panel).
    const float expected = (float) theme::panel.getRed() + 0.4f * (float) (theme::text.getRed() - theme::panel.getRed());
    // With the colour table's reds, 0x11 (17) for the panel and 0xe7 (231) for the text, this is
    // 17 + 0.4 x 214, about 103. Undimmed text at 231 lies far outside the tolerance.
    EXPECT_NEAR ((float) disabled, expected, 8.0f);

    // A disabled parent disables the text the same way.
    button.setEnabled (true);
    // The button itself was enabled again just before, so any dimming now can come only from the
    // parent's state.
    parent.setEnabled (false);
    EXPECT_NEAR ((float) brightestText (button), expected, 8.0f);

    parent.setLookAndFeel (nullptr);
}

TEST (LookAndFeelTooltips, PlacementAwayFromTheMouseAndInsideTheParent)
{
    VelmoraLookAndFeel lf;
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    const juce::String tip ("Drag to set the frequency");
    // The tip is as wide as its line of text plus 18 pixels of padding. It is measured with the
    // theme font because glyph widths are not known in advance.
    const int w = juce::roundToInt (VelmoraLookAndFeel::lineWidth (theme::makeFont (13.0f, 1), tip)) + 18;
    // A font that measured nothing would leave just the padding of 18, and the placements below
    // would then prove little.
    ASSERT_GT (w, 40);

    struct Case { juce::Point<int> mouse; juce::Rectangle<int> expected; const char* where; };
    // Each axis is decided on its own by the half of the parent the mouse is in. Left half: x =
    // mouse + 24; right half: x = mouse - w - 12. Upper half: y = mouse + 6; lower half: y = mouse
    // - 24 - 6, so 700 gives 670.
    const Case cases[] {
        { { 100, 100 }, { 124, 106, w, 24 }, "top-left quarter: right of and below the mouse" },
        { { 900, 700 }, { 900 - w - 12, 670, w, 24 }, "bottom-right quarter: left of and above" },
        { { 900, 100 }, { 900 - w - 12, 106, w, 24 }, "top-right quarter" },
        { { 100, 700 }, { 124, 670, w, 24 }, "bottom-left quarter" },
        { { 10, 795 }, { 34, 765, w, 24 }, "near the bottom edge" },
        { { 999, 5 }, { 999 - w - 12, 11, w, 24 }, "near the right edge" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        const auto bounds = lf.getTooltipBounds (tip, c.mouse, parent);
        EXPECT_EQ (bounds, c.expected);
        EXPECT_TRUE (parent.contains (bounds));
    }

    // A parent area too small for the placement pushes the tip inside it.
    const juce::Rectangle<int> small (0, 0, 300, 60);
    const auto pushed = lf.getTooltipBounds (tip, { 250, 50 }, small);
    // Only containment is required here, not an exact position.
    EXPECT_TRUE (small.contains (pushed)) << pushed.toString();

    // Leading and trailing spaces count towards the width.
    EXPECT_GT (lf.getTooltipBounds ("  Q  ", { 100, 100 }, parent).getWidth(),
               lf.getTooltipBounds ("Q", { 100, 100 }, parent).getWidth());
}

TEST (LookAndFeelDrawing, PopupMenuAndTooltipBackgrounds)
{
    VelmoraLookAndFeel lf;

    // The image starts fully transparent, so a pixel nobody painted cannot pass for panel or
    // outline.
    juce::Image menu (juce::Image::ARGB, 120, 80, true);
    {
        // The inner scope ends the Graphics before any pixel is read, so the drawing is complete
        // by then.
        juce::Graphics g (menu);
        lf.drawPopupMenuBackground (g, 120, 80);
    }
    EXPECT_EQ (menu.getPixelAt (60, 40).getARGB(), theme::panel.getARGB());
    EXPECT_EQ (menu.getPixelAt (0, 40).getARGB(), theme::outline.getARGB());
    // The last pixel of the bottom right corner carries the outline, so the menu's corners are
    // square, unlike the tooltip's.
    EXPECT_EQ (menu.getPixelAt (119, 79).getARGB(), theme::outline.getARGB());

    juce::Image tip (juce::Image::ARGB, 160, 24, true);
    {
        juce::Graphics g (tip);
        // The text is short for a width of 160, so when centred it sits around x = 80 and leaves
        // the left part bare. The last check compares two areas of equal size, x from 70 to 89 and
        // from 12 to 31; left-aligned text would brighten the wrong one.
        lf.drawTooltip (g, "Mix", 160, 24);
    }
    EXPECT_EQ (tip.getPixelAt (0, 0).getAlpha(), 0);              // rounded corner stays clear
    EXPECT_EQ (tip.getPixelAt (20, 12).getARGB(), theme::panel.getARGB()); // left of the centred text
    // The text is drawn, centred.
    EXPECT_GT (velmora::test::meanBrightness (tip, { 70, 4, 20, 16 }),
               velmora::test::meanBrightness (tip, { 12, 4, 20, 16 }) + 0.02f);
}
