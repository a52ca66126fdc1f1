/*
 * Exercises the two settings slots of the processor through switchSlot and copySlot. A switch
 * stores the live settings in the slot being left and loads the other one; the first switch finds
 * both empty and fills both. The tests edit the live values, switch or copy, and then compare the
 * live parameters, the preset name and the stored trees. Solo and listen stay outside this
 * exchange and keep whatever is live.
 */
#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"

using namespace velmora::test;

namespace
{
    // Starts each test on slot A with two values away from their defaults and a preset name, so
    // that a lost or mixed-up slot shows. The slots are still empty at that point.
    class AbSlotsTest : public ::testing::Test
    {
    protected:
        VelmoraProcessor processor;

        void SetUp() override
        {
            setPlainValue (processor, "b3_gain", 6.0f);
            setPlainValue (processor, "mix", 80.0f);
            processor.apvts.state.setProperty ("preset_name", "Alpha", nullptr);
            processor.prepareToPlay (48000.0, 512);
        }

        // Reads a plain value out of a stored slot. An unknown id gives an invalid child, which
        // reads as 0, so the tests compare against values other than 0.
        static double slotValue (const juce::ValueTree& slot, const juce::String& parameterId)
        {
            return (double) slot.getChildWithProperty ("id", parameterId).getProperty ("value");
        }

        // Runs the same signal through the processor on each call. Filters and smoothers carry on
        // from the previous call, so a second render is not expected to equal the first.
        juce::AudioBuffer<float> render()
        {
            auto buffer = makeSignal (2, 4096, 48000.0, 0.2f);
            processInBlocks (processor, buffer, 512);
            return buffer;
        }
    };
}

TEST_F (AbSlotsTest, NewInstanceStartsOnAWithEmptySlots)
{
    VelmoraProcessor fresh;
    EXPECT_EQ (fresh.activeSlot, 0);
    EXPECT_FALSE (fresh.slots[0].isValid());
    EXPECT_FALSE (fresh.slots[1].isValid());
}

TEST_F (AbSlotsTest, FirstSwitchChangesNothingAudibleAndFillsBothSlots)
{
    const auto before = allPlainValues (processor);
    render();
    // The reference gets the same settings and renders the signal twice without a switch. Its
    // second pass is what the processor must produce after switching, with the same history behind
    // it.
    VelmoraProcessor reference;
    setPlainValue (reference, "b3_gain", 6.0f);
    setPlainValue (reference, "mix", 80.0f);
    reference.prepareToPlay (48000.0, 512);
    auto expectedBlock = makeSignal (2, 4096, 48000.0, 0.2f);
    processInBlocks (reference, expectedBlock, 512);
    auto expectedNext = makeSignal (2, 4096, 48000.0, 0.2f);
    processInBlocks (reference, expectedNext, 512);

    processor.switchSlot();
    EXPECT_EQ (processor.activeSlot, 1);
    EXPECT_EQ (allPlainValues (processor), before);
    const auto after = render();
    // Exact equality on purpose: a restarted smoother or cleared filter would show as a
    // difference.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (after.getSample (0, i), expectedNext.getSample (0, i)) << i;

    for (int s = 0; s < 2; ++s)
    {
        SCOPED_TRACE (s);
        ASSERT_TRUE (processor.slots[s].isValid());
        // One child for each of the plug-in's 49 parameters.
        EXPECT_EQ (processor.slots[s].getNumChildren(), 49);
        EXPECT_EQ (slotValue (processor.slots[s], "b3_gain"), 6.0);
        EXPECT_EQ (processor.slots[s].getProperty ("preset_name").toString(), "Alpha");
    }
    EXPECT_EQ (processor.apvts.state.getProperty ("preset_name").toString(), "Alpha");
}

