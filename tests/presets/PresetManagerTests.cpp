/*
 * Checks how PresetManager lists, loads, steps through and saves presets, and how it keeps the
 * current index and shown name in step with the parameter state. Most tests use a fixture with a
 * processor, a scratch folder, a lock and a count of change notifications, and call makeManager
 * once the files they need are there, since a manager scans when it is made. Factory presets come
 * first in the list and user files follow, so an index moves when files are added or removed. The
 * shown name lives in the state tree's preset_name property and can therefore differ from the
 * entry at the current index.
 */
#include "PresetTestSupport.h"

#include "plugin/Parameters.h"
#include "presets/FactoryBank.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace velmora;
using namespace velmora::presettest;

namespace
{
    // Also the index of the first user preset, as the factory bank fills 0 to 75.
    constexpr int factoryCount = 76;

    // GoogleTest makes a new fixture object for each test, so files, parameter values and the
    // notification count do not carry over from one test to the next.
    class PresetManagerTest : public ::testing::Test
    {
    protected:
        // Not done in the constructor, because the scan runs when the manager is made: a test adds
        // files before this call to have them listed, or after it to have them missed. Calls on
        // manager before this would go through a null pointer.
        void makeManager()
        {
            manager = std::make_unique<PresetManager> (processor.apvts, &treeLock, folder.get());
            manager->onChange = [this] { ++notifications; };
        }

        // Writes the file without telling the manager, which goes on showing its old list until
        // the next scan.
        void addUserFile (const juce::String& stem, const juce::String& entries = R"(<PARAM id="mix" value="75"/>)")
        {
            writeText (folder.child (stem + PresetFile::fileExtension), presetText (entries));
        }

        juce::StringArray userNames() const
        {
            juce::StringArray names;

            for (const auto& entry : manager->getPresets())
                if (! entry.isFactory)
                    names.add (entry.name);

            return names;
        }

        // Every preset-managed parameter at its default, every monitor switch at
        // monitorValue.
        void expectDefaultsWithMonitors (float monitorValue, const std::vector<juce::String>& except = {})
        {
            // Compares the normalised values from 0 to 1, so one tolerance fits every range.
            // Monitor switches must match exactly, as a load is not meant to write them at all.
            for (auto* raw : processor.getParameters())
            {
                auto* p = dynamic_cast<juce::RangedAudioParameter*> (raw);
                ASSERT_NE (p, nullptr);

                // Lets a test leave out the parameters that its preset sets, having checked those
                // by their plain values.
                if (std::find (except.begin(), except.end(), p->paramID) != except.end())
                    continue;

                if (params::isMonitorParam (p->paramID))
                    EXPECT_EQ (p->getValue(), monitorValue) << p->paramID;
                else
                    EXPECT_NEAR (p->getValue(), p->getDefaultValue(), 1.0e-6f) << p->paramID;
            }
        }

        StoreProcessor processor;
        ScratchFolder folder;
        juce::CriticalSection treeLock;
        // Declared after the processor, folder and lock it is given, so it is destroyed before
        // them.
        std::unique_ptr<PresetManager> manager;
        int notifications = 0;
    };
}

