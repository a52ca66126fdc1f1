#pragma once

// The plug-in's 49 automatable parameters: ids, ranges, defaults, texts and
// the layout the parameter store is built from. Host order is layout order.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace velmora::params
{

constexpr int kNumBands = 5;
constexpr int kNumGlobalParameters = 9;
constexpr int kParametersPerBand = 8;
constexpr int kNumParameters = kNumGlobalParameters + kNumBands * kParametersPerBand; // 49
constexpr int kParameterVersion = 1;

// Global parameter ids, in host order (indices 0..8).
namespace id
{
    inline constexpr const char* inputGain = "input_gain";
    inline constexpr const char* outputGain = "output_gain";
    inline constexpr const char* link = "link";
    inline constexpr const char* mix = "mix";
    inline constexpr const char* driveMode = "drive_mode";
    inline constexpr const char* deEmphasis = "de_emphasis";
    inline constexpr const char* quality = "quality";
    inline constexpr const char* airMid = "air_mid";
    inline constexpr const char* airHigh = "air_high";
}

// Band fields; a band parameter id is bandId (bandIndex, field), e.g. "b3_gain".
// Host index of band i, field offset k: 9 + 8 i + k.
namespace field
{
    inline constexpr const char* on = "on";           // offset 0
    inline constexpr const char* freq = "freq";       // offset 1
    inline constexpr const char* gain = "gain";       // offset 2
    inline constexpr const char* q = "q";             // offset 3
    inline constexpr const char* type = "type";       // offset 4
    inline constexpr const char* channel = "channel"; // offset 5
    inline constexpr const char* solo = "solo";       // offset 6
    inline constexpr const char* listen = "listen";   // offset 7
}

// The global ids and band fields in layout order.
extern const std::array<const char*, kNumGlobalParameters> globalIds;
extern const std::array<const char*, kParametersPerBand> bandFields;

struct ChoiceInfo
{
    const char* name;
    const char* description;
};

// Index = velmora::dsp::SaturationType.
extern const std::array<ChoiceInfo, 11> saturationTypes;
// Index = velmora::dsp::ChannelMode.
extern const std::array<ChoiceInfo, 5> channelModes;

juce::StringArray driveModeChoices();   // "Subtle", "Medium", "Aggressive"
juce::StringArray qualityChoices();     // "Normal", "4x", "16x"
juce::StringArray saturationChoices();  // names of saturationTypes
juce::StringArray channelChoices();     // names of channelModes

// 42, 165, 640, 2500, 9600 Hz; an index below 0 gives band 1's, above 4 band 5's.
float bandDefaultFrequency (int bandIndex);

// "b" + (bandIndex + 1) + "_" + field. Any index is accepted.
juce::String bandId (int bandIndex, const juce::String& field);

// True for the band solo and listen switches ("b..._solo", "b..._listen").
bool isMonitorParam (const juce::String& parameterId);

// 20 Hz .. 20 kHz, continuous, 632 Hz at mid-travel.
juce::NormalisableRange<float> frequencyRange();
// 0.1 .. 10, continuous, 0.71 at mid-travel.
juce::NormalisableRange<float> qRange();
// ln 0.5 / ln ((centre - start) / (end - start)), in single precision.
float skewForCentre (float start, float end, float centre);

// Value-to-text functions; the maximum length is ignored.
juce::String gainToText (float value, int maximumLength);       // "-3.50 dB", never "-0.00 dB"
juce::String frequencyToText (float value, int maximumLength);  // "42.0 Hz", "2.50 kHz"
juce::String percentToText (float value, int maximumLength);    // "50 %"
juce::String twoDecimalText (float value, int maximumLength);   // "0.71"

// Reads a frequency text as the parameters write it: "2.5 kHz" and "2.5k" are
// 2500 Hz; "250 Hz" and "250" are 250 Hz.
float textToFrequency (const juce::String& text);

using ValueToText = std::function<juce::String (float, int)>;
using TextToValue = std::function<float (const juce::String&)>;

// A float parameter with ParameterID (id, 1), the label and the value-to-text
// function; textToValue replaces the framework's text reading when given.
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& parameterId,
                                                               const juce::String& name,
                                                               juce::NormalisableRange<float> range,
                                                               float defaultValue,
                                                               const juce::String& label,
                                                               ValueToText valueToText,
                                                               TextToValue textToValue = nullptr);

// A new set of the 49 parameter objects, in host order.
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

} // namespace velmora::params
