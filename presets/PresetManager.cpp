/*
 * Keeps one list of presets, factory entries first in bank order and user files after them, and
 * applies an entry's values to the parameters. A factory entry has the same index here and in
 * getFactoryPresets(), which loadPreset relies on; rescans replace the user entries behind them.
 * The name in the state tree tells which preset is current, while currentIndex is a hint that
 * findPresetIndex checks against that name. Loading and saving first call settlePendingChanges
 * and, when they succeed, end with onChange.
 */
#include "presets/PresetManager.h"

#include "plugin/Parameters.h"
#include "presets/DetachedProcess.h"
#include "presets/FactoryBank.h"
#include "presets/PresetFile.h"

#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{
    // PresetFile::createDocument writes the same property name into the saved copy of the tree.
    constexpr const char* presetNameProperty = "preset_name";
    constexpr const char* initName = "Init";
    constexpr const char* userCategory = "User";

    // Normalised values closer than this are the same setting; such a
    // parameter is not written, so the host records no gesture for it.
    constexpr float unchangedTolerance = 1.0e-7f;
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& s, juce::CriticalSection* lock)
    : PresetManager (s, lock, juce::File())
{
}

// An empty folder means no override, so the standard user folder is used. The lock may be null;
// setPresetName then writes without one.
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& s, juce::CriticalSection* lock,
                              const juce::File& folder)
    : apvts (s), treeLock (lock), userFolderOverride (folder)
{
    const auto& bank = getFactoryPresets();
    presets.reserve (bank.size());

    // Entries are added in the bank's order without skipping any, so that their indices agree with
    // the bank's.
    for (const auto& record : bank)
        presets.push_back ({ juce::String (record.name), juce::String (record.category), true, juce::File() });

    rescanUserPresets();
}

// A rescan erases and re-adds the user entries, so references to elements, and indices of user
// presets, hold until the next rescan at most.
const std::vector<PresetManager::Preset>& PresetManager::getPresets() const
{
    return presets;
}

int PresetManager::getCurrentIndex() const
{
    return currentIndex;
}

juce::String PresetManager::getCurrentName() const
{
    const auto name = apvts.state.getProperty (presetNameProperty).toString();
    if (name.isNotEmpty())
        return name;

    // The header asks every frame: hand out one shared text, not a new one.
    static const juce::String init (initName);
    return init;
}

juce::StringArray PresetManager::getCategories() const
{
    juce::StringArray categories;

    // Categories come in the order of their first preset and are compared with regard to letter
    // case. One without a preset does not appear.
    for (const auto& entry : presets)
        categories.addIfNotAlreadyThere (entry.category, false);

    return categories;
}

// The hint settles duplicate names: if a factory and a user preset are both called "Pad", the one
// last loaded is found. When the name at the hint differs, because the state's name was changed
// elsewhere, the first preset with the right name is taken, and -1 means there is none.
int PresetManager::findPresetIndex (int hint, const juce::String& name) const
{
    const auto count = (int) presets.size();

    if (hint >= 0 && hint < count && presets[(size_t) hint].name == name)
        return hint;

    for (int i = 0; i < count; ++i)
        if (presets[(size_t) i].name == name)
            return i;

    return -1;
}

void PresetManager::loadPreset (int index)
{
    // Runs before the index is checked and a reference into the list is taken, as the callback may
    // do work of its own, including a rescan.
    settlePendingChanges();

    if (index < 0 || index >= (int) presets.size())
        return;

    const auto& entry = presets[(size_t) index];

    if (entry.isFactory)
    {
        const auto& record = getFactoryPresets()[(size_t) index];

        applyValues (apvts, [&record] (const juce::String& paramId, float& value)
        {
            for (const auto& pair : record.params)
            {
                if (paramId == pair.first)
                {
                    value = pair.second;
                    return true;
                }
            }

            return false;
        });
    }
    else
    {
        const auto file = PresetFile::read (entry.file, getActiveUserPresetFolder());

        // An unreadable or malformed file ends the load before any parameter is written, so the
        // sound, the current index and the name stay as they were.
        if (file == nullptr)
            return;

        applyValues (apvts, [&file] (const juce::String& paramId, float& value)
        {
            // A parameter the file lacks, or holds with an unusable number, yields false and so
            // gets its default.
            return file->getValue (paramId, value);
        });
    }

    // The entry may not outlive a rescan started from a callback; copy the name.
    const auto name = presets[(size_t) index].name;
    currentIndex = index;
    setPresetName (name);

    if (onChange)
        onChange();
}

void PresetManager::loadInit()
{
    settlePendingChanges();

    // A getter that finds nothing sends each collected parameter to its default; monitor
    // parameters keep their state.
    applyValues (apvts, [] (const juce::String&, float&) { return false; });
    // No list entry stands for this state. Unless some preset is itself named "Init", loadNext
    // goes on to the first entry and loadPrevious to the last.
    currentIndex = -1;
    setPresetName (initName);

    if (onChange)
        onChange();
}

void PresetManager::loadPrevious()
{
    // The count and position are read after this call, so they reflect changes made by the
    // callback. loadPreset calls it again, so the callback must cope with running twice in one
    // step.
    settlePendingChanges();

    const auto count = (int) presets.size();

    if (count == 0)
        return;

    const auto position = findPresetIndex (currentIndex, getCurrentName());
    // Adding count before the subtraction keeps the remainder from going negative: with 80
    // presets, position 0 gives (0 + 79) % 80 = 79, the last one.
    loadPreset (position < 0 ? count - 1 : (position + count - 1) % count);
}

