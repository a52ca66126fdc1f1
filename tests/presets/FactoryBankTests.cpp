/*
 * Checks the built-in preset bank in two ways. The first tests read the records directly: sizes,
 * unique names, category order, the layout of each parameter list, and that concurrent callers get
 * the same object. The later ones load presets through a PresetManager working on a StoreProcessor
 * and a scratch folder, then compare the resulting parameter values with the records or with
 * values written out here. Counts and indices are exact, so adding, removing or reordering a
 * preset means updating them.
 */
#include "PresetTestSupport.h"

#include "plugin/Parameters.h"
#include "presets/FactoryBank.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

using namespace velmora;
using namespace velmora::presettest;

namespace
{
    // Finds the first preset with this exact name and returns its position in the bank, or -1,
    // which can never equal an expected index.
    int indexOfName (const char* name)
    {
        const auto& bank = getFactoryPresets();

        for (size_t i = 0; i < bank.size(); ++i)
            if (juce::String (bank[i].name) == name)
                return (int) i;

        return -1;
    }
}

TEST (FactoryBank, HoldsSeventySixUniquelyNamedRecordsInEightCategoryRuns)
{
    const auto& bank = getFactoryPresets();
    // Fatal, because the category check below indexes the bank up to entry 75.
    ASSERT_EQ (bank.size(), 76u);

    std::set<juce::String> names;
    size_t pairs = 0;

    for (const auto& record : bank)
    {
        names.insert (record.name);
        pairs += record.params.size();
    }

    // The set drops duplicates, so 76 distinct names for 76 records means none repeats.
    EXPECT_EQ (names.size(), 76u);
    EXPECT_EQ (pairs, 806u);

    struct Run { const char* category; int first; int count; };
    // Each run starts where the one before ends (0 + 14 = 14, 14 + 11 = 25), and the last ends at
    // 68 + 8 = 76, so every record belongs to exactly one category run.
    const Run runs[] = { { "Basics", 0, 14 }, { "Vocals", 14, 11 }, { "Guitars", 25, 9 }, { "Drums", 34, 11 },
                         { "Bass", 45, 8 }, { "Keys & Synths", 53, 8 }, { "Mix Bus", 61, 7 }, { "Master", 68, 8 } };

    for (const auto& run : runs)
    {
        SCOPED_TRACE (run.category);

        for (int i = run.first; i < run.first + run.count; ++i)
            EXPECT_STREQ (bank[(size_t) i].category, run.category) << "entry " << i;
    }
}

