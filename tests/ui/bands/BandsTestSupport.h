#pragma once

// Scaffolding of the band tower tests: a processor whose parameter store the
// controls bind to, parameter access in plain units and wheel details.
// Gestures are recorded with tests/ui/GestureRecorder.h, pictures written
// with tests/ui/UiTestSupport.h.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/UiTestSupport.h"


namespace velmora::test
{

inline juce::RangedAudioParameter& bandParameter (VelmoraProcessor& processor, int band, const char* field)
{
    auto* p = processor.apvts.getParameter (params::bandId (band, field));
    jassert (p != nullptr);
    return *p;
}

inline float plainOf (const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}

// Sets a parameter in plain units as the host would (no gesture) and gives
// back what it stored (snapped to its step).
inline float setPlain (juce::RangedAudioParameter& p, float plain)
{
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
    return plainOf (p);
}

inline juce::MouseWheelDetails wheelOf (float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = reversed;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}

} // namespace velmora::test
