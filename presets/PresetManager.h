#pragma once

// The preset list (factory bank followed by the user's preset files), loading,
// "Init", saving and stepping. The current preset's name lives in the state
// tree's root property "preset_name" so that it travels with the plug-in state.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace velmora
{

class PresetManager
{
public:
    struct Preset
    {
        juce::String name;
        juce::String category;
        bool isFactory = false;
        juce::File file;
    };

    // Answers whether the preset being applied holds a value for the id and
    // writes it in the parameter's plain units.
    using ValueGetter = std::function<bool (const juce::String& paramId, float& value)>;

    // treeLock, when given, is held for every write of "preset_name" to the
    // state tree (the processor copies the tree under the same lock).
    explicit PresetManager (juce::AudioProcessorValueTreeState& apvts,
                            juce::CriticalSection* treeLock = nullptr);

    // Same, with the user folder replaced (tests use a temporary folder).
    PresetManager (juce::AudioProcessorValueTreeState& apvts,
                   juce::CriticalSection* treeLock,
                   const juce::File& userFolderOverride);

    PresetManager (const PresetManager&) = delete;
    PresetManager& operator= (const PresetManager&) = delete;
    PresetManager (PresetManager&&) = delete;
    PresetManager& operator= (PresetManager&&) = delete;

    const std::vector<Preset>& getPresets() const;
    int getCurrentIndex() const;
    juce::String getCurrentName() const;
    juce::StringArray getCategories() const;
    int findPresetIndex (int hint, const juce::String& name) const;

    void loadPreset (int index);
    void loadInit();
    void loadPrevious();
    void loadNext();

    bool saveUserPreset (const juce::String& name);
    void rescanUserPresets();

    // <documents>/Velmora/Presets. Nothing is created here.
    static juce::File getUserPresetFolder();

    // The folder this instance scans and saves into: the override when one was
    // given, otherwise getUserPresetFolder().
    juce::File getActiveUserPresetFolder() const;

    // Creates the user preset folder when it is missing and opens it in the
    // desktop's file manager ("xdg-open" started detached with an argument
    // list, no shell, leaving no child process). False when the folder cannot
    // be made or the opener not started.
    static bool showUserPresetFolder();

    std::function<void()> onChange;

    // Called on the message thread before every load, step and save, so that
    // the owner can first apply a state the host restored on another thread
    // and whose tree is still waiting for the message thread; otherwise that
    // deferred tree would later undo the preset.
    std::function<void()> beforeChange;

private:
    juce::AudioProcessorValueTreeState& apvts;
    std::vector<Preset> presets;
    int currentIndex = -1;

    juce::CriticalSection* treeLock = nullptr;
    juce::File userFolderOverride;

    void setPresetName (const juce::String& name);
    void settlePendingChanges();

    static void applyValues (juce::AudioProcessorValueTreeState& apvts, const ValueGetter& getter);
    static std::vector<juce::RangedAudioParameter*> collectParameters (juce::AudioProcessorValueTreeState& apvts);
    static void setParameterValue (juce::RangedAudioParameter& parameter, float normalised);
};

} // namespace velmora
