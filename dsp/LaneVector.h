#pragma once

// Lanes of floats as one value, for the lane kernels (LaneKernels.h), in
// widths of 4, 8 and 16. A kernel holds the states of a group of lanes in
// registers across a whole sub-block and runs the same expressions as
// per-lane code: every operation is the IEEE operation of each lane (no
// reassociation, and no fused multiply-add: the library builds with
// -ffp-contract=off), so each lane's result is bit for bit that of scalar
// code, whatever the width or instruction set.
//
// Comparisons give an integer mask per lane (all ones or zero);
// laneSelect() takes a mask. Loads and stores go through memcpy, so lane
// arrays need no particular alignment.

#include <cfloat>
#include <cstdint>
#include <cstring>

#define VELMORA_LANE_INLINE inline __attribute__ ((always_inline))

namespace velmora::dsp
{

using LaneVec4 = float __attribute__ ((vector_size (16)));
using LaneVec8 = float __attribute__ ((vector_size (32)));
using LaneVec16 = float __attribute__ ((vector_size (64)));
using LaneMask4 = std::int32_t __attribute__ ((vector_size (16)));
using LaneMask8 = std::int32_t __attribute__ ((vector_size (32)));
using LaneMask16 = std::int32_t __attribute__ ((vector_size (64)));

template <typename V> struct LaneInfo;
template <> struct LaneInfo<LaneVec4>  { using Mask = LaneMask4;  static constexpr int width = 4; };
template <> struct LaneInfo<LaneVec8>  { using Mask = LaneMask8;  static constexpr int width = 8; };
template <> struct LaneInfo<LaneVec16> { using Mask = LaneMask16; static constexpr int width = 16; };

template <typename V> using LaneMaskOf = typename LaneInfo<V>::Mask;
template <typename V> constexpr int laneWidth = LaneInfo<V>::width;

template <typename V>
VELMORA_LANE_INLINE V laneSplat (float v) noexcept
{
    V r;
    for (int k = 0; k < laneWidth<V>; ++k)
        r[k] = v;
    return r;
}

template <typename V>
VELMORA_LANE_INLINE V laneLoad (const float* p) noexcept
{
    V v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <typename V>
VELMORA_LANE_INLINE void laneStore (float* p, V v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

template <typename V>
VELMORA_LANE_INLINE LaneMaskOf<V> laneLoadMask (const int* p) noexcept
{
    static_assert (sizeof (int) == sizeof (std::int32_t));
    LaneMaskOf<V> v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

// m ? a : b per lane (a blend; with a comparison as the mask, the
// compilers turn the forms below into min and max instructions, whose
// results are exactly these selections, NaN included).
template <typename V>
VELMORA_LANE_INLINE V laneSelect (LaneMaskOf<V> m, V a, V b) noexcept
{
    return m ? a : b;
}

template <typename V>
VELMORA_LANE_INLINE V laneAbs (V v) noexcept
{
    using M = LaneMaskOf<V>;
    return reinterpret_cast<V> (reinterpret_cast<M> (v) & 0x7fffffff);
}

// Lanes holding a finite value (NaN and both infinities fail).
template <typename V>
VELMORA_LANE_INLINE LaneMaskOf<V> laneFinite (V v) noexcept
{
    return laneAbs (v) <= FLT_MAX;
}

// std::max (a, b) per lane: (a < b) ? b : a.
template <typename V>
VELMORA_LANE_INLINE V laneMax (V a, V b) noexcept
{
    return laneSelect<V> (a < b, b, a);
}

// std::clamp (v, lo, hi) per lane: (v < lo) ? lo : (hi < v) ? hi : v.
template <typename V>
VELMORA_LANE_INLINE V laneClamp (V v, float lo, float hi) noexcept
{
    const V upper = laneSelect<V> (laneSplat<V> (hi) < v, laneSplat<V> (hi), v);
    return laneSelect<V> (v < lo, laneSplat<V> (lo), upper);
}

} // namespace velmora::dsp
