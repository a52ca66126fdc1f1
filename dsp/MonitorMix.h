#pragma once

// Output composition helpers: the soft clip of the listen bus and the
// automatic listen gain. The composition and the bus mixing run inside the
// engine (MonitorMix.cpp).

namespace velmora::dsp
{

// Linear up to 0.7 in magnitude, then a tanh knee that never exceeds 1.
float softClip (float v) noexcept;

// Gain that brings harmonics of smoothed power `envelope` toward an RMS of
// targetLevel, limited to 1 .. limit.
float listenGainFor (float envelope, float targetLevel, float limit) noexcept;

// Limit of the linear term that follows the measured correlation: 1/17.
constexpr float kCorrelationShareLimit = 0.05882353f;

} // namespace velmora::dsp
