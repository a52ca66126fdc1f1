#include "tests/fuzz/FuzzEnvironment.h"

#include "plugin/VelmoraProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace juce
{
// The message loop's single step (juce_events, Linux): dispatches one pending
// message, or returns false at once when there is none.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace velmora::fuzz
{

namespace
{
// Made once and never destroyed: libFuzzer leaves through exit(), after which
// JUCE's own statics may already be gone, so tearing these down then would
// touch freed memory. Reachable from here, they are not reported as leaks.
juce::ScopedJuceInitialiser_GUI* juceInitialiser = nullptr;
VelmoraProcessor* processor = nullptr;
}

void initialiseEnvironment()
{
    if (juceInitialiser != nullptr)
        return;
    // A fresh folder per run for the documents folder and its presets.
    char pattern[] = "/tmp/velmora-fuzz-home-XXXXXX";
    if (const char* home = mkdtemp (pattern))
        setenv ("HOME", home, 1);
    juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    processor = new VelmoraProcessor();
    processor->prepareToPlay (48000.0, 256);
}

VelmoraProcessor& sharedProcessor() { return *processor; }

void dispatchPendingMessages()
{
    // Bounded, in case something keeps posting.
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

void requireParametersInRange (VelmoraProcessor& p)
{
    for (auto* base : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (ranged == nullptr)
            continue;
        const float normalised = ranged->getValue();
        const auto* raw = p.apvts.getRawParameterValue (ranged->getParameterID());
        const float plain = raw != nullptr ? raw->load() : 0.0f;
        const auto& range = ranged->getNormalisableRange();
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f
            || ! std::isfinite (plain) || plain < range.start || plain > range.end)
        {
            std::fprintf (stderr, "parameter %s out of range: normalised %g, plain %g\n",
                          ranged->getParameterID().toRawUTF8(), (double) normalised, (double) plain);
            std::abort();
        }
    }
}

} // namespace velmora::fuzz
