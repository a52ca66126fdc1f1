// The spectrum and heat layers of the EQ graph. Until they are drawn, each
// step reports that nothing moved and each painter draws nothing, so the
// graph shows its axes, curves and nodes alone.

#include "ui/graph/EqGraph.h"

namespace velmora::ui
{

// Band heat from the meters: none yet.
bool EqGraph::updateBandHeat (bool) { return false; }

// Spectrum from the analyser ring: none yet.
bool EqGraph::updateSpectrum() { return false; }

// Heat spread over the frequency axis: none yet.
void EqGraph::updateHeatCurve() {}

// Band levels and the selected band's wave: none yet.
bool EqGraph::updateActivityAndWave (float) { return false; }

// Air sparks: none yet.
bool EqGraph::updateAirSparks (float) { return false; }

// Heat sparks: none yet.
bool EqGraph::updateHeatSparks (float) { return false; }

// Warm glow at the hottest frequency: nothing to draw yet.
void EqGraph::drawHottestGlow (juce::Graphics&) {}

// Spectrum fill behind the grid: nothing to draw yet.
void EqGraph::drawSpectrumFill (juce::Graphics&) {}

// Spectrum line over the band curves: nothing to draw yet.
void EqGraph::drawSpectrumLine (juce::Graphics&) {}

// Rising heat sparks: nothing to draw yet.
void EqGraph::drawHeatSparks (juce::Graphics&) {}

// Drifting air sparks: nothing to draw yet.
void EqGraph::drawAirSparks (juce::Graphics&) {}

// Waveform over the selected band's node: nothing to draw yet.
void EqGraph::drawSelectedWave (juce::Graphics&) {}

// Heat strip along the bottom: nothing to draw yet.
void EqGraph::drawHeatStrip (juce::Graphics&) {}

} // namespace velmora::ui
