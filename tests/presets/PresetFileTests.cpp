/*
 * Checks how preset files are parsed, read, written and named, from raw bytes up to the parameters
 * a manager sets. The reader tests feed text or bytes straight to PresetFile::parse, then let
 * PresetManager load files so that values also pass the parameter ranges. The writer tests save
 * through the manager and look at the file on disk, reading it back through PresetFile::read. The
 * safety tests use links, a fifo, folders and oversized files. A manager scans its folder when
 * made, so files to be listed come first; user presets start at index 76, behind the factory bank.
 */
#include "PresetTestSupport.h"

#include "plugin/Parameters.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

using namespace velmora;
using namespace velmora::presettest;

namespace
{
    std::unique_ptr<PresetFile> parseText (const juce::String& text)
    {
        // The count leaves out the terminating zero. Passing it along would end the document in a
        // zero byte, and a zero byte inside a document is one of the things the reader refuses.
        return PresetFile::parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // For input that a juce::String could not carry unchanged: invalid UTF-8, a byte-order mark,
    // an embedded zero, or nothing at all.
    std::unique_ptr<PresetFile> parseBytes (const juce::MemoryBlock& bytes)
    {
        return PresetFile::parse (bytes.getData(), bytes.getSize());
    }

    const juce::String oneParam = "    <PARAM id=\"b1_freq\" value=\"120\"/>";

    // Encodes text as a UTF-16 file: the mark FF FE, then two bytes per character, low byte first,
    // which is the order writeShort uses. Each character is cast to 16 bits, so the text must stay
    // within U+FFFF; the preset text passed here is plain ASCII.
    juce::MemoryBlock utf16LittleEndian (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeByte ((char) 0xff);
        out.writeByte ((char) 0xfe);

        for (auto p = text.toUTF16(); ! p.isEmpty(); ++p)
            out.writeShort ((short) *p);

        return out.getMemoryBlock();
    }

    // Puts depth nested elements beside the one entry, inside PARAMS. The root and PARAMS lie
    // around them, so the document is depth + 2 levels deep: 62 gives 64 levels and 63 gives 65.
    juce::String deeplyNested (int depth)
    {
        return presetText (oneParam + juce::String::repeatedString ("<n>", depth) + juce::String::repeatedString ("</n>", depth));
    }

    // A valid preset of exactly totalBytes, filled up by a comment behind the root element, where
    // XML still allows one. The content stays the same at any size, so a refusal can come from the
    // size alone. totalBytes must be at least the bare document plus 7.
    juce::String paddedToSize (juce::int64 totalBytes)
    {
        const auto base = presetText (oneParam);
        // The 7 bytes are the comment's own marks, 4 for the opening and 3 for the closing. Each x
        // is one byte in UTF-8, so the fill counts bytes as well as characters.
        const auto fill = (int) (totalBytes - (juce::int64) base.getNumBytesAsUTF8() - 7);
        return base + "<!--" + juce::String::repeatedString ("x", fill) + "-->";
    }
}

TEST (PresetFileReader, AcceptsOnlyWellFormedPresetDocuments)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool accepted;
    };

    // Copies the UTF-8 bytes into a block, so that a case keeps its document after the temporary
    // String it was made from has gone.
    auto text = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };
    const unsigned char bom[] = { 0xef, 0xbb, 0xbf };
    juce::MemoryBlock withBom (bom, sizeof (bom));
    withBom.append (presetText (oneParam).toRawUTF8(), presetText (oneParam).getNumBytesAsUTF8());
    // The @ marks where the bad bytes go. They are put in through a std::string, which keeps bytes
    // as they are. C3 opens a two-byte sequence but 28 cannot continue one, and FF occurs nowhere
    // in UTF-8.
    std::string invalid (presetText (R"(<PARAM id="b1_freq" value="120" note="@"/>)").toRawUTF8());
    invalid.replace (invalid.find ('@'), 1, "\xc3\x28\xff");
    const juce::MemoryBlock badUtf8 (invalid.data(), invalid.size());
    juce::MemoryBlock embeddedZero = text (presetText (oneParam));
    // Overwrites one byte in the middle of an otherwise valid document. A reader that took the
    // bytes as a zero-terminated string would see it cut off there, so the whole length has to be
    // looked at.
    embeddedZero[50] = 0;

    // Many cases come in pairs that differ in one point, so that a refusal can be put down to that
    // point: predefined entities against a bare ampersand, 64 levels against 65, the size limit
    // against one byte more. In the quoted close tags each element opens one level while its
    // attribute holds four "</", so a count of raw "</" would find four closings for every opening
    // and miss the 20000 levels.
    const Case cases[] = {
        { "minimal document", text (presetText (oneParam)), true },
        { "root tag in other letter case", text (presetText (oneParam, "velmoraPRESET")), true },
        { "parameter element in other letter case", text (presetText (oneParam).replace ("PARAMS", "params")), true },
        { "another root", text (presetText (oneParam, "VelmoraState")), false },
        { "no PARAMS child", text ("<VelmoraPreset name=\"x\"><OTHER/></VelmoraPreset>"), false },
        { "empty file", juce::MemoryBlock(), false },
        { "white space only", text ("   \r\n  "), false },
        { "not well-formed", text ("<VelmoraPreset><PARAMS><PARAM id=\"mix\" value=\"1\"></PARAMS>"), false },
        { "plain text", text ("mix=100"), false },
        { "DOCTYPE with internal entities",
          text ("<?xml version=\"1.0\"?>\n<!DOCTYPE VelmoraPreset [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
                "<VelmoraPreset><PARAMS><PARAM id=\"b1_freq\" value=\"120\" note=\"&b;\"/></PARAMS></VelmoraPreset>"), false },
        { "DOCTYPE naming an external file",
          text ("<!doctype VelmoraPreset SYSTEM \"/etc/passwd\">\n<VelmoraPreset><PARAMS/></VelmoraPreset>"), false },
        { "UTF-8 byte-order mark", withBom, true },
        { "UTF-8 byte-order mark only", juce::MemoryBlock (bom, sizeof (bom)), false },
        { "UTF-16 with byte-order mark", utf16LittleEndian (presetText (oneParam)), true },
        { "invalid UTF-8", badUtf8, false },
        { "embedded zero byte", embeddedZero, false },
        { "processing instruction followed by text inside an element",
          text ("<VelmoraPreset><PARAMS><?pi?>x<PARAM id=\"mix\" value=\"1\"/></PARAMS></VelmoraPreset>"), false },
        { "second XML declaration later on", text (presetText (oneParam) + "<?xml version=\"1.0\"?>"), false },
        { "unterminated XML declaration", text ("<?xml version=\"1.0\" <VelmoraPreset><PARAMS/></VelmoraPreset>"), false },
        { "predefined entities", text (presetText (R"(<PARAM id="mix" value="1" note="&amp;&lt;&gt;&quot;&apos;"/>)")), true },
        { "unknown entity that reads as markup", text ("<VelmoraPreset><PARAMS>&<PARAM id=\"mix\" value=\"1\"/>;</PARAMS></VelmoraPreset>"), false },
        { "bare ampersand", text (presetText (R"(<PARAM id="mix" value="1" note="bass & drums"/>)")), false },
        { "hexadecimal character reference open at the end", text ("<VelmoraPreset><PARAMS>x&#X55161"), false },
        { "character reference without semicolon", text (presetText (R"(<PARAM id="mix" value="&#49"/>)")), false },
        { "character reference to a surrogate", text (presetText (R"(<PARAM id="mix" value="&#xD800;"/>)")), false },
        { "character reference beyond Unicode", text (presetText (R"(<PARAM id="mix" value="&#x110000;"/>)")), false },
        { "character reference to zero", text (presetText (R"(<PARAM id="mix" value="&#0;"/>)")), false },
        { "moderate nesting inside PARAMS", text (deeplyNested (20)), true },
        { "nesting far beyond any preset", text (deeplyNested (100000)), false },
        { "nesting behind quoted close tags",
          text (presetText (juce::String::repeatedString ("<a b=\"</</</</\">", 20000))), false },
        // Root and PARAMS take two of the parser's 64 accepted levels.
        { "nesting at the limit", text (deeplyNested (62)), true },
        { "nesting one level over the limit", text (deeplyNested (63)), false },
        { "many elements side by side", text (presetText (juce::String::repeatedString ("<x/>", 5000))), true },
        { "just under the size limit", text (paddedToSize (PresetFile::maxFileBytes)), true },
        { "over the size limit", text (paddedToSize (PresetFile::maxFileBytes + 1)), false },
    };

    for (const auto& c : cases)
    {
        // Names the case in each failure message; without it a failing row of the table could not
        // be told from the others.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (parseBytes (c.bytes) != nullptr, c.accepted);
    }
}

// Pins down what getValue reports for one id in a parsed document. Text that is no number counts
// as 0 and is found, while nan, infinities and values too large for a float count as not found, so
// that the caller can fall back to a default.
TEST (PresetFileReader, ValueLookupFollowsTheFirstUsableEntry)
{
    struct Case
    {
        const char* what;
        const char* entries;
        const char* askedId;
        bool found;
        // Compared when found is true; in the other rows it is a filler.
        float value;
    };

    // Some rows need working out. 1e39 is above the largest float, about 3.4e38, so it is not
    // found, but 5e-99999999999 shrinks to 0 and is. 1.5e0000000000003 is 1.5 times 10 to the 3rd,
    // 1500: leading zeros do not make an exponent too long. &#49; is "1" and &#x32; is "2", so
    // with the 0 behind them they read as 120. Among duplicates the entry without a value is
    // passed over, 300 is taken and 500 is not reached.
    const Case cases[] = {
        { "plain number", R"(<PARAM id="b1_freq" value="120"/>)", "b1_freq", true, 120.0f },
        { "leading blanks", R"(<PARAM id="b1_freq" value="   250.5"/>)", "b1_freq", true, 250.5f },
        { "trailing unit text", R"(<PARAM id="b1_gain" value="12dB"/>)", "b1_gain", true, 12.0f },
        { "text that is no number", R"(<PARAM id="b1_freq" value="abc"/>)", "b1_freq", true, 0.0f },
        { "empty value", R"(<PARAM id="b1_freq" value=""/>)", "b1_freq", true, 0.0f },
        { "nan", R"(<PARAM id="b1_freq" value="nan"/>)", "b1_freq", false, 0.0f },
        { "inf", R"(<PARAM id="b1_freq" value="inf"/>)", "b1_freq", false, 0.0f },
        { "-inf", R"(<PARAM id="b1_freq" value="-inf"/>)", "b1_freq", false, 0.0f },
        { "beyond the float range", R"(<PARAM id="b1_freq" value="1e39"/>)", "b1_freq", false, 0.0f },
        { "far beyond the float range", R"(<PARAM id="b1_freq" value="-1e300"/>)", "b1_freq", false, 0.0f },
        { "exponent longer than any int", R"(<PARAM id="b1_freq" value="1e4294967297"/>)", "b1_freq", false, 0.0f },
        { "negative exponent longer than any int", R"(<PARAM id="b1_freq" value="5e-99999999999"/>)", "b1_freq", true, 0.0f },
        { "exponent with leading zeros", R"(<PARAM id="b1_freq" value="1.5e0000000000003"/>)", "b1_freq", true, 1500.0f },
        { "id in other letter case", R"(<PARAM id="B1_FREQ" value="120"/>)", "b1_freq", false, 0.0f },
        { "no value attribute", R"(<PARAM id="b1_freq"/>)", "b1_freq", false, 0.0f },
        { "value attribute in other letter case", R"(<PARAM id="b1_freq" VALUE="120"/>)", "b1_freq", false, 0.0f },
        { "duplicates: first with a value wins",
          R"(<PARAM id="b1_freq"/><PARAM id="b1_freq" value="300"/><PARAM id="b1_freq" value="500"/>)", "b1_freq", true, 300.0f },
        { "character references", R"(<PARAM id="b1_freq" value="&#49;&#x32;0"/>)", "b1_freq", true, 120.0f },
        { "entry tag in other letter case", R"(<param id="mix" value="20"/>)", "mix", true, 20.0f },
        { "other elements ignored", R"(<FOO id="mix" value="1"/><PARAM id="mix" value="70"/>)", "mix", true, 70.0f },
        { "absent id", R"(<PARAM id="mix" value="70"/>)", "b1_freq", false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = parseText (presetText (c.entries));
        // The document must parse even when its value is unusable: a bad number costs one entry,
        // not the file. The assertion also ends the test before a null file is used.
        ASSERT_NE (file, nullptr);

        // Starts at a number that no row expects, so a getValue that returns true without writing
        // its result is caught.
        float value = -12345.0f;
        EXPECT_EQ (file->getValue (c.askedId, value), c.found);

        if (c.found)
        {
            EXPECT_FLOAT_EQ (value, c.value);
        }
    }
}

// Values from a file go through the parameter ranges: clamped, snapped to
// their steps, defaults for what is missing or unusable.
TEST (PresetFileReader, LoadedValuesAreClampedSnappedOrDefaulted)
{
    struct Case
    {
        const char* what;
        const char* entry;
        const char* id;
        float expected;
    };

    // Expected values are what the parameter holds after the load. "abc" is found as 0, which lies
    // below the range and becomes 20, whereas 1e39 is not found and gives the default 42. A gain
    // of 1.234 goes to the nearest 0.01 step, 1.23, and a mix of 33.36 to the nearest 0.1 step,
    // 33.4.
    const Case cases[] = {
        { "text reads as 0 and clamps to 20 Hz", R"(<PARAM id="b1_freq" value="abc"/>)", "b1_freq", 20.0f },
        { "1e39 gives the default", R"(<PARAM id="b1_freq" value="1e39"/>)", "b1_freq", 42.0f },
        { "inf gives the default", R"(<PARAM id="b1_freq" value="inf"/>)", "b1_freq", 42.0f },
        { "nan gives the default", R"(<PARAM id="b1_freq" value="nan"/>)", "b1_freq", 42.0f },
        { "choice 2.6 rounds to 3", R"(<PARAM id="b2_type" value="2.6"/>)", "b2_type", 3.0f },
        { "choice above the list clamps", R"(<PARAM id="b2_channel" value="17"/>)", "b2_channel", 4.0f },
        { "gain above the range clamps", R"(<PARAM id="b3_gain" value="100"/>)", "b3_gain", 18.0f },
        { "gain snaps to 0.01 dB", R"(<PARAM id="b3_gain" value="1.234"/>)", "b3_gain", 1.23f },
        { "mix snaps to 0.1 %", R"(<PARAM id="mix" value="33.36"/>)", "mix", 33.4f },
        { "switch 0.7 turns on", R"(<PARAM id="link" value="0.7"/>)", "link", 1.0f },
        { "Q below the range clamps", R"(<PARAM id="b4_q" value="-3"/>)", "b4_q", 0.1f },
        { "id in other letter case gives the default", R"(<PARAM id="B5_GAIN" value="6"/>)", "b5_gain", 0.0f },
        { "missing entry gives the default", R"(<PARAM id="mix" value="70"/>)", "quality", 1.0f },
    };

    StoreProcessor processor;
    ScratchFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.child ("Case.velmorapreset");
        // Each case overwrites the same file. The extra entry has an id that no parameter has,
        // which must not keep the rest of the file from loading.
        writeText (file, presetText (juce::String ("    ") + c.entry + "\n    <PARAM id=\"nonsense\" value=\"1\"/>"));

        // Made anew for each case, after the file is written, so that its scan finds the file.
        PresetManager manager (processor.apvts, nullptr, folder.get());
        // Without this, a case that expects a default would pass even if the load had left the
        // parameter alone.
        moveEverythingOffDefault (processor.apvts);
        const auto index = manager.findPresetIndex (-1, "Case");
        // User entries follow the 76 factory presets. A smaller index would mean that the file was
        // not listed (-1) or that a factory preset was found by that name.
        ASSERT_GE (index, 76);
        manager.loadPreset (index);

        EXPECT_EQ (manager.getCurrentIndex(), index);
        EXPECT_NEAR (plainValue (processor.apvts, c.id), c.expected, 1.0e-4f);
    }
}

// Monitor switches belong to the session, not to a preset. Both directions are tried: the file
// asks for b3_solo and b2_listen on while they are off, and for b1_solo off while it is on, and
// none of the three moves.
TEST (PresetFileReader, SoloAndListenInAFileAreIgnored)
{
    StoreProcessor processor;
    ScratchFolder folder;
    writeText (folder.child ("Monitors.velmorapreset"),
               presetText (R"(<PARAM id="b3_solo" value="1"/><PARAM id="b2_listen" value="1"/><PARAM id="b1_solo" value="0"/>)"));

    PresetManager manager (processor.apvts, nullptr, folder.get());
    setPlainValue (processor.apvts, "b1_solo", 1.0f);
    manager.loadPreset (manager.findPresetIndex (-1, "Monitors"));

    EXPECT_EQ (manager.getCurrentName(), "Monitors");
    EXPECT_EQ (plainValue (processor.apvts, "b3_solo"), 0.0f);
    EXPECT_EQ (plainValue (processor.apvts, "b2_listen"), 0.0f);
    EXPECT_EQ (plainValue (processor.apvts, "b1_solo"), 1.0f);
}

TEST (PresetFileWriter, SavedFileHasThePresetLayout)
{
    StoreProcessor processor;
    ScratchFolder folder;
    PresetManager manager (processor.apvts, nullptr, folder.get());

    setPlainValue (processor.apvts, "b2_gain", 4.5f);
    setPlainValue (processor.apvts, "mix", 70.0f);
    // Monitors are switched on before saving, so that their absence from the file shows that they
    // are left out whatever their value.
    setPlainValue (processor.apvts, "b3_solo", 1.0f);
    setPlainValue (processor.apvts, "b4_listen", 1.0f);
    // The name cleaning drops < and > but keeps the ampersand, so the saved name still holds a
    // character that the writer has to escape in its attributes.
    ASSERT_TRUE (manager.saveUserPreset ("Layout & <Check>"));

    const auto file = folder.child ("Layout & Check.velmorapreset");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VelmoraPreset "));
    EXPECT_TRUE (text.contains ("\r\n  <PARAMS "));
    EXPECT_TRUE (text.contains ("name=\"Layout &amp; Check\""));
    // With CR LF a blank line reads \r\n\r\n, which never puts two \n side by side; a blank line
    // written with bare LF would.
    EXPECT_FALSE (text.contains ("\n\n")) << "lines end in CR LF";

    // Parsed by JUCE instead of PresetFile, so that a mistake shared by this project's writer and
    // reader cannot hide.
    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "VelmoraPreset");
    ASSERT_EQ (root->getNumAttributes(), 3);
    // Attributes are checked by position as well, which fixes their order in the file.
    EXPECT_EQ (root->getAttributeName (0), "name");
    EXPECT_EQ (root->getAttributeName (1), "bank");
    EXPECT_EQ (root->getAttributeName (2), "version");
    EXPECT_EQ (root->getStringAttribute ("name"), "Layout & Check");
    EXPECT_EQ (root->getStringAttribute ("bank"), "User");
    EXPECT_EQ (root->getStringAttribute ("version"), "1");
    ASSERT_EQ (root->getNumChildElements(), 1);

    const auto* paramsElement = root->getFirstChildElement();
    EXPECT_EQ (paramsElement->getTagName(), "PARAMS");
    EXPECT_EQ (paramsElement->getStringAttribute ("preset_name"), "Layout & Check");
    // One entry for every parameter that presets manage, those at their default included. A new
    // managed parameter changes this count, and with it the count of touched parameters in the
    // manager's load test.
    EXPECT_EQ (paramsElement->getNumChildElements(), 39);

    juce::StringArray ids;

    for (auto* entry : paramsElement->getChildIterator())
    {
        EXPECT_EQ (entry->getTagName(), "PARAM");
        const auto id = entry->getStringAttribute ("id");
        EXPECT_FALSE (id.endsWith ("_solo") || id.endsWith ("_listen")) << id;
        EXPECT_FALSE (ids.contains (id)) << id;
        ids.add (id);
        // Compared with the live parameter rather than a constant, so that all 39 values are
        // covered, not just the two set above.
        EXPECT_NEAR (entry->getDoubleAttribute ("value"), plainValue (processor.apvts, id), 1.0e-4) << id;
    }

    EXPECT_TRUE (ids.contains ("b2_gain"));
    EXPECT_TRUE (ids.contains ("output_gain"));

    // What the writer escapes, the reader's checks accept.
    EXPECT_NE (PresetFile::read (file, folder.get()), nullptr);

    // The live tree is not renamed by the file's contents: only the manager's
    // own name property changes.
    EXPECT_EQ (manager.getCurrentName(), "Layout & Check");
}

// Each typed name goes through makeLegalName directly and then through a real save, which must
// agree: a stem gives exactly one file in the folder, and an empty stem makes the save fail
// without a trace.
TEST (PresetFileNames, HostileNamesStayInsideTheFolder)
{
    struct Case
    {
        const char* what;
        juce::String typed;
        juce::String stem; // empty: the save fails
    };

    // One character that takes four bytes in UTF-8, used to tell a limit in characters from a
    // limit in bytes.
    const auto emoji = juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x98\x80"));

    // Two limits show in the long names. 300 letters are cut to 128 characters. 100 emoji are
    // under that but take 400 bytes, and are cut to 60, which is 240 bytes; with the 14 bytes of
    // the extension the file name has 254, and one more emoji would exceed the usual limit of 255.
    // In the control character row the literal is split after \x01 and \x7f, as the letters d and
    // e would otherwise be read as part of the hex escapes.
    const Case cases[] = {
        { "separators and question mark", " My/Preset? ", "MyPreset" },
        { "parent steps", "../../escape", "....escape" },
        { "backslash parent steps", "..\\..\\escape", "....escape" },
        { "absolute path", "/etc/passwd", "etcpasswd" },
        { "home folder shorthand", "~x", "x" },
        { "home folder path", "~/escape", "escape" },
        { "only a tilde", "~", "" },
        { "tildes and blanks", "~ ~ ~", "" },
        { "tilde, blank, name", "~ ~x", "x" },
        { "dot", ".", "" },
        { "dot dot", "..", "" },
        { "dots and slashes", "../..", "" },
        { "only separators", "///", "" },
        { "only punctuation", "?*:|<>\"", "" },
        { "only blanks", "   \t ", "" },
        { "control characters", "a\tb\nc\x01" "d\x7f" "e", "abcde" },
        { "300 characters", juce::String::repeatedString ("a", 300), juce::String::repeatedString ("a", 128) },
        { "long multi-byte name", juce::String::repeatedString (emoji, 100), juce::String::repeatedString (emoji, 60) },
        { "accented letters", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Cr\xc3\xa8me")),
          juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Cr\xc3\xa8me")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A processor, folder and manager of its own for each case: the counts and index 76 below
        // hold only while no earlier case has left a file.
        StoreProcessor processor;
        ScratchFolder folder;
        PresetManager manager (processor.apvts, nullptr, folder.get());
        int notifications = 0;
        manager.onChange = [&] { ++notifications; };

        // Checked apart from the save, so that a failure shows whether the cleaning or the saving
        // went wrong.
        EXPECT_EQ (PresetFile::makeLegalName (c.typed), c.stem);

        const bool saved = manager.saveUserPreset (c.typed);
        EXPECT_EQ (saved, c.stem.isNotEmpty());

        if (c.stem.isEmpty())
        {
            EXPECT_TRUE (folder.listNames().isEmpty()) << folder.listNames().joinIntoString (", ");
            EXPECT_EQ (notifications, 0);
            // The failed save leaves the list, the name and the listener as they were in a new
            // manager.
            EXPECT_EQ (manager.getCurrentName(), "Init");
            EXPECT_EQ (manager.getPresets().size(), 76u);
            continue;
        }

        EXPECT_EQ (folder.listNames(), juce::StringArray (c.stem + ".velmorapreset"));
        ASSERT_EQ (manager.getPresets().size(), 77u);
        EXPECT_EQ (manager.getPresets().back().name, c.stem);
        // The stem alone does not prove where the file went, so its parent folder is compared too.
        EXPECT_EQ (manager.getPresets().back().file.getParentDirectory(), folder.get());
        EXPECT_EQ (manager.getCurrentIndex(), 76);
        EXPECT_EQ (manager.getCurrentName(), c.stem);
    }

    // Made just to find the place where scratch folders live. Joined unchanged to a folder's path,
    // "../../escape" would land two levels above it; one level above is looked at as well.
    ScratchFolder check;
    EXPECT_FALSE (check.get().getParentDirectory().getChildFile ("escape.velmorapreset").exists());
    EXPECT_FALSE (check.get().getParentDirectory().getParentDirectory().getChildFile ("escape.velmorapreset").exists());
}

TEST (PresetFileSafety, LinksOutOfTheFolderFifosAndFoldersAreNeitherListedNorRead)
{
    StoreProcessor processor;
    ScratchFolder folder, elsewhere;

    const auto outside = elsewhere.child ("Outside.xml");
    writeText (outside, presetText (R"(<PARAM id="mix" value="90"/>)"));
    // The link itself lies in the folder and has the right extension; it is the place it points to
    // that rules it out.
    ASSERT_TRUE (outside.createSymbolicLink (folder.child ("Outside.velmorapreset"), true));

    // The counterpart that must work: a link whose target lies in the same folder. The target's
    // own extension is not that of a preset, so it adds no second entry to the list.
    const auto inside = folder.child ("data.xml");
    writeText (inside, presetText (R"(<PARAM id="mix" value="80"/>)"));
    ASSERT_TRUE (inside.createSymbolicLink (folder.child ("Inside.velmorapreset"), true));

    const auto fifo = folder.child ("Pipe.velmorapreset");
    // Opening a fifo for reading waits until something opens it for writing, and nothing does
    // here. A scan or read that opened it before checking its kind would hang the test instead of
    // failing it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    ASSERT_TRUE (folder.child ("Folder.velmorapreset").createDirectory());

    PresetManager manager (processor.apvts, nullptr, folder.get());
    juce::StringArray userNames;

    for (const auto& entry : manager.getPresets())
        if (! entry.isFactory)
            userNames.add (entry.name);

    EXPECT_EQ (userNames, juce::StringArray ("Inside"));

    // Reading goes through the same checks, whatever the list holds.
    EXPECT_EQ (PresetFile::read (folder.child ("Outside.velmorapreset"), folder.get()), nullptr);
    EXPECT_EQ (PresetFile::read (fifo, folder.get()), nullptr);
    EXPECT_EQ (PresetFile::read (folder.child ("Folder.velmorapreset"), folder.get()), nullptr);
    EXPECT_EQ (PresetFile::read (outside, folder.get()), nullptr) << "not inside the folder";
    // Shows that the refusals above are not a refusal of every link.
    EXPECT_NE (PresetFile::read (folder.child ("Inside.velmorapreset"), folder.get()), nullptr);

    manager.loadPreset (manager.findPresetIndex (-1, "Inside"));
    // The linked files carry different values, 80 inside and 90 outside, so the result tells which
    // one was read.
    EXPECT_NEAR (plainValue (processor.apvts, "mix"), 80.0f, 1.0e-4f);
}

TEST (PresetFileSafety, OversizedFileIsNotRead)
{
    StoreProcessor processor;
    ScratchFolder folder;
    writeText (folder.child ("Huge.velmorapreset"), paddedToSize (PresetFile::maxFileBytes + 1));
    writeText (folder.child ("Big.velmorapreset"), paddedToSize (PresetFile::maxFileBytes));

    EXPECT_EQ (PresetFile::read (folder.child ("Huge.velmorapreset"), folder.get()), nullptr);
    EXPECT_NE (PresetFile::read (folder.child ("Big.velmorapreset"), folder.get()), nullptr);

    PresetManager manager (processor.apvts, nullptr, folder.get());
    setPlainValue (processor.apvts, "mix", 10.0f);
    const auto index = manager.findPresetIndex (-1, "Huge");
    // An oversized file is still listed: the scan does not weigh files, the limit applies when one
    // is read.
    ASSERT_GE (index, 76);
    manager.loadPreset (index);

    // The file has no mix entry, so a load that went through would have moved mix to its default.
    // The refused load leaves the parameter and the current index alone.
    EXPECT_NEAR (plainValue (processor.apvts, "mix"), 10.0f, 1.0e-4f);
    EXPECT_EQ (manager.getCurrentIndex(), -1);
}

TEST (PresetFileWriter, FailedWriteLeavesNoTemporaryFileAndChangesNothing)
{
    StoreProcessor processor;
    ScratchFolder folder;

    // A folder in the way of the target: the rename onto it fails.
    const auto blocker = folder.child ("Blocked.velmorapreset");
    ASSERT_TRUE (blocker.createDirectory());
    // Content in the blocking folder shows afterwards that the save did not clear it away to make
    // room.
    writeText (blocker.getChildFile ("keep.txt"), "keep");

    PresetManager manager (processor.apvts, nullptr, folder.get());
    // Gives the manager a current preset other than its starting state, so that a reset would
    // show. The listener is attached afterwards, so the count starts with the save.
    manager.loadPreset (5);
    int notifications = 0;
    manager.onChange = [&] { ++notifications; };

    EXPECT_FALSE (manager.saveUserPreset ("Blocked"));
    // The blocking folder is the only name left, so the temporary file went when the rename
    // failed.
    EXPECT_EQ (folder.listNames(), juce::StringArray ("Blocked.velmorapreset"));
    EXPECT_TRUE (blocker.getChildFile ("keep.txt").existsAsFile());
    EXPECT_EQ (manager.getCurrentIndex(), 5);
    EXPECT_EQ (manager.getCurrentName(), "Wide Sides");
    EXPECT_EQ (manager.getPresets().size(), 76u);
    EXPECT_EQ (notifications, 0);
}

TEST (PresetFileWriter, ReplacingAPresetLeavesOnlyTheNewFile)
{
    StoreProcessor processor;
    ScratchFolder folder;
    PresetManager manager (processor.apvts, nullptr, folder.get());

    setPlainValue (processor.apvts, "b1_gain", 3.0f);
    ASSERT_TRUE (manager.saveUserPreset ("Keep"));
    // A different value for the second save, so that reading 6 back proves the file was replaced
    // and not left as it was.
    setPlainValue (processor.apvts, "b1_gain", 6.0f);
    ASSERT_TRUE (manager.saveUserPreset ("Keep"));

    EXPECT_EQ (folder.listNames(), juce::StringArray ("Keep.velmorapreset"));

    const auto file = PresetFile::read (folder.child ("Keep.velmorapreset"), folder.get());
    ASSERT_NE (file, nullptr);
    float gain = 0.0f;
    ASSERT_TRUE (file->getValue ("b1_gain", gain));
    EXPECT_FLOAT_EQ (gain, 6.0f);
}
