// The user preset file reader on arbitrary file contents: parse the bytes as a
// preset document and, when it is accepted, ask it for every parameter's
// value, as loading a preset does. A value it reports must be finite.

#include "plugin/VelmoraProcessor.h"
#include "presets/PresetFile.h"
#include "tests/fuzz/FuzzEnvironment.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
juce::StringArray parameterIds()
{
    juce::StringArray ids;
    for (auto* base : velmora::fuzz::sharedProcessor().getParameters())
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (base))
            ids.add (p->getParameterID());
    // Near misses: letter case and unknown ids must simply not match.
    ids.add ("B1_FREQ");
    ids.add ("b6_gain");
    ids.add ("");
    return ids;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    velmora::fuzz::initialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::StringArray ids = parameterIds();

    auto preset = velmora::PresetFile::parse (data, size);
    if (preset == nullptr)
        return 0;

    for (const auto& id : ids)
    {
        float value = 0.0f;
        if (preset->getValue (id, value) && ! std::isfinite (value))
            std::abort();
    }
    return 0;
}
