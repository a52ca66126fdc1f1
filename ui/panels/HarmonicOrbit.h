#pragma once

// A small floating panel over the top-left corner of the EQ graph that shows
// what the selected band adds: its harmonics H2 to H5 as four petals around a
// core disc, its even/odd balance as a two-coloured bar with two percentages,
// and its distortion. It collapses to a title strip and expands again; the
// expanded form takes the mouse only on its collapse button and lets every
// other press through to the graph below. Display only: it writes no
// parameter. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/BandDisplay.h"
#include "ui/controls/CachedLayer.h"
#include "ui/controls/LayerCanvas.h"

#include <functional>

namespace velmora::ui
{

class HarmonicOrbit : public juce::Component,
                      public juce::SettableTooltipClient
{
public:
    static constexpr int kExpandedWidth = 240, kExpandedHeight = 138;
    static constexpr int kCollapsedWidth = 176, kCollapsedHeight = 34;

    HarmonicOrbit();

    // The selected band's index, saturation type (0..10), on switch and
    // display record, once per frame. Repaints only when something shown
    // moved beyond its tolerance, the band's signal appeared or went, or a
    // readout's text changed; a collapsed orbit stores the values without
    // repainting.
    void setData (int band, int type, bool on, const BandDisplay& display);

    // Switches the form, keeping the top-left corner (176 x 34 collapsed,
    // 240 x 138 expanded). Does not report through onCollapsedChanged.
    void setCollapsed (bool shouldBeCollapsed);
    bool isCollapsed() const { return collapsed; }

    juce::Rectangle<float> getButtonBounds() const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    juce::String getTooltip() override;

    // The tooltip for a mouse position in the orbit's coordinates: the set
    // text, or the distortion readout's own text in the expanded form's
    // bottom-right corner. That corner lets the mouse through to the graph,
    // so the tooltip window never asks for it there.
    juce::String getTooltipAt (juce::Point<int> position);

    // A harmonic's level on a scale from -60 dB (0) to -4 dB (1) relative to
    // the fundamental; 0 for a ratio of 0.000001 or less.
    static float petalLevel (float ratio);

    // Whether the shown band makes harmonics at all.
    bool hasSignal() const;

    // Replaces petal with the outline of harmonic k (0..3 for H2..H5) at a
    // level 0..1 around the centre.
    static void makePetal (juce::Path& petal, juce::Point<float> centre, int k, float level);

    int getBand() const { return band; }
    int getType() const { return type; }
    bool isBandOn() const { return bandOn; }
    const BandDisplay& getDisplay() const { return display; }
    bool isButtonHovered() const { return buttonHover; }


    // Called with the new state after the user toggled the orbit.
    std::function<void (bool)> onCollapsedChanged;

private:
    // The panel, button, captions, rings and band line are a still layer
    // (collapsed: the whole form); the petals, core, balance and readouts
    // are drawn over a copy of it in the canvas on every paint.
    void paintStill (juce::Graphics& g) const;
    void paintCollapsed (juce::Graphics& g) const;
    void drawOrbit (juce::Point<float> centre);
    void paintDetails();
    juce::int64 stillKey() const noexcept;
    bool inReactiveZone (juce::Point<float> position) const;
    void rebuildPetals();

    bool collapsed = false;
    bool buttonHover = false;
    int band = 0;
    int type = 0;
    bool bandOn = true;
    BandDisplay display;

    // Built once (the rings) or when the shown data changes (the petals), so
    // that paint only fills and strokes.
    juce::Path dashedRings;
    juce::Path petals[4];

    LayerCanvas canvas;
    CachedLayer still;
    juce::Font numberFont, percentFont, thdFont;
    TextRunCache numbers, evenTexts, oddTexts, thdTexts;
    TextRun dashLeft, dashRight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicOrbit)
};

} // namespace velmora::ui
