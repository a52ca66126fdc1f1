#include "tests/fuzz/FuzzEnvironment.h"

#include "plugin/VelmoraProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace velmora::fuzz
{

namespace
{
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
std::unique_ptr<VelmoraProcessor> processor;
}

void initialiseEnvironment()
{
    if (juceInitialiser != nullptr)
        return;
    // A fresh folder per run for the documents folder and its presets.
    char pattern[] = "/tmp/velmora-fuzz-home-XXXXXX";
    if (const char* home = mkdtemp (pattern))
        setenv ("HOME", home, 1);
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    processor = std::make_unique<VelmoraProcessor>();
    processor->prepareToPlay (48000.0, 256);
}

VelmoraProcessor& sharedProcessor() { return *processor; }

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
