// Every output sample and every held meter value of the whole processor over
// a few workloads (parameter changes between blocks, bypass, host blocks of
// varied sizes), hashed and compared with the hashes recorded before the
// block frame's fixed cost per block was reduced.

#include <gtest/gtest.h>

#include "plugin/MeterSnapshot.h"
#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"
#include "tests/dsp/EngineTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using namespace velmora::test;

namespace
{
    // The rate is shared by prepareToPlay and makeSignal, so the 48000 samples of a run are
    // exactly one second.
    constexpr double kRate = 48000.0;


    // Loads each meter atomically and feeds it to the hash in a fixed sequence. The recorded
    // hashes cover exactly these values, so adding or dropping a meter here means recording every
    // workload's hash again.
    void addMeters (velmora::dsp::test::SampleHash& hash, const velmora::MeterSnapshot& m)
    {
        for (auto& f : m.inputPeak) hash.add (f.load());
        for (auto& f : m.outputPeak) hash.add (f.load());
        for (int b = 0; b < 5; ++b)
        {
            hash.add (m.bandLevel[b].load());
            hash.add (m.harmonicsLevel[b].load());
            for (auto& f : m.harmonicRatio[b]) hash.add (f.load());
            hash.add (m.evenOddBalance[b].load());
            hash.add (m.bandThd[b].load());
        }
        hash.add (m.totalThd.load());
        hash.add (m.airLevel.load());
    }

    // Writes one plain value to the same field of all five bands. bandId takes a zero-based band,
    // so b = 0 addresses the parameter "b1_" plus field.
    void setAllBands (VelmoraProcessor& p, const char* field, float value)
    {
        for (int b = 0; b < 5; ++b)
            setPlainValue (p, velmora::params::bandId (b, field), value);
    }

    // One scenario: a callback that drives the parameters, and the hash its run must produce.
    struct Workload
    {
        // Not only a label: runWorkload compares it with "BypassToggling" to decide whether blocks
        // are bypassed, so renaming that entry changes its output.
        const char* name;
        // Called before block index block; may change parameters.
        std::function<void (VelmoraProcessor&, int block)> atBlock;
        std::uint64_t expected;
    };

    // Processes one second of the fixed test signal on a fresh processor, hashing audio, meters
    // and analyser samples after every block, so a difference in an intermediate meter value
    // counts even if later blocks hide it.
    std::uint64_t runWorkload (const Workload& w)
    {
        VelmoraProcessor processor;
        // Index -1 is the setup call: starting values are in place before prepareToPlay, so the
        // first block does not begin with a parameter change.
        w.atBlock (processor, -1);
        processor.prepareToPlay (kRate, 512);

        constexpr int kLength = 48000;
        // No size exceeds the 512 given to prepareToPlay. One cycle is 1493 samples, so 32 cycles
        // cover 47776 and block 224, the last, is cut from 512 to the remaining 224.
        const int blockSizes[] = { 512, 64, 7, 512, 333, 64, 1 };
        auto signal = makeSignal (2, kLength, kRate, 0.5f);
        juce::MidiBuffer midi;
        velmora::dsp::test::SampleHash hash;
        int block = 0;
        for (int pos = 0; pos < kLength; ++block)
        {
            const int n = std::min (blockSizes[block % 7], kLength - pos);
            w.atBlock (processor, block);
            // The view points into signal without copying, so processing overwrites the input in
            // place and the loop below hashes the output.
            juce::AudioBuffer<float> view (signal.getArrayOfWritePointers(), 2, pos, n);
            // Bypasses the last five blocks of every fifty: 45 to 49, 95 to 99 and so on.
            if (block % 50 >= 45 && std::string (w.name) == "BypassToggling")
                processor.processBlockBypassed (view, midi);
            else
                processor.processBlock (view, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    hash.add (view.getSample (ch, i));
            addMeters (hash, processor.meters);
            float sample = 0.0f;
            // Emptying the queue after every block puts its samples in the hash and keeps them
            // from piling up across blocks.
            while (processor.analyserFifo.pop (sample))
                hash.add (sample);
            pos += n;
        }
        processor.releaseResources();
        return hash.h;
    }
}

TEST (ProcessorHash, EveryWorkloadGivesTheRecordedOutputAndMetersBitForBit)
{
    const Workload workloads[] = {
        { "Idle", [] (VelmoraProcessor&, int) {}, 0x869c8bca2a57b462ull },
        { "TubeBoost", [] (VelmoraProcessor& p, int block) {
              if (block == -1)
                  setAllBands (p, "gain", 9.0f);
          }, 0x55c4487c3a20fe31ull },
        { "CleanBoostAir", [] (VelmoraProcessor& p, int block) {
              if (block == -1)
              {
                  setAllBands (p, "gain", 6.0f);
                  setAllBands (p, "type", 10.0f);
                  setPlainValue (p, "air_high", 60.0f);
              }
          }, 0xc7371e3244200f59ull },
        { "Automation", [] (VelmoraProcessor& p, int block) {
              // Gains, types, routing, gains in and out, quality and mix
              // moving between blocks, and long stretches with no change.
              if (block == -1 || block % 40 != 0)
                  return;
              // With 225 blocks, step runs from 0 at block 0 to 5 at block 200. At block 120, step
              // 3 gives b2_gain 9, quality 1, mix 50 and solo on band 5, which step 4 switches off
              // again.
              const int step = block / 40;
              setPlainValue (p, "b2_gain", (float) (step % 5) * 3.0f);
              setPlainValue (p, "b4_type", (float) (step % 11));
              setPlainValue (p, "b3_channel", (float) (step % 5));
              setPlainValue (p, "input_gain", step % 3 == 0 ? 0.0f : -4.5f);
              setPlainValue (p, "output_gain", (float) (step % 4));
              setPlainValue (p, "link", step % 6 == 5 ? 1.0f : 0.0f);
              setPlainValue (p, "quality", (float) ((step / 2) % 3));
              setPlainValue (p, "mix", 20.0f + 10.0f * (float) (step % 7));
              setPlainValue (p, "b5_solo", step % 8 == 3 ? 1.0f : 0.0f);
              setPlainValue (p, "b1_listen", step % 9 == 6 ? 1.0f : 0.0f);
          }, 0xa1ed7af488dc491full },
        { "BypassToggling", [] (VelmoraProcessor& p, int block) {
              if (block == -1)
                  setAllBands (p, "gain", 4.0f);
              // Block 47 lies inside the bypassed stretch 45 to 49, so block 50 is the first
              // normally processed one with the new gain.
              if (block == 47)
                  setPlainValue (p, "b3_gain", 12.0f); // while bypassed
          }, 0x9ffa93312b659c2cull },
    };

    std::string table;
    for (const auto& w : workloads)
    {
        const std::uint64_t h = runWorkload (w);
        char line[96];
        std::snprintf (line, sizeof line, "    %s 0x%016llxull\n", w.name, (unsigned long long) h);
        table += line;
        // A non-fatal check lets the remaining workloads run, so the table printed below on
        // failure holds the current hash of each one.
        EXPECT_EQ (h, w.expected) << w.name;
    }
    if (HasFailure())
        std::printf ("hashes now:\n%s", table.c_str());
}
