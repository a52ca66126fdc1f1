// The lane kernels of every instruction set this processor runs give the
// same bits as the default (SSE2) set, lane for lane, on ordinary and on
// hostile values.

#include "dsp/LaneKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace velmora::dsp;

namespace
{
// Fills every float of the block: most values ordinary, some hostile.
template <typename Block>
void fillBlock (Block& block, std::uint32_t seed, bool hostile)
{
    // A fixed seed makes the block repeatable, so a failing case can be run again with the same
    // values.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    // The finite extremes are there for what arithmetic does to them: 1e30 squared overflows to
    // infinity, while 1e-25 squared underflows to zero. The two zeros differ only in their sign
    // bit, which the bitwise comparison sees.
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e30f, -3.0e38f, 1.0e-25f, -1.0e-35f,
                               0.0f, -0.0f, 1.0e7f };
    // The block is written as one run of floats regardless of its member types. Integer members
    // therefore receive float bit patterns, and callers must overwrite counts and flags before a
    // kernel reads them.
    auto* bytes = reinterpret_cast<unsigned char*> (&block);
    for (size_t offset = 0; offset + sizeof (float) <= sizeof (Block); offset += sizeof (float))
    {
        // The ordinary value is drawn first and then replaced in about one case in seven. Without
        // hostile the extra draws are skipped, so the same seed gives a different sequence in the
        // two modes.
        float v = unit (rng);
        if (hostile && rng() % 7 == 0)
            v = specials[rng() % std::size (specials)];
        std::memcpy (bytes + offset, &v, sizeof v);
    }
}

// Builds a complete kernel input. The fill has to come first because it covers the integer fields
// too; the count, shapes and flags are then set over it.
void prepareLanes (LaneBlock& lanes, std::uint32_t seed, bool hostile, int count)
{
    fillBlock (lanes, seed, hostile);
    lanes.count = count;
    // A second generator with its own seed draws the flags, so they do not depend on how many
    // floats the block holds.
    std::mt19937 rng (seed + 1);
    for (int l = 0; l < kMaxLanes; ++l)
    {
        // Shapes 0 to 2 and random flags mix different branches within one vector, where a set
        // that handles lanes together must still select per lane.
        lanes.shape[l] = static_cast<int> (rng() % 3);
        lanes.active[l] = static_cast<int> (rng() % 2);
        lanes.boosting[l] = static_cast<int> (rng() % 2);
        lanes.fault[l] = 0;
        lanes.band[l] = lanes.channel[l] = 0;
        // Coefficients in their real ranges, so the filters stay stable.
        lanes.eqA1[l] = 0.5f + 0.4f * std::abs (lanes.eqA1[l]);
        // An ordinary draw of -0.5 becomes 0.5 + 0.4 * 0.5 = 0.7; draws within -1 to 1 land
        // between 0.5 and 0.9.
        lanes.hpA1[l] = 0.5f + 0.4f * std::abs (lanes.hpA1[l]);
    }
}

// The same bits, except that any two NaNs match: which operand's payload a
// NaN result carries depends on the operand order the compiler picks for a
// commutative instruction, and no NaN reaches the engine's output.
void expectSameBits (const float* a, const float* b, const char* what)
{
    if (std::isnan (*a) && std::isnan (*b))
        return;
    // Comparing bytes is stricter than ==, which would accept +0 against -0.
    EXPECT_EQ (std::memcmp (a, b, sizeof (float)), 0) << what << " differs between kernel sets: " << *a << " against " << *b;
}
} // namespace

