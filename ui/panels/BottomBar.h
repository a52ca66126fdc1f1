#pragma once

// The strip of global controls along the bottom of the main view: input
// gain, the link toggle, output gain and mix, then three captioned panels
// with the drive mode, de-emphasis and quality. The bar lays out its
// children and paints the caption panels; all interaction is in the
// children, each bound to its own parameter.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ChoiceStrip.h"
#include "ui/controls/LinkButton.h"
#include "ui/controls/RailSlider.h"

class VelmoraProcessor;

namespace velmora::ui
{

class BottomBar : public juce::Component
{
public:
    struct Caption
    {
        juce::Rectangle<float> area; // the panel; empty until the first layout
        const char* text;
        ChoiceStrip* strip;          // placed in the panel, not owned
    };

    explicit BottomBar (VelmoraProcessor& processor);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // "+3.5", "0.0", "−12.0" (typographic minus), no unit.
    static juce::String formatGain (float value);
    // "50%": the value rounded to an integer (halves to even).
    static juce::String formatPercent (float value);

    RailSlider inSlider;
    RailSlider outSlider;
    RailSlider mixSlider;
    LinkButton linkButton;
    juce::AudioProcessorValueTreeState::ButtonAttachment linkAttachment;
    ChoiceStrip driveStrip;
    ChoiceStrip deEmphasisStrip;
    ChoiceStrip qualityStrip;
    Caption captions[3];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomBar)
};

} // namespace velmora::ui
