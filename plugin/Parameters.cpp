/*
 * Turns the plug-in's parameter definitions into JUCE parameter objects. createLayout adds the
 * globals and then the bands, taking choice names from the tables, ranges from the range helpers
 * and text conversion from the free functions. bandId builds the band ids and isMonitorParam
 * recognises two of the band fields by prefix and suffix, so a change to the id format has to be
 * made in both. The tables are constant and no function here keeps state between calls.
 */
#include "plugin/Parameters.h"
#include "plugin/NumberText.h"

#include <cmath>

namespace velmora::params
{

// Must stay in the order createLayout adds the globals, since that order is the host's index: link
// is entry 2 here and the third parameter added there.
const std::array<const char*, kNumGlobalParameters> globalIds {
    id::inputGain, id::outputGain, id::link, id::mix, id::driveMode,
    id::deEmphasis, id::quality, id::airMid, id::airHigh
};

// Same order as the additions in createLayout's band loop. The gain of the third band, for
// example, is at 9 + 8 * 2 + 2 = host index 27.
const std::array<const char*, kParametersPerBand> bandFields {
    field::on, field::freq, field::gain, field::q,
    field::type, field::channel, field::solo, field::listen
};

// An entry's position is the choice index, which is also the plain value kept in a saved state.
// Moving or inserting entries would make saved states select another type, and the default of 2 in
// createLayout would no longer mean Solid.
const std::array<ChoiceInfo, 11> saturationTypes { {
    { "Tube", "Valve-style symmetric soft clip, odd harmonics. Safe on anything" },
    { "Warm Tube", "Darker tube, best below a few kHz" },
    { "Solid", "Transistor-style asymmetric soft clip, even and odd harmonics" },
    { "Tape", "Punchy, rounded, slightly muffled. Great on bass and kick" },
    { "Class B", "Crossover distortion. Bite on drums and percussion" },
    { "Diode", "Soft symmetric clip with more top-end than Tube" },
    { "Digital", "Hard digital clipping" },
    { "Bit", "Bit crusher, grittier on quiet material" },
    { "Rectify", "Full-wave rectifier, adds an octave up" },
    { "Half Rectify", "Half-wave rectifier, even harmonics and grit" },
    { "Clean", "No distortion: a parallel boosting EQ" },
} };

const std::array<ChoiceInfo, 5> channelModes { {
    { "Stereo", "Both channels" },
    { "Left", "Left channel only" },
    { "Right", "Right channel only" },
    { "Mid", "Centre of the stereo image" },
    { "Side", "Sides of the stereo image" },
} };

namespace
{
    constexpr float kBandDefaultFrequencies[kNumBands] { 42.0f, 165.0f, 640.0f, 2500.0f, 9600.0f };

    template <size_t N>
    juce::StringArray namesOf (const std::array<ChoiceInfo, N>& table)
    {
        // Names are added in table order, so a choice's index equals its index in the table.
        juce::StringArray names;
        for (const auto& entry : table)
            names.add (entry.name);
        return names;
    }

