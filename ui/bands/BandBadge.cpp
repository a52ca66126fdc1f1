/*
 * Draws the badge straight from the button's toggle state: band-coloured when it is on, neutral
 * when it is off, and stronger under the mouse in both cases.
 */
#include "ui/bands/BandBadge.h"

#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"

namespace velmora::ui
{

BandBadge::BandBadge (int bandIndex)
    : juce::Button ("Band " + juce::String (bandIndex + 1)), band (bandIndex)
{
    refuseKeyboardFocus (*this);
    setButtonText (getName());
    // The click itself has to flip the toggle state, because the parameter attachment reads that
    // state when the button is clicked.
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTooltip ("Band on/off");
}

void BandBadge::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    // Inset by half the 1.5 px outline so that the stroke stays inside the bounds; jmax keeps tiny
    // sizes from going negative.
    const juce::Rectangle<float> r (bounds.getX() + 0.75f, bounds.getY() + 0.75f,
                                    juce::jmax (0.0f, bounds.getWidth() - 1.5f),
                                    juce::jmax (0.0f, bounds.getHeight() - 1.5f));
    const bool on = getToggleState();
    const auto colour = theme::bandColour (band);

    g.setColour (on ? colour.withAlpha (highlighted ? 0.24f : 0.13f) : theme::fieldFill);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (on ? colour : theme::accent.withAlpha (highlighted ? 0.4f : 0.22f));
    g.drawRoundedRectangle (r, 8.0f, 1.5f);

    g.setColour (on ? colour.brighter (0.1f) : theme::textDim);
    g.setFont (theme::makeFont (13.0f, 3));
    g.drawText (juce::String (band + 1), r.translated (0.0f, 0.5f), juce::Justification::centred, false);
}

} // namespace velmora::ui
