#pragma once

// A processor and its editor driven as a host drives them, without a window:
// the programme signal (or silence) runs through processBlock at 48 kHz in
// host blocks between frames, each frame calls the main view's tick as its
// 33 ms timer would, and the editor sits in a HeadlessWindow whose peer
// collects what the views invalidate and paints exactly that with JUCE's
// software renderer. The editor's settings go to a private temporary file.

#include "bench/BenchSignal.h"
#include "bench/HeadlessPeer.h"
#include "plugin/VelmoraProcessor.h"
#include "ui/VelmoraEditor.h"

#include <memory>

namespace velmora::bench
{

class EditorHarness
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;
    static constexpr float kFrameSeconds = 0.033f;                                 // the main view's timer
    static constexpr int kSamplesPerFrame = (int) (kSampleRate * 0.033 + 0.5);     // 1584

    EditorHarness();
    ~EditorHarness();

    VelmoraProcessor& getProcessor() { return processor; }

    // Opens the editor at a scale (its opening size is fitted to a 3840 x 2160
    // work area, so 2 stays 2); closeEditor destroys it. openEditor closes an
    // open one first.
    void openEditor (float scale);
    void closeEditor();
    bool isOpen() const { return editor != nullptr; }
    VelmoraEditor& getEditor() { return *editor; }
    HeadlessPeer& getPeer() { return window->getHeadlessPeer(); }

    // The next stretch of the programme signal, or silence, through
    // processBlock in host blocks.
    void runAudio (int samples, bool silent);

    // One frame of the editor: MainView::tick, then the paint of what it
    // invalidated. Returns the pixels painted.
    long long frame();

    // One frame with a frame's audio before it (not part of any timing).
    long long frameWithAudio (bool silent);

    // The whole editor as the last paint left it.
    juce::Image snapshot();

private:
    juce::File settingsFile, previousSettingsFile;
    VelmoraProcessor processor;
    BenchSignal signal { kSampleRate };
    juce::AudioBuffer<float> buffer { 2, kBlockSize };
    juce::MidiBuffer midi;
    std::unique_ptr<VelmoraEditor> editor;
    std::unique_ptr<HeadlessWindow> window;
};

} // namespace velmora::bench
