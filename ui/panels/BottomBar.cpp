#include "ui/panels/BottomBar.h"

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/ReadoutFormat.h"

namespace velmora::ui
{

namespace
{
    juce::RangedAudioParameter& parameterOf (VelmoraProcessor& processor, const char* id)
    {
        // Every id here is part of the plug-in's own layout.
        auto* parameter = processor.apvts.getParameter (id);
        jassert (parameter != nullptr);
        return *parameter;
    }

    constexpr float kCaptionSize = 10.5f;
    constexpr float kCaptionKerning = 0.16f;
    constexpr int kChildHeight = 40;

    // The input slider is 3 pixels wider than its siblings' proportions would
    // give, so that the widest value ("−24.0" in the embedded monospaced
    // font, 31 pixels) fits its value box; everything up to the de-emphasis
    // panel moves right by the same 3 pixels, into the spare space before the
    // quality panel.
    constexpr int kInWidth = 142;
    constexpr int kShift = 3;
}

BottomBar::BottomBar (VelmoraProcessor& processor)
    : inSlider (parameterOf (processor, params::id::inputGain), "In", 64.0f, formatGain),
      outSlider (parameterOf (processor, params::id::outputGain), "Out", 64.0f, formatGain),
      mixSlider (parameterOf (processor, params::id::mix), "Mix", 56.0f, formatPercent),
      linkAttachment (processor.apvts, params::id::link, linkButton),
      driveStrip (parameterOf (processor, params::id::driveMode), { "Subtle", "Medium", "Aggr." },
                  ChoiceStrip::Style::HotPills, juce::Colour()),
      deEmphasisStrip (parameterOf (processor, params::id::deEmphasis), { "Off", "On" },
                       ChoiceStrip::Style::Pills, juce::Colour()),
      qualityStrip (parameterOf (processor, params::id::quality), { "1x", "4x", "16x" },
                    ChoiceStrip::Style::Pills, juce::Colour()),
      captions { { {}, "DRIVE", &driveStrip },
                 { {}, "DE-EMPH", &deEmphasisStrip },
                 { {}, "QUALITY", &qualityStrip } }
{
    refuseKeyboardFocus (*this);
    for (juce::Component* child : { (juce::Component*) &inSlider, (juce::Component*) &outSlider,
                                    (juce::Component*) &mixSlider, (juce::Component*) &linkButton,
                                    (juce::Component*) &driveStrip, (juce::Component*) &deEmphasisStrip,
                                    (juce::Component*) &qualityStrip })
        addAndMakeVisible (child);

    for (auto* strip : { &driveStrip, &deEmphasisStrip, &qualityStrip })
        strip->showBackground = true;

    inSlider.setTooltip ("Input gain: drives the saturation harder. Drag, scroll, double-click: reset");
    outSlider.setTooltip ("Output gain. Drag, scroll, double-click: reset");
    mixSlider.setTooltip ("Mix: the EQ curve plays as drawn at any setting; Mix sets how much harmonic heat is added");
    driveStrip.setTooltip ("Drive into every band's saturator");
    deEmphasisStrip.setTooltip ("On: keep only the added harmonics, not the EQ boost");
    qualityStrip.setTooltip ("Oversampling of the saturation stage");
}

juce::String BottomBar::formatGain (float value)
{
    return formatSigned (value, 1);
}

juce::String BottomBar::formatPercent (float value)
{
    return juce::String (juce::roundToInt (value)) + "%";
}

void BottomBar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int y = juce::roundToInt ((float) (h - kChildHeight) * 0.5f);

    // Fixed places, separated by 8-pixel gaps.
    inSlider.setBounds (0, y, kInWidth, kChildHeight);
    linkButton.setBounds (147 + kShift, y, 68, kChildHeight);
    outSlider.setBounds (223 + kShift, y, 159, kChildHeight);
    mixSlider.setBounds (390 + kShift, y, 141, kChildHeight);

    // The panels keep their fixed places too; a bar narrower than 1154 pixels
    // lets "QUALITY" overlap "DE-EMPH".
    const float panelY = (float) (h - kChildHeight) * 0.5f;
    captions[0].area = { 539.0f + kShift, panelY, 245.0f, (float) kChildHeight };
    captions[1].area = { 792.0f + kShift, panelY, 169.0f, (float) kChildHeight };
    captions[2].area = { (float) (w - 190), panelY, 190.0f, (float) kChildHeight };

    // Each strip starts 10 pixels after its caption's text and ends 6 pixels
    // before the panel's right edge.
    const auto captionFont = theme::makeFont (kCaptionSize, 2, kCaptionKerning);
    for (auto& caption : captions)
    {
        const auto& a = caption.area;
        const float tw = captionFont.getStringWidthFloat (caption.text);
        const float left = a.getX() + 20.0f + tw;
        caption.strip->setBounds (juce::roundToInt (left), juce::roundToInt (a.getY() + a.getHeight() * 0.5f - 15.0f),
                                  juce::roundToInt (a.getRight() - 6.0f - left), 30);
    }
}

void BottomBar::paint (juce::Graphics& g)
{
    // No background of its own: the main view's backdrop shows between the
    // children.
    for (const auto& caption : captions)
    {
        const auto& a = caption.area;
        g.setColour (theme::surface);
        g.fillRoundedRectangle (a, 12.0f);

        g.setColour (theme::accentWithAlpha (0.12f));
        g.drawRoundedRectangle (a.getX() + 0.5f, a.getY() + 0.5f, juce::jmax (0.0f, a.getWidth() - 1.0f),
                                juce::jmax (0.0f, a.getHeight() - 1.0f), 12.0f, 1.0f);

        theme::drawCaption (g, caption.text,
                            { a.getX() + 10.0f, a.getY(), juce::jmax (0.0f, a.getWidth() - 10.0f), a.getHeight() },
                            theme::textDim, kCaptionSize, juce::Justification::centredLeft, kCaptionKerning);
    }
}

} // namespace velmora::ui
