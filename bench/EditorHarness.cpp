/*
 * Runs a processor and its editor in step: audio goes through processBlock in blocks, then a tick
 * lets the views invalidate areas, and the peer paints them. The constructor redirects the
 * editor's settings file and work area, which are shared beyond this object, and the destructor
 * puts the settings file back and clears the work area override. openEditor() must come before any
 * call that reaches the editor or its peer.
 */
#include "bench/EditorHarness.h"

#include "ui/EditorSettings.h"

namespace velmora::bench
{

EditorHarness::EditorHarness()
    : settingsFile (juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("velmora-bench-" + juce::Uuid().toString() + ".settings")),
      previousSettingsFile (ui::getUiSettingsFileOverride())
{
    ui::setUiSettingsFileOverride (settingsFile);
    VelmoraEditor::setWorkAreaOverride (juce::Rectangle<int> (0, 0, 3840, 2160));
    processor.prepareToPlay (kSampleRate, kBlockSize);
}

EditorHarness::~EditorHarness()
{
    closeEditor();
    processor.releaseResources();
    VelmoraEditor::setWorkAreaOverride (std::nullopt);
    ui::setUiSettingsFileOverride (previousSettingsFile);
    settingsFile.deleteFile();
}

void EditorHarness::openEditor (float scale)
{
    closeEditor();
    processor.uiScale = scale;
    editor = std::make_unique<VelmoraEditor> (processor);
    // Only the frames below drive the view; its own timer would tick it a
    // second time whenever a message loop ran.
    editor->getMainView().stopTimer();
    window = std::make_unique<HeadlessWindow> (*editor);
}

void EditorHarness::closeEditor()
{
    // The window refers to the editor as its content and detaches it when destroyed, so it has to
    // go first.
    window.reset();
    editor.reset();
}

void EditorHarness::runAudio (int samples, bool silent)
{
    while (samples > 0)
    {
        const int n = juce::jmin (samples, kBlockSize);
        // A frame of 1584 samples runs as three blocks of 512 and one of 48. The last argument
        // keeps the allocation when the block shrinks; old samples may remain, but both branches
        // below overwrite them.
        buffer.setSize (2, n, false, false, true);
        if (silent)
            buffer.clear();
        else
            signal.read (buffer.getWritePointer (0), buffer.getWritePointer (1), n);
        processor.processBlock (buffer, midi);
        samples -= n;
    }
}

long long EditorHarness::frame()
{
    editor->getMainView().tick (kFrameSeconds);
    return getPeer().paintPending();
}

long long EditorHarness::frameWithAudio (bool silent)
{
    runAudio (kSamplesPerFrame, silent);
    return frame();
}

juce::Image EditorHarness::snapshot()
{
    getPeer().paintPending();
    // Image copies share their pixels, so a real copy is needed to keep later paints out of the
    // snapshot.
    return getPeer().getBackBuffer().createCopy();
}

} // namespace velmora::bench
