#pragma once

// A small square on/off button that shows one glyph (its button text), for
// example a band's "S" (solo). Its owner binds the toggle state to a boolean
// parameter with juce::AudioProcessorValueTreeState::ButtonAttachment.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

class SquareToggle : public juce::Button
{
public:
    // Named and labelled with the text; clicking toggles the state.
    SquareToggle (const juce::String& glyph, juce::Colour colour);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    juce::Colour getColour() const { return colour; }

private:
    juce::Colour colour; // the on look

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SquareToggle)
};

} // namespace velmora::ui
