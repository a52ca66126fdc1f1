#pragma once

// One air amount ("air_mid" or "air_high", 0 to 100 %) as a vertical well
// that fills from the bottom with a two-colour gradient, with a glow, seeded
// sparkles that twinkle with a phase the air tower hands down, a handle at
// the fill level and the value, title and subtitle beneath. Dragging 206 px
// (the well's height) spans the whole range, a wheel step moves 1 %, Shift or
// Ctrl makes both five times finer, Alt-press and double-click reset to the
// default. Message thread only.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CachedLayer.h"
#include "ui/controls/CanvasComponent.h"
#include "ui/controls/ParameterBinding.h"

#include <array>

namespace velmora::ui
{

class AirColumn : public CanvasComponent,
                  public juce::SettableTooltipClient
{
public:
    static constexpr int kMaxSparkles = 26;

    AirColumn (juce::RangedAudioParameter& parameter, const juce::String& title, const juce::String& subtitle,
               juce::Colour lowColour, juce::Colour highColour, juce::Colour titleColour, int seed);
    ~AirColumn() override;

    // The twinkle phase in radians; repaints only while the value is above
    // 0.5 %.
    void setPhase (float newPhase);
    float getPhase() const { return phase; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;


    float getValue() const { return binding.getValue(); }
    bool isDragging() const { return binding.isDragging(); }

    // One sparkle of the well: where, how large (a star above 3.5 px, else a
    // dot) and how bright, and whether it lies inside the well's band.
    struct Sparkle
    {
        float x = 0.0f, y = 0.0f, size = 0.0f, alpha = 0.0f;
        bool shown = false;
    };
    using Sparkles = std::array<Sparkle, kMaxSparkles>;

    // The sparkles for a value and phase in a column of width w, drawn from a
    // generator seeded anew on every call; returns how many were made (4 to
    // 26). The same arguments always give the same sparkles.
    static int makeSparkles (float valuePercent, float phase, int seed, float width, Sparkles& out);

private:
    const juce::String title;
    const juce::String subtitle;
    const juce::Colour lowColour, highColour, titleColour;
    const int seed;
    ParameterBinding binding;
    float phase = 0.0f;
    Sparkles sparkles;

    // The well with its fill, and the handle with the texts, are still
    // layers that follow the value; each paint stamps the twinkling
    // sparkles between them.
    void paintWell (juce::Graphics& g, float value) const;
    void paintHandle (juce::Graphics& g, float value) const;
    void render (float scale) override;
    CachedLayer well, handle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AirColumn)
};

} // namespace velmora::ui