TEST_F (PresetManagerTest, NewInstanceListsTheBankThenTheUserFilesAndTouchesNothing)
{
    addUserFile ("Mine");
    // Everything is off its default before the manager is made, so a constructor that wrote
    // defaults would change the tree and be noticed.
    moveEverythingOffDefault (processor.apvts);
    const auto before = processor.apvts.copyState();
    makeManager();

    const auto& list = manager->getPresets();
    ASSERT_EQ (list.size(), (size_t) factoryCount + 1);

    for (int i = 0; i < factoryCount; ++i)
    {
        EXPECT_TRUE (list[(size_t) i].isFactory);
        EXPECT_EQ (list[(size_t) i].name, juce::String (getFactoryPresets()[(size_t) i].name));
        EXPECT_EQ (list[(size_t) i].category, juce::String (getFactoryPresets()[(size_t) i].category));
        // Factory entries have no file; the empty File tells them from user entries along with the
        // flag.
        EXPECT_EQ (list[(size_t) i].file, juce::File());
    }

    EXPECT_EQ (list.back().name, "Mine");
    EXPECT_EQ (list.back().category, "User");
    EXPECT_FALSE (list.back().isFactory);
    EXPECT_EQ (list.back().file, folder.child ("Mine.velmorapreset"));

    EXPECT_EQ (manager->getCurrentIndex(), -1);
    // "Init" is shown although no name is stored yet: the property is missing, and the manager
    // does not add it just by being made.
    EXPECT_EQ (manager->getCurrentName(), "Init");
    EXPECT_FALSE (processor.apvts.state.hasProperty ("preset_name"));
    EXPECT_TRUE (processor.apvts.copyState().isEquivalentTo (before));
    EXPECT_EQ (notifications, 0);
}

TEST_F (PresetManagerTest, UserFilesListInNaturalOrderAndOnlyPresetFilesCount)
{
    // Written out of order on purpose, so that the expected order has to come from sorting.
    for (auto stem : { "Preset 10", "preset 2", "Alpha" })
        addUserFile (stem);

    // The extension counts in any letter case and is taken off the shown name. Of the other files
    // below, only the hidden one has the right ending and lies in the folder itself.
    writeText (folder.child ("LOUD.VELMORAPRESET"), presetText ({}));
    writeText (folder.child (".Hidden.velmorapreset"), presetText ({}));
    writeText (folder.child ("notes.txt"), "not a preset");
    writeText (folder.child (".velmora-save-0123.tmp"), presetText ({}));
    writeText (folder.child ("Alpha.velmorapreset.bak"), presetText ({}));
    ASSERT_TRUE (folder.child ("sub").createDirectory());
    writeText (folder.child ("sub").getChildFile ("Deep.velmorapreset"), presetText ({}));

    makeManager();
    auto names = userNames();

    EXPECT_TRUE (names.contains (".Hidden")) << "hidden files are listed";
    // Taken out before the order is compared, so that the place of a name starting with a dot is
    // left open.
    names.removeString (".Hidden");
    // Letter case does not count, and runs of digits compare as numbers: 2 comes before 10, where
    // plain text order would put "10" first.
    EXPECT_EQ (names, juce::StringArray ({ "Alpha", "LOUD", "preset 2", "Preset 10" }));

    // Categories appear in the order of the bank, each once, with "User" at the end.
    EXPECT_EQ (manager->getCategories(),
               juce::StringArray ({ "Basics", "Vocals", "Guitars", "Drums", "Bass", "Keys & Synths", "Mix Bus", "Master", "User" }));
}

// "User" is listed only when there is a user preset, so a menu built from this gets no empty
// group.
TEST_F (PresetManagerTest, CategoriesWithoutUserPresetsEndWithMaster)
{
    makeManager();
    EXPECT_EQ (manager->getCategories(),
               juce::StringArray ({ "Basics", "Vocals", "Guitars", "Drums", "Bass", "Keys & Synths", "Mix Bus", "Master" }));
}

TEST_F (PresetManagerTest, LoadingOutOfRangeChangesNothing)
{
    makeManager();
    manager->loadPreset (8);
    notifications = 0;
    // Made after the valid load, so it counts just what the calls below do.
    GestureCounter counter (processor);

    // Both ends of the range and a value far beyond it; size() is the first index that is too
    // large.
    for (int index : { -1, (int) manager->getPresets().size(), 100000 })
    {
        SCOPED_TRACE (index);
        manager->loadPreset (index);
        EXPECT_EQ (manager->getCurrentIndex(), 8);
        EXPECT_EQ (manager->getCurrentName(), "Solid Presence");
    }

    EXPECT_TRUE (counter.touchedIds().isEmpty());
    EXPECT_EQ (notifications, 0);
}