// Walks each record's pairs with one index: groups of five while the id starts with 'b', then
// single global ids. The counters add up over the whole bank and are checked at the end.
TEST (FactoryBank, RecordsFollowTheBankRules)
{
    // None of these ids starts with 'b', which is what lets the loop below tell band pairs from
    // globals by the first character.
    const std::set<juce::String> globalIds { "air_mid", "air_high", "drive_mode", "de_emphasis", "quality", "mix", "link", "input_gain" };
    const char* bandFields[] = { "freq", "gain", "q", "type", "channel" };
    int linkCount = 0, inputCount = 0, midBands = 0, bandless = 0;

    for (const auto& record : getFactoryPresets())
    {
        SCOPED_TRACE (record.name);
        EXPECT_GE (record.params.size(), 2u);
        EXPECT_LE (record.params.size(), 21u);

        std::set<juce::String> seen;
        size_t i = 0;
        int lastBand = 0;

        // Whole bands first, ascending, then globals only.
        while (i < record.params.size() && juce::String (record.params[i].first).startsWithChar ('b'))
        {
            // Takes the single digit after the 'b': "b3_freq" gives 3. Requiring it to exceed
            // lastBand enforces the order and also rules out listing a band twice.
            const auto band = juce::String (record.params[i].first).substring (1, 2).getIntValue();
            EXPECT_GT (band, lastBand);
            lastBand = band;
            // Stops the test before the fixed offsets up to i + 4 could read past a truncated band
            // group.
            ASSERT_LE (i + 5, record.params.size());

            // The five fields must appear in exactly the order of bandFields; the reads at offsets
            // 2, 3 and 4 below rely on it. Ids count bands from 1 but bandId from 0, hence band -
            // 1.
            for (int f = 0; f < 5; ++f)
                EXPECT_EQ (juce::String (record.params[i + (size_t) f].first), params::bandId (band - 1, bandFields[f]));

            const auto q = record.params[i + 2].second;
            const auto type = record.params[i + 3].second;
            const auto channel = record.params[i + 4].second;

            // The outermost bands have a fixed q in the bank; bands 2 to 4 may use another, such
            // as the 1.5 of "Telephone Vocal".
            if (band == 1 || band == 5)
            {
                EXPECT_FLOAT_EQ (q, 0.71f);
            }

            EXPECT_NE (type, 9.0f) << "Half Rectify is never used";
            EXPECT_TRUE (channel == 0.0f || channel == 3.0f || channel == 4.0f);
            midBands += channel == 3.0f ? 1 : 0;

            for (int f = 0; f < 5; ++f)
                seen.insert (record.params[i + (size_t) f].first);

            i += 5;
        }

        // lastBand is still 0 only if the record had no band group.
        bandless += lastBand == 0 ? 1 : 0;

        // Continues where the band groups stopped. A band id appearing after a global one ends up
        // here and fails the lookup in globalIds.
        for (; i < record.params.size(); ++i)
        {
            const juce::String id (record.params[i].first);
            const auto value = record.params[i].second;
            EXPECT_TRUE (globalIds.count (id) == 1) << id;
            // insert reports false for an id already in the set, so this catches a global listed
            // twice.
            EXPECT_TRUE (seen.insert (id).second) << "repeated " << id;

            if (id == "drive_mode")
            {
                EXPECT_TRUE (value == 1.0f || value == 2.0f);
            }
            else if (id == "quality" || id == "de_emphasis" || id == "link")
            {
                // When listed, these ids carry one fixed value: 2 for quality, 1 for the two
                // switches.
                EXPECT_EQ (value, id == "quality" ? 2.0f : 1.0f) << id;
            }

            linkCount += id == "link" ? 1 : 0;
            inputCount += id == "input_gain" ? 1 : 0;
        }
    }

    EXPECT_EQ (linkCount, 1);
    EXPECT_EQ (inputCount, 1);
    EXPECT_EQ (midBands, 1);
    EXPECT_EQ (bandless, 2);
}

// Each thread writes its own array element, and both are joined before the reads, so the test
// itself has no data race. Equal addresses show that the callers share one object rather than
// equal copies.
TEST (FactoryBank, IsOneSharedObjectAlsoUnderConcurrentFirstUse)
{
    const std::vector<FactoryPreset>* seen[2] = {};
    std::thread a ([&] { seen[0] = &getFactoryPresets(); });
    std::thread b ([&] { seen[1] = &getFactoryPresets(); });
    a.join();
    b.join();

    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (seen[0], &getFactoryPresets());
}

// Every record, loaded through the manager, lands on legal values: its own
// pairs exactly (they are legal already), everything else in range.
TEST (FactoryBank, EveryPresetLoadsItsValuesAndLeavesEveryParameterInRange)
{
    // The manager works on the processor's parameter store, so the processor is declared first and
    // therefore destroyed last.
    StoreProcessor processor;
    ScratchFolder folder;
    PresetManager manager (processor.apvts, nullptr, folder.get());

    const auto& bank = getFactoryPresets();

    // All presets load in turn into the same store with no reset between them, so a value left
    // behind by one preset can show up in the checks after the next.
    for (size_t index = 0; index < bank.size(); ++index)
    {
        SCOPED_TRACE (bank[index].name);
        manager.loadPreset ((int) index);
        EXPECT_EQ (manager.getCurrentName(), juce::String (bank[index].name));
        EXPECT_EQ (manager.getCurrentIndex(), (int) index);

        // The tolerance has a relative and an absolute part, because float conversion error grows
        // with the value: 9600 may be off by about 0.096, while 0 still gets 0.0001.
        for (const auto& [id, value] : bank[index].params)
            EXPECT_NEAR (plainValue (processor.apvts, id), value, std::abs (value) * 1.0e-5f + 1.0e-4f) << id;

        // Covers every parameter, not just the listed ones; a parameter of another type fails the
        // cast and ends the test, since it would have no range to check.
        for (auto* raw : processor.getParameters())
        {
            auto* p = dynamic_cast<juce::RangedAudioParameter*> (raw);
            ASSERT_NE (p, nullptr);
            const auto& range = p->getNormalisableRange();
            const auto plain = p->convertFrom0to1 (p->getValue());
            EXPECT_TRUE (std::isfinite (plain)) << p->paramID;
            EXPECT_GE (plain, range.start) << p->paramID;
            EXPECT_LE (plain, range.end) << p->paramID;
        }

        // Output gain and the band switches are never listed: always defaults.
        EXPECT_FLOAT_EQ (plainValue (processor.apvts, "output_gain"), 0.0f);

        for (int band = 0; band < params::kNumBands; ++band)
            EXPECT_EQ (plainValue (processor.apvts, params::bandId (band, "on")), 1.0f);
    }
}

