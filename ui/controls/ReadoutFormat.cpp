#include "ui/controls/ReadoutFormat.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr int kMaxDecimals = 6;

    // |value| / divisor rounded to the given decimals, halves away from zero
    // on the exact decimal value, with exactly that many places (no point for
    // 0 places). JUCE's float printing rounds halves to even here, and a
    // quotient such as 9995 / 1000 is not exact in binary, so the rounding is
    // done in whole units: a float times 10^6 or less is exact in double, and
    // so is the remainder of the division below.
    juce::String decimalText (float value, int decimals, double divisor = 1.0)
    {
        decimals = juce::jlimit (0, kMaxDecimals, decimals);
        const double scale = std::pow (10.0, decimals);
        const double units = std::abs ((double) value) * scale;

        double quotient = std::floor (units / divisor);
        double remainder = units - quotient * divisor;
        if (remainder < 0.0)      { quotient -= 1.0; remainder += divisor; }
        if (remainder >= divisor) { quotient += 1.0; remainder -= divisor; }
        if (remainder * 2.0 >= divisor)
            quotient += 1.0;

        const auto whole = (juce::int64) std::floor (quotient / scale);
        auto text = juce::String (whole);
        if (decimals > 0)
        {
            const auto fraction = (juce::int64) (quotient - (double) whole * scale);
            text << "." << juce::String (fraction).paddedLeft ('0', decimals);
        }
        return text;
    }
}

juce::String formatSigned (float value, int decimals)
{
    if (! std::isfinite (value))
        value = 0.0f;

    decimals = juce::jlimit (0, kMaxDecimals, decimals);
    const float scale = std::pow (10.0f, (float) decimals);
    const float r = std::round (value * scale) / scale;

    // r is already on the decimal grid; printing it cannot round again.
    const auto digits = decimalText (r, decimals);
    if (r > 0.0f)
        return "+" + digits;
    if (r < 0.0f)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + digits;
    return digits;
}

juce::String formatFixed (float value, int decimals)
{
    if (! std::isfinite (value))
        value = 0.0f;

    const auto digits = decimalText (value, decimals);
    const bool negative = value < 0.0f && digits.containsAnyOf ("123456789");
    return negative ? "-" + digits : digits;
}

juce::String formatFrequency (float hz)
{
    if (! std::isfinite (hz))
        hz = 0.0f;

    if (hz >= 9995.0f)
    {
        auto text = decimalText (hz, 1, 1000.0);
        if (text.endsWith (".0"))
            text = text.dropLastCharacters (2);
        return text + " kHz";
    }

    if (hz >= 1000.0f)
        return decimalText (hz, 2, 1000.0) + " kHz";

    return juce::String (juce::roundToInt (hz)) + " Hz";
}

juce::String joinTag (const char* a, const char* b)
{
    return juce::String (a) + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + juce::String (b);
}

juce::String saturationTag (int type)
{
    static const char* const tags[] {
        "smooth \xc2\xb7 odd",  "dark \xc2\xb7 odd",       "punch \xc2\xb7 even",
        "glue \xc2\xb7 comp",   "grit \xc2\xb7 crossover", "bright \xc2\xb7 odd+",
        "hard \xc2\xb7 clip",   "crush \xc2\xb7 lo-fi",    "octave \xc2\xb7 fuzz",
        "buzzy \xc2\xb7 even",  "pure \xc2\xb7 none",
    };
    return juce::String (juce::CharPointer_UTF8 (tags[juce::jlimit (0, 10, type)]));
}

} // namespace velmora::ui