void PresetManager::loadNext()
{
    settlePendingChanges();

    const auto count = (int) presets.size();

    if (count == 0)
        return;

    const auto position = findPresetIndex (currentIndex, getCurrentName());
    loadPreset (position < 0 ? 0 : (position + 1) % count);
}

bool PresetManager::saveUserPreset (const juce::String& name)
{
    settlePendingChanges();

    const auto legalName = PresetFile::makeLegalName (name);

    if (legalName.isEmpty())
        return false;

    const auto folder = getActiveUserPresetFolder();

    // The folder is created on the first save. The second test covers a path where creation
    // reports success but no directory is there.
    if (! folder.isDirectory() && (folder.createDirectory().failed() || ! folder.isDirectory()))
        return false;

    const auto target = PresetFile::fileForName (folder, legalName);

    if (target == juce::File())
        return false;

    // copyState flushes the live values into the tree and copies it under the
    // store's lock.
    const auto document = PresetFile::createDocument (apvts.copyState(), legalName);

    if (document == nullptr || ! PresetFile::writeDocument (*document, target))
        return false;

    // The list is rebuilt first so that it contains the new file; its index is then found by file,
    // because a factory preset may have the same name.
    rescanUserPresets();

    for (size_t i = 0; i < presets.size(); ++i)
        if (! presets[i].isFactory && presets[i].file == target)
            currentIndex = (int) i;

    setPresetName (legalName);

    if (onChange)
        onChange();

    return true;
}

// Rebuilds the user part of the list from the folder. Factory entries stay in place, so a current
// index that points to one remains right; a current user preset is found again by its file, as its
// position may have changed.
void PresetManager::rescanUserPresets()
{
    juce::File remembered;

    if (currentIndex >= 0 && currentIndex < (int) presets.size() && ! presets[(size_t) currentIndex].isFactory)
        remembered = presets[(size_t) currentIndex].file;

    presets.erase (std::remove_if (presets.begin(), presets.end(), [] (const Preset& p) { return ! p.isFactory; }),
                   presets.end());

    const auto folder = getActiveUserPresetFolder();

    if (folder.isDirectory())
    {
        std::vector<juce::File> files;

        // Every file, hidden ones too; the extension is matched here because
        // the wildcard match follows the file system's letter case.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (PresetFile::hasPresetFileName (file) && PresetFile::isReadableInFolder (file, folder))
                files.push_back (file);

        // Natural order compares digits as numbers, so "Lead 2" comes before "Lead 10".
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFileNameWithoutExtension().compareNatural (b.getFileNameWithoutExtension()) < 0;
        });

        for (const auto& file : files)
            presets.push_back ({ file.getFileNameWithoutExtension(), juce::String (userCategory), false, file });
    }

    if (remembered != juce::File())
    {
        // Stays at -1 when the remembered file is gone or no longer readable.
        currentIndex = -1;

        for (size_t i = 0; i < presets.size(); ++i)
            if (! presets[i].isFactory && presets[i].file == remembered)
                currentIndex = (int) i;
    }
}

juce::File PresetManager::getUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Velmora")
        .getChildFile ("Presets");
}

juce::File PresetManager::getActiveUserPresetFolder() const
{
    return userFolderOverride != juce::File() ? userFolderOverride : getUserPresetFolder();
}

bool PresetManager::showUserPresetFolder()
{
    const auto folder = getUserPresetFolder();
    // The result is not examined here, because the test below covers both a new folder and one
    // that already existed.
    folder.createDirectory();

    if (! folder.isDirectory())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    // Detached, so that neither the opener nor the file manager it starts
    // remains a child of the host.
    return DetachedProcess::start ({ "xdg-open", folder.getFullPathName() });
   #else
    return folder.startAsProcess();
   #endif
}

void PresetManager::settlePendingChanges()
{
    if (beforeChange)
        beforeChange();
}

// The lock, if given, is held for the property write and released before onChange runs. The null
// undo manager keeps the name change out of any undo history.
void PresetManager::setPresetName (const juce::String& name)
{
    if (treeLock != nullptr)
    {
        const juce::ScopedLock sl (*treeLock);
        apvts.state.setProperty (presetNameProperty, name, nullptr);
    }
    else
    {
        apvts.state.setProperty (presetNameProperty, name, nullptr);
    }
}

// Writes every collected parameter, not just those the getter knows, so nothing from the previous
// preset remains. The getter delivers plain units, which are fitted to the parameter's range and
// then normalised; getDefaultValue is already normalised.
void PresetManager::applyValues (juce::AudioProcessorValueTreeState& store, const ValueGetter& getter)
{
    for (auto* parameter : collectParameters (store))
    {
        float value = 0.0f;
        float target = parameter->getDefaultValue();

        if (getter && getter (parameter->paramID, value))
            target = parameter->convertTo0to1 (parameter->getNormalisableRange().snapToLegalValue (value));

        setParameterValue (*parameter, target);
    }
}

// Leaves out the monitor parameters, matching createDocument, which does not save them: loading a
// preset must not reset them to their defaults.
std::vector<juce::RangedAudioParameter*> PresetManager::collectParameters (juce::AudioProcessorValueTreeState& store)
{
    std::vector<juce::RangedAudioParameter*> result;

    for (auto* parameter : store.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! params::isMonitorParam (ranged->paramID))
                result.push_back (ranged);

    return result;
}

void PresetManager::setParameterValue (juce::RangedAudioParameter& parameter, float normalised)
{
    // Both values are normalised. Near 0.5 neighbouring floats lie about 6e-8 apart, so a rounding
    // difference of one such step is skipped.
    if (std::abs (parameter.getValue() - normalised) < unchangedTolerance)
        return;

    // The gesture brackets the change so that a host recording automation sees it as one complete
    // edit; begin and end must stay paired.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

} // namespace velmora
