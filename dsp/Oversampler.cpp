#include "dsp/Oversampler.h"

namespace velmora::dsp
{
HalfBandDesign designHalfBand (int, double) { return {}; }
const std::array<HalfBandDesign, 4>& halfBandDesigns() { static const std::array<HalfBandDesign, 4> d {}; return d; }
void AllpassChain::setCoefficients (const HalfBandDesign&, int) {}
void AllpassChain::reset() {}
float AllpassChain::process (float x) { return x; }
void Oversampler::setup (int) {}
void Oversampler::reset() {}
int Oversampler::upsample (float x, float* out) { out[0] = x; return 1; }
float Oversampler::downsample (float* samples) { return samples[0]; }
int Oversampler::getStageCount() const { return stageCount; }
int Oversampler::getFactor() const { return 1 << stageCount; }
double measureOversamplerLatency (int) { return 0.0; }
const std::array<int, 3>& oversamplerLatencies() { static const std::array<int, 3> l { 0, 4, 5 }; return l; }
}
