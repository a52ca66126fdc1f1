// The audio thread's calls allocate, free and lock nothing: checked with the
// real-time trap, which counts those calls on the thread that arms it.

#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"
#include "tests/robustness/RealtimeTrap.h"

using velmora::robustness::ScopedRealtimeTrap;
using namespace velmora::test;

TEST (AudioThreadAllocations, CounterSeesAnAllocation)
{
    // Guards the guard: an armed counter must notice a plain new.
    int seen = 0;
    {
        ScopedRealtimeTrap trap;
        auto* p = new int (3);
        // Read before the delete and while the trap is still armed, so the count covers just the
        // one new.
        seen = trap.counts().allocations;
        delete p;
    }
    EXPECT_EQ (seen, 1);
}

TEST (AudioThreadAllocations, ProcessingAndBypassAllocateNothing)
{
    // Bands, air and input gain are moved off their defaults so that the processing has real work
    // to do while it is being counted.
    VelmoraProcessor processor;
    setPlainValue (processor, "b2_gain", 12.0f);
    setPlainValue (processor, "b4_gain", 9.0f);
    setPlainValue (processor, "air_high", 60.0f);
    setPlainValue (processor, "input_gain", 4.0f);
    processor.prepareToPlay (48000.0, 512);

    struct Case { int channels; int blockSize; bool bypassed; };
    // Covers blocks far above the prepared 512, odd sizes and mono, processed and bypassed.
    const Case cases[] = {
        { 2, 512, false }, { 2, 8192, false }, { 1, 1000, false }, { 2, 7, false },
        { 2, 512, true }, { 1, 3000, true }, { 2, 8192, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " ch, " + juce::String (c.blockSize) + (c.bypassed ? " bypassed" : ""));
        auto buffer = makeSignal (c.channels, c.blockSize * 3, 48000.0);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> views[3];
        // Each view refers to a stretch of the one buffer without copying it; at 1000 samples they
        // start at 0, 1000 and 2000. They are set up before the trap is armed, so only the
        // processing calls are counted.
        for (int k = 0; k < 3; ++k)
            views[k].setDataToReferTo (buffer.getArrayOfWritePointers(), c.channels, k * c.blockSize, c.blockSize);

        velmora::robustness::RealtimeCounts counts;
        {
            ScopedRealtimeTrap trap;
            for (auto& view : views)
            {
                if (c.bypassed)
                    processor.processBlockBypassed (view, midi);
                else
                    processor.processBlock (view, midi);
            }
            // The counts are copied out so that the checks, which may allocate for their messages,
            // run with the trap gone.
            counts = trap.counts();
        }
        EXPECT_EQ (counts.allocations, 0);
        EXPECT_EQ (counts.deallocations, 0);
        EXPECT_EQ (counts.locks, 0);
    }
}