TEST_F (PresetManagerTest, LoadSendsOneGesturePerChangedParameterOnly)
{
    makeManager();
    // Puts every managed parameter at its default, so that the preset differs from the current
    // state only in its own settings.
    manager->loadInit();
    notifications = 0;

    GestureCounter counter (processor);
    manager->loadPreset (0); // "Warm Lows": band 1 at 120 Hz, +4 dB, Warm Tube

    // Q 0.71 and Stereo are the defaults already: not written.
    EXPECT_EQ (counter.touchedIds(), juce::StringArray ({ "b1_freq", "b1_gain", "b1_type" }));

    for (auto id : { "b1_freq", "b1_gain", "b1_type" })
    {
        SCOPED_TRACE (id);
        const auto c = counter.countsFor (id);
        // A host records automation between the begin and end of a gesture, so each changed
        // parameter needs one complete pair around one change.
        EXPECT_EQ (c.begins, 1);
        EXPECT_EQ (c.ends, 1);
        EXPECT_EQ (c.changes, 1);
    }

    EXPECT_TRUE (counter.gesturesBalanced());
    EXPECT_EQ (notifications, 1);

    // The same preset again: nothing to write, but it still becomes current.
    processor.apvts.state.setProperty ("preset_name", "Something else", nullptr);
    // Drops the gestures of the first load; the shown name was changed behind the manager's back,
    // to see that the second load puts it back even with no parameter to write.
    counter.reset();
    manager->loadPreset (0);

    EXPECT_TRUE (counter.touchedIds().isEmpty());
    EXPECT_EQ (manager->getCurrentName(), "Warm Lows");
    EXPECT_EQ (manager->getCurrentIndex(), 0);
    // A load that writes nothing still notifies, as the name and index may have changed for
    // whoever shows them.
    EXPECT_EQ (notifications, 2);
}

TEST_F (PresetManagerTest, LoadingSetsUnlistedParametersToDefaultsAndKeepsMonitors)
{
    makeManager();
    moveEverythingOffDefault (processor.apvts);
    // Attached after the parameters were moved, so that those writes are not counted as part of
    // the load.
    GestureCounter counter (processor);
    manager->loadPreset (0);

    EXPECT_NEAR (plainValue (processor.apvts, "b1_freq"), 120.0f, 1.0e-3f);
    EXPECT_NEAR (plainValue (processor.apvts, "b1_gain"), 4.0f, 1.0e-4f);
    EXPECT_EQ (plainValue (processor.apvts, "b1_type"), 1.0f);
    // moveEverythingOffDefault has switched the monitors on as well, so 1 here means that the load
    // left them alone.
    expectDefaultsWithMonitors (1.0f, { "b1_freq", "b1_gain", "b1_type" });

    EXPECT_TRUE (counter.gesturesBalanced());

    for (const auto& id : counter.touchedIds())
        EXPECT_FALSE (params::isMonitorParam (id)) << id;

    // Every managed parameter was off its default, so each of them must be written, including the
    // ones the preset does not mention. This is the same 39 that a saved file lists.
    EXPECT_EQ (counter.touchedIds().size(), 39);
}

TEST_F (PresetManagerTest, InitResetsTheManagedParametersAndNamesInit)
{
    makeManager();
    // A current preset is needed first: a new manager already stands at index -1 with the name
    // "Init", and the checks below would pass without loadInit doing anything.
    manager->loadPreset (63);
    moveEverythingOffDefault (processor.apvts);
    notifications = 0;

    manager->loadInit();

    expectDefaultsWithMonitors (1.0f);
    EXPECT_EQ (manager->getCurrentIndex(), -1);
    EXPECT_EQ (manager->getCurrentName(), "Init");
    // Unlike in a new instance, the name is now stored in the tree and will be saved along with
    // the state.
    EXPECT_EQ (processor.apvts.state.getProperty ("preset_name").toString(), "Init");
    EXPECT_EQ (notifications, 1);
}

