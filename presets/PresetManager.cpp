#include "presets/PresetManager.h"

namespace velmora
{

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& s, juce::CriticalSection* lock)
    : apvts (s), treeLock (lock)
{
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& s, juce::CriticalSection* lock,
                              const juce::File& folder)
    : apvts (s), treeLock (lock), userFolderOverride (folder)
{
}

const std::vector<PresetManager::Preset>& PresetManager::getPresets() const { return presets; }
int PresetManager::getCurrentIndex() const { return currentIndex; }

juce::String PresetManager::getCurrentName() const
{
    auto name = apvts.state.getProperty ("preset_name").toString();
    return name.isNotEmpty() ? name : juce::String ("Init");
}

juce::StringArray PresetManager::getCategories() const { return {}; }
int PresetManager::findPresetIndex (int, const juce::String&) const { return -1; }
void PresetManager::loadPreset (int) {}
void PresetManager::loadInit() {}
void PresetManager::loadPrevious() {}
void PresetManager::loadNext() {}
bool PresetManager::saveUserPreset (const juce::String&) { return false; }
void PresetManager::rescanUserPresets() {}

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

void PresetManager::setPresetName (const juce::String& name)
{
    if (treeLock != nullptr)
    {
        const juce::ScopedLock sl (*treeLock);
        apvts.state.setProperty ("preset_name", name, nullptr);
    }
    else
    {
        apvts.state.setProperty ("preset_name", name, nullptr);
    }
}

void PresetManager::applyValues (juce::AudioProcessorValueTreeState&, const ValueGetter&) {}
std::vector<juce::RangedAudioParameter*> PresetManager::collectParameters (juce::AudioProcessorValueTreeState&) { return {}; }
void PresetManager::setParameterValue (juce::RangedAudioParameter&, float) {}

} // namespace velmora
