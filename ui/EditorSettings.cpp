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

    std::unique_ptr<juce::PropertiesFile> openSettings()
    {
        const auto options = makeUiSettingsOptions();
        return std::make_unique<juce::PropertiesFile> (getUiSettingsFile(), options);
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

void storeUiSetting (const char* key, const juce::var& value)
{
    auto settings = openSettings();
    const juce::ScopedLock lock (settings->getLock());
    settings->setValue (key, value);
    settings->saveIfNeeded();
}

double loadUiSettingDouble (const char* key, double defaultValue)
{
    auto settings = openSettings();
    const juce::ScopedLock lock (settings->getLock());
    return settings->getDoubleValue (key, defaultValue);
}

bool loadUiSettingBool (const char* key, bool defaultValue)
{
    auto settings = openSettings();
    const juce::ScopedLock lock (settings->getLock());
    return settings->getBoolValue (key, defaultValue);
}

} // namespace velmora::ui
