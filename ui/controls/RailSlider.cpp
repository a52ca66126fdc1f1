/*
 * Draws one parameter as a caption, rail and value text, and hands every mouse gesture to the
 * ParameterBinding. The binding works out new values with the two functions given to it in the
 * constructor and calls back to repaint. The layout runs from left to right: the caption width
 * measured at construction places the rail, and the rail's end places the value text.
 */
#include "ui/controls/RailSlider.h"

#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"

namespace velmora::ui
{

namespace
{
    float rangeSpan (const juce::RangedAudioParameter& p)
    {
        const auto& range = p.getNormalisableRange();
        return range.end - range.start;
    }

    // Used both to measure the caption and to paint it: the two must agree, or the rail's position
    // no longer fits the drawn text.
    constexpr float kCaptionSize = 10.5f;
    constexpr float kCaptionKerning = 0.16f;
}

// Both functions work in the parameter's own units and get the span by value. With a span of 48
// and fine at 1, a movement summing to 75 pixels adds 48 x 75 / 300 = 12, and one wheel step adds
// 48 / 96 = 0.5.
RailSlider::RailSlider (juce::RangedAudioParameter& p, const juce::String& captionText, float rail,
                        Formatter formatter)
    : parameter (p),
      caption (captionText),
      railLength (rail),
      format (std::move (formatter)),
      binding (p, [this] { repaint(); },
               [span = rangeSpan (p)] (float base, juce::Point<float> movement, float fine)
               { return base + span * (movement.x + movement.y) / 300.0f * fine; },
               [span = rangeSpan (p)] (float base, float steps, float fine)
               { return base + span * steps / 96.0f * fine; }),
      captionWidth (measureCaption (captionText.toUpperCase()))
{
    refuseKeyboardFocus (*this);
    // Sent from the body, when all members are initialised, captionWidth included.
    binding.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);

    // The border follows the pointer.
    setRepaintsOnMouseActivity (true);
}

// The binding ends a drag left open.
RailSlider::~RailSlider() = default;

void RailSlider::mouseDown (const juce::MouseEvent& event)
{
    if (binding.mouseDown (event))
        repaint();
}

void RailSlider::mouseDrag (const juce::MouseEvent& event)
{
    binding.mouseDrag (event);
}

void RailSlider::mouseUp (const juce::MouseEvent&)
{
    if (binding.mouseUp())
        repaint();
}

void RailSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // With or without Alt: the reset is its own gesture, after any drag.
    if (binding.endDrag())
        repaint();
    binding.resetToDefault();
}

void RailSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    binding.mouseWheelMove (event, wheel);
}

float RailSlider::measureCaption (const juce::String& upperCaseText)
{
    return theme::makeFont (kCaptionSize, 2, kCaptionKerning).getStringWidthFloat (upperCaseText);
}

float RailSlider::getRailX() const
{
    // The caption is drawn from x = 10, so 18 leaves 8 pixels between its measured end and the
    // rail.
    return captionWidth + 18.0f;
}

juce::Rectangle<float> RailSlider::getValueArea() const
{
    const float x1 = getRailX() + railLength + 6.0f;
    const auto w = (float) getWidth();
    // With x1 = 134 and a width of 200 the box is 56 wide and ends at 190; a component too narrow
    // for it gets a width of 0, not a negative one.
    return { x1, 0.0f, juce::jmax (0.0f, juce::jmax (0.0f, w - x1) - 10.0f), (float) getHeight() };
}

void RailSlider::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (theme::surface);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);

    g.setColour (theme::accentWithAlpha (binding.isDragging() || isMouseOver() ? 0.24f : 0.12f));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 12.0f, 1.0f);

    theme::drawCaption (g, caption.toUpperCase(), { 10.0f, 0.0f, captionWidth + 4.0f, h }, theme::textDim,
                        kCaptionSize, juce::Justification::centredLeft, kCaptionKerning);

    const float x0 = getRailX();
    const float y0 = h * 0.5f - 3.0f;
    g.setColour (theme::railTrack);
    g.fillRoundedRectangle (x0, y0, railLength, 6.0f, 3.0f);

    const auto& range = parameter.getNormalisableRange();
    // The position is linear in the value, as dragging is, and applies no skew from the range. In
    // a range of -24 to 24 the value 6 gives 30 / 48 = 0.625, which fills 50 pixels of an 80-pixel
    // rail.
    const float p = juce::jlimit (0.0f, 1.0f, (binding.getValue() - range.start) / (range.end - range.start));
    const float filled = railLength * p;

    if (p > 0.0f)
    {
        // The gradient spans the whole rail: a short fill shows only violet.
        g.setGradientFill (juce::ColourGradient (theme::violet, x0, 0.0f, theme::blue, x0 + railLength, 0.0f, false));
        g.fillRoundedRectangle (x0, y0, filled, 6.0f, 3.0f);
    }

    g.setColour (juce::Colours::white);
    // Centred on the end of the fill, so the thumb reaches 2 pixels past the rail at either
    // extreme.
    g.fillRoundedRectangle (x0 + filled - 2.0f, h * 0.5f - 9.0f, 4.0f, 18.0f, 2.0f);

    g.setFont (theme::monoFont (13.0f, true));
    // An empty Formatter would throw when called, so it shows no text instead.
    g.drawText (format != nullptr ? format (binding.getValue()) : juce::String(), getValueArea(),
                juce::Justification::centredRight, false);
}

} // namespace velmora::ui
