/*
 * Runs a table of decimal texts through readDecimal and compares each result with the expected
 * double, from plain numbers to exponents too large for 32 bits.
 */
#include <gtest/gtest.h>

#include "plugin/NumberText.h"

#include <cmath>

TEST (NumberText, ReadsLikeTheFrameworkButSurvivesLongExponents)
{
    struct Case { const char* text; double expected; };
    // 4294967297 is 2^32 + 1, so an exponent kept in 32 bits would wrap to 1 and the text would
    // read as 10 instead of infinity.
    const Case cases[] = {
        { "120", 120.0 },
        { "  -3.5", -3.5 },
        { "2.5e3", 2500.0 },
        { "1e-3", 0.001 },
        { "1e999999", HUGE_VAL },        // six digits: the framework's own reading
        { "1e4294967297", HUGE_VAL },    // would overflow the exponent
        { "-1e4294967297", -HUGE_VAL },
        { "1e-4294967297", 0.0 },
        { "7e+0000000000000012", 7.0e12 }, // leading zeros are not significant
        { "abc", 0.0 },
        { "", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const double v = velmora::readDecimal (c.text);
        // Infinities need the exact comparison: EXPECT_DOUBLE_EQ tolerates a few units in the last
        // place, so it would also accept the largest finite double.
        if (std::isinf (c.expected))
            EXPECT_EQ (v, c.expected);
        else
            EXPECT_DOUBLE_EQ (v, c.expected);
    }
}
