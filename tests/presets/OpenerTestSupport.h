#pragma once

// A stand-in for the desktop's folder opener, first on PATH while it lives,
// that logs how it was run; and the child processes of the test program, so
// that a test can see whether an opener left one behind.

#include "tests/presets/PresetTestSupport.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora::presettest
{

class FakeOpener
{
public:
    // A descriptor held open, without close-on-exec, while the opener lives,
    // as a host holds its files and devices; the opener logs whether it got it.
    static constexpr int kHeldDescriptor = 150;

    // An executable script called name, which waits delaySeconds, then writes
    // its log and exits. With runnable false its interpreter is missing, so
    // that it cannot be executed.
    explicit FakeOpener (const juce::String& name = "xdg-open", double delaySeconds = 0.0, bool runnable = true);
    ~FakeOpener();

    FakeOpener (const FakeOpener&) = delete;
    FakeOpener& operator= (const FakeOpener&) = delete;

    // The log of a run: the argument count, each argument on a line, then
    // "inherited" or "clean" for the held descriptor. Empty while there is
    // none after timeoutMs.
    juce::StringArray waitForRun (int timeoutMs = 5000) const;
    bool hasRun() const { return log.existsAsFile(); }
    void forgetRun() const { log.deleteFile(); }

private:
    ScratchFolder folder;
    juce::File log;
    juce::String previousPath;
    bool hadPath = false;
};

// The process ids whose parent is this process, zombies included.
std::vector<int> childProcesses();

// Waits up to timeoutMs until every child of this process that is not in
// before has gone; returns those still there.
std::vector<int> childrenLeftAfter (const std::vector<int>& before, int timeoutMs = 3000);

} // namespace velmora::presettest
