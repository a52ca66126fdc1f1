/*
 * Saves and restores the processor's state, as a host would, and checks what arrives in the
 * parameters, the store's tree, the preset name and the interface scale. Inputs range from
 * complete saves through hand-written XML with damaged entries to random bytes. The later tests
 * restore from a second thread, where the work has two steps: parameter values change at once, and
 * the tree follows when the message loop runs. They therefore depend on the order of loadState,
 * join, any intervening change and runMessageLoop. The last ones cover concurrent saves and
 * deletion with an update pending.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plugin/Parameters.h"
#include "plugin/PluginState.h"
#include "presets/PresetManager.h"
#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

using namespace velmora::test;

namespace
{
    // The store's tree: one "PARAM" per parameter, values as a control would
    // set them, then the preset name as the preset manager writes it.
    class PluginStateTest : public ::testing::Test
    {
    protected:
        VelmoraProcessor processor;

        // Two of these edits, b2_solo and b4_listen, are monitor switches. A restore has to turn
        // them off, so tests that compare values before and after must leave them out.
        void setEdits (VelmoraProcessor& p)
        {
            setPlainValue (p, "input_gain", -3.5f);
            setPlainValue (p, "link", 1.0f);
            setPlainValue (p, "mix", 72.5f);
            setPlainValue (p, "quality", 2.0f);
            setPlainValue (p, "b2_freq", 321.0f);
            setPlainValue (p, "b3_gain", 7.25f);
            setPlainValue (p, "b4_q", 2.5f);
            setPlainValue (p, "b5_type", 8.0f);
            setPlainValue (p, "b1_channel", 3.0f);
            setPlainValue (p, "b2_solo", 1.0f);
            setPlainValue (p, "b4_listen", 1.0f);
            p.apvts.state.setProperty ("preset_name", "Edited", nullptr);
        }

        // The attributes are joined directly to the tag name, so a non-empty string has to begin
        // with a space. The same holds for stateXml.
        static juce::String paramsXml (const juce::String& entries, const juce::String& attributes = {})
        {
            return "<PARAMS" + attributes + ">" + entries + "</PARAMS>";
        }

        static juce::String stateXml (const juce::String& inner, const juce::String& attributes = " version=\"1\"")
        {
            return "<VelmoraState" + attributes + ">" + inner + "</VelmoraState>";
        }

        // The value of a "PARAM" child of the store's tree.
        juce::var treeValue (const juce::String& parameterId)
        {
            const auto child = processor.apvts.state.getChildWithProperty ("id", parameterId);
            return child.getProperty ("value");
        }

        // Every parameter inside its range (normalised 0..1, finite).
        void expectAllInRange()
        {
            for (auto* p : processor.getParameters())
            {
                const float v = p->getValue();
                EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << p->getName (40);
            }
        }
    };
}

TEST_F (PluginStateTest, RoundTripRestoresEverythingButMonitoring)
{
    setEdits (processor);
    processor.uiScale.store (1.25f);
    const auto saved = saveState (processor);
    const auto before = allPlainValues (processor);

    VelmoraProcessor restored;
    loadState (restored, saved);
    const auto after = allPlainValues (restored);

    // The index i is used for the parameter list and for both value arrays, so this relies on
    // allPlainValues following the host's parameter order.
    for (int i = 0; i < velmora::params::kNumParameters; ++i)
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (restored.getParameters()[i])->paramID;
        SCOPED_TRACE (id);
        if (velmora::params::isMonitorParam (id))
            EXPECT_EQ (after[(size_t) i], 0.0f);
        else
            EXPECT_NEAR (after[(size_t) i], before[(size_t) i], 1.0e-3f);
    }
    EXPECT_EQ (restored.apvts.state.getProperty ("preset_name").toString(), "Edited");
    EXPECT_FLOAT_EQ (restored.uiScale.load(), 1.25f);
}

TEST_F (PluginStateTest, SavedBytesHaveTheFrameworkLayout)
{
    processor.apvts.state.setProperty ("preset_name", "Warm & \"Wide\"", nullptr);
    processor.uiScale.store (1.5f);
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());

    // The block is a 4-byte magic number, a 4-byte little-endian text length, the UTF-8 text and a
    // closing zero. Header and terminator make up the 9 bytes subtracted here and below, and a
    // block no longer than that would hold no text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_FALSE (text.containsChar ('\n'));
    // The preset name reaches the wrapper as an attribute, so its ampersand and quotes must be
    // escaped. Attribute order is part of the match, because the text is compared literally.
    EXPECT_TRUE (text.contains ("<VelmoraState version=\"1\" uiScale11=\"1.5\" preset=\"Warm &amp; &quot;Wide&quot;\">")) << text;
    EXPECT_TRUE (text.contains ("<PARAMS preset_name=")) << text;
    EXPECT_TRUE (text.contains ("<PARAM id=\"input_gain\" value=\"0.0\"/>")) << text;
    EXPECT_TRUE (text.contains ("<PARAM id=\"b5_freq\" value=\"9600.0\"/>")) << text;

    // Without a scale and a preset name: no "uiScale11", preset "Init".
    VelmoraProcessor fresh;
    const auto plain = saveState (fresh);
    const juce::String plainText = juce::String::fromUTF8 (static_cast<const char*> (plain.getData()) + 8, (int) plain.getSize() - 9);
    EXPECT_TRUE (plainText.contains ("<VelmoraState version=\"1\" preset=\"Init\">")) << plainText;
}

TEST_F (PluginStateTest, DamagedEntriesAreRepaired)
{
    struct Case { const char* entries; const char* id; double expected; };
    // A value must be a number as a whole, so "12dB" gives the default, not 12. Finite numbers are
    // clamped and then snapped to the interval: 33.33 becomes 33.3 and 7.6 becomes 8. 1e39 is too
    // large for a float but finite as a double, so it clamps to 100, while 1e999 is infinite even
    // as a double and falls back to 50. Of two entries with one id the first wins, ids are
    // case-sensitive, and monitor switches load as off.
    const Case cases[] = {
        { "<PARAM id=\"b3_gain\" value=\" 12.5 \"/>", "b3_gain", 12.5 },
        { "<PARAM id=\"b3_gain\" value=\"12dB\"/>", "b3_gain", 0.0 },
        { "<PARAM id=\"b3_gain\" value=\"\"/>", "b3_gain", 0.0 },
        { "<PARAM id=\"b3_gain\"/>", "b3_gain", 0.0 },
        { "<PARAM id=\"mix\" value=\"1e9\"/>", "mix", 100.0 },
        { "<PARAM id=\"mix\" value=\"1e39\"/>", "mix", 100.0 },
        { "<PARAM id=\"mix\" value=\"-1e39\"/>", "mix", 0.0 },
        { "<PARAM id=\"mix\" value=\"nan\"/>", "mix", 50.0 },
        { "<PARAM id=\"mix\" value=\"1e999\"/>", "mix", 50.0 },
        { "<PARAM id=\"mix\" value=\"33.33\"/>", "mix", 33.3 },
        { "<PARAM id=\"mix\" value=\"20\"/><PARAM id=\"mix\" value=\"80\"/>", "mix", 20.0 },
        { "<PARAM id=\"MIX\" value=\"20\"/>", "mix", 50.0 },
        { "<PARAM id=\"b2_type\" value=\"7.6\"/>", "b2_type", 8.0 },
        { "<PARAM id=\"b2_type\" value=\"99\"/>", "b2_type", 10.0 },
        { "<PARAM id=\"b2_channel\" value=\"-3\"/>", "b2_channel", 0.0 },
        { "<PARAM id=\"link\" value=\"0.7\"/>", "link", 1.0 },
        { "<PARAM id=\"b1_freq\" value=\"5\"/>", "b1_freq", 20.0 },
        { "<PARAM id=\"b4_q\" value=\"1e-30\"/>", "b4_q", 0.1 },
        { "<PARAM id=\"b2_solo\" value=\"1\"/>", "b2_solo", 0.0 },
        { "<PARAM id=\"b5_listen\" value=\"1\"/>", "b5_listen", 0.0 },
        { "<PARAM value=\"3\"/><PARAM id=\"bogus\" value=\"3\"/>", "input_gain", 0.0 },
        { "<PARAM id=\"input_gain\" value=\"3.456\"/>", "input_gain", 3.46 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entries);
        VelmoraProcessor p;
        setPlainValue (p, "mix", 61.0f); // not the default, so a missed repair shows
        // Solo is on beforehand, so the b2_solo row shows that loading switches it off even when
        // the state asks for 1.
        setPlainValue (p, "b2_solo", 1.0f);
        loadState (p, binaryFromXml (stateXml (paramsXml (c.entries))));
        EXPECT_NEAR (plainValue (p, c.id), c.expected, 1.0e-4);

        const auto& state = p.apvts.state;
        // The count holds for each row: repeated and unknown entries are dropped and missing ones
        // are added, which leaves one child per parameter.
        EXPECT_EQ (state.getNumChildren(), velmora::params::kNumParameters);
        EXPECT_FALSE (state.getChildWithProperty ("id", "bogus").isValid());
    }
}

TEST_F (PluginStateTest, MissingEntriesAreAppendedWithDefaultsInLayoutOrder)
{
    juce::String entries;
    for (auto* p : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID;
        // Leaves out two parameters that are apart in the layout, mix at index 3 and b5_gain at
        // 43. The 47 entries written keep their places, so the two additions land at 47 and 48,
        // mix first.
        if (id != "b5_gain" && id != "mix")
            entries << "<PARAM id=\"" << id << "\" value=\"" << (id == "b3_gain" ? "4" : "0") << "\"/>";
    }
    // Moves b5_gain off its default, so the 0 expected below proves that a missing entry resets
    // the parameter instead of leaving its old value.
    setPlainValue (processor, "b5_gain", 6.0f);
    loadState (processor, binaryFromXml (stateXml (paramsXml (entries))));

    const auto& state = processor.apvts.state;
    ASSERT_EQ (state.getNumChildren(), 49);
    EXPECT_EQ (state.getChild (47).getProperty ("id").toString(), "mix");
    EXPECT_EQ (state.getChild (48).getProperty ("id").toString(), "b5_gain");
    EXPECT_EQ (plainValue (processor, "b5_gain"), 0.0f);
    EXPECT_EQ (plainValue (processor, "mix"), 50.0f);
    EXPECT_EQ (plainValue (processor, "b3_gain"), 4.0f);
}

TEST_F (PluginStateTest, BarePARAMSTreeIsAccepted)
{
    // Without the VelmoraState wrapper there is no preset attribute, so the name has to come from
    // the tree's own preset_name property.
    loadState (processor, binaryFromXml (paramsXml ("<PARAM id=\"b1_gain\" value=\"-6\"/><Extra keep=\"1\"/>",
                                                    " preset_name=\"Bare\"")));
    EXPECT_EQ (plainValue (processor, "b1_gain"), -6.0f);
    EXPECT_EQ (processor.apvts.state.getProperty ("preset_name").toString(), "Bare");
    EXPECT_TRUE (processor.apvts.state.getChildWithName ("Extra").isValid()); // foreign children stay
}

TEST_F (PluginStateTest, RootNamesMatchExactly)
{
    // Each document asks for a mix of 10, so the default of 50 surviving shows that it was
    // ignored. The third has the right wrapper but a lower-case inner tag, which must not match
    // either.
    const char* roots[] = { "<params><PARAM id=\"mix\" value=\"10\"/></params>",
                            "<velmorastate><PARAMS><PARAM id=\"mix\" value=\"10\"/></PARAMS></velmorastate>",
                            "<VelmoraState><params><PARAM id=\"mix\" value=\"10\"/></params></VelmoraState>",
                            "<Other><PARAMS><PARAM id=\"mix\" value=\"10\"/></PARAMS></Other>" };
    for (const char* root : roots)
    {
        SCOPED_TRACE (root);
        loadState (processor, binaryFromXml (root));
        EXPECT_EQ (plainValue (processor, "mix"), 50.0f);
    }
}

TEST_F (PluginStateTest, PresetAttributeAndScale)
{
    struct Case { const char* attributes; float expectedScale; const char* expectedPreset; };
    // A preset attribute on the wrapper overrides the tree's own name even when it is empty; only
    // its absence lets "Inner" through. A scale must be positive and finite as a float, so 1e39,
    // which overflows a float, leaves the old scale in place.
    const Case cases[] = {
        { " uiScale11=\"1.5\" preset=\"Glue\"", 1.5f, "Glue" },
        { " uiScale11=\"0\"", 0.75f, "Inner" },
        { " uiScale11=\"-2\" preset=\"\"", 0.75f, "" },
        { " uiScale11=\"abc\"", 0.75f, "Inner" },
        { " uiScale11=\"1e39\"", 0.75f, "Inner" },
        { " uiScale11=\"nan\"", 0.75f, "Inner" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // Set again for each row, since the first row leaves 1.5 behind and the others expect the
        // scale to be unchanged.
        processor.uiScale.store (0.75f);
        loadState (processor, binaryFromXml (stateXml (paramsXml ({}, " preset_name=\"Inner\""), c.attributes)));
        EXPECT_FLOAT_EQ (processor.uiScale.load(), c.expectedScale);
        EXPECT_EQ (processor.apvts.state.getProperty ("preset_name").toString(), c.expectedPreset);
    }

    // A scale is taken even when the state has no parameter tree.
    processor.uiScale.store (0.75f);
    setPlainValue (processor, "mix", 10.0f);
    // No tree at all differs from an empty one: an empty PARAMS would reset mix to its default of
    // 50, whereas here it keeps 10.
    loadState (processor, binaryFromXml (stateXml ("<Nothing/>", " uiScale11=\"2\"")));
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 2.0f);
    EXPECT_EQ (plainValue (processor, "mix"), 10.0f);
}

TEST_F (PluginStateTest, GarbageLeavesThePluginUsable)
{
    setEdits (processor);
    // Preparing before the restores lets the audio check at the end run on a processor that has
    // been through all of them. Its block size of 256 matches the one used there.
    processor.prepareToPlay (48000.0, 256);
    const auto before = allPlainValues (processor);

    std::vector<juce::MemoryBlock> garbage;
    garbage.emplace_back();                                     // empty
    garbage.emplace_back ("\x56\x43\x32\x21", 4);               // magic only
    {
        auto good = saveState (processor);                      // truncated at several points
        // The cuts keep the header alone, the header plus one byte, part of the text, half the
        // block, and everything but the final text byte and the terminator. The length field still
        // claims the full text in each.
        for (size_t cut : { (size_t) 8, (size_t) 9, (size_t) 40, good.getSize() / 2, good.getSize() - 2 })
            garbage.emplace_back (good.getData(), cut);
        auto lying = good;                                      // length field far too large
        static_cast<juce::uint32*> (lying.getData())[1] = 0x7fffffff;
        garbage.push_back (lying);
    }
    // The fixed seed gives the same blocks on each run, so a failing index can be reproduced.
    juce::Random random (99);
    for (int i = 0; i < 20; ++i)                                // random bytes, some with the magic
    {
        juce::MemoryBlock block ((size_t) random.nextInt ({ 1, 3000 }));
        random.fillBitsRandomly (block.getData(), block.getSize());
        // Even-numbered blocks get a valid magic number and a matching length, so their random
        // text gets past the header checks. Blocks of 8 bytes or fewer are left alone, since the
        // two header words need 8.
        if (i % 2 == 0 && block.getSize() > 8)
        {
            static_cast<juce::uint32*> (block.getData())[0] = juce::ByteOrder::swapIfBigEndian (0x21324356u);
            static_cast<juce::uint32*> (block.getData())[1] = (juce::uint32) block.getSize() - 8;
        }
        garbage.push_back (block);
    }
    garbage.push_back (binaryFromXml ("<svg><path d=\"M0 0\"/></svg>"));       // foreign XML
    garbage.push_back (binaryFromXml ("<VelmoraState version=\"1\"/>"));      // no PARAMS

    std::string deep;                                           // deeply nested, as raw text
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    juce::MemoryBlock deepBlock;
    {
        // The stream may hold its block larger than what was written and trims it when destroyed,
        // so the inner scope has to close before the block is copied into the list.
        juce::MemoryOutputStream out (deepBlock, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) deep.size());
        out.write (deep.data(), deep.size());
        out.writeByte (0);
    }
    garbage.push_back (deepBlock);

    // The value would expand to 8 times 10 letters. That is no number, so accepting the document
    // would reset mix to 50; the 72.5 from setEdits surviving shows that it was refused.
    const juce::String doctype = "<?xml version=\"1.0\"?><!DOCTYPE PARAMS [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                 "<PARAMS><PARAM id=\"mix\" value=\"&b;\"/></PARAMS>";
    juce::MemoryBlock doctypeBlock;
    {
        juce::MemoryOutputStream out (doctypeBlock, false);
        out.writeInt (0x21324356);
        // The length field counts bytes of UTF-8, not characters.
        out.writeInt ((int) doctype.getNumBytesAsUTF8());
        out << doctype;
        out.writeByte (0);
    }
    garbage.push_back (doctypeBlock);

    // A processing instruction followed by text inside an element: the
    // framework's parser never returns on it, so the reader must refuse it.
    const juce::String instruction = "<?xml version=\"1.0\"?><PARAMS><PARAM id=\"mix\" value=\"10\"><?pi x?>text</PARAM></PARAMS>";
    juce::MemoryBlock instructionBlock;
    {
        juce::MemoryOutputStream out (instructionBlock, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) instruction.getNumBytesAsUTF8());
        out << instruction;
        out.writeByte (0);
    }
    garbage.push_back (instructionBlock);

    // The same processor takes all the blocks in turn without a reset, so harm done by one also
    // shows up after the next.
    for (size_t i = 0; i < garbage.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        loadState (processor, garbage[i]);
        expectAllInRange();
        // Whatever was readable (a nearly complete document is) may only
        // have turned the monitor switches off.
        const auto after = allPlainValues (processor);
        for (size_t k = 0; k < after.size(); ++k)
        {
            const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[(int) k])->paramID;
            if (! velmora::params::isMonitorParam (id))
                ASSERT_EQ (after[k], before[k]) << id;
        }
    }

    // Deep nesting inside an otherwise valid state is refused as a whole.
    {
        // A hundred levels are enough for refusal. The mix entry comes before the nesting and is
        // well formed, so 72.5 instead of 5 shows that nothing is taken from a refused document.
        juce::String nested;
        for (int i = 0; i < 100; ++i) nested << "<n>";
        for (int i = 0; i < 100; ++i) nested << "</n>";
        loadState (processor, binaryFromXml (stateXml (paramsXml ("<PARAM id=\"mix\" value=\"5\"/>" + nested))));
        EXPECT_NEAR (plainValue (processor, "mix"), 72.5f, 1.0e-4f);
    }

    // Huge document: many thousands of junk and repeated entries, repaired quickly.
    {
        std::string entries;
        // Every third entry is a mix, starting at i = 0 with the value 1, and the first one wins,
        // hence the expected 1. The other 20000 ids are unknown and must go, leaving 49 children.
        for (int i = 0; i < 30000; ++i)
            entries += "<PARAM id=\"" + (i % 3 == 0 ? std::string ("mix") : "junk" + std::to_string (i))
                       + "\" value=\"" + std::to_string (i + 1) + "\"/>";
        loadState (processor, binaryFromXml (stateXml (paramsXml (juce::String (entries)))));
        EXPECT_EQ (plainValue (processor, "mix"), 1.0f);
        EXPECT_EQ (processor.apvts.state.getNumChildren(), 49);
    }

    // Still a working plug-in.
    auto buffer = makeSignal (2, 1024, 48000.0);
    processInBlocks (processor, buffer, 256);
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    VelmoraProcessor fresh;
    loadState (fresh, saveState (processor));
    EXPECT_EQ (plainValue (fresh, "mix"), 1.0f);
}

TEST_F (PluginStateTest, RestoreFromAnotherThreadIsLiveAtOnceAndCompleteAfterTheMessageLoop)
{
    setPlainValue (processor, "b2_solo", 1.0f);
    const auto block = binaryFromXml (stateXml (paramsXml ("<PARAM id=\"b4_gain\" value=\"9.5\"/><PARAM id=\"b2_solo\" value=\"1\"/>"
                                                           "<PARAM id=\"quality\" value=\"0\"/>"),
                                                " version=\"1\" preset=\"Deferred\""));
    // Restoring away from the message thread splits the work. After the join the restore call has
    // finished, but the tree update is still waiting, because this thread has not run the message
    // loop yet.
    std::thread host ([&] { loadState (processor, block); });
    host.join();

    EXPECT_EQ (plainValue (processor, "b4_gain"), 9.5f);
    EXPECT_EQ (plainValue (processor, "quality"), 0.0f);
    EXPECT_EQ (plainValue (processor, "b2_solo"), 0.0f);
    // Shows that the update really is pending at this point; otherwise the save check below would
    // prove nothing about the gap between the two steps.
    EXPECT_NE (processor.apvts.state.getProperty ("preset_name").toString(), "Deferred");

    // A save between the two steps already carries the pending name.
    VelmoraProcessor copy;
    loadState (copy, saveState (processor));
    EXPECT_EQ (copy.apvts.state.getProperty ("preset_name").toString(), "Deferred");
    EXPECT_EQ (plainValue (copy, "b4_gain"), 9.5f);

    runMessageLoop();
    const auto& state = processor.apvts.state;
    EXPECT_EQ (state.getProperty ("preset_name").toString(), "Deferred");
    ASSERT_EQ (state.getNumChildren(), 49);
    // Entries keep the document's order, not the layout's, and the missing ones follow. b2_solo
    // stays in the tree although the state asked for 1, but with its value changed to 0.
    EXPECT_EQ (state.getChild (0).getProperty ("id").toString(), "b4_gain");
    EXPECT_EQ (state.getChild (1).getProperty ("id").toString(), "b2_solo");
    EXPECT_EQ ((double) state.getChild (1).getProperty ("value"), 0.0);
}

TEST_F (PluginStateTest, SlotSwitchBeforeTheDeferredUpdateIsNotReverted)
{
    processor.switchSlot(); // B active, both slots hold the defaults
    // Differs from both the default 0 and the host's -9, so each later step shows up as a distinct
    // value.
    setPlainValue (processor, "b1_gain", 3.0f);

    const auto block = binaryFromXml (stateXml (paramsXml ("<PARAM id=\"b1_gain\" value=\"-9\"/>"), " preset=\"Host\""));
    std::thread host ([&] { loadState (processor, block); });
    host.join();
    EXPECT_EQ (plainValue (processor, "b1_gain"), -9.0f);

    // Leaving slot B while the update is pending has to store the host's values and name in that
    // slot. The checks on slots[1] below fail if the switch keeps the old tree or drops the
    // update.
    processor.switchSlot(); // back to A: defaults
    runMessageLoop();       // the deferred update must not bring the host state back
    EXPECT_EQ (plainValue (processor, "b1_gain"), 0.0f);
    EXPECT_EQ ((double) processor.slots[1].getChildWithProperty ("id", "b1_gain").getProperty ("value"), -9.0);
    EXPECT_EQ (processor.slots[1].getProperty ("preset_name").toString(), "Host");
}

TEST_F (PluginStateTest, PresetLoadBeforeTheDeferredUpdateIsNotReverted)
{
    auto& presets = *processor.presetManager;
    const auto block = binaryFromXml (stateXml (paramsXml ("<PARAM id=\"mix\" value=\"7\"/>"), " preset=\"Host\""));

    struct Step { const char* what; std::function<void()> change; };
    // Three ways to replace the state while an update is pending. They run in turn on one
    // processor, and each round first restores the host state again, so none depends on what the
    // previous one left.
    const Step steps[] = {
        { "load", [&] { presets.loadPreset (0); } },
        { "next", [&] { presets.loadNext(); } },
        { "init", [&] { presets.loadInit(); } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        std::thread host ([&] { loadState (processor, block); });
        host.join();
        EXPECT_EQ (plainValue (processor, "mix"), 7.0f);

        step.change();
        // Name and mix are recorded straight after the change and compared again after the message
        // loop, so the test needs no knowledge of the presets' contents.
        const auto name = processor.apvts.state.getProperty ("preset_name").toString();
        const auto mix = plainValue (processor, "mix");
        EXPECT_NE (name, "Host");

        runMessageLoop(); // the deferred update must not bring the host state back
        EXPECT_EQ (processor.apvts.state.getProperty ("preset_name").toString(), name);
        EXPECT_EQ (plainValue (processor, "mix"), mix);
    }
}

TEST_F (PluginStateTest, SaveOnOneThreadWhileAnotherRestoresAndTheMessageThreadSwitches)
{
    std::vector<juce::MemoryBlock> states;
    for (int k = 0; k < 4; ++k)
        states.push_back (binaryFromXml (stateXml (paramsXml ("<PARAM id=\"mix\" value=\"" + juce::String (10 * k + 5) + "\"/>"),
                                                   " preset=\"State " + juce::String (k) + "\"")));

    // Shared between the saver and this thread, hence atomic. The saver only clears allReadable,
    // and the assertions wait until it has been joined.
    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 };
    std::atomic<bool> allReadable { true };

    std::thread saver ([&] {
        while (! stop.load())
        {
            const auto block = saveState (processor);
            // Each save is read back while the other threads keep working. One taken in the middle
            // of a rebuild would show up as unreadable or with fewer than 49 entries.
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            if (xml == nullptr || xml->getChildByName ("PARAMS") == nullptr
                || xml->getChildByName ("PARAMS")->getNumChildElements() != 49)
                allReadable = false;
            ++saves;
        }
    });
    std::thread restorer ([&] {
        for (int i = 0; i < 200; ++i)
            loadState (processor, states[(size_t) (i % 4)]);
    });

    for (int i = 0; i < 200; ++i)
    {
        processor.switchSlot();
        if (i % 3 == 0)
            processor.copySlot();
        {
            // As the preset manager writes the name: under the processor's state lock.
            const juce::ScopedLock sl (processor.stateLock);
            processor.apvts.state.setProperty ("preset_name", "Message " + juce::String (i), nullptr);
        }
        runMessageLoop();
    }

    // The restorer ends first while saves continue, and only then is the saver told to stop;
    // joining it before setting the flag would wait forever. The last message loop delivers an
    // update left by the final restores.
    restorer.join();
    stop = true;
    saver.join();
    runMessageLoop();

    EXPECT_TRUE (allReadable.load());
    // allReadable starts out true, so without at least one save it would pass having checked
    // nothing.
    EXPECT_GT (saves.load(), 0);
    // Which restore or slot switch came last depends on timing, so only the range can be checked,
    // not one particular value.
    const float mix = plainValue (processor, "mix");
    EXPECT_TRUE (mix >= 0.0f && mix <= 100.0f);
    EXPECT_EQ (processor.apvts.state.getNumChildren(), 49);
}

TEST (ProcessorLifetime, DeletingWithAPendingUpdateDeliversNothing)
{
    // Held by pointer, not in the fixture, so that the processor can be destroyed before the
    // message loop runs.
    auto processor = std::make_unique<VelmoraProcessor>();
    const auto block = binaryFromXml ("<PARAMS><PARAM id=\"mix\" value=\"5\"/></PARAMS>");
    // The restore has to come from another thread, as that is what leaves an update pending when
    // the processor is deleted.
    std::thread host ([&] { loadState (*processor, block); });
    host.join();
    processor.reset();
    runMessageLoop(); // would touch freed memory if the update were still queued
    SUCCEED();
}
