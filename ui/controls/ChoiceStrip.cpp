/*
 * Lays out the segments, finds the one under the mouse and paints them, with getSegmentBounds as
 * the shared geometry for both hit testing and drawing. The selection travels in a loop: a press
 * sends an index to the parameter through the attachment, and the attachment's callback stores the
 * value that comes back and repaints, so automation and clicks take the same path. Hover is local
 * state, kept by the mouse handlers. Label widths are cached, because one paint asks for the
 * bounds of every segment in turn.
 */
#include "ui/controls/ChoiceStrip.h"

#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"

namespace velmora::ui
{

ChoiceStrip::ChoiceStrip (juce::RangedAudioParameter& parameter, const juce::StringArray& labelTexts,
                          Style shownStyle, juce::Colour segmentColour)
    : labels (labelTexts),
      style (shownStyle),
      colour (segmentColour),
      attachment (parameter,
                  [this] (float value)
                  {
                      // A value with no matching label is kept as it is; no segment is then drawn
                      // as selected.
                      selected = juce::roundToInt (value);
                      repaint();
                  },
                  nullptr)
{
    refuseKeyboardFocus (*this);
    // The callback writes to selected, which is declared after the attachment, so this has to wait
    // for the constructor body: the member's initial 0 would otherwise overwrite the value.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

//==============================================================================
juce::Rectangle<float> ChoiceStrip::getSegmentBounds (int index) const
{
    const int n = labels.size();
    if (n == 0 || ! juce::isPositiveAndBelow (index, n))
        return {};

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (style == Style::Segmented)
        return { (float) index * w / (float) n, 0.0f, w / (float) n, h };

    // Pills: each as wide as its label plus 20, the free width shared out
    // equally, from x = 2 with 2-pixel gaps.
    const auto& widths = getLabelWidths();
    float sum = 0.0f;
    for (const float t : widths)
        sum += t + 20.0f;

    // Example: w = 200 and labels 30, 40 and 50 wide give sum = 180, so 200 - 4 - 4 - 180 = 12 is
    // free and extra = 4. The pills are then 54, 64 and 74 wide at x = 2, 58 and 124, ending at
    // 198. If the labels need more than the strip has, extra is 0 and the pills run past the right
    // edge.
    const float extra = juce::jmax (0.0f, w - 4.0f - 2.0f * (float) (n - 1) - sum) / (float) n;

    float x = 2.0f;
    for (int k = 0; k < index; ++k)
        x += widths[k] + 20.0f + extra + 2.0f;

    return { x, 2.0f, widths[index] + 20.0f + extra, h - 4.0f };
}

const juce::Array<float>& ChoiceStrip::getLabelWidths() const
{
    if (measuredFontSize != fontSize || labelWidths.size() != labels.size())
    {
        // Measured with the font of the unselected pills; the selected one is drawn with another,
        // but the layout does not depend on the selection, so a click moves no segment.
        const auto font = theme::makeFont (fontSize, 1);
        labelWidths.clearQuick();
        for (const auto& label : labels)
            labelWidths.add (font.getStringWidthFloat (label));
        measuredFontSize = fontSize;
    }
    return labelWidths;
}

int ChoiceStrip::segmentAt (juce::Point<float> position) const
{
    // The growth of 1 pixel closes the 2-pixel gap between pills. Touching Segmented cells overlap
    // instead, and there the lower index wins: with cells 100 wide, x = 100.5 still belongs to
    // segment 0.
    for (int i = 0; i < labels.size(); ++i)
        if (getSegmentBounds (i).expanded (1.0f, 4.0f).contains (position))
            return i;
    return -1;
}

//==============================================================================
void ChoiceStrip::mouseMove (const juce::MouseEvent& event)
{
    const int now = segmentAt (event.position);
    if (now != hovered)
    {
        hovered = now;
        repaint();
    }
}

void ChoiceStrip::mouseExit (const juce::MouseEvent&)
{
    if (hovered >= 0)
    {
        hovered = -1;
        repaint();
    }
}

void ChoiceStrip::mouseDown (const juce::MouseEvent& event)
{
    // The selection shows when the parameter reports it back.
    const int index = segmentAt (event.position);
    if (index >= 0 && index != selected)
        attachment.setValueAsCompleteGesture ((float) index);
}

//==============================================================================
void ChoiceStrip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (style == Style::Segmented)
    {
        juce::Path outline;
        outline.addRoundedRectangle (bounds, 9.0f);
        g.setColour (theme::fieldFill);
        g.fillPath (outline);

        {
            // The end segments take the box's rounded outer corners.
            juce::Graphics::ScopedSaveState saved (g);
            // The clip lasts until the inner scope ends, so the border below is stroked without
            // it.
            g.reduceClipRegion (outline);
            g.setFont (theme::makeFont (fontSize, 2));

            for (int i = 0; i < labels.size(); ++i)
            {
                const auto r = getSegmentBounds (i);
                if (i == selected)
                {
                    g.setColour (colour);
                    g.fillRect (r);
                }
                else if (i == hovered)
                {
                    g.setColour (colour.withAlpha (0.14f));
                    g.fillRect (r);
                }

                g.setColour (i == selected ? juce::Colours::white : theme::textMuted);
                g.drawText (labels[i], r, juce::Justification::centred, false);
            }
        }

        g.setColour (theme::accentWithAlpha (0.12f));
        // Inset by half a pixel, so that the 1-pixel stroke lies wholly inside the bounds.
        g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                juce::jmax (0.0f, bounds.getHeight() - 1.0f), 9.0f, 1.0f);
        return;
    }

    if (showBackground)
    {
        g.setColour (theme::inputFill);
        g.fillRoundedRectangle (bounds, 9.0f);
    }

    const bool hot = style == Style::HotPills;
    for (int i = 0; i < labels.size(); ++i)
    {
        const auto r = getSegmentBounds (i);
        if (i == selected)
        {
            theme::fillPanelGradient (g, r, 7.0f, hot);
            g.setColour (juce::Colours::white);
            g.setFont (theme::makeFont (fontSize, 2));
        }
        else
        {
            if (i == hovered)
            {
                g.setColour (juce::Colours::white.withAlpha (0.05f));
                g.fillRoundedRectangle (r, 7.0f);
            }
            g.setColour (theme::textMuted);
            g.setFont (theme::makeFont (fontSize, 1));
        }

        g.drawText (labels[i], r, juce::Justification::centred, false);
    }
}

} // namespace velmora::ui
