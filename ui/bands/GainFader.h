#pragma once

// The vertical gain control of one band: a dB scale, a bar that glows in the
// heat colours with embers for a boost or is band-coloured for a cut, the
// handle, the gain readout, the band's H2 to H5 levels, a heat meter and,
// while dragging, a bubble with the exact value. Bound to the band's "gain"
// parameter; drags are relative (18 px per dB), never jumping to the pointer.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/BandDisplay.h"
#include "ui/controls/CachedLayer.h"
#include "ui/controls/CanvasComponent.h"
#include "ui/controls/ParameterBinding.h"


namespace velmora::ui
{

class GainFader : public CanvasComponent,
                  public juce::SettableTooltipClient
{
public:
    GainFader (juce::RangedAudioParameter& parameter, int band);
    ~GainFader() override;

    // Every frame: the band's display record and whether its boost saturates
    // (on, above 0 dB, not Clean). Repaints only on a visible change.
    void setHeat (const BandDisplay& display, bool heatActive);
    void setSelected (bool shouldBeSelected);

    // Closes an open drag gesture.
    void endDrag();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    // The canvas, and while dragging the bubble over it.
    void paint (juce::Graphics& g) override;
    void drawAt (juce::Graphics& g, juce::Point<int> position) override;
    bool isOnlyItsCanvas() const override;

    // Handle centre for a gain: +18 dB at y 11, 0 dB at 101, -12 dB at 161, so
    // that the whole handle stays inside the fader at both ends.
    static float yForDb (float dB);
    // Length share of an H bar for a ratio: -60 dB empty, -4 dB and above full.
    static float barLevel (float ratio);

    // The drag bubble's top and its pointer tip for a handle centre, in a
    // fader of the given height: the bubble stays inside the fader.
    struct Bubble
    {
        float top, tipY;
    };
    static Bubble bubbleFor (float handleY, float height);

    // Which bar a gain shows: +1 a boost above +0.01 dB, -1 a cut below
    // -0.01 dB, 0 none. Decided on the gain's whole hundredths of a dB (its
    // step), so that a stored 0.0099993 or -0.0100002 counts as the 0.01 it
    // stands for.
    static int barDirection (float dB);

    // Ember placement for a band and heat, relative to the handle centre:
    // the generator is seeded afresh, so the same band and count always give
    // the same places. Fills at most maxEmbers; returns how many were drawn
    // (an ember that would rise above y 8 is skipped).
    struct Ember
    {
        float x, y, radius, alpha;
    };
    static int placeEmbers (int band, float heat, float handleY, Ember* out, int maxEmbers);
    // How many embers a heat asks for: heat x 10 rounded, none up to 0.05.
    static int emberCount (float heat);

    float getValue() const noexcept { return binding.getValue(); }
    bool isDragging() const noexcept { return binding.isDragging(); }
    bool isFine() const noexcept { return fine; }
    bool isHeatActive() const noexcept { return heatActive; }
    // How often the fader asked to be repainted (tests count them).
    int getRepaintRequests() const noexcept { return repaintRequests; }

private:
    void repaintShown();
    // The H rows show the band's levels: a saturating boost that measures
    // any distortion or harmonics.
    bool showsHarmonics() const;

    const int band;
    // The gain parameter: value, running drag value, gestures and the laws
    // (18 px per dB, 0.5 dB per wheel step).
    ParameterBinding binding;

    bool fine = false;
    bool selected = false;
    bool heatActive = false;
    BandDisplay display;

    // What the last repaint showed: setHeat's tolerances compare with it, so a
    // slow drift still repaints once it has moved far enough.
    struct Shown
    {
        bool heatActive = false;
        bool harmonics = false; // the H rows show levels (else accent stubs)
        float heat = 0.0f;
        int heatPercent = 0;
        int embers = 0;         // how many embers the heat asks for
        float bars[4] {};
    };
    Shown shown;
    int repaintRequests = 0;

    // Drawing: the rail and scale under the bar, and the handle, labels and
    // wells over it, are still layers (the latter follows the gain and the
    // selection); the bar, embers, readout colour and meters are drawn each
    // paint into the canvas between and over them.
    void paintRail (juce::Graphics& g) const;
    void paintStill (juce::Graphics& g, float value) const;
    void paintBar (float value, float heat);
    void paintMeters (float value, float heat);
    void paintBubble (juce::Graphics& g, float value) const;
    void render (float scale) override;
    // Where the bar and its embers can draw, for a gain (whole view pixels).
    static juce::Rectangle<int> barArea (float value);
    CachedLayer rail, still;
    // The rail with the still layer over it, and what it was composed of.
    LayerCanvas composed;
    int composedStillPaints = -1, composedRailPaints = -1;
    // What the meters drew into the canvas last time (device pixels): the
    // canvas holds the composed layer elsewhere, outside the bar's area.
    enum { readoutArea, rowsArea, heatArea, numMeterAreas };
    juce::Rectangle<int> meterAreas[numMeterAreas];
    bool holdsComposed = false;
    int laidOutWidth = -1; // the width the text runs were laid out for
    TextRun readout;
    juce::int64 readoutValue = 0;
    bool hasReadout = false;
    TextRunCache heatTexts;
    juce::Font readoutFont, heatFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainFader)
};

} // namespace velmora::ui
