#pragma once

// The bottom bar's "Link" toggle: a chain icon and the word "Link". Its owner
// binds the toggle state to the link parameter with
// juce::AudioProcessorValueTreeState::ButtonAttachment.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

class LinkButton : public juce::Button
{
public:
    LinkButton();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkButton)
};

} // namespace velmora::ui
