#include "dsp/Shaper.h"

namespace velmora::dsp
{
float tanhApprox (float x) { return x; }
float driveBForMode (int) { return 1.0f; }
float lowCutShareForMode (int) { return 0.0f; }
float toneFrequencyForType (int) { return 0.0f; }
float lowMixForType (int) { return 0.0f; }
float linearShareForType (int) { return 1.0f; }
float tapeLowShareForType (int, float) { return 0.0f; }
float highPassShareForType (int) { return 1.0f; }
float lowCutShareForType (int, int) { return 0.0f; }
Shaper Shaper::configure (int, float) { return {}; }
float Shaper::process (float) const { return 0.0f; }
float Shaper::processDigitalAntiAliased (float, float) const { return 0.0f; }
float Shaper::processStep (float, float) const { return 0.0f; }
}