// Next and previous start from the entry that the shown name belongs to, not simply from the
// stored index. If no entry has that name, next goes to the first entry and previous to the last.
TEST_F (PresetManagerTest, SteppingFollowsTheShownNameAndWraps)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> userFiles;
        // Gets the state tree as well as the manager, so a case can change the name without the
        // manager, as happens when a host restores a saved state.
        std::function<void (PresetManager&, juce::ValueTree&)> setUp;
        int step; // +1 next, -1 previous
        int expectedIndex;
        const char* expectedName;
    };

    const auto init = [] (PresetManager& m, juce::ValueTree&) { m.loadInit(); };
    // The returned function outlives this call, so index is captured by copy; the same goes for
    // name below.
    const auto load = [] (int index) { return [index] (PresetManager& m, juce::ValueTree&) { m.loadPreset (index); }; };
    const auto restoreName = [] (const char* name) { return [name] (PresetManager&, juce::ValueTree& s) { s.setProperty ("preset_name", name, nullptr); }; };

    // User files sort behind the bank: "Zed" and "Alpha" become Alpha at 76 and Zed at 77. Where a
    // user file is called "Warm Lows" like factory entry 0, the stored index decides. With 76
    // current, that entry has the shown name, so next is 77. With 77 current but "Warm Lows"
    // shown, entry 77 does not match, the search from the front finds 0, and next is 1.
    const Case cases[] = {
        { "next from Init", {}, init, +1, 0, "Warm Lows" },
        { "previous from Init, no user presets", {}, init, -1, 75, "Master Air" },
        { "previous from Init goes to the last user preset", { "Zed", "Alpha" }, init, -1, 77, "Zed" },
        { "next from a fresh instance", {}, [] (PresetManager&, juce::ValueTree&) {}, +1, 0, "Warm Lows" },
        { "next from the last entry wraps", { "Zed" }, load (76), +1, 0, "Warm Lows" },
        { "previous from the first entry wraps", { "Zed" }, load (0), -1, 76, "Zed" },
        { "previous inside the list", {}, load (40), -1, 39, "Overheads Silk" },
        { "a restored name is found in a fresh instance", {}, restoreName ("Tape Bass"), +1, 3, "Vocal Air" },
        { "a user file named Init is where Init stands", { "Init", "Zed" }, init, +1, 77, "Zed" },
        { "current user entry named like a factory preset wins",
          { "Warm Lows", "Zed" }, load (76), +1, 77, "Zed" },
        { "otherwise the factory entry of that name is found first",
          { "Warm Lows", "Zed" },
          [] (PresetManager& m, juce::ValueTree& s) { m.loadPreset (77); s.setProperty ("preset_name", "Warm Lows", nullptr); },
          +1, 1, "Tube Brightener" },
        { "an unknown restored name steps from nowhere", {}, restoreName ("Gone"), -1, 75, "Master Air" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A folder for each case instead of the fixture's, since one case's files would shift the
        // indexes of the next.
        ScratchFolder caseFolder;

        for (auto stem : c.userFiles)
            writeText (caseFolder.child (juce::String (stem) + PresetFile::fileExtension), presetText ({}));

        StoreProcessor store;
        PresetManager m (store.apvts, nullptr, caseFolder.get());
        c.setUp (m, store.apvts.state);

        if (c.step > 0)
            m.loadNext();
        else
            m.loadPrevious();

        EXPECT_EQ (m.getCurrentIndex(), c.expectedIndex);
        EXPECT_EQ (m.getCurrentName(), c.expectedName);
    }
}