    juce::NormalisableRange<float> linearRange (float start, float end, float interval)
    {
        // The last 1.0f is the skew; 1 spreads the values evenly over the travel.
        return { start, end, interval, 1.0f };
    }
}

juce::StringArray driveModeChoices() { return { "Subtle", "Medium", "Aggressive" }; }
juce::StringArray qualityChoices() { return { "Normal", "4x", "16x" }; }
juce::StringArray saturationChoices() { return namesOf (saturationTypes); }
juce::StringArray channelChoices() { return namesOf (channelModes); }

float bandDefaultFrequency (int bandIndex)
{
    return kBandDefaultFrequencies[juce::jlimit (0, kNumBands - 1, bandIndex)];
}

juce::String bandId (int bandIndex, const juce::String& fieldName)
{
    // Ids count bands from 1 while the code counts from 0. Saved states find their parameters by
    // this text, so changing it would turn their entries into unknown ids, which sanitiseState
    // drops.
    return "b" + juce::String (bandIndex + 1) + "_" + fieldName;
}

bool isMonitorParam (const juce::String& parameterId)
{
    // The test is on text alone and does not check that such a parameter exists. The state code
    // uses it to pick the entries whose stored value is not loaded.
    return parameterId.startsWithChar ('b')
           && (parameterId.endsWith ("_solo") || parameterId.endsWith ("_listen"));
}

float skewForCentre (float start, float end, float centre)
{
    // JUCE maps a proportion p to p^skew, so this solves p^skew = 0.5 for the centre's proportion.
    // The centre must lie strictly between the ends: at start the logarithm is taken of 0, and at
    // end the division is by 0.
    return std::log (0.5f) / std::log ((centre - start) / (end - start));
}

juce::NormalisableRange<float> frequencyRange()
{
    // The centre's proportion is 612 / 19980 = 0.0306, which gives a skew of about 0.199. The
    // interval of 0 means no snapping.
    return { 20.0f, 20000.0f, 0.0f, skewForCentre (20.0f, 20000.0f, 632.0f) };
}

juce::NormalisableRange<float> qRange()
{
    // Here the proportion is 0.61 / 9.9 = 0.0616 and the skew comes out near 0.249.
    return { 0.1f, 10.0f, 0.0f, skewForCentre (0.1f, 10.0f, 0.71f) };
}

juce::String gainToText (float value, int)
{
    // Small negative values would otherwise print as "-0.00".
    if (std::abs (value) < 0.005f)
        value = 0.0f;
    return juce::String (value, 2) + " dB";
}

juce::String frequencyToText (float value, int)
{
    // Two decimals of a kHz are steps of 10 Hz, so 2504 Hz shows as 2.50 kHz and reads back as
    // 2500 Hz.
    if (value >= 1000.0f)
        return juce::String (value / 1000.0f, 2) + " kHz";
    return juce::String (value, 1) + " Hz";
}

juce::String percentToText (float value, int)
{
    return juce::String (juce::roundToInt (value)) + " %";
}

juce::String twoDecimalText (float value, int)
{
    return juce::String (value, 2);
}

float textToFrequency (const juce::String& text)
{
    // Splits the text into a leading run of number characters and a unit: "2.5 kHz" gives 2.5 and
    // kHz, and the k multiplies by 1000. Text without a leading number yields 0, which the
    // parameter then raises to 20 Hz.
    const auto trimmed = text.trim();
    const auto number = trimmed.initialSectionContainingOnly ("0123456789+-.eE");
    const auto unit = trimmed.substring (number.length()).trim();
    double value = readDecimal (number);

    if (unit.startsWithIgnoreCase ("k"))
        value *= 1000.0;
    // The parameter clamps to its range; only keep the narrowing defined.
    if (! std::isfinite (value))
        return value < 0.0 ? -1.0e9f : 1.0e9f; // NaN cannot come from readDecimal
    return (float) juce::jlimit (-1.0e9, 1.0e9, value);
}

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& parameterId,
                                                               const juce::String& name,
                                                               juce::NormalisableRange<float> range,
                                                               float defaultValue,
                                                               const juce::String& label,
                                                               ValueToText valueToText,
                                                               TextToValue textToValue)
{
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withLabel (label)
                          .withStringFromValueFunction (std::move (valueToText));
    // The attribute setters return a changed copy, hence the assignment. Without a reader the
    // framework takes the leading number as it stands, which would turn 2.50 kHz into 2.5.
    if (textToValue != nullptr)
        attributes = attributes.withValueFromStringFunction (std::move (textToValue));

    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID (parameterId, kParameterVersion),
                                                        name, range, defaultValue, attributes);
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    using Bool = juce::AudioParameterBool;
    using Choice = juce::AudioParameterChoice;
    auto pid = [] (const juce::String& s) { return juce::ParameterID (s, kParameterVersion); };

    // The order of the add calls is the host's parameter order, so inserting one in the middle
    // shifts the index of those after it.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (makeFloatParameter (id::inputGain, "Input", linearRange (-24.0f, 24.0f, 0.01f), 0.0f, "dB", gainToText));
    layout.add (makeFloatParameter (id::outputGain, "Output", linearRange (-24.0f, 24.0f, 0.01f), 0.0f, "dB", gainToText));
    layout.add (std::make_unique<Bool> (pid (id::link), "Link", false));
    layout.add (makeFloatParameter (id::mix, "Mix", linearRange (0.0f, 100.0f, 0.1f), 50.0f, "%", percentToText));
    layout.add (std::make_unique<Choice> (pid (id::driveMode), "Mode", driveModeChoices(), 0));
    layout.add (std::make_unique<Bool> (pid (id::deEmphasis), "De-Emphasis", false));
    // Index 1 makes 4x the default.
    layout.add (std::make_unique<Choice> (pid (id::quality), "Quality", qualityChoices(), 1));
    layout.add (makeFloatParameter (id::airMid, "Mid Air", linearRange (0.0f, 100.0f, 0.1f), 0.0f, "%", percentToText));
    layout.add (makeFloatParameter (id::airHigh, "High Air", linearRange (0.0f, 100.0f, 0.1f), 0.0f, "%", percentToText));

    const auto saturations = saturationChoices();
    const auto channels = channelChoices();

    for (int band = 0; band < kNumBands; ++band)
    {
        const juce::String prefix = "Band " + juce::String (band + 1) + " ";

        layout.add (std::make_unique<Bool> (pid (bandId (band, field::on)), prefix + "On", true));
        layout.add (makeFloatParameter (bandId (band, field::freq), prefix + "Freq", frequencyRange(),
                                        bandDefaultFrequency (band), "Hz", frequencyToText, textToFrequency));
        layout.add (makeFloatParameter (bandId (band, field::gain), prefix + "Gain", linearRange (-12.0f, 18.0f, 0.01f),
                                        0.0f, "dB", gainToText));
        layout.add (makeFloatParameter (bandId (band, field::q), prefix + "Q", qRange(), 0.71f, "", twoDecimalText));
        // Index 2 selects Solid; the 0 for the channel below selects Stereo.
        layout.add (std::make_unique<Choice> (pid (bandId (band, field::type)), prefix + "Saturation", saturations, 2));
        layout.add (std::make_unique<Choice> (pid (bandId (band, field::channel)), prefix + "Channel", channels, 0));
        layout.add (std::make_unique<Bool> (pid (bandId (band, field::solo)), prefix + "Solo", false));
        layout.add (std::make_unique<Bool> (pid (bandId (band, field::listen)), prefix + "Harmonics Only", false));
    }

    return layout;
}

} // namespace velmora::params
