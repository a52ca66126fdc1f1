#include "plugin/AbSlots.h"

#include "plugin/BlockFrame.h"

void VelmoraProcessor::copySlot()
{
    // A restore waiting for the message thread is part of the live settings.
    impl->applyPendingState();

    const int active = activeSlot == velmora::ab::kSlotB ? velmora::ab::kSlotB : velmora::ab::kSlotA;
    slots[velmora::ab::otherSlot (active)] = apvts.copyState();
}

void VelmoraProcessor::switchSlot()
{
    // Apply a pending restore first, so that its deferred update cannot later
    // revert the slot applied here.
    impl->applyPendingState();

    const int leaving = activeSlot == velmora::ab::kSlotB ? velmora::ab::kSlotB : velmora::ab::kSlotA;
    const int entering = velmora::ab::otherSlot (leaving);

    slots[leaving] = apvts.copyState();
    if (! slots[entering].isValid())
        slots[entering] = slots[leaving].createCopy();

    activeSlot = entering;
    impl->applyState (slots[entering].createCopy(), true);
}
