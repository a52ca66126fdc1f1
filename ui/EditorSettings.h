#pragma once

// The editor's per-user settings file: the window scale ("uiScaleB2") and the
// harmonic orbit's collapsed state ("orbitCollapsed"). Every access opens a
// fresh juce::PropertiesFile, so no object of the file stays open and the
// standalone wrapper, which keeps its own copy of the same file, sees changes
// written here the next time it loads.

#include <juce_data_structures/juce_data_structures.h>

namespace velmora::ui
{

// Application "Velmora", suffix ".settings", XML. The folder follows the
// standalone wrapper so that both share one file: ~/.config/Velmora.settings
// on Linux, the application-data folder "Velmora" elsewhere.
juce::PropertiesFile::Options makeUiSettingsOptions();

// Sets one key (stored as the value's text) and saves at once if it changed.
// The save result is not reported: a settings file that cannot be written
// only loses the remembered value.
void storeUiSetting (const char* key, const juce::var& value);

// Readers: a missing or unreadable file gives the default.
double loadUiSettingDouble (const char* key, double defaultValue);
bool loadUiSettingBool (const char* key, bool defaultValue);

// The file every access uses: the default location, or the override below.
juce::File getUiSettingsFile();

// Redirects every access to another file (tests); an empty File restores the
// default location.
void setUiSettingsFileOverride (const juce::File& file);
juce::File getUiSettingsFileOverride();

} // namespace velmora::ui
