#pragma once

// Reading and writing a parameter in its own units (Hz, dB, Q) rather than
// the normalised 0..1 the host sees.

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora::ui
{

// The parameter's current value in plain units.
float plainValue (juce::RangedAudioParameter& parameter);

// Snaps the value to the parameter's range and sends it to the host. Opens
// and closes no gesture: callers bracket it with begin/endChangeGesture.
void setPlainValue (juce::RangedAudioParameter& parameter, float value);

} // namespace velmora::ui
