// The audio callbacks allocate nothing, free nothing and take no lock, in
// every quality, saturation type and channel routing, across the crossfades
// that a change of any of them starts, with monitors, air and de-emphasis in
// play, for stereo and mono buffers and for host blocks larger than prepared.

#include "plugin/VelmoraProcessor.h"
#include "tests/robustness/ProcessorSetup.h"
#include "tests/robustness/RealtimeTrap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace velmora::robustness
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

void fillProgramme (juce::AudioBuffer<float>& buffer, long long& position)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 0.5f * (float) std::sin (0.0654 * (double) (position + i) * (c + 1)));
    position += buffer.getNumSamples();
}

void expectClean (const RealtimeCounts& counts, const char* what)
{
    EXPECT_EQ (counts.allocations, 0) << what << " allocated";
    EXPECT_EQ (counts.deallocations, 0) << what << " freed memory";
    EXPECT_EQ (counts.locks, 0) << what << " took a lock";
}

TEST (RealtimeTrap, SeesAllocationsAndLocksOfItsOwnThreadOnly)
{
    juce::CriticalSection section;
    RealtimeCounts counts;
    {
        ScopedRealtimeTrap trap;
        auto block = std::make_unique<float[]> (64);
        block[0] = 1.0f;
        block.reset();
        { const juce::ScopedLock sl (section); }
        counts = trap.counts();
    }
    EXPECT_EQ (counts.allocations, 1);
    EXPECT_EQ (counts.deallocations, 1);
    if (realtimeTrapSeesLocks())
    {
        EXPECT_EQ (counts.locks, 1);
    }

    // Another thread's allocations and locks do not count here. The thread
    // is started before the trap is armed (starting it allocates and locks).
    std::atomic<int> phase { 0 };
    std::thread other ([&phase] {
        while (phase.load() != 1) {}
        juce::CriticalSection otherSection;
        auto p = std::make_unique<int> (1);
        { const juce::ScopedLock sl (otherSection); }
        phase = 2;
    });
    RealtimeCounts whileOtherRan;
    {
        ScopedRealtimeTrap trap;
        phase = 1;
        while (phase.load() != 2) {}
        whileOtherRan = trap.counts();
    }
    other.join();
    EXPECT_EQ (whileOtherRan.allocations, 0);
    EXPECT_EQ (whileOtherRan.locks, 0);
}

struct Setting
{
    int type;
    int channel;
};

class RealtimeSafety : public ::testing::TestWithParam<int /*quality*/> {};

TEST_P (RealtimeSafety, EveryTypeAndRoutingProcessesWithoutAllocationOrLock)
{
    const int quality = GetParam();
    VelmoraProcessor processor;
    auto& apvts = processor.apvts;
    setPlainValue (apvts, "quality", (float) quality);
    processor.prepareToPlay (kRate, kBlock);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    long long position = 0;

    {
        // The first block after prepare.
        fillProgramme (buffer, position);
        ScopedRealtimeTrap trap;
        processor.processBlock (buffer, midi);
        expectClean (trap.counts(), "first processBlock");
    }

    int row = 0;
    for (int type = 0; type < 11; ++type)
        for (int channel = 0; channel < 5; ++channel, ++row)
        {
            SCOPED_TRACE (testing::Message() << "type " << type << ", channel " << channel);
            for (int b = 0; b < 5; ++b)
            {
                const juce::String prefix = "b" + juce::String (b + 1) + "_";
                setPlainValue (apvts, prefix + "gain", b == 2 ? -6.0f : 9.0f);
                setPlainValue (apvts, prefix + "type", (float) type);
                setPlainValue (apvts, prefix + "channel", (float) channel);
                setPlainValue (apvts, prefix + "solo", (row % 3 == 1 && b == 1) ? 1.0f : 0.0f);
                setPlainValue (apvts, prefix + "listen", (row % 3 == 2 && b == 3) ? 1.0f : 0.0f);
            }
            setPlainValue (apvts, "air_mid", (float) (row % 4) * 30.0f);
            setPlainValue (apvts, "air_high", (float) (row % 5) * 25.0f);
            setPlainValue (apvts, "de_emphasis", (float) (row % 2));
            setPlainValue (apvts, "drive_mode", (float) (row % 3));
            setPlainValue (apvts, "mix", (float) (row % 6) * 20.0f);
            setPlainValue (apvts, "input_gain", (float) (row % 7) - 3.0f);
            setPlainValue (apvts, "link", (float) (row % 2));

            // Three blocks cover the 20 ms type and 8 + 8 ms routing fades
            // at this block size only partly; the next row's change lands
            // in the middle of them, which is the harder case.
            for (int k = 0; k < 3; ++k)
            {
                fillProgramme (buffer, position);
                ScopedRealtimeTrap trap;
                processor.processBlock (buffer, midi);
                expectClean (trap.counts(), "processBlock");
            }
            fillProgramme (buffer, position);
            {
                ScopedRealtimeTrap trap;
                processor.processBlockBypassed (buffer, midi);
                expectClean (trap.counts(), "processBlockBypassed");
            }
        }
}

TEST_P (RealtimeSafety, QualityChangesMonoBuffersAndOversizedBlocksStayClean)
{
    const int quality = GetParam();
    VelmoraProcessor processor;
    auto& apvts = processor.apvts;
    for (int b = 0; b < 5; ++b)
        setPlainValue (apvts, "b" + juce::String (b + 1) + "_gain", 12.0f);
    setPlainValue (apvts, "quality", (float) quality);
    processor.prepareToPlay (kRate, kBlock);

    juce::MidiBuffer midi;
    long long position = 0;
    juce::AudioBuffer<float> oversized (2, kBlock * 4 + 17); // cut into sub-blocks
    juce::AudioBuffer<float> mono (1, kBlock);
    juce::AudioBuffer<float> surround (6, kBlock);          // channels 2+ are cleared

    for (int step = 0; step < 6; ++step)
    {
        SCOPED_TRACE (testing::Message() << "step " << step);
        // Quality moves while audio runs: the next block starts a 20 ms
        // crossfade between two oversamplers.
        setPlainValue (apvts, "quality", (float) ((quality + step) % 3));
        fillProgramme (oversized, position);
        fillProgramme (mono, position);
        fillProgramme (surround, position);
        ScopedRealtimeTrap trap;
        processor.processBlock (oversized, midi);
        processor.processBlock (mono, midi);
        processor.processBlock (surround, midi);
        processor.processBlockBypassed (oversized, midi);
        processor.processBlockBypassed (mono, midi);
        expectClean (trap.counts(), "processing");
    }
}

INSTANTIATE_TEST_SUITE_P (AllQualities, RealtimeSafety, ::testing::Values (0, 1, 2),
                          [] (const auto& test) { return std::string (test.param == 0 ? "Normal" : test.param == 1 ? "x4" : "x16"); });

} // namespace
} // namespace velmora::robustness
