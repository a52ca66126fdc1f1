// Counts heap allocations made by the calling thread while a counter is
// armed, by replacing the global allocation functions of this test program.
// Unarmed threads, and every other test, allocate as usual.

#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local bool armed = false;
    thread_local long allocations = 0;

    void* allocate (std::size_t size)
    {
        if (armed)
            ++allocations;
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (armed)
            ++allocations;
        const auto a = static_cast<std::size_t> (alignment);
        const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
        if (void* p = std::aligned_alloc (a, rounded))
            return p;
        throw std::bad_alloc();
    }

    struct AllocationCounter
    {
        AllocationCounter() { allocations = 0; armed = true; }
        ~AllocationCounter() { armed = false; }
        long count() const { return allocations; }
    };
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

using namespace velmora::test;

TEST (AudioThreadAllocations, CounterSeesAnAllocation)
{
    // Guards the guard: an armed counter must notice a plain new.
    long seen = 0;
    {
        AllocationCounter counter;
        auto* p = new int (3);
        seen = counter.count();
        delete p;
    }
    EXPECT_EQ (seen, 1);
}

TEST (AudioThreadAllocations, ProcessingAndBypassAllocateNothing)
{
    VelmoraProcessor processor;
    setPlainValue (processor, "b2_gain", 12.0f);
    setPlainValue (processor, "b4_gain", 9.0f);
    setPlainValue (processor, "air_high", 60.0f);
    setPlainValue (processor, "input_gain", 4.0f);
    processor.prepareToPlay (48000.0, 512);

    struct Case { int channels; int blockSize; bool bypassed; };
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
        for (int k = 0; k < 3; ++k)
            views[k].setDataToReferTo (buffer.getArrayOfWritePointers(), c.channels, k * c.blockSize, c.blockSize);

        long count = 0;
        {
            AllocationCounter counter;
            for (auto& view : views)
            {
                if (c.bypassed)
                    processor.processBlockBypassed (view, midi);
                else
                    processor.processBlock (view, midi);
            }
            count = counter.count();
        }
        EXPECT_EQ (count, 0);
    }
}
