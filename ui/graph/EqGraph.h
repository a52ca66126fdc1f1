#pragma once

// The equaliser graph at the top of the main view: every band's response over
// a logarithmic frequency axis, their enabled total, one draggable node per
// band with width handles on the selected one, the live spectrum behind the
// curves and a heat strip with sparks below and above them.
//
// Everything is drawn in the graph's own fixed 1168 x 382 pixels: the plot
// spans x 0..1168 and y 40..322, the frequency labels sit at y 330 and the
// heat strip fills y 348..382. Message thread only.
//
// The graph reads its parameters itself; the curves are rebuilt only when a
// watched parameter or the sample rate moves, and the graph repaints only
// when something it shows has moved.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/graph/AirSparks.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphLayer.h"
#include "ui/graph/SpectrumLine.h"
#include "ui/graph/HeatSparks.h"
#include "ui/graph/SelectedWave.h"
#include "ui/graph/SpectrumAnalyser.h"
#include "ui/graph/SpectrumShade.h"

#include <complex>
#include <functional>
#include <vector>

class VelmoraProcessor;

namespace velmora::ui
{

class EqGraph : public juce::Component
{
public:
    static constexpr int kNumBands = 5;
    static constexpr int kNumCurvePoints = 586;
    static constexpr int kNumWatched = kNumBands * 6 + 1;
    static constexpr int kNumHeatPoints = 112;
    static constexpr int kNumAirSparks = AirSparks::kPoolSize;
    static constexpr int kNumHeatSparks = HeatSparks::kPoolSize;

    static constexpr float kAxisWidth = 1168.0f;
    static constexpr float kPlotTop = 40.0f, kPlotBottom = 322.0f, kPlotHeight = 282.0f;
    static constexpr int kHeatStripTop = 348;

    // What lies under the mouse or is being dragged.
    enum HitPart
    {
        hitNone = 0,
        hitNode = 1,        // frequency and gain
        hitLowerHandle = 2, // Q
        hitUpperHandle = 3  // Q
    };

    struct BandParameters
    {
        juce::RangedAudioParameter* on = nullptr;
        juce::RangedAudioParameter* freq = nullptr;
        juce::RangedAudioParameter* gain = nullptr;
        juce::RangedAudioParameter* q = nullptr;
        juce::RangedAudioParameter* type = nullptr;
        juce::RangedAudioParameter* channel = nullptr;
    };

    // One band's display filter, coefficients divided by a0.
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

        // Magnitude in dB at the normalised angular frequency w (radians per sample).
        double magnitudeDb (double w) const;

        // The complex response H (e^jw) at the normalised angular frequency w.
        std::complex<double> response (double w) const;
    };

    // The spectrum, heat and spark layers' own types (ui/graph/).
    using SpectrumAnalyser = velmora::ui::SpectrumAnalyser;
    using AirSpark = velmora::ui::AirSpark;
    using HeatSpark = velmora::ui::HeatSpark;
    using BandActivity = velmora::ui::BandActivity;

    explicit EqGraph (VelmoraProcessor& processor);
    ~EqGraph() override;

    // One frame of the main view's clock; dt in seconds (0.001..0.1).
    void tick (float dt);

