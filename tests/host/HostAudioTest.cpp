/*
 * Plays sine waves through the plug-in as a host would and compares the output with the input. The
 * fixture loads and prepares an instance, set changes parameters by name, and run processes a
 * buffer in place, so each test keeps its own copy of the input.
 */
#include "HostFixture.h"

#include <cmath>
#include <cstring>

using namespace velmora::hosttest;

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;

    class HostAudio : public HostFixture
    {
    protected:
        void SetUp() override
        {
            HostFixture::SetUp();
            // A failed assertion in the base SetUp returns only from that function, so this line
            // is reached even when loading failed.
            if (plugin != nullptr)
                plugin->prepareToPlay (kRate, kBlock);
        }

        static juce::AudioBuffer<float> sine (int numSamples, float amplitude)
        {
            juce::AudioBuffer<float> buffer (2, numSamples);
            for (int i = 0; i < numSamples; ++i)
            {
                // Different frequencies per channel make swapped or mixed channels visible.
                buffer.setSample (0, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / kRate));
                buffer.setSample (1, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / kRate));
            }
            return buffer;
        }

        void run (juce::AudioBuffer<float>& buffer)
        {
            juce::MidiBuffer midi;
            for (int start = 0; start < buffer.getNumSamples(); start += kBlock)
            {
                const int n = juce::jmin (kBlock, buffer.getNumSamples() - start);
                // The view refers to the buffer's own memory, so output overwrites input. No block
                // exceeds the prepared size; the last may be shorter.
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start, n);
                plugin->processBlock (view, midi);
            }
        }

        void set (const char* name, float plainFraction)
        {
            auto* p = findParameter (*plugin, name);
            ASSERT_NE (p, nullptr) << name;
            // The value is the normalised 0 to 1 position, not decibels.
            p->setValueNotifyingHost (plainFraction);
        }
    };
}

TEST_F (HostAudio, PassesThroughBitExactAtDefaults)
{
    const auto input = sine (kBlock * 8, 0.5f);
    auto buffer = input;
    run (buffer);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * (size_t) input.getNumSamples()), 0) << ch;
}

TEST_F (HostAudio, GainStagingThroughTheHost)
{
    struct Case { float input, output, link; float expectedGain; };
    // 0.5 is 0 dB and the full travel 48 dB: 0.625 is 0.125 * 48 = +6 dB, a gain of 10^0.3.
    const Case cases[] = {
        { 0.625f, 0.5f, 0.0f, std::pow (10.0f, 0.3f) },  // input +6 dB
        { 0.625f, 0.5f, 1.0f, 1.0f },                     // linked: net 0 dB
        { 0.5f, 0.5f - 6.02f / 48.0f, 0.0f, 0.5f },       // output -6.02 dB
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.input) + " " + juce::String (c.output) + " " + juce::String (c.link));
        set ("Input", c.input);
        set ("Output", c.output);
        set ("Link", c.link);
        // The cases share one instance, so about a second of audio lets the gain settle after each
        // change before measuring.
        auto settle = sine (kBlock * 100, 0.001f);
        run (settle);

        const auto input = sine (kBlock * 2, 0.001f);
        auto buffer = input;
        run (buffer);
        for (int i = 0; i < buffer.getNumSamples(); i += 41)
            EXPECT_NEAR (buffer.getSample (0, i), input.getSample (0, i) * c.expectedGain,
                         1.0e-8f + 2.0e-3f * std::abs (input.getSample (0, i) * c.expectedGain)) << i;
    }
}
