// Output composition of a band sample (EQ delta, cleaned harmonics, mix and
// de-emphasis), the solo and harmonics-only listen buses, and the monitor
// output with its soft clip.

#include "dsp/MonitorMix.h"
#include "dsp/EngineState.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

float softClip (float v) noexcept
{
    const float a = std::abs (v);
    if (a <= 0.7f)
        return v;
    // The factor 3.3333333 cancels the 0.3, so the knee starts with slope 1 and joins the linear
    // part without a corner; an input of 1.0 gives 0.7 + 0.3 tanh(1), about 0.93.
    const float shaped = 0.7f + 0.3f * std::tanh ((a - 0.7f) * 3.3333333f);
    return std::copysign (shaped, v);
}

float listenGainFor (float envelope, float targetLevel, float limit) noexcept
{
    // The envelope is a power, hence the root: 0.01 with a target of 0.2 gives a gain of 2. The
    // tiny offset keeps silence from dividing by zero.
    const float gain = targetLevel / std::sqrt (std::max (envelope, 0.0f) + 1.0e-20f);
    // Negated so that a NaN gain also ends up as 1.
    if (! (gain >= 1.0f))
        return 1.0f;
    return std::min (gain, limit);
}

void HarmonicEngine::Impl::updateListenGain (BandState& b)
{
    b.listenGain = listenGainFor (b.harmonicsEnvelope, listenTargetLevel, listenGainLimit);
}

void HarmonicEngine::Impl::writeMonitorOutput (const float* accL, const float* accR, float* left, float* right, int len)
{
    for (int i = 0; i < len; ++i)
    {
        // Both fades advance once per sample, shared by left and right, and carry over between
        // calls.
        soloBusFade = moveToward (soloBusFade, anySolo ? 1.0f : 0.0f, monitorFadeStep);
        listenBusFade = moveToward (listenBusFade, anyListen ? 1.0f : 0.0f, monitorFadeStep);

        const float sl = (1.0f - soloBusFade) * accL[i] + soloBus[0][i];
        const float sr = (1.0f - soloBusFade) * accR[i] + soloBus[1][i];
        // Only the listen bus is clipped, before the sum, so the main and solo signal keeps its
        // peaks.
        const float ll = softClip (listenBus[0][i]);
        const float lr = softClip (listenBus[1][i]);

        left[i] = cleanSample ((1.0f - listenBusFade) * sl + ll);
        right[i] = cleanSample ((1.0f - listenBusFade) * sr + lr);
    }
}

} // namespace velmora::dsp