// A few records checked value by value after loading, including the two with
// no bands, the only linked one and the only one with a Mid band.
TEST (FactoryBank, SelectedPresetsLoadValueByValue)
{
    StoreProcessor processor;
    ScratchFolder folder;
    PresetManager manager (processor.apvts, nullptr, folder.get());

    struct Expected { const char* id; float value; };
    // The values need not cover every parameter; those left out are not checked for that preset.
    struct Case { const char* name; int index; std::vector<Expected> values; };

    // What bands hold when a preset does not list them, used for the two bandless presets. It
    // samples all frequencies and gains but only one q, type and channel.
    const std::vector<Expected> allBandsDefault {
        { "b1_freq", 42.0f }, { "b2_freq", 165.0f }, { "b3_freq", 640.0f }, { "b4_freq", 2500.0f }, { "b5_freq", 9600.0f },
        { "b1_gain", 0.0f }, { "b2_gain", 0.0f }, { "b3_gain", 0.0f }, { "b4_gain", 0.0f }, { "b5_gain", 0.0f },
        { "b3_q", 0.71f }, { "b2_type", 2.0f }, { "b4_channel", 0.0f },
    };

    // Takes the base list by value, so appending a preset's own expectations leaves
    // allBandsDefault unchanged for the next use.
    auto with = [] (std::vector<Expected> base, std::initializer_list<Expected> more)
    {
        base.insert (base.end(), more);
        return base;
    };

    const Case cases[] = {
        { "Sparkle Top", 13, with (allBandsDefault, { { "air_mid", 30.0f }, { "air_high", 40.0f }, { "quality", 1.0f },
                                                      { "mix", 50.0f }, { "drive_mode", 0.0f } }) },
        { "Master Air", 75, with (allBandsDefault, { { "air_mid", 10.0f }, { "air_high", 25.0f }, { "quality", 2.0f },
                                                     { "mix", 50.0f }, { "de_emphasis", 0.0f } }) },
        { "Loudness Lift", 63, { { "b1_freq", 80.0f }, { "b1_gain", 2.5f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
                                 { "b2_freq", 165.0f }, { "b2_gain", 0.0f }, { "b3_freq", 640.0f },
                                 { "b4_freq", 3000.0f }, { "b4_gain", 1.5f }, { "b4_q", 0.71f }, { "b4_type", 0.0f },
                                 { "b5_freq", 10000.0f }, { "b5_gain", 2.0f }, { "b5_type", 0.0f },
                                 { "drive_mode", 1.0f }, { "link", 1.0f }, { "input_gain", 2.0f }, { "output_gain", 0.0f },
                                 { "mix", 50.0f }, { "quality", 1.0f } } },
        { "Focused Low End", 67, { { "b1_freq", 150.0f }, { "b1_gain", -6.0f }, { "b1_type", 10.0f }, { "b1_channel", 4.0f },
                                   { "b2_freq", 80.0f }, { "b2_gain", 2.0f }, { "b2_q", 0.8f }, { "b2_type", 3.0f }, { "b2_channel", 3.0f },
                                   { "b3_freq", 640.0f }, { "b5_freq", 9600.0f }, { "link", 0.0f }, { "input_gain", 0.0f } } },
        { "Telephone Vocal", 19, { { "b1_freq", 400.0f }, { "b1_gain", -12.0f }, { "b3_freq", 1500.0f }, { "b3_gain", 8.0f },
                                   { "b3_q", 1.5f }, { "b3_type", 6.0f }, { "b5_freq", 3500.0f }, { "b5_gain", -12.0f },
                                   { "drive_mode", 1.0f }, { "mix", 60.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Ties the name to its position before loading, so a reordered bank is reported as such
        // and not as a series of wrong values.
        ASSERT_EQ (indexOfName (c.name), c.index);

        // Start from everything moved away, so defaults must really be written.
        moveEverythingOffDefault (processor.apvts);
        manager.loadPreset (c.index);

        for (const auto& e : c.values)
            EXPECT_NEAR (plainValue (processor.apvts, e.id), e.value, std::abs (e.value) * 1.0e-5f + 1.0e-4f) << e.id;
    }
}