    // Moves the selection without calling onBandSelect (band clamped to 0..4).
    void setSelectedBand (int band);
    int getSelectedBand() const { return selectedBand; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    // Coordinate mappings of the plot.
    static float xForFrequency (float hz);
    static float frequencyAtX (float x);
    float pixelsPerDb() const;
    float yForDb (float db) const;
    float dbAtY (float y) const;
    // Where a band's node is drawn and hit: its value's place on the plot
    // (nodeValuePosition), held kNodeReach inside the plot's left and right
    // edges and within its top and bottom, so that a node at 20 Hz or 20 kHz
    // shows whole. Drags measure from the value's place, so that grabbing a
    // held node does not move its frequency.
    juce::Point<float> nodePosition (int band) const;
    juce::Point<float> nodeValuePosition (int band) const;
    static constexpr float kNodeReach = 20.0f; // the selected node's outer ring, radius 19
    float handleOffset (int band) const; // octaves from the node to each width handle
    juce::Point<float> handlePosition (int band, bool upper) const;

    // The dB values shown at the top (y 40) and bottom (y 322) of the plot.
    float getTopDb() const { return topDb; }
    float getBottomDb() const { return bottomDb; }

    // The response curves in dB at curve point k (0..585, x = min (2k, 1168)):
    // each band's own, and the enabled bands together as the engine runs
    // them, in parallel on the same input.
    float getBandDb (int band, int point) const { return bandDb[band][point]; }
    float getTotalDb (int point) const { return totalDb[point]; }

    // Counts every repaint the graph asks for (hover, selection, frames).
    int getRepaintRequestCount() const { return repaintRequests; }

    // What the spectrum and heat layers show, for the views' tests.
    const SpectrumAnalyser& getAnalyser() const { return analyser; }
    const std::vector<juce::Point<float>>& getSpectrumPoints() const { return spectrumPoints; }
    const std::vector<float>& getHeatCurve() const { return heatCurve; }
    float getHottestHeat() const { return hottestHeat; }
    float getHottestFrequency() const { return hottestFrequency; }
    const AirSparks& getAirSparks() const { return airSparks; }
    const HeatSparks& getHeatSparks() const { return heatSparks; }
    float getWavePhase() const { return wavePhase; }

    // The still parts of the picture (backdrop corners and border, grid and
    // band curves, total curve and nodes, the hottest glow) are kept as
    // pictures at the device scale and redrawn only when what they show
    // moves. Off, every layer is drawn directly on each paint: the same
    // picture, for comparison.
    void setLayerCaching (bool shouldCache);

    // A node press selects the band for the whole editor.
    std::function<void (int)> onBandSelect;

private:
    VelmoraProcessor& processor;

    BandParameters bandParams[kNumBands];
    juce::RangedAudioParameter* driveModeParam = nullptr;
    juce::RangedAudioParameter* airMidParam = nullptr;
    juce::RangedAudioParameter* airHighParam = nullptr;

    std::vector<juce::RangedAudioParameter*> watchedParams;
    std::vector<float> watchedValues;
    double watchedSampleRate = 0.0;

    juce::Path bandFill[kNumBands], bandLine[kNumBands], totalLine;
    float bandDb[kNumBands][kNumCurvePoints] {};
    float totalDb[kNumCurvePoints] {};

    float topDb = 9.0f, bottomDb = -6.0f;
    float targetTopDb = 9.0f, targetBottomDb = -6.0f;

    //------------------------------------------------------------------
    // Spectrum and heat layers: their state lives here, their work and
    // drawing in EqGraphLayers.cpp. The main view reads bandHeat and
    // bandActivity on every frame.
    SpectrumAnalyser analyser;
    std::vector<juce::Point<float>> spectrumPoints;
    juce::Path spectrumLine, spectrumFill;
    SpectrumLine spectrumLineRaster; // spectrumLine flattened and rasterised on paint

    std::vector<float> heatCurve;
    float hottestFrequency = 0.0f, hottestHeat = 0.0f;

public:
    float bandHeat[kNumBands] {}; // 0..1 per band

private:

    // Fixed pools with their seeded generators, accumulators and live counts.
    AirSparks airSparks;
    HeatSparks heatSparks;

public:
    BandActivity bandActivity[kNumBands];

private:
    float wavePhase = 0.0f; // radians, 0..128 pi
    juce::Path wavePath;    // the selected band's wave, rebuilt in place on paint
    bool waveShown = false; // at the last tick, so the frame that hides it repaints too

    //------------------------------------------------------------------
    int selectedBand = 0;
    int hoverBand = -1;
    int hoverPart = hitNone;
    int dragBand = -1;
    int dragPart = hitNone;
    bool dragFine = false;
    juce::Point<float> lastMouse;
    juce::Point<float> grabOffset;
    float dragFrequency = 0.0f, dragGain = 0.0f;

    // Paths and fonts reused by paint, so that a frame allocates little.
    juce::Path gridDashes, guideDashes, diamondShape, bubble;
    juce::Font axisFont, nodeFont, valueFont, detailFont;
    float titleWidth = 0.0f, hintWidth = 0.0f;
    int repaintRequests = 0;

    // The cached layers and what each was last drawn from.
    struct LayerInputs
    {
        float values[kNumWatched] {};
        int pathsVersion = -1;
        float topDb = 0.0f, bottomDb = 0.0f;
        int selectedBand = -1, hoverBand = -1, hoverPart = 0, dragBand = -1, dragPart = 0;

        bool operator== (const LayerInputs& other) const;
        bool operator!= (const LayerInputs& other) const { return ! operator== (other); }
    };

    GraphLayer baseLayer { GraphLayer::Contents::opaque }; // the surface and the hottest glow
    GraphLayer frameLayer;    // the backdrop outside the rounded corners, and the border
    GraphLayer curvesLayer;   // grid, labels, title and band curves
    GraphLayer responseLayer; // total curve and nodes
    GraphLayer glowLayer;     // the hottest glow at full strength, around its x
    GraphLayer stripLayer;    // the heat strip's markers and captions
    GlowSprites::Layer liveLayer; // this frame's spectrum line and sparks
    GraphCanvas canvas;           // the picture each paint puts together
    juce::Rectangle<int> shownArea; // what the paint in progress shows
    SpectrumShade spectrumShade;
    juce::ColourGradient fillHeat, lineHeat, spectrumFade; // kept, so that a paint allocates none
    LayerInputs curvesInputs, responseInputs, stripInputs;
    int frameY = -1;
    float baseGlowX = 0.0f;            // where baseLayer's glow lies (device pixels)
    juce::uint8 baseGlowLevel = 0;     // and its opacity, as the renderer takes it
    float stripCaptionFrequency = -1.0f; // of the caption in stripLayer, 0 when none
    int pathsVersion = 0;
    bool layerCaching = true;

    LayerInputs currentLayerInputs (bool withPointer) const;
    void updateLayers (float scale);

    // Parameters and curves.
    bool checkParameters();
    void rebuildCurves();
    Biquad makeBiquad (int band, double sampleRate) const;
    void updateRangeTarget();
    bool animateRange (float dt);
    void rebuildPaths();
    bool isBandOn (int band) const;
    bool isShelf (int band) const;
    void requestRepaint();

    // Interaction.
    int hitHandle (juce::Point<float> position) const;
    int nearestNode (juce::Point<float> position, float radius) const;
    void selectAndNotify (int band);
    void endDrag();
    void dragNodeTo();
    void resetBand (int band);

    // Painters of the graph itself.
    void paintFromLayers (juce::Graphics&);
    void drawFrame (juce::Graphics&);
    void drawBackdrop (juce::Graphics&);
    void drawGrid (juce::Graphics&, bool withFrequencyLines);
    void drawFrequencyLines (juce::Graphics&);
    void drawBandCurves (juce::Graphics&);
    void drawResponse (juce::Graphics&);
    void drawNode (juce::Graphics&, int band);
    void drawReadout (juce::Graphics&);

    // Spectrum and heat layers (EqGraphLayers.cpp), called by tick and paint
    // in this order.
    bool updateBandHeat (float dt, bool curvesRebuilt); // true when the heat moved or the curves were rebuilt
    bool updateSpectrum();                    // true when the spectrum paths were rebuilt
    void updateHeatCurve();
    bool updateActivityAndWave (float dt);    // true when the selected band's wave moved
    bool updateAirSparks (float dt);          // true when air sparks were updated
    bool updateHeatSparks (float dt);         // true when heat sparks were updated
    void drawHottestGlow (juce::Graphics&);
    float hottestGlowX (float scale) const;
    void drawSpectrumFill (juce::Graphics&);
    void drawSpectrumLineAndSparks (juce::Graphics&);
    void strokeSpectrumLine (juce::Graphics&);
    void drawSelectedWave (juce::Graphics&);
    void drawStripLabels (juce::Graphics&);

    // Helpers of the layers.
    void rebuildSpectrum();
    float bandHeatTarget (int band) const;
    float harmonicGainForBand (int band) const;
    juce::ColourGradient makeHeatGradient (float y, float alphaScale, float gain) const;
    // The heat along the axis at an alpha, rewritten in place each paint.
    const juce::ColourGradient& heatGradient (juce::ColourGradient& kept, float alphaScale) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqGraph)
};

} // namespace velmora::ui
