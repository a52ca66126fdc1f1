// Placeholder pass-through engine; replaced by the full engine.
#include "dsp/HarmonicEngine.h"
#include <algorithm>

namespace velmora::dsp
{
struct HarmonicEngine::Impl { bool prepared = false; };

int filterShapeForBand (int band) { return band == 0 ? 0 : (band == 4 ? 2 : 1); }

HarmonicEngine::HarmonicEngine() : impl (std::make_unique<Impl>()) {}
HarmonicEngine::~HarmonicEngine() = default;
void HarmonicEngine::prepare (double, int) { impl->prepared = true; }
void HarmonicEngine::setParameters (const EngineParams&) {}
void HarmonicEngine::reset() {}
void HarmonicEngine::process (float*, float*, int) {}
float HarmonicEngine::getBandLevel (int) const { return 0.0f; }
float HarmonicEngine::getHarmonicsLevel (int) const { return 0.0f; }
float HarmonicEngine::getHarmonicRatio (int, int) const { return 0.0f; }
float HarmonicEngine::getEvenOddBalance (int) const { return 0.5f; }
float HarmonicEngine::getBandThd (int) const { return 0.0f; }
float HarmonicEngine::getTotalThd() const { return 0.0f; }
float HarmonicEngine::getAirLevel() const { return 0.0f; }
int HarmonicEngine::getLatencySamples() const { return 0; }
int HarmonicEngine::latencyForQuality (int) { return 0; }
}
