/*
 * Checks what a host sees of the loaded plug-in: the order, names and texts of its parameters, its
 * identity and timing, and the bus layouts it takes. The tests work on the instance held by the
 * fixture. Most walk a table of cases, look a parameter up by its host name and compare the text
 * it gives, with the case named in the trace so that a failure points at its row.
 */
#include "HostFixture.h"

using namespace velmora::hosttest;

namespace
{
    using HostParameters = HostFixture;

    // Rebuilds the published order: nine globals, five bands of eight, then the bypass. Index 26
    // gives (26 - 9) / 8 + 1 = band 3 and (26 - 9) % 8 = 1, so "Band 3 Freq"; index 48 is the last
    // band entry, "Band 5 Harmonics Only". Reordering either table here must go with the same
    // change in the plug-in.
    juce::String expectedName (int index)
    {
        static const char* globals[] = { "Input", "Output", "Link", "Mix", "Mode", "De-Emphasis", "Quality", "Mid Air", "High Air" };
        static const char* words[] = { "On", "Freq", "Gain", "Q", "Saturation", "Channel", "Solo", "Harmonics Only" };
        if (index < 9)
            return globals[index];
        if (index < 49)
            return "Band " + juce::String ((index - 9) / 8 + 1) + " " + words[(index - 9) % 8];
        return "Bypass";
    }
}

TEST_F (HostParameters, FortyNineThenTheWrappersBypass)
{
    const auto& params = plugin->getParameters();
    // 9 globals + 5 * 8 band parameters + 1 bypass. A wrong count ends the test here, since every
    // later name would be off as well.
    ASSERT_EQ (params.size(), 50);
    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (params[i]->getName (100), expectedName (i));
    }
}

TEST_F (HostParameters, DefaultsAndTheirTexts)
{
    struct Case { const char* name; const char* text; };
    const Case cases[] = {
        { "Input", "0.00 dB" }, { "Output", "0.00 dB" }, { "Link", "Off" }, { "Mix", "50 %" },
        { "Mode", "Subtle" }, { "De-Emphasis", "Off" }, { "Quality", "4x" }, { "Mid Air", "0 %" }, { "High Air", "0 %" },
        { "Band 1 On", "On" }, { "Band 1 Freq", "42.0 Hz" }, { "Band 2 Freq", "165.0 Hz" }, { "Band 3 Freq", "640.0 Hz" },
        { "Band 4 Freq", "2.50 kHz" }, { "Band 5 Freq", "9.60 kHz" }, { "Band 3 Gain", "0.00 dB" }, { "Band 5 Q", "0.71" },
        { "Band 2 Saturation", "Solid" }, { "Band 4 Channel", "Stereo" }, { "Band 1 Solo", "Off" },
        { "Band 5 Harmonics Only", "Off" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* p = findParameter (*plugin, c.name);
        ASSERT_NE (p, nullptr);
        // The text is taken from the default value and the live value is compared with that
        // default separately, so a new instance must both declare and hold these settings.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), c.text);
        EXPECT_NEAR (p->getValue(), p->getDefaultValue(), 1.0e-6f);
    }
}

TEST_F (HostParameters, ValueTextsAcrossTheRanges)
{
    // The texts pin the shape of each range. Input at 0.25 is -24 + 0.25 * 48 = -12 dB, so gain is
    // linear. Frequency at 0.5 lands on the geometric middle of 20 Hz and 20 kHz, about 632. Q
    // reaches 0.71 at the middle of 0.1 to 10. Mix at 50.5 reads 50 and at 51.5 reads 52, so
    // halves go to the even number.
    struct Case { const char* name; float normalised; const char* text; };
    const Case cases[] = {
        { "Input", 0.0f, "-24.00 dB" }, { "Input", 0.25f, "-12.00 dB" }, { "Output", 1.0f, "24.00 dB" },
        { "Band 3 Gain", 0.0f, "-12.00 dB" }, { "Band 3 Gain", 1.0f, "18.00 dB" },
        { "Band 3 Freq", 0.5f, "632.0 Hz" }, { "Band 1 Freq", 0.0f, "20.0 Hz" }, { "Band 1 Freq", 1.0f, "20.00 kHz" },
        { "Band 2 Q", 0.5f, "0.71" }, { "Band 2 Q", 1.0f, "10.00" }, { "Band 2 Q", 0.0f, "0.10" },
        { "Mix", 0.505f, "50 %" }, { "Mix", 0.515f, "52 %" }, { "Mix", 1.0f, "100 %" },
        { "Mode", 1.0f, "Aggressive" }, { "Quality", 0.0f, "Normal" }, { "Quality", 1.0f, "16x" },
        { "Band 1 Saturation", 0.0f, "Tube" }, { "Band 1 Saturation", 1.0f, "Clean" },
        { "Band 2 Channel", 1.0f, "Side" }, { "Link", 1.0f, "On" },
    };
    for (const auto& c : cases)
    {
        // The value is part of the trace because names repeat in the table.
        SCOPED_TRACE (juce::String (c.name) + " @ " + juce::String (c.normalised));
        auto* p = findParameter (*plugin, c.name);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getText (c.normalised, 100), c.text);
    }
}

TEST_F (HostParameters, FrequencyTextsReadBack)
{
    auto* p = findParameter (*plugin, "Band 4 Freq");
    ASSERT_NE (p, nullptr);
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = { { "2.5 kHz", "2.50 kHz" }, { "250 Hz", "250.0 Hz" }, { "250", "250.0 Hz" }, { "9.6 kHz", "9.60 kHz" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Typed text goes to a normalised value and back to text, so the comparison is on what a
        // user reads and not on float rounding. A bare number counts as hertz.
        EXPECT_EQ (p->getText (p->getValueForText (c.typed), 100), c.shown);
    }
}

TEST_F (HostParameters, IdentityBusesAndTiming)
{
    EXPECT_EQ (plugin->getName(), "Velmora");
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Tarnwell");
    EXPECT_EQ (plugin->getPluginDescription().version, "1.1.2");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());

    // Latency and tail are read after preparing; VST3 reports the tail in samples, so a sample
    // rate is needed to turn it into seconds.
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 0.1, 1.0e-6);
    // The wrapper publishes no program list for a single program, so the
    // host sees none or one; never more.
    EXPECT_LE (plugin->getNumPrograms(), 1);
    EXPECT_EQ (plugin->getProgramName (0), "");
}

TEST_F (HostParameters, BusLayoutsAcceptedAndRefused)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set input, output; bool accepted; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input.getDescription() + " -> " + c.output.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        // The pair is only queried and not set on the instance. Mono may widen to stereo, but
        // stereo is not folded down to mono.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted);
    }
}
