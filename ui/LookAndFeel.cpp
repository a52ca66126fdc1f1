/*
 * Styles JUCE's stock widgets from the theme in two ways. The constructor fills in colour ids,
 * which serve the widget parts that JUCE still draws itself, while the overrides paint buttons,
 * menu backgrounds and tooltips straight from theme colours. Changing a colour id therefore does
 * not alter what these overrides paint. Tooltips take two steps that must agree: getTooltipBounds
 * measures the text to size the window, then drawTooltip draws it with the same font and a
 * matching margin.
 */
#include "ui/LookAndFeel.h"

#include "ui/Theme.h"

namespace velmora::ui
{

namespace
{
    // Band 3's colour, used for highlights and focus.
    const juce::Colour highlightBase { 0xff7458f2 };

    // A one-pixel stroke is centred on its path, so the half-pixel inset makes it fill whole
    // pixels and stay inside the component: width 100 gives edges at 0.5 and 99.5. An empty
    // component gives size 0, not a negative one.
    juce::Rectangle<float> insetByHalfPixel (int width, int height)
    {
        return { 0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1) };
    }
}

VelmoraLookAndFeel::VelmoraLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, theme::surface);
    setColour (juce::PopupMenu::backgroundColourId, theme::panel);
    setColour (juce::PopupMenu::textColourId, theme::text);
    setColour (juce::PopupMenu::headerTextColourId, theme::textMuted);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightBase.withAlpha (0.35f));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, theme::panel);
    setColour (juce::TextButton::textColourOffId, theme::text);
    setColour (juce::TextButton::textColourOnId, theme::text);
    setColour (juce::Label::textColourId, theme::text);
    setColour (juce::TextEditor::backgroundColourId, theme::inputFill);
    setColour (juce::TextEditor::textColourId, theme::text);
    setColour (juce::TextEditor::outlineColourId, theme::outline);
    setColour (juce::TextEditor::focusedOutlineColourId, highlightBase);
    setColour (juce::TextEditor::highlightColourId, highlightBase.withAlpha (0.4f));
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    setColour (juce::AlertWindow::backgroundColourId, theme::panel);
    setColour (juce::AlertWindow::textColourId, theme::text);
    setColour (juce::AlertWindow::outlineColourId, theme::outline);
    setColour (juce::TooltipWindow::backgroundColourId, theme::panel);
    setColour (juce::TooltipWindow::textColourId, theme::text);
    setColour (juce::TooltipWindow::outlineColourId, theme::outline);
}

// The button's own background colour is ignored. Pressed is tested before highlighted because a
// pressed button is usually under the mouse as well, and the stronger brightening has to win.
void VelmoraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = insetByHalfPixel (button.getWidth(), button.getHeight());

    auto fill = theme::panel;
    if (shouldDrawButtonAsDown)
        fill = fill.brighter (0.3f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.15f);

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, 5.0f);

    g.setColour (shouldDrawButtonAsHighlighted ? theme::outline.brighter (0.3f) : theme::outline);
    g.drawRoundedRectangle (bounds, 5.0f, 1.0f);
}

// Half the button height, capped at 14: a height of 24 gives 12, and from 28 upwards the size
// stays the same.
juce::Font VelmoraLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return theme::makeFont (juce::jmin ((float) buttonHeight * 0.5f, 14.0f), 2);
}

void VelmoraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The theme's text colour wins over the button's own colour ids.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (theme::text.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.4f));
    g.drawText (button.getButtonText(), juce::Rectangle<int> (0, 0, button.getWidth(), button.getHeight()),
                juce::Justification::centred, true);
}

juce::Font VelmoraLookAndFeel::getAlertWindowTitleFont()   { return theme::makeFont (17.0f, 2); }
juce::Font VelmoraLookAndFeel::getAlertWindowMessageFont() { return theme::makeFont (14.0f, 1); }
juce::Font VelmoraLookAndFeel::getAlertWindowFont()        { return theme::makeFont (14.0f, 1); }

void VelmoraLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (theme::panel);
    g.setColour (theme::outline);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font VelmoraLookAndFeel::getPopupMenuFont() { return theme::makeFont (15.0f, 1); }

// The count of -1 takes in all glyphs and the last argument counts whitespace, so trailing spaces
// widen the result.
float VelmoraLookAndFeel::lineWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

// The 18 pixels cover the 8-pixel margins that drawTooltip leaves on both sides, plus 2 spare for
// rounding: a text 100.4 wide gives a window of 118 and a text area of 102. Font or margin changes
// must be made in both methods.
juce::Rectangle<int> VelmoraLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const int w = juce::roundToInt (lineWidth (theme::makeFont (13.0f, 1), tipText)) + 18;
    const int h = 24;

    // Open away from the nearer corner of the parent area.
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - w - 12 : screenPos.x + 24;
    // Below the centre, the 24-pixel tip starts 30 above the pointer and so ends 6 above it;
    // otherwise it starts 6 below.
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - 30 : screenPos.y + 6;

    // Moves the tip inside the parent area and shrinks it if it is larger than that area.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void VelmoraLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (theme::panel);
    g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 4.0f);

    g.setColour (theme::outline);
    g.drawRoundedRectangle (insetByHalfPixel (width, height), 4.0f, 1.0f);

    g.setColour (theme::text);
    g.setFont (theme::makeFont (13.0f, 1));
    // Text that no longer fits, as in a shrunken tip, ends in an ellipsis.
    g.drawText (text, juce::Rectangle<int> (8, 0, juce::jmax (0, width - 16), height),
                juce::Justification::centred, true);
}

} // namespace velmora::ui