TEST_F (PresetManagerTest, SaveWritesTheCleanedNameMakesItCurrentAndRescans)
{
    addUserFile ("Zed");
    makeManager();
    setPlainValue (processor.apvts, "b2_gain", -3.5f);

    // Blanks at the ends, the slash and the question mark are dropped, leaving "MyPreset".
    ASSERT_TRUE (manager->saveUserPreset (" My/Preset? "));

    EXPECT_TRUE (folder.child ("MyPreset.velmorapreset").existsAsFile());
    EXPECT_EQ (userNames(), juce::StringArray ({ "MyPreset", "Zed" }));
    // "MyPreset" sorts before "Zed", so the new entry takes 76 and pushes the older one to 77; the
    // manager has to look its entry up again after the scan.
    EXPECT_EQ (manager->getCurrentIndex(), factoryCount);
    EXPECT_EQ (manager->getPresets()[(size_t) factoryCount].category, "User");
    EXPECT_EQ (manager->getCurrentName(), "MyPreset");
    EXPECT_EQ (notifications, 1);

    // A failing save changes nothing at all.
    const auto stateBefore = processor.apvts.copyState();
    // Nothing is left of this name after cleaning, so there is no file to write.
    EXPECT_FALSE (manager->saveUserPreset ("///"));
    EXPECT_EQ (folder.listNames(), juce::StringArray ({ "MyPreset.velmorapreset", "Zed.velmorapreset" }));
    EXPECT_EQ (manager->getCurrentIndex(), factoryCount);
    EXPECT_EQ (manager->getCurrentName(), "MyPreset");
    EXPECT_TRUE (processor.apvts.copyState().isEquivalentTo (stateBefore));
    EXPECT_EQ (notifications, 1);
}

TEST_F (PresetManagerTest, NamesThatCleanToOneFileShareOneEntry)
{
    makeManager();
    setPlainValue (processor.apvts, "mix", 20.0f);
    ASSERT_TRUE (manager->saveUserPreset ("My/Preset"));
    setPlainValue (processor.apvts, "mix", 30.0f);
    // Cleans to the same file name as the first save and replaces that file without asking, so the
    // list keeps one entry.
    ASSERT_TRUE (manager->saveUserPreset ("MyPreset"));

    EXPECT_EQ (userNames(), juce::StringArray ("MyPreset"));
    EXPECT_EQ (manager->getCurrentIndex(), factoryCount);

    // Moves mix away from 30, which then has to come from the file and not from the value set
    // before the second save.
    manager->loadInit();
    manager->loadPreset (factoryCount);
    EXPECT_NEAR (plainValue (processor.apvts, "mix"), 30.0f, 1.0e-4f);
}

TEST_F (PresetManagerTest, SavedPresetLoadsBackExceptMonitors)
{
    makeManager();

    const std::pair<const char*, float> settings[] = {
        { "input_gain", -6.25f }, { "output_gain", 3.5f }, { "link", 1.0f }, { "mix", 62.5f }, { "drive_mode", 2.0f },
        { "de_emphasis", 1.0f }, { "quality", 0.0f }, { "air_mid", 12.3f }, { "air_high", 45.6f },
        { "b1_on", 0.0f }, { "b2_freq", 333.0f }, { "b3_q", 2.5f }, { "b4_type", 9.0f }, { "b5_channel", 3.0f },
    };

    // Covers each kind of parameter: gains, switches, choices, a frequency, a Q and percentages.
    for (const auto& [id, value] : settings)
        setPlainValue (processor.apvts, id, value);

    setPlainValue (processor.apvts, "b2_solo", 1.0f);
    ASSERT_TRUE (manager->saveUserPreset ("Round Trip"));

    // Clears the settings so that they must come back from the file. The monitors are then set
    // opposite to how they were saved, solo off and listen on, so a load that restored them would
    // show on either one.
    manager->loadInit();
    setPlainValue (processor.apvts, "b2_solo", 0.0f);
    setPlainValue (processor.apvts, "b4_listen", 1.0f);
    manager->loadPreset (manager->findPresetIndex (-1, "Round Trip"));

    // Values pass through a normalised float, whose error grows with the size of the value, so the
    // tolerance has a relative part. For 333 Hz it is 0.00333 + 0.0001, about 0.0034; for 1 it is
    // 0.00011.
    for (const auto& [id, value] : settings)
        EXPECT_NEAR (plainValue (processor.apvts, id), value, std::abs (value) * 1.0e-5f + 1.0e-4f) << id;

    EXPECT_EQ (plainValue (processor.apvts, "b2_solo"), 0.0f);
    EXPECT_EQ (plainValue (processor.apvts, "b4_listen"), 1.0f);
    EXPECT_EQ (manager->getCurrentName(), "Round Trip");
}

