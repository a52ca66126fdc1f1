// Every output sample and every meter reading of forty workloads, hashed and
// compared with the hashes recorded from the engine as it was before its
// inner loops were reworked: a change of speed must not change one bit.
// Both lane kernel sets give the same bits, so one table serves both.

#include "dsp/HarmonicEngine.h"
#include "tests/dsp/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace velmora::dsp;
using namespace velmora::dsp::test;

namespace
{
constexpr double kFs = 48000.0;
constexpr float kFrequencies[kBandCount] = { 42.0f, 165.0f, 640.0f, 2500.0f, 9600.0f };
const char* const kTypeNames[] = { "Tube", "WarmTube", "Solid", "Tape", "ClassB", "Diode",
                                   "Digital", "Bit", "Rectify", "HalfRectify", "Clean" };
const char* const kQualityNames[] = { "Normal", "x4", "x16" };

enum class Variation { Plain, Idle, Air, Routing, DeEmphasis, Solo, Listen, Changes };

struct HashCase
{
    std::string name;
    int type;
    int quality;
    Variation variation;
};

EngineParams boostingParams (int type, int quality)
{
    EngineParams p;
    for (int b = 0; b < kBandCount; ++b)
    {
        p.bands[b].freqHz = kFrequencies[b];
        p.bands[b].gainDb = 9.0f;
        p.bands[b].q = 0.71f;
        p.bands[b].type = type;
    }
    p.quality = quality;
    p.mix = 50.0f;
    return p;
}

EngineParams paramsFor (const HashCase& c)
{
    EngineParams p = boostingParams (c.type, c.quality);
    switch (c.variation)
    {
        case Variation::Plain:
        case Variation::Changes:
            break;
        case Variation::Idle:
            for (auto& band : p.bands)
                band.gainDb = 0.0f;
            break;
        case Variation::Air:
            p.airMid = p.airHigh = 1.0f;
            break;
        case Variation::Routing:
            for (int b = 0; b < kBandCount; ++b)
            {
                p.bands[b].channel = b;
                p.bands[b].type = (b * 3 + 1) % 11;
            }
            p.driveMode = 2;
            break;
        case Variation::DeEmphasis:
            for (int b = 0; b < kBandCount; ++b)
                p.bands[b].type = (b * 2 + 4) % 11;
            p.driveMode = 1;
            p.deEmphasis = true;
            p.mix = 100.0f;
            break;
        case Variation::Solo:
            p.bands[2].solo = true;
            break;
        case Variation::Listen:
            p.bands[3].listen = true;
            p.bands[1].type = 10;
            break;
    }
    return p;
}

// The settings of a workload at a given block of the run: the "changes"
// workload moves gains, characters and the quality while it runs, and sends
// Clean bands to rest and back.
EngineParams paramsAt (const HashCase& c, int blockIndex)
{
    EngineParams p = paramsFor (c);
    if (c.variation != Variation::Changes)
        return p;
    const int phase = (blockIndex / 40) % 6;
    for (int b = 0; b < kBandCount; ++b)
        p.bands[b].type = b % 2 == 0 ? 10 : b;
    if (phase == 1)
        for (auto& band : p.bands)
            band.gainDb = band.type == 10 ? 0.0f : -6.0f;
    if (phase == 2)
        p.quality = 1;
    if (phase == 3)
    {
        p.bands[0].gainDb = -12.0f;
        p.bands[2].type = 3;
        p.bands[4].on = false;
        p.quality = 2;
    }
    if (phase == 4)
    {
        for (auto& band : p.bands)
            band.gainDb = 0.0f;
        p.mix = 80.0f;
    }
    return p;
}

// In the order of hashCases().
const std::uint64_t kRecorded[40] = {
    0x1ca160e4314c74bcull, // Tube_Normal
    0xc653e28c97ff2ccfull, // WarmTube_Normal
    0x317e768c77f5ac7bull, // Solid_Normal
    0xa8560b02df233cd7ull, // Tape_Normal
    0x1e850f11658d2de7ull, // ClassB_Normal
    0xbffd2f255c49363dull, // Diode_Normal
    0x3e826128523dcae8ull, // Digital_Normal
    0x93217acc53b3d44aull, // Bit_Normal
    0xd918666a4059267bull, // Rectify_Normal
    0x34579f995aa914d4ull, // HalfRectify_Normal
    0x2eda1bd17db9bc8eull, // Clean_Normal
    0x45895a87f39992b6ull, // Tube_x4
    0xaebe4cf21421b2f8ull, // WarmTube_x4
    0x47d19d6528bbbf6dull, // Solid_x4
    0xf288e2e7a36e485aull, // Tape_x4
    0x4a414a4f0cbca8c5ull, // ClassB_x4
    0x8bba46505a36d4abull, // Diode_x4
    0xda61f22535d80cd9ull, // Digital_x4
    0xc445c56472b7e771ull, // Bit_x4
    0x44067e21b6cd4864ull, // Rectify_x4
    0xd8daa9a1da4989d1ull, // HalfRectify_x4
    0x2eda1bd17db9bc8eull, // Clean_x4
    0xceecc72ea05f8527ull, // Tube_x16
    0x6422efadbf108efdull, // WarmTube_x16
    0x1374ebe29ad2c8e4ull, // Solid_x16
    0xb4eaced3538d652full, // Tape_x16
    0x036d10c7ad64cb3dull, // ClassB_x16
    0x81114e6f99e8673full, // Diode_x16
    0x6e0cb4d3a1e0506aull, // Digital_x16
    0x302fcd89b0cd2b11ull, // Bit_x16
    0x73d089f34245ae9dull, // Rectify_x16
    0x773dbe6bd27f9d8cull, // HalfRectify_x16
    0x2eda1bd17db9bc8eull, // Clean_x16
    0x2cf195a3df8caf40ull, // Idle
    0xbdbd800cf798df55ull, // Air_Tube_Normal
    0xdde11c5323a7a89full, // Routing_Aggressive_x4
    0xb2c4049775ce9f97ull, // DeEmphasis_Medium_Normal
    0xebcb6b194d6d5e86ull, // Solo_Tube_Normal
    0xe5b6e9dd0b3634acull, // Listen_Tube_x16
    0xcc3822a6b1613ca0ull, // Changes_Clean_Mixed
};

std::vector<HashCase> hashCases()
{
    std::vector<HashCase> cases;
    for (int q = 0; q < 3; ++q)
        for (int t = 0; t < 11; ++t)
            cases.push_back ({ std::string (kTypeNames[t]) + "_" + kQualityNames[q], t, q, Variation::Plain });
    cases.push_back ({ "Idle", 0, 0, Variation::Idle });
    cases.push_back ({ "Air_Tube_Normal", 0, 0, Variation::Air });
    cases.push_back ({ "Routing_Aggressive_x4", 0, 1, Variation::Routing });
    cases.push_back ({ "DeEmphasis_Medium_Normal", 0, 0, Variation::DeEmphasis });
    cases.push_back ({ "Solo_Tube_Normal", 0, 0, Variation::Solo });
    cases.push_back ({ "Listen_Tube_x16", 0, 2, Variation::Listen });
    cases.push_back ({ "Changes_Clean_Mixed", 10, 0, Variation::Changes });
    return cases;
}

// Programme material with loud passages, quiet ones and exact silence, so
// that bands saturate, settle and come to rest.
std::vector<float> hashSignal (int n, int side)
{
    std::vector<float> v (static_cast<size_t> (n));
    const double partials[] = { 55.0, 220.0, 880.0, 3100.0, 9000.0 };
    std::uint32_t noise = 0x9e3779b9u + static_cast<std::uint32_t> (side);
    for (int i = 0; i < n; ++i)
    {
        const int segment = (i / 9000) % 4;
        const double level = segment == 0 ? 0.08 : segment == 1 ? 0.5 : segment == 2 ? 0.01 : 0.0;
        double s = 0.0;
        for (int k = 0; k < 5; ++k)
            s += std::sin (2.0 * kTestPi * partials[k] * i / kFs + 0.4 * k * (side + 1));
        noise = noise * 1664525u + 1013904223u;
        const double r = (static_cast<double> (noise >> 8) / 8388608.0 - 1.0) * 0.05;
        v[static_cast<size_t> (i)] = static_cast<float> (level * (s + r));
    }
    return v;
}


// The hash of a run of length samples in host blocks of varied sizes, with
// the settings paramsAtBlock (block index) sent before each block.
template <typename ParamsAtBlock>
std::uint64_t runHash (ParamsAtBlock&& paramsAtBlock, int length)
{
    const int kLength = length;
    const int blockSizes[] = { 512, 64, 1, 333, 17, 128, 1000, 5 };
    const auto inLeft = hashSignal (kLength, 0);
    const auto inRight = hashSignal (kLength, 1);
    std::vector<float> left (inLeft), right (inRight);

    HarmonicEngine engine;
    engine.prepare (kFs, 1024);
    engine.setParameters (paramsAtBlock (0));
    engine.reset();

    SampleHash hash;
    int blockIndex = 0;
    for (int pos = 0; pos < kLength; ++blockIndex)
    {
        const int n = std::min (blockSizes[blockIndex % 8], kLength - pos);
        engine.setParameters (paramsAtBlock (blockIndex));
        engine.process (left.data() + pos, right.data() + pos, n);
        for (int i = pos; i < pos + n; ++i)
        {
            hash.add (left[static_cast<size_t> (i)]);
            hash.add (right[static_cast<size_t> (i)]);
        }
        for (int b = 0; b < kBandCount; ++b)
        {
            hash.add (engine.getBandLevel (b));
            hash.add (engine.getHarmonicsLevel (b));
            for (int k = 0; k < 4; ++k)
                hash.add (engine.getHarmonicRatio (b, k));
            hash.add (engine.getEvenOddBalance (b));
            hash.add (engine.getBandThd (b));
        }
        hash.add (engine.getTotalThd());
        hash.add (engine.getAirLevel());
        pos += n;
    }
    return hash.h;
}
} // namespace

