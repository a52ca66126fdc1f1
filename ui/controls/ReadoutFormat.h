#pragma once

// Texts shared by the editor's readouts: signed values with a typographic
// minus, frequencies in Hz or kHz, and the short character text of each
// saturation type. Stateless.

#include <juce_core/juce_core.h>

namespace velmora::ui
{

// value rounded to the given decimals (halves away from zero), printed with
// exactly that many places; "+" before a positive result, U+2212 before a
// negative one, no sign when it rounds to zero.
juce::String formatSigned (float value, int decimals);

// At or above 9995 Hz: kHz with one decimal, a trailing ".0" dropped
// ("12.3 kHz", "20 kHz"); from 1000 Hz: kHz with two decimals ("2.50 kHz");
// below: whole hertz ("42 Hz").
juce::String formatFrequency (float hz);

// a + " · " + b: the joined tags ("cut · clean") and hints of the readouts.
juce::String joinTag (const char* a, const char* b);

// value with exactly the given decimals, halves rounded away from zero on the
// value's exact decimal expansion (JUCE's float printing rounds them to even
// here); a negative value keeps an ASCII minus. For plain readouts such as
// "0.71" or "4.5".
juce::String formatFixed (float value, int decimals);

// "smooth · odd" and its siblings; the type index is clamped to 0..10.
juce::String saturationTag (int type);

} // namespace velmora::ui
