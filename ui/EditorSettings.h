#pragma once

// The editor's per-user settings file: the window scale ("uiScaleB2") and the
// harmonic orbit's collapsed state ("orbitCollapsed"). In a plug-in host every
// access opens a fresh juce::PropertiesFile, so no object of the file stays
// open. The standalone program keeps one object of the same file open for its
// whole run and writes it whole when it quits; it lends that object here
// (setUiSettingsSource), and every access goes through it, so that the file
// has a single owner and keeps the editor's keys.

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

// Where the program that shows the editor keeps an object of the settings
// file open, a function that returns it (null while there is none); every
// access then uses that object, saving it at once after a change. A null
// source, the default, restores a fresh object per access.
using UiSettingsSource = juce::PropertySet* (*)();
void setUiSettingsSource (UiSettingsSource source);

// Redirects every fresh access to another file (tests); an empty File
// restores the default location.
void setUiSettingsFileOverride (const juce::File& file);
juce::File getUiSettingsFileOverride();

} // namespace velmora::ui
