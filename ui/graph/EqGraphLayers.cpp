// The spectrum and heat layers of the EQ graph: the frame steps that read the
// processor's meters and analyser ring, and the painters that draw the
// spectrum, the heat, the sparks and the selected band's wave. The work itself
// lives in the layer classes of ui/graph/; here the graph feeds them its
// parameters, meters and coordinate mappings.

#include "ui/graph/EqGraph.h"

#include "dsp/HarmonicEngine.h"
#include "plugin/VelmoraProcessor.h"
#include "ui/Theme.h"
#include "ui/graph/BandHeat.h"
#include "ui/graph/HeatDisplay.h"
#include "ui/graph/PlainValue.h"

namespace velmora::ui
{

namespace
{
    // The spectrum's area: t = 0 lies at y 328 and t = 1 at y -4.
    const juce::Rectangle<float> spectrumArea { 0.0f, -4.0f, EqGraph::kAxisWidth, 332.0f };
    constexpr float kSpectrumFillBottom = 322.0f;

    float loadMeter (const std::atomic<float>& meter) { return meter.load (std::memory_order_relaxed); }

    // Held in a std::function once, so that building the points allocates nothing.
    const std::function<float (float)>& spectrumFrequencyAtX()
    {
        static const std::function<float (float)> mapping { &EqGraph::frequencyAtX };
        return mapping;
    }
}

//==============================================================================
float EqGraph::bandHeatTarget (int band) const
{
    const auto& m = processor.meters;
    return BandHeat::target (loadMeter (m.harmonicsLevel[band]), loadMeter (m.bandLevel[band]),
                             loadMeter (m.outputPeak[0]), loadMeter (m.outputPeak[1]));
}

float EqGraph::harmonicGainForBand (int band) const
{
    return harmonicDisplayGain (juce::roundToInt (plainValue (*driveModeParam)), plainValue (*bandParams[band].gain));
}

bool EqGraph::updateBandHeat (float dt, bool curvesRebuilt)
{
    bool changed = curvesRebuilt;
    for (int band = 0; band < kNumBands; ++band)
    {
        const float target = isBandOn (band) ? bandHeatTarget (band) : 0.0f;
        changed = BandHeat::step (bandHeat[band], target, dt) || changed;
    }
    return changed;
}

bool EqGraph::updateSpectrum()
{
    if (! analyser.update (processor.analyserFifo, processor.sampleRate.load()))
        return false;

    rebuildSpectrum();
    return true;
}

void EqGraph::rebuildSpectrum()
{
    analyser.buildPoints (spectrumArea, spectrumFrequencyAtX(), spectrumPoints);
    SpectrumAnalyser::buildPaths (spectrumPoints, kAxisWidth, kSpectrumFillBottom, spectrumLine, spectrumFill);
}

void EqGraph::updateHeatCurve()
{
    BandHeat::Source sources[kNumBands];
    for (int band = 0; band < kNumBands; ++band)
        sources[band] = { bandHeat[band], plainValue (*bandParams[band].freq), plainValue (*bandParams[band].q),
                          dsp::filterShapeForBand (band) };

    BandHeat::computeCurve (sources, kNumBands, heatCurve.data(), hottestHeat, hottestFrequency);
}

bool EqGraph::updateActivityAndWave (float dt)
{
    for (int band = 0; band < kNumBands; ++band)
        SelectedWave::stepActivity (bandActivity[band], loadMeter (processor.meters.bandLevel[band]));

    const bool shown = isBandOn (selectedBand) && bandActivity[selectedBand].meter > 0.0f;
    if (shown)
        wavePhase = SelectedWave::advancePhase (wavePhase, dt);

    const bool wasShown = waveShown;
    waveShown = shown;
    return shown || wasShown;
}

bool EqGraph::updateAirSparks (float dt)
{
    const float mid = AirSparks::amountFraction (plainValue (*airMidParam));
    const float high = AirSparks::amountFraction (plainValue (*airHighParam));
    const float level = AirSparks::levelPosition (loadMeter (processor.meters.airLevel));
    if (! airSparks.needsUpdate (mid, high, level))
        return false;

    const float x2800 = xForFrequency (2800.0f);
    const float x7000 = xForFrequency (7000.0f);
    airSparks.update (dt, mid, high, level, { x2800, 62.0f, 1160.0f - x2800, 130.0f },
                      { x7000, 54.0f, 1162.0f - x7000, 120.0f });
    return true;
}

bool EqGraph::updateHeatSparks (float dt)
{
    if (! heatSparks.needsUpdate (hottestHeat))
        return false;

    HeatSparks::Field field;
    field.heatCurve = heatCurve.data();
    field.curvePoints = (int) heatCurve.size();
    field.width = kAxisWidth;
    field.spectrumPoints = analyser.showsSpectrum() ? &spectrumPoints : nullptr;
    field.fallbackY = yForDb (0.0f) - 30.0f;
    heatSparks.update (dt, hottestHeat, field);
    return true;
}

//==============================================================================
juce::ColourGradient EqGraph::makeHeatGradient (float y, float alphaScale, float gain) const
{
    return HeatDisplay::makeGradient (heatCurve.data(), (int) heatCurve.size(), y, alphaScale, gain, kAxisWidth);
}

const juce::ColourGradient& EqGraph::heatGradient (juce::ColourGradient& kept, float alphaScale) const
{
    HeatDisplay::updateGradient (kept, heatCurve.data(), (int) heatCurve.size(), 0.0f, alphaScale, 1.0f, kAxisWidth);
    return kept;
}

float EqGraph::hottestGlowX (float scale) const
{
    // On the device pixel grid: the glow is far too soft for the rounding to show.
    return std::round (xForFrequency (hottestFrequency) * scale) / scale;
}

void EqGraph::drawHottestGlow (juce::Graphics& g)
{
    // Cached at full strength; its strength follows the heat on every paint.
    if (layerCaching)
    {
        glowLayer.draw (g, HeatDisplay::hottestGlowAlpha (hottestHeat), { hottestGlowX (GraphLayer::deviceScale (g)), 0.0f });
    }
    else
        HeatDisplay::drawHottestGlow (g, xForFrequency (hottestFrequency), hottestHeat);
}

void EqGraph::drawSpectrumFill (juce::Graphics& g)
{
    if (! analyser.showsSpectrum() || spectrumFill.isEmpty())
        return;

    // The heat across the axis, faded into the surface towards the heat strip.
    const auto& heat = heatGradient (fillHeat, 0.42f);
    if (spectrumFade.getNumColours() == 0)
    {
        spectrumFade = juce::ColourGradient (theme::surface.withAlpha (0.0f), 0.0f, 0.0f, theme::surface, 0.0f, kHeatStripTop, false);
        spectrumFade.addColour (0.7, theme::surface.withAlpha ((juce::uint8) 0xc2));
    }
    const auto& fade = spectrumFade;

    const juce::Rectangle<int> area { 0, 0, (int) kAxisWidth, (int) kSpectrumFillBottom };

    if (layerCaching)
    {
        // Both gradients worked out per pixel as the shape is laid into the canvas.
        spectrumShade.update (heat, fade, area, GraphLayer::deviceScale (g));
        canvas.fillShape (spectrumShade, spectrumFill);
        return;
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (spectrumFill);
    g.setGradientFill (heat);
    g.fillRect (area.toFloat());
    g.setGradientFill (fade);
    g.fillRect (area.toFloat());
}

void EqGraph::strokeSpectrumLine (juce::Graphics& g)
{
    SpectrumLine::stroke (g, spectrumLine, [this] (float alphaScale) { return makeHeatGradient (0.0f, alphaScale, 1.0f); });
}

void EqGraph::drawSpectrumLineAndSparks (juce::Graphics& g)
{
    const bool line = analyser.showsSpectrum() && ! spectrumLine.isEmpty();
    if (! layerCaching)
    {
        if (line)
            strokeSpectrumLine (g);
        heatSparks.paint (g);
        airSparks.paint (g);
        return;
    }

    // The line rasterised and the sparks stamped into one picture at the
    // device scale, which the canvas lays in over the tiles they touch.
    const float scale = GraphLayer::deviceScale (g);
    liveLayer.begin (getLocalBounds().toFloat(), scale);
    if (line)
    {
        if (spectrumLineRaster.setCurve (spectrumLine, scale))
        {
            // Only the columns this paint shows.
            const auto shown = (shownArea.toFloat() * scale).getSmallestIntegerContainer();
            juce::Image::BitmapData pixels (liveLayer.getImageToDrawIn(), juce::Image::BitmapData::readWrite);
            spectrumLineRaster.render (pixels, heatGradient (lineHeat, 1.0f),
                                       juce::Range<int> (shown.getX() - 1, shown.getRight() + 1),
                                       [this] (juce::Rectangle<int> drawn) { liveLayer.markDrawn (drawn); });
        }
        else
            strokeSpectrumLine (g); // under the sparks' picture, as it would lie in it
    }
    if (heatSparks.getNumLive() > 0)
        heatSparks.stamp (liveLayer);
    if (airSparks.getNumLive() > 0)
        airSparks.stamp (liveLayer);
}

void EqGraph::drawSelectedWave (juce::Graphics& g)
{
    const int band = selectedBand;
    if (! isBandOn (band) || ! (bandActivity[band].meter > 0.0f))
        return;

    const auto& bp = bandParams[band];
    SelectedWave::Input in;
    in.gainDb = plainValue (*bp.gain);
    in.q = plainValue (*bp.q);
    in.type = juce::roundToInt (plainValue (*bp.type));
    in.drive = harmonicGainForBand (band);
    in.node = nodePosition (band);
    in.zeroDbY = yForDb (0.0f);
    in.width = kAxisWidth;
    in.activity = bandActivity[band];
    in.phase = wavePhase;

    SelectedWave::buildPath (in, wavePath);
    // Its widest stroke reaches 2.5 px past the path.
    if (shownArea.intersects (wavePath.getBounds().expanded (3.0f).getSmallestIntegerContainer()))
        SelectedWave::paint (g, wavePath, SelectedWave::isShaped (in), theme::bandColour (band));
}

void EqGraph::drawStripLabels (juce::Graphics& g)
{
    HeatDisplay::Marker markers[kNumBands];
    for (int band = 0; band < kNumBands; ++band)
        markers[band] = { nodePosition (band).x, theme::bandColour (band), isBandOn (band) }; // under its node

    HeatDisplay::drawStripLabels (g, markers, kNumBands, HeatDisplay::hottestCaption (hottestHeat, hottestFrequency),
                                  xForFrequency (hottestFrequency));
}

} // namespace velmora::ui
