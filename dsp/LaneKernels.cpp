// The lane kernels for each instruction set, and the choice among them.
//
// The default set uses what every x86-64 processor has (4 lanes of SSE2).
// The AVX2 set (8 lanes) is compiled through function target attributes
// and chosen at run time where the processor has AVX2, so the library
// itself still runs anywhere. The kernels are inlined into each attributed
// function, so no wide instruction leaks into code that any processor may
// run. Without fused multiply-add contraction (-ffp-contract=off) every set
// gives the same bits. AVX-512 was measured slower than AVX2 here: one
// 16-lane group leaves the long per-sample chains nothing to overlap with.

#include "dsp/LaneKernels.h"
#include "dsp/OversampledKernels.h"

#include <cstdlib>
#include <cstring>

namespace velmora::dsp
{

namespace
{
// The probes of five active bands.
constexpr int kProbeLanesUsed = kBandCount * kProbeCount;

// SSE2: four-lane groups, two side by side.
void equaliseSse2 (LaneBlock& lanes, int len, const LaneConstants& k) noexcept
{
    runAllLanes<EqualiseGroup, LaneVec4, LaneVec4, kMaxLanes> (lanes, lanes.count, len, k);
}

void finishSse2 (LaneBlock& lanes, int chainLanes, int len, const LaneConstants& k) noexcept
{
    if (chainLanes > 0)
    {
        runAllLanes<CorrelateGroup, LaneVec4, LaneVec4, kMaxLanes> (lanes, chainLanes, len, k);
        runAllLanes<HighPassGroup, LaneVec4, LaneVec4, kMaxLanes> (lanes, chainLanes, len, k);
        runAllLanes<ToneGroup, LaneVec4, LaneVec4, kMaxLanes> (lanes, chainLanes, len, k);
    }
    runAllLanes<ComposeGroup, LaneVec4, LaneVec4, kMaxLanes> (lanes, lanes.count, len, k);
}

void probesSse2 (ProbeBlock& probes, int len, const LaneConstants& k) noexcept
{
    runAllLanes<ProbeGroup, LaneVec4, LaneVec4, kProbeLanesUsed> (probes, probes.count, len, k);
}

void oversampleSse2 (OversampledLanes& os, const float (*x)[kMaxLanes], const float (*typeFades)[kMaxLanes],
                     float (*out)[kMaxLanes], int len) noexcept
{
    oversampleAllLanes<LaneVec4, LaneVec4> (os, x, typeFades, out, len);
}

void shapeBaseRateSse2 (LaneBlock& lanes, int type, const Shaper* shapers, const int* active, int len) noexcept
{
    shapeBaseRateLanes<LaneVec4, LaneVec4> (lanes, type, shapers, active, len);
}

constexpr LaneKernelSet kSse2 { equaliseSse2, finishSse2, probesSse2, oversampleSse2, shapeBaseRateSse2, 4, 4, 4, "sse2" };

#if defined(__x86_64__) && defined(__GNUC__)
#define VELMORA_HAS_WIDE_LANES 1

// AVX2: eight-lane groups, with a four-lane group for a short rest.
__attribute__ ((target ("avx2")))
void equaliseAvx2 (LaneBlock& lanes, int len, const LaneConstants& k) noexcept
{
    runAllLanes<EqualiseGroup, LaneVec8, LaneVec4, kMaxLanes> (lanes, lanes.count, len, k);
}

__attribute__ ((target ("avx2")))
void finishAvx2 (LaneBlock& lanes, int chainLanes, int len, const LaneConstants& k) noexcept
{
    if (chainLanes > 0)
    {
        runAllLanes<CorrelateGroup, LaneVec8, LaneVec4, kMaxLanes> (lanes, chainLanes, len, k);
        runAllLanes<HighPassGroup, LaneVec8, LaneVec4, kMaxLanes> (lanes, chainLanes, len, k);
        runAllLanes<ToneGroup, LaneVec8, LaneVec4, kMaxLanes> (lanes, chainLanes, len, k);
    }
    runAllLanes<ComposeGroup, LaneVec8, LaneVec4, kMaxLanes> (lanes, lanes.count, len, k);
}

__attribute__ ((target ("avx2")))
void probesAvx2 (ProbeBlock& probes, int len, const LaneConstants& k) noexcept
{
    runAllLanes<ProbeGroup, LaneVec8, LaneVec4, kProbeLanesUsed> (probes, probes.count, len, k);
}

__attribute__ ((target ("avx2")))
void oversampleAvx2 (OversampledLanes& os, const float (*x)[kMaxLanes], const float (*typeFades)[kMaxLanes],
                     float (*out)[kMaxLanes], int len) noexcept
{
    oversampleAllLanes<LaneVec8, LaneVec4> (os, x, typeFades, out, len);
}

__attribute__ ((target ("avx2")))
void shapeBaseRateAvx2 (LaneBlock& lanes, int type, const Shaper* shapers, const int* active, int len) noexcept
{
    shapeBaseRateLanes<LaneVec8, LaneVec4> (lanes, type, shapers, active, len);
}

constexpr LaneKernelSet kAvx2 { equaliseAvx2, finishAvx2, probesAvx2, oversampleAvx2, shapeBaseRateAvx2, 8, 8, 4, "avx2" };

bool runsAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

#endif

const LaneKernelSet* namedLaneKernels (const char* name) noexcept
{
    if (std::strcmp (name, kSse2.name) == 0)
        return &kSse2;
#ifdef VELMORA_HAS_WIDE_LANES
    if (std::strcmp (name, kAvx2.name) == 0)
        return runsAvx2() ? &kAvx2 : nullptr;
#endif
    return nullptr;
}

const LaneKernelSet& chooseLaneKernels() noexcept
{
    // VELMORA_LANES=sse2|avx2 asks for one set (where the processor
    // runs it), for comparing them and for tracking down a processor fault.
    if (const char* asked = std::getenv ("VELMORA_LANES"))
        if (const LaneKernelSet* set = namedLaneKernels (asked))
            return *set;
#ifdef VELMORA_HAS_WIDE_LANES
    if (runsAvx2())
        return kAvx2;
#endif
    return kSse2;
}
} // namespace

const LaneKernelSet& laneKernels() noexcept
{
    static const LaneKernelSet& chosen = chooseLaneKernels();
    return chosen;
}

const LaneKernelSet* laneKernelsFor (const char* name) noexcept
{
    return name != nullptr ? namedLaneKernels (name) : nullptr;
}

} // namespace velmora::dsp
