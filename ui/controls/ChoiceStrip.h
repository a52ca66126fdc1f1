#pragma once

// A row of clickable segments, one per choice of a parameter (segment i
// stands for the plain value i). A press on a segment other than the selected
// one sets it as one complete gesture; there is no drag, wheel or reset.
//
// Looks: Pills (rounded segments sized to their labels, the selected one on
// the violet-to-blue panel gradient), HotPills (the same with the hot
// orange-to-red gradient) and Segmented (equal segments in one rounded box,
// the selected one filled with the strip's colour).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

class ChoiceStrip : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    enum class Style
    {
        Pills = 0,
        HotPills = 1,
        Segmented = 2
    };

    ChoiceStrip (juce::RangedAudioParameter& parameter, const juce::StringArray& labels, Style style,
                 juce::Colour colour);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The bounds of segment i in local coordinates; empty (at 0, 0) with no
    // labels or for an index out of range.
    juce::Rectangle<float> getSegmentBounds (int index) const;
    // The first segment whose bounds, grown by 1 pixel sideways and 4 up and
    // down, contain the point; -1 for none.
    int segmentAt (juce::Point<float> position) const;

    int getSelected() const { return selected; }
    int getHovered() const { return hovered; }
    Style getStyle() const { return style; }
    const juce::StringArray& getLabels() const { return labels; }

    float fontSize = 12.0f;
    // Pills and HotPills only: a rounded background behind the segments.
    bool showBackground = false;

private:
    // The labels' widths at fontSize, measured again only when it changes.
    const juce::Array<float>& getLabelWidths() const;

    juce::StringArray labels;
    Style style;
    juce::Colour colour;
    juce::ParameterAttachment attachment;
    int selected = 0;
    int hovered = -1;
    mutable juce::Array<float> labelWidths;
    mutable float measuredFontSize = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceStrip)
};

} // namespace velmora::ui