TEST (LaneKernels, EverySetOnThisProcessorMatchesTheDefaultBitForBit)
{
    const LaneKernelSet* reference = laneKernelsFor ("sse2");
    ASSERT_NE (reference, nullptr);
    // An unknown name must give null, since the tests rely on null to tell that a set cannot be
    // used.
    EXPECT_EQ (laneKernelsFor ("no such set"), nullptr);

    // The reference stays at index 0; the comparison loop below starts at 1 and so never compares
    // it with itself.
    std::vector<const LaneKernelSet*> sets { reference };
    if (const LaneKernelSet* wide = laneKernelsFor ("avx2"))
        sets.push_back (wide);
    if (sets.size() == 1)
        GTEST_SKIP() << "this processor runs only the default set";

    float mix[kControlInterval], deEmphasis[kControlInterval];
    for (int i = 0; i < kControlInterval; ++i)
    {
        // The mix differs at each sample and the de-emphasis repeats every third one, so a kernel
        // that reads the wrong sample's entry gives a visibly different result.
        mix[i] = 0.05f * static_cast<float> (i);
        deEmphasis[i] = i % 3 == 0 ? 1.0f : 0.25f;
    }
    LaneConstants constants;
    constants.regionCoefficient = 1.4e-4f;
    constants.dcPole = 0.99935f;
    constants.correlationCoefficient = 0.99965f;
    constants.lowpass450Coefficient = 0.057f;
    constants.lowpass110Coefficient = 0.0143f;
    constants.meterCoefficient = 0.99974f;
    // These are pointers to the local arrays, which must stay alive and unchanged while the
    // kernels run.
    constants.mix = mix;
    constants.deEmphasis = deEmphasis;

    struct Case { std::uint32_t seed; bool hostile; int lanes; int len; };
    // The sizes aim at the edges of vector loops: 10 lanes are one group of eight plus two, 16
    // fill two groups, and 1, 3 and 5 leave a group partly empty. Lengths 1, 7 and 13 are not
    // multiples of four or eight.
    const Case cases[] = { { 1, false, 10, 16 }, { 2, true, 10, 16 }, { 3, false, 1, 7 },
                           { 4, true, 16, 16 }, { 5, false, 5, 1 }, { 6, true, 3, 13 } };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "seed " << c.seed << ", " << c.lanes << " lanes, " << c.len << " samples");
        auto expected = std::make_unique<LaneBlock>();
        prepareLanes (*expected, c.seed, c.hostile, c.lanes);
        auto expectedProbes = std::make_unique<ProbeBlock>();
        fillBlock (*expectedProbes, c.seed + 10, c.hostile);
        // Five probes for each pair of lanes, rounded up: 3 lanes give 5 * 2 = 10 and 10 lanes
        // give 25. The cap holds for 16 lanes, which would otherwise ask for 40 when kBandCount is
        // below eight.
        expectedProbes->count = std::min (5 * kBandCount, 5 * ((c.lanes + 1) / 2));
        // Switches off probes 3, 7, 11 and so on, so each group of four holds both enabled and
        // disabled ones.
        for (int l = 0; l < kMaxProbeLanes; ++l)
            expectedProbes->enabled[l] = l % 4 != 3;

        // Runs the three kernels in a fixed order on the same blocks. They work in place, so
        // finish starts from what equalise left in the lanes, and a difference in the first can
        // show up in the results of the second.
        const auto run = [&] (const LaneKernelSet& set, LaneBlock& lanes, ProbeBlock& probes) {
            set.equalise (lanes, c.len, constants);
            set.finish (lanes, lanes.count, c.len, constants);
            set.probes (probes, c.len, constants);
        };

        // The prepared blocks serve as untouched masters. Each set gets its own copy, because a
        // set run on already processed data would start from different states.
        auto referenceLanes = std::make_unique<LaneBlock> (*expected);
        auto referenceProbes = std::make_unique<ProbeBlock> (*expectedProbes);
        run (*reference, *referenceLanes, *referenceProbes);

        for (size_t s = 1; s < sets.size(); ++s)
        {
            SCOPED_TRACE (sets[s]->name);
            auto lanes = std::make_unique<LaneBlock> (*expected);
            auto probes = std::make_unique<ProbeBlock> (*expectedProbes);
            run (*sets[s], *lanes, *probes);

            // Only the busy lanes' values are defined results; compare those.
            for (int l = 0; l < c.lanes; ++l)
            {
                // Each row pairs the reference's value with the tested set's value for one lane.
                // These are chosen states, not the full block; they catch a difference that has
                // not reached the audio yet.
                const float* states[][2] = {
                    { &referenceLanes->eqState0[l], &lanes->eqState0[l] }, { &referenceLanes->eqState1[l], &lanes->eqState1[l] },
                    { &referenceLanes->regionPower[l], &lanes->regionPower[l] }, { &referenceLanes->crossSum[l], &lanes->crossSum[l] },
                    { &referenceLanes->autoSum[l], &lanes->autoSum[l] }, { &referenceLanes->highPass11[l], &lanes->highPass11[l] },
                    { &referenceLanes->bitState1[l], &lanes->bitState1[l] }, { &referenceLanes->lowpass110[l], &lanes->lowpass110[l] },
                    { &referenceLanes->peak[l], &lanes->peak[l] },
                };
                for (const auto& pair : states)
                    expectSameBits (pair[0], pair[1], "a lane state");
                EXPECT_EQ (referenceLanes->fault[l], lanes->fault[l]);
                // Stops at the case's own length; samples past it were not requested from the
                // kernels.
                for (int i = 0; i < c.len; ++i)
                {
                    expectSameBits (&referenceLanes->delta[i][l], &lanes->delta[i][l], "delta");
                    expectSameBits (&referenceLanes->main[i][l], &lanes->main[i][l], "main");
                    expectSameBits (&referenceLanes->solo[i][l], &lanes->solo[i][l], "solo");
                    expectSameBits (&referenceLanes->harmonicsSquare[i][l], &lanes->harmonicsSquare[i][l], "square");
                }
            }
            // Disabled probes are compared as well, so the sets must also agree on what they leave
            // in those lanes.
            for (int l = 0; l < expectedProbes->count; ++l)
            {
                expectSameBits (&referenceProbes->state1[l], &probes->state1[l], "probe state");
                expectSameBits (&referenceProbes->power[l], &probes->power[l], "probe power");
            }
        }
    }
}

