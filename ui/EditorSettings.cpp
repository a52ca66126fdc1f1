#include "ui/EditorSettings.h"

#include <juce_events/juce_events.h>

namespace velmora::ui
{

namespace
{
    // Message thread only, like every other use of the settings file.
    juce::File& settingsFileOverride()
    {
        static juce::File file;
        return file;
    }

    UiSettingsSource& settingsSource()
    {
        static UiSettingsSource source = nullptr;
        return source;
    }

    // Runs an access under the lock of the object that owns the file: the one
    // lent by the program when it has one, else a fresh object that loads the
    // file now and goes away afterwards.
    template <typename Access>
    auto withSettings (Access&& access)
    {
        std::unique_ptr<juce::PropertiesFile> fresh;
        juce::PropertySet* settings = settingsSource() != nullptr ? settingsSource()() : nullptr;
        if (settings == nullptr)
        {
            fresh = std::make_unique<juce::PropertiesFile> (getUiSettingsFile(), makeUiSettingsOptions());
            settings = fresh.get();
        }

        const juce::ScopedLock lock (settings->getLock());
        return access (*settings);
    }

    void saveNow (juce::PropertySet& settings)
    {
        if (auto* file = dynamic_cast<juce::PropertiesFile*> (&settings))
            file->saveIfNeeded();
    }
}

juce::PropertiesFile::Options makeUiSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Velmora";
   #if JUCE_LINUX || JUCE_BSD
    // The standalone wrapper keeps its settings in ~/.config on these systems.
    options.folderName = "~/.config";
   #else
    options.folderName = "Velmora";
   #endif
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File getUiSettingsFile()
{
    const auto& redirected = settingsFileOverride();
    return redirected != juce::File() ? redirected : makeUiSettingsOptions().getDefaultFile();
}

void setUiSettingsFileOverride (const juce::File& file)
{
    settingsFileOverride() = file;
}

juce::File getUiSettingsFileOverride()
{
    return settingsFileOverride();
}

void setUiSettingsSource (UiSettingsSource source)
{
    settingsSource() = source;
}

void storeUiSetting (const char* key, const juce::var& value)
{
    withSettings ([&] (juce::PropertySet& settings)
    {
        settings.setValue (key, value);
        saveNow (settings);
    });
}

double loadUiSettingDouble (const char* key, double defaultValue)
{
    return withSettings ([&] (juce::PropertySet& settings) { return settings.getDoubleValue (key, defaultValue); });
}

bool loadUiSettingBool (const char* key, bool defaultValue)
{
    return withSettings ([&] (juce::PropertySet& settings) { return settings.getBoolValue (key, defaultValue); });
}

} // namespace velmora::ui
