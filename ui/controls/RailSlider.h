#pragma once

// A horizontal slider bound to one parameter: an upper-case caption, a short
// rail with a white thumb and the value as text. Dragging right or up raises
// the value (the whole range per 300 pixels), a wheel step moves 1/96 of the
// range, Shift or Ctrl makes both five times finer, Alt-press and
// double-click reset to the default.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ParameterBinding.h"

#include <functional>

namespace velmora::ui
{

class RailSlider : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    using Formatter = std::function<juce::String (float)>;

    RailSlider (juce::RangedAudioParameter& parameter, const juce::String& caption, float railLength,
                Formatter format);
    ~RailSlider() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    float getValue() const { return binding.getValue(); }
    bool isDragging() const { return binding.isDragging(); }
    float getRailLength() const { return railLength; }

    // Where the rail starts: after the caption text and a 10-pixel space.
    float getRailX() const;
    // The box the value text is right-aligned in: from 6 pixels after the
    // rail to 10 pixels before the right edge.
    juce::Rectangle<float> getValueArea() const;
    // The caption's width as measured for the layout.
    static float measureCaption (const juce::String& upperCaseText);

private:
    juce::RangedAudioParameter& parameter;
    juce::String caption;
    float railLength;
    Formatter format;
    ParameterBinding binding;
    float captionWidth; // of the upper-case caption, measured once

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RailSlider)
};

} // namespace velmora::ui