TEST (LaneKernels, OversamplingAndBaseRateShapingMatchTheDefaultSetBitForBit)
{
    const LaneKernelSet* reference = laneKernelsFor ("sse2");
    ASSERT_NE (reference, nullptr);
    const LaneKernelSet* wide = laneKernelsFor ("avx2");
    if (wide == nullptr)
        GTEST_SKIP() << "this processor runs only the default set";

    // Every character but Digital (whose shaping runs per lane), for 16x,
    // 4x and the base rate, on ordinary and on hostile inputs; 10 lanes
    // (two groups of eight, padded) and 5 (one group, padded).
    const float drives[] = { 0.05f, 1.0f, 7.5f, 256.0f };
    for (int type = 0; type < 11; ++type)
    {
        if (type == static_cast<int> (SaturationType::Digital))
            continue;
        for (const int stages : { 4, 2 })
        {
            for (const bool hostile : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "type " << type << ", " << stages << " stages"
                                                 << (hostile ? ", hostile" : ""));
                // Hostile runs use the single padded group and ordinary runs the two groups, so
                // both widths are covered without a further loop.
                const int count = hostile ? 5 : 10;
                auto os = std::make_unique<OversampledLanes>();
                // Serves only as a source of filter coefficients; its own upsampling and
                // downsampling are not called here.
                Oversampler design;
                design.setup (stages);
                os->count = count;
                // The width is the count rounded up to whole groups: 5 lanes are processed as 8,
                // and 10 as kMaxLanes.
                os->width = count <= 8 ? 8 : kMaxLanes;
                os->stages = stages;
                for (int s = 0; s < stages; ++s)
                {
                    // Fixes the index order of the arrays below: direction 0 is up and 1 is down,
                    // then path 0 is even and 1 is odd.
                    const HalfBandStage* directions[2] = { &design.upStages[s], &design.downStages[s] };
                    for (int d = 0; d < 2; ++d)
                    {
                        const AllpassChain* paths[2] = { &directions[d]->evenPath, &directions[d]->oddPath };
                        for (int p = 0; p < 2; ++p)
                        {
                            os->sections[s][d][p] = paths[p]->count;
                            for (int k = 0; k < paths[p]->count; ++k)
                                for (int l = 0; l < kMaxLanes; ++l)
                                {
                                    // The coefficient is copied to all lanes, padding included, so
                                    // a full vector can be loaded without special handling.
                                    os->coefficient[s][d][p][k][l] = paths[p]->coefficients[k];
                                    // Busy lanes start with nonzero histories that differ by lane,
                                    // so a mixed-up lane or section shows at once. Lane 3, section
                                    // 2 gets an input of 0.05 and an output of -0.02; padding
                                    // lanes start at zero.
                                    os->input[s][d][p][k][l] = l < count ? 0.01f * static_cast<float> (l + k) : 0.0f;
                                    os->output[s][d][p][k][l] = l < count ? -0.02f * static_cast<float> (l - k) : 0.0f;
                                }
                        }
                    }
                }
                for (int l = 0; l < kMaxLanes; ++l)
                {
                    // Drives repeat every four lanes, so neighbours in one vector range from 0.05
                    // to 256. The current and previous shapers are set alike.
                    os->shaper[l] = os->previousShaper[l] = Shaper::configure (type, drives[l % 4]);
                    os->previous[l] = 0.0f;
                }

                auto lanes = std::make_unique<LaneBlock>();
                prepareLanes (*lanes, 40u + static_cast<std::uint32_t> (type), hostile, count);
                float x[kControlInterval][kMaxLanes] {}, fades[kControlInterval][kMaxLanes];
                Shaper shapers[kMaxLanes];
                int active[kMaxLanes] {};
                for (int l = 0; l < kMaxLanes; ++l)
                {
                    // Shifted by one against the oversampled shapers: lane 0 uses drive 1.0 here
                    // and 0.05 there.
                    shapers[l] = Shaper::configure (type, drives[(l + 1) % 4]);
                    // Leaves lanes 1, 4 and 7 inactive, so active and inactive lanes share a
                    // vector; padding lanes are inactive too.
                    active[l] = l < count && l % 3 != 1;
                    for (int i = 0; i < kControlInterval; ++i)
                    {
                        // Clears the random fill from padding lanes before it is copied to x, so
                        // both kernels receive zeros there.
                        if (l >= count)
                            lanes->delta[i][l] = 0.0f;
                        x[i][l] = lanes->delta[i][l];
                        fades[i][l] = 1.0f;
                    }
                }

                float expected[kControlInterval][kMaxLanes] {}, actual[kControlInterval][kMaxLanes] {};
                // The copy must be taken before either kernel runs, since oversample changes the
                // states it is given. The default set works on the copy and the wide set on the
                // original.
                auto referenceOs = std::make_unique<OversampledLanes> (*os);
                reference->oversample (*referenceOs, x, fades, expected, kControlInterval);
                wide->oversample (*os, x, fades, actual, kControlInterval);

                auto referenceLanes = std::make_unique<LaneBlock> (*lanes);
                reference->shapeBaseRate (*referenceLanes, type, shapers, active, kControlInterval);
                wide->shapeBaseRate (*lanes, type, shapers, active, kControlInterval);

                for (int l = 0; l < count; ++l)
                {
                    expectSameBits (&referenceOs->previous[l], &os->previous[l], "shaper input");
                    // One sample of the filter memory: the first stage's down direction, even
                    // path, first section.
                    expectSameBits (&referenceOs->output[0][1][0][0][l], &os->output[0][1][0][0][l], "allpass state");
                    for (int i = 0; i < kControlInterval; ++i)
                    {
                        expectSameBits (&expected[i][l], &actual[i][l], "oversampled harmonics");
                        // Inactive lanes are compared too. Both blocks began with the same bits in
                        // h, so a lane that neither set writes still matches.
                        expectSameBits (&referenceLanes->h[i][l], &lanes->h[i][l], "base-rate harmonics");
                    }
                }
            }
        }
    }
}