TEST_F (PresetManagerTest, UnreadableUserFileChangesNothing)
{
    addUserFile ("Vanishing");
    addUserFile ("Broken");
    makeManager();
    manager->loadPreset (10);
    notifications = 0;
    // Changed by hand after the load, so a failing load that fell back to defaults or reloaded
    // preset 10 would disturb it.
    setPlainValue (processor.apvts, "mix", 11.0f);

    // Both files are spoiled after the scan: the entries stay in the list, but one file is gone
    // and the other no longer parses, so the failure comes at load time.
    ASSERT_TRUE (folder.child ("Vanishing.velmorapreset").deleteFile());
    writeText (folder.child ("Broken.velmorapreset"), "<VelmoraPreset><PARAMS>");

    for (auto stem : { "Vanishing", "Broken" })
    {
        SCOPED_TRACE (stem);
        const auto index = manager->findPresetIndex (-1, stem);
        ASSERT_GE (index, factoryCount) << "still listed until the next scan";
        manager->loadPreset (index);

        EXPECT_NEAR (plainValue (processor.apvts, "mix"), 11.0f, 1.0e-4f);
        EXPECT_EQ (manager->getCurrentIndex(), 10);
        EXPECT_EQ (manager->getCurrentName(), "Crunchy Mids");
        EXPECT_EQ (notifications, 0);
    }
}

TEST_F (PresetManagerTest, FilesDroppedInShowAfterTheNextSave)
{
    makeManager();
    addUserFile ("Dropped");
    // The folder is not watched; a file added from outside stays unseen until something triggers a
    // scan.
    EXPECT_TRUE (userNames().isEmpty());

    ASSERT_TRUE (manager->saveUserPreset ("Saved"));
    EXPECT_EQ (userNames(), juce::StringArray ({ "Dropped", "Saved" }));
    // "Dropped" sorts first and takes 76, so the preset just saved is at 77 and not simply at the
    // first user index.
    EXPECT_EQ (manager->getCurrentIndex(), factoryCount + 1);
}

TEST_F (PresetManagerTest, RescanFollowsTheCurrentUserFileOrForgetsIt)
{
    makeManager();
    ASSERT_TRUE (manager->saveUserPreset ("Beta"));
    ASSERT_EQ (manager->getCurrentIndex(), factoryCount);

    addUserFile ("Alpha");
    manager->rescanUserPresets();
    // "Alpha" now comes before "Beta" and moves it from 76 to 77. Keeping the old number would
    // make "Alpha" current without anyone having loaded it.
    EXPECT_EQ (manager->getCurrentIndex(), factoryCount + 1);
    EXPECT_EQ (manager->getPresets()[(size_t) manager->getCurrentIndex()].name, "Beta");

    ASSERT_TRUE (folder.child ("Beta.velmorapreset").deleteFile());
    manager->rescanUserPresets();
    // With its file gone the entry cannot be current any more, but the parameters still hold its
    // sound, so the shown name stays.
    EXPECT_EQ (manager->getCurrentIndex(), -1);
    EXPECT_EQ (manager->getCurrentName(), "Beta") << "the state keeps its name";

    // A factory index stays as it is.
    manager->loadPreset (30);
    manager->rescanUserPresets();
    EXPECT_EQ (manager->getCurrentIndex(), 30);
}