TEST_F (AbSlotsTest, EditSurvivesSwitchingAwayAndBack)
{
    processor.switchSlot();                 // B, same settings
    setPlainValue (processor, "b3_gain", -4.0f);
    processor.apvts.state.setProperty ("preset_name", "Beta", nullptr);

    processor.switchSlot();                 // back to A
    EXPECT_EQ (processor.activeSlot, 0);
    EXPECT_EQ (plainValue (processor, "b3_gain"), 6.0f);
    EXPECT_EQ (processor.apvts.state.getProperty ("preset_name").toString(), "Alpha");
    EXPECT_EQ (slotValue (processor.slots[1], "b3_gain"), -4.0); // what was live when B was left

    setPlainValue (processor, "mix", 20.0f); // edit A
    processor.switchSlot();                 // B
    // Slot B comes back with its own gain of -4 and the mix of 80 it was filled with; the mix of
    // 20 was an edit to A.
    EXPECT_EQ (plainValue (processor, "b3_gain"), -4.0f);
    EXPECT_EQ (plainValue (processor, "mix"), 80.0f);
    EXPECT_EQ (processor.apvts.state.getProperty ("preset_name").toString(), "Beta");
    processor.switchSlot();                 // A again: its edit came back
    EXPECT_EQ (plainValue (processor, "mix"), 20.0f);
}

TEST_F (AbSlotsTest, CopyThenSwitchIsSilent)
{
    processor.switchSlot();
    setPlainValue (processor, "b3_gain", -4.0f); // B differs from A
    processor.switchSlot();                      // A active
    setPlainValue (processor, "air_mid", 40.0f);

    // The copy must write to the other slot and leave the live values and the active slot alone.
    const auto live = allPlainValues (processor);
    processor.copySlot();                        // A's live settings into B
    EXPECT_EQ (processor.activeSlot, 0);
    EXPECT_EQ (allPlainValues (processor), live);
    EXPECT_EQ (slotValue (processor.slots[1], "air_mid"), 40.0);
    // B held -4 until the copy; 6 is A's live gain, so the whole slot was replaced and not just
    // the latest edit.
    EXPECT_EQ (slotValue (processor.slots[1], "b3_gain"), 6.0);

    processor.switchSlot();
    EXPECT_EQ (processor.activeSlot, 1);
    // Both slots now hold the same settings, so this switch must not move a single parameter.
    EXPECT_EQ (allPlainValues (processor), live);
}

TEST_F (AbSlotsTest, SoloAndListenKeepTheirLiveValues)
{
    // Set before the first switch, which fills both slots, so either slot could bring the solo
    // back if it were loaded.
    setPlainValue (processor, "b2_solo", 1.0f);
    processor.switchSlot();                 // slots hold b2_solo on
    setPlainValue (processor, "b2_solo", 0.0f);
    setPlainValue (processor, "b4_listen", 1.0f);

    processor.switchSlot();                 // A's stored solo must not come back
    EXPECT_EQ (plainValue (processor, "b2_solo"), 0.0f);
    EXPECT_EQ (plainValue (processor, "b4_listen"), 1.0f);

    // B was stored with this solo off, and loading B must not switch it off.
    setPlainValue (processor, "b5_solo", 1.0f);
    processor.switchSlot();
    EXPECT_EQ (plainValue (processor, "b5_solo"), 1.0f);
    EXPECT_EQ (plainValue (processor, "b4_listen"), 1.0f);
}

TEST_F (AbSlotsTest, HostRestoreChangesOnlyTheLiveSettings)
{
    processor.switchSlot();                 // B active, A and B filled
    // A ValueTree is a reference to shared data, so a real copy is needed; a plain assignment
    // would follow any change and the comparison below would prove nothing.
    const auto slotA = processor.slots[0].createCopy();
    loadState (processor, binaryFromXml ("<PARAMS preset_name=\"Host\"><PARAM id=\"b1_gain\" value=\"-7\"/></PARAMS>"));
    EXPECT_EQ (processor.activeSlot, 1);
    EXPECT_TRUE (processor.slots[0].isEquivalentTo (slotA));

    // The A/B slots are not part of the stored state.
    const auto block = saveState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // The saved root has a single child, the parameter tree; stored slots would add more.
    EXPECT_EQ (xml->getNumChildElements(), 1);
}
