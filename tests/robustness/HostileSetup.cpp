/*
 * Builds the engine settings and test names for the robustness suites. Both builders start from a
 * default EngineParams, so any field they leave unset keeps its default, and both place the bands
 * at the same table frequencies. The name helpers turn a parameter tuple into readable text, using
 * quality as an unchecked index from 0 to 2.
 */
#include "tests/robustness/HostileSetup.h"

namespace velmora::robustness
{

namespace
{
constexpr float kFrequencies[dsp::kBandCount] = { 42.0f, 165.0f, 640.0f, 2500.0f, 9600.0f };
const char* const kQualityNames[] = { "Normal", "x4", "x16" };
}

std::string hostileParamName (const HostileParam& param)
{
    const auto& [hostile, quality, typeSet] = param;
    return std::string (hostile.name) + "_" + kQualityNames[quality] + "_set" + std::to_string (typeSet);
}

std::string recoveryParamName (const RecoveryParam& param)
{
    const auto& [burst, quality] = param;
    // A RecoveryParam carries only the kind, so its printable name is looked up in the case list.
    for (const auto& c : hostileCases())
        if (c.kind == burst)
            return std::string (c.name) + "_" + kQualityNames[quality];
    return "unknown";
}

dsp::EngineParams hostileParams (int typeSet, int quality)
{
    dsp::EngineParams p;
    for (int b = 0; b < dsp::kBandCount; ++b)
    {
        auto& band = p.bands[b];
        band.on = true;
        band.freqHz = kFrequencies[b];
        band.gainDb = 12.0f;
        band.q = 1.0f;
        // Set 2 wraps round: bands 0 to 4 get types 10, 0, 1, 2, 3.
        band.type = (b + 5 * typeSet) % 11;
        band.channel = typeSet == 1 ? b : 0;
    }
    p.driveMode = typeSet % 3;
    p.deEmphasis = typeSet == 2;
    p.quality = quality;
    p.airMid = 0.6f;
    p.airHigh = 0.6f;
    p.mix = 100.0f;
    return p;
}

dsp::EngineParams toneBandParams (int quality)
{
    dsp::EngineParams p;
    for (int b = 0; b < dsp::kBandCount; ++b)
    {
        p.bands[b].freqHz = kFrequencies[b];
        p.bands[b].gainDb = 0.0f;
    }
    // Index 2 is the third band; its table frequency of 640 Hz is replaced here.
    p.bands[2].freqHz = 1000.0f;
    p.bands[2].gainDb = 9.0f;
    p.bands[2].q = 0.71f;
    p.bands[2].type = 0;
    p.quality = quality;
    return p;
}

} // namespace velmora::robustness
