#include "plugin/NumberText.h"

#include <limits>

namespace velmora
{

namespace
{
    // True, with result set, when the text's number has an exponent too long
    // for the framework's reader; such a number is far outside the float range.
    bool readsAsHugeExponent (const juce::String& text, double& result)
    {
        auto t = text.getCharPointer();
        t.incrementToEndOfWhitespace();

        const bool negativeNumber = (*t == '-');
        if (*t == '+' || *t == '-')
            ++t;

        bool anyDigit = false;
        for (; t.isDigit(); ++t)
            anyDigit = true;

        if (*t == '.')
            for (++t; t.isDigit(); ++t)
                anyDigit = true;

        if (! anyDigit || (*t != 'e' && *t != 'E'))
            return false;

        ++t;
        const bool negativeExponent = (*t == '-');
        if (*t == '+' || *t == '-')
            ++t;

        while (*t == '0')
            ++t;

        int significantDigits = 0;
        for (; t.isDigit(); ++t)
            ++significantDigits;

        if (significantDigits <= 6)
            return false;

        const double magnitude = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
        result = negativeNumber ? -magnitude : magnitude;
        return true;
    }
}

double readDecimal (const juce::String& text)
{
    double result = 0.0;
    if (readsAsHugeExponent (text, result))
        return result;
    return text.getDoubleValue();
}

} // namespace velmora
