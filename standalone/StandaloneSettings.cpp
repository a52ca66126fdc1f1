// Built into the standalone program only. JUCE's standalone holder keeps the
// per-user settings file open for the whole run (audio set-up, window
// position, plug-in state) and writes it whole when the program quits. The
// editor's settings are lent that same object, so that the file has one owner
// and the editor's keys are part of what the holder writes.

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "ui/EditorSettings.h"

namespace
{
// Null before the holder's window exists and after it has gone; the editor
// lives inside that window, so it finds the holder whenever it asks.
juce::PropertySet* holderSettings()
{
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        return holder->settings.get();

    return nullptr;
}

[[maybe_unused]] const bool lent = (velmora::ui::setUiSettingsSource (&holderSettings), true);
} // namespace