TEST_F (PresetManagerTest, SaveFailsCleanlyWhenTheFolderCannotBeMade)
{
    writeText (folder.child ("plain-file"), "in the way");
    StoreProcessor store;
    // The folder would have to be made below a plain file, which the file system refuses; unlike
    // missing permissions, this fails for every user, root included.
    PresetManager blocked (store.apvts, nullptr, folder.child ("plain-file").getChildFile ("Presets"));
    blocked.loadPreset (2);
    int calls = 0;
    // Attached after the load, so that any call counted comes from the failed save.
    blocked.onChange = [&] { ++calls; };

    EXPECT_FALSE (blocked.saveUserPreset ("Anything"));
    EXPECT_EQ (blocked.getPresets().size(), (size_t) factoryCount);
    EXPECT_EQ (blocked.getCurrentIndex(), 2);
    EXPECT_EQ (blocked.getCurrentName(), "Tape Bass");
    EXPECT_EQ (calls, 0);
}

TEST_F (PresetManagerTest, SaveCreatesAMissingFolderWithItsParents)
{
    const auto nested = folder.child ("Velmora").getChildFile ("Presets");
    StoreProcessor store;
    PresetManager m (store.apvts, nullptr, nested);
    // Making a manager must not leave folders behind; the folder and its parent appear with the
    // first save.
    EXPECT_FALSE (nested.exists()) << "the scan never creates the folder";

    EXPECT_TRUE (m.saveUserPreset ("First"));
    EXPECT_TRUE (nested.getChildFile ("First.velmorapreset").existsAsFile());
}

TEST_F (PresetManagerTest, DefaultFolderIsInTheDocumentsFolder)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                              .getChildFile ("Velmora").getChildFile ("Presets");
    EXPECT_EQ (PresetManager::getUserPresetFolder(), expected);

    StoreProcessor store;
    // Without a folder argument the manager scans the real folder of whoever runs the tests, so
    // nothing is saved here and the contents of the list are not checked.
    PresetManager m (store.apvts);
    EXPECT_EQ (m.getActiveUserPresetFolder(), expected);
}

TEST_F (PresetManagerTest, FindPresetIndexPrefersTheHint)
{
    addUserFile ("Tape Bass");
    makeManager();

    // The name stands at 2 in the bank and at 76 among the user files. A hint is taken if its
    // entry has exactly this name; otherwise the first match from the front counts, so 5, -1 and
    // 1000 all give 2. Letter case matters, and a hint alone does not help a name that is not
    // there.
    EXPECT_EQ (manager->findPresetIndex (76, "Tape Bass"), 76);
    EXPECT_EQ (manager->findPresetIndex (5, "Tape Bass"), 2);
    EXPECT_EQ (manager->findPresetIndex (-1, "Tape Bass"), 2);
    EXPECT_EQ (manager->findPresetIndex (1000, "Tape Bass"), 2);
    EXPECT_EQ (manager->findPresetIndex (-1, "tape bass"), -1);
    EXPECT_EQ (manager->findPresetIndex (2, "Nothing"), -1);
}

// The processor copies the tree under the same lock; the name is never
// written while another thread holds it.
TEST_F (PresetManagerTest, PresetNameIsWrittenUnderTheTreeLock)
{
    makeManager();
    std::atomic<bool> locked { false }, released { false };

    // The lock has to be held by another thread, because a juce::CriticalSection lets the thread
    // that holds it enter again and would not make loadInit wait.
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (treeLock);
        locked = true;
        juce::Thread::sleep (100);
        // Set while the lock is still held; it is let go when the lambda ends. Whoever gets the
        // lock afterwards therefore sees released as true.
        released = true;
    });

    // Without this wait loadInit could take the lock before the holder does, and the test would
    // fail though the name was written correctly.
    while (! locked)
        std::this_thread::yield();

    // Has to wait here for up to 100 ms. A write without the lock would come back at once, while
    // released is still false.
    manager->loadInit();
    // An expectation and not an assertion, so that a failure still reaches join: destroying a
    // thread that has not been joined ends the whole test program.
    EXPECT_TRUE (released.load()) << "the name was written while the lock was held elsewhere";
    holder.join();
    EXPECT_EQ (manager->getCurrentName(), "Init");
}
