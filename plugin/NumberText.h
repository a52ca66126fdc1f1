#pragma once

// Reading numbers from outside text (stored states, preset files, values a
// host types). The framework's number reader keeps the exponent in an int,
// which a long exponent ("1e4294967297") overflows.

#include <juce_core/juce_core.h>

namespace velmora
{

// The text's leading number as juce::String::getDoubleValue reads it, except
// that an exponent of more than six significant digits gives an infinity of
// the number's sign (or 0 for a negative exponent) instead of overflowing.
double readDecimal (const juce::String& text);

} // namespace velmora