TEST (EngineHash, EveryWorkloadGivesTheRecordedOutputAndMetersBitForBit)
{
    const auto cases = hashCases();
    ASSERT_EQ (cases.size(), 40u);
    std::string table;
    for (const auto& c : cases)
    {
        const std::uint64_t h = runHash ([&c] (int block) { return paramsAt (c, block); }, 36000 * 2);
        char line[128];
        std::snprintf (line, sizeof line, "    %s 0x%016llxull\n", c.name.c_str(), static_cast<unsigned long long> (h));
        table += line;
        EXPECT_EQ (h, kRecorded[&c - cases.data()]) << c.name;
    }
    if (HasFailure())
        std::printf ("hashes now:\n%s", table.c_str());
}

// Bands that stop generating harmonics (Tube, then Clean) come to rest after
// a few seconds and skip their cleaning chain, a Clean band routed Mid skips
// it from the start, and all of them wake again (Clean, then Tube): the
// output and meters are those recorded before any band skipped its chain.
TEST (EngineHash, CleanBandsThatComeToRestGiveTheRecordedOutputAndMeters)
{
    const auto paramsAtBlock = [] (int block)
    {
        EngineParams p = boostingParams (0, 0);
        p.bands[2].type = 10;
        p.bands[2].channel = static_cast<int> (ChannelMode::Mid);
        const bool clean = block >= 80 && block < 1000; // about 0.4 s to 5.4 s
        p.bands[1].type = p.bands[3].type = clean ? 10 : 0;
        return p;
    };
    const std::uint64_t h = runHash (paramsAtBlock, 48000 * 6);
    EXPECT_EQ (h, 0xf2b7516bf68c802aull) << std::hex << h;
}
