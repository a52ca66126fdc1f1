// setStateInformation on arbitrary bytes. An input whose first byte is odd has
// the rest wrapped in a correct binary header (magic and length), so that the
// mutations reach the XML text and the state repair directly; an even first
// byte passes the remaining bytes as they are, header included.
//
// After each restore every parameter must be finite and in range, the state
// must still save to a readable "VelmoraState", and a block must process to
// finite audio.

#include "plugin/VelmoraProcessor.h"
#include "tests/fuzz/FuzzEnvironment.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    velmora::fuzz::initialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;

    auto& processor = velmora::fuzz::sharedProcessor();
    const bool wrap = (data[0] & 1) != 0;
    ++data;
    --size;

    if (wrap)
    {
        std::vector<std::uint8_t> bytes (size + 8);
        const std::uint32_t magic = 0x21324356; // JUCE's binary XML header
        const auto length = (std::uint32_t) size;
        std::memcpy (bytes.data(), &magic, 4);
        std::memcpy (bytes.data() + 4, &length, 4);
        if (size > 0)
            std::memcpy (bytes.data() + 8, data, size);
        processor.setStateInformation (bytes.data(), (int) bytes.size());
    }
    else
    {
        processor.setStateInformation (data, (int) size);
    }

    velmora::fuzz::dispatchPendingMessages();
    velmora::fuzz::requireParametersInRange (processor);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    if (xml == nullptr || ! xml->hasTagName ("VelmoraState") || xml->getChildByName ("PARAMS") == nullptr)
        std::abort();

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.5f * std::sin (0.3f * (float) i));
    buffer.copyFrom (1, 0, buffer, 0, 0, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                std::abort();
    return 0;
}
