#pragma once

// The two in-memory settings slots A and B of VelmoraProcessor
// (VelmoraProcessor::slots, VelmoraProcessor::activeSlot). Not stored with
// the plug-in state.

namespace velmora::ab
{

constexpr int kSlotA = 0;
constexpr int kSlotB = 1;

// The index of the slot that is not the given one; anything but B counts as A.
constexpr int otherSlot (int slot) noexcept { return slot == kSlotB ? kSlotA : kSlotB; }

} // namespace velmora::ab
