/*
 * Sends state through the host wrapper and reads it back. A test writes its component state as
 * XML, packs it with binaryFromXml, wraps it with hostStateFor and hands it to
 * setStateInformation; componentState undoes the wrapping on the way back. One test follows a full
 * set of edits into a second instance, the other feeds in unusable blocks and expects settings and
 * audio to survive.
 */
#include "HostFixture.h"

using namespace velmora::hosttest;

namespace
{
    using HostState = HostFixture;

    // Packs the XML in the framework's binary form, the one getXmlFromBinary can read. Text that
    // does not parse gives an empty block.
    juce::MemoryBlock binaryFromXml (const juce::String& text)
    {
        juce::MemoryBlock block;
        if (auto xml = juce::parseXML (text))
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }
}

TEST_F (HostState, RoundTripIntoAFreshInstance)
{
    // A state with edits, a preset name, an editor scale and live monitors.
    const auto crafted = binaryFromXml (
        "<VelmoraState version=\"1\" uiScale11=\"1.5\" preset=\"Round Trip\"><PARAMS>"
        "<PARAM id=\"input_gain\" value=\"-3.5\"/><PARAM id=\"mix\" value=\"72.5\"/><PARAM id=\"quality\" value=\"2\"/>"
        "<PARAM id=\"b2_freq\" value=\"321\"/><PARAM id=\"b3_gain\" value=\"7.25\"/><PARAM id=\"b5_type\" value=\"8\"/>"
        "<PARAM id=\"b1_channel\" value=\"3\"/><PARAM id=\"link\" value=\"1\"/>"
        "<PARAM id=\"b2_solo\" value=\"1\"/><PARAM id=\"b4_listen\" value=\"1\"/>"
        "</PARAMS></VelmoraState>");
    // Values in the XML are plain units or choice indices, not normalised ones.
    plugin->setStateInformation (hostStateFor (crafted).getData(), (int) hostStateFor (crafted).getSize());

    // Monitors switched on live after the restore, as a user would.
    findParameter (*plugin, "Band 2 Solo")->setValueNotifyingHost (1.0f);
    findParameter (*plugin, "Band 4 Harmonics Only")->setValueNotifyingHost (1.0f);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    // A new instance starts from defaults, so edited values found in it can only have come from
    // the saved block.
    auto fresh = loadPlugin();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto& a = plugin->getParameters();
    const auto& b = fresh->getParameters();
    ASSERT_EQ (a.size(), b.size());
    // Stops at 49 to leave out the wrapper's own Bypass, which follows the plug-in's parameters.
    for (int i = 0; i < 49; ++i)
    {
        const auto name = a[i]->getName (100);
        SCOPED_TRACE (name);
        // Monitors are not restored: two of them are on in the saving instance and must still read
        // off in the new one.
        if (name.endsWith ("Solo") || name.endsWith ("Harmonics Only"))
            EXPECT_EQ (b[i]->getValue(), 0.0f);
        else
            EXPECT_NEAR (b[i]->getValue(), a[i]->getValue(), 1.0e-6f);
    }
    // Fixed texts show that the crafted state was really applied; the loop above would also pass
    // if both instances had ignored it. Quality index 2 is the third choice, 16x.
    EXPECT_EQ (findParameter (*fresh, "Band 3 Gain")->getText (findParameter (*fresh, "Band 3 Gain")->getValue(), 100), "7.25 dB");
    EXPECT_EQ (findParameter (*fresh, "Band 2 Freq")->getText (findParameter (*fresh, "Band 2 Freq")->getValue(), 100), "321.0 Hz");
    EXPECT_EQ (findParameter (*fresh, "Quality")->getText (findParameter (*fresh, "Quality")->getValue(), 100), "16x");

    // The fresh instance's own state carries the preset name and the scale.
    juce::MemoryBlock again;
    fresh->getStateInformation (again);
    const auto block = componentState (again);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VelmoraState");
    EXPECT_EQ (xml->getStringAttribute ("preset"), "Round Trip");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("uiScale11"), 1.5);
    ASSERT_NE (xml->getChildByName ("PARAMS"), nullptr);
    // The preset name is kept twice, as an attribute of the root and as a property of the
    // parameter tree.
    EXPECT_EQ (xml->getChildByName ("PARAMS")->getStringAttribute ("preset_name"), "Round Trip");
}

TEST_F (HostState, GarbageStateLeavesTheInstanceWorking)
{
    // 0.25 differs from the default of 0.5, so a bad block that reset the parameters would be
    // noticed.
    findParameter (*plugin, "Mix")->setValueNotifyingHost (0.25f);
    juce::MemoryBlock junk (777);
    // The fixed seed gives the same bytes on each run.
    juce::Random (5).fillBitsRandomly (junk.getData(), junk.getSize());
    // Three ways to be unusable: bytes that are no state at all, well-formed XML with a foreign
    // root tag, and an empty block.
    for (const auto& component : { junk, binaryFromXml ("<Other/>"), juce::MemoryBlock() })
    {
        const auto state = hostStateFor (component);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_NEAR (findParameter (*plugin, "Mix")->getValue(), 0.25f, 1.0e-6f);
    }

    plugin->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    // A single impulse on the left channel, so the engine has something to respond to.
    buffer.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
}
