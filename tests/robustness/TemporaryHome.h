#pragma once

// Points HOME (and with it the user's documents folder and its preset folder)
// at a fresh temporary folder for the lifetime of the object, so tests never
// read or write the real user's presets.

#include <juce_core/juce_core.h>

namespace velmora::robustness
{

class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& folder() const { return home; }

private:
    juce::File home;
    juce::String previousHome;
    bool hadHome = false;
};

} // namespace velmora::robustness
