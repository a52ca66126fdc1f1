/*
 * Compares the texts of the readout formatters with exact strings, so that a change in rounding,
 * sign or unit shows up as a failed case. Signed values and frequencies run through tables of
 * inputs chosen at the edges; fixed texts and saturation tags are checked by direct calls. No test
 * leaves state behind for another, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "ui/controls/ReadoutFormat.h"

namespace
{

// Wrapped in CharPointer_UTF8 because juce::String expects plain ASCII from an ordinary char
// literal.
const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

struct SignedCase
{
    float value;
    int decimals;
    juce::String expected;
};

TEST (ReadoutFormat, SignedValuesRoundHalvesAwayFromZeroWithATypographicMinus)
{
    // The sign follows the rounded text, not the input: -0.04 at one decimal becomes 0.0 and loses
    // its minus. 3.25 is exact in binary, so it is a true half and must give 3.3 on both sides of
    // zero.
    const SignedCase cases[] {
        { 2.0f, 1, "+2.0" },
        { -3.25f, 1, minus + "3.3" },
        { 3.25f, 1, "+3.3" },
        { -0.04f, 1, "0.0" },   // rounds to zero from below: no sign
        { 0.0f, 0, "0" },
        { -12.0f, 0, minus + "12" },
        { 0.5f, 0, "+1" },      // a half goes up in magnitude, not to even
        { 2.5f, 0, "+3" },
        { -24.0f, 1, minus + "24.0" },
        { 12.345f, 2, "+12.35" },
        { 6.0f, 2, "+6.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (velmora::ui::formatSigned (c.value, c.decimals), c.expected)
            << c.value << " with " << c.decimals << " decimals";
}

TEST (ReadoutFormat, SignedReadoutNeverUsesTheAsciiHyphen)
{
    EXPECT_FALSE (velmora::ui::formatSigned (-1.0f, 1).containsChar ('-'));
}

TEST (ReadoutFormat, NonFiniteSignedValuesReadAsZero)
{
    // The requested decimals still apply to the replacement zero, and infinity gets no plus sign.
    EXPECT_EQ (velmora::ui::formatSigned (std::numeric_limits<float>::quiet_NaN(), 1), "0.0");
    EXPECT_EQ (velmora::ui::formatSigned (std::numeric_limits<float>::infinity(), 0), "0");
}

struct FrequencyCase
{
    float hz;
    juce::String expected;
};

TEST (ReadoutFormat, FrequenciesInHertzAndKilohertz)
{
    // The unit is chosen before rounding: 999.6 stays in hertz and reads 1000 Hz. The kilohertz
    // decimals are chosen after it: 9995 rounds to 10.00, so it reads 10 kHz instead of 10.00 kHz.
    const FrequencyCase cases[] {
        { 42.0f, "42 Hz" },
        { 999.4f, "999 Hz" },
        { 999.6f, "1000 Hz" },
        { 1000.0f, "1.00 kHz" },
        { 2500.0f, "2.50 kHz" },
        { 1005.0f, "1.01 kHz" },  // 1.005 is not exact in binary; the half still goes up
        { 9994.0f, "9.99 kHz" },
        { 9995.0f, "10 kHz" },
        { 12250.0f, "12.3 kHz" }, // a half goes up in magnitude
        { 12345.0f, "12.3 kHz" },
        { 20000.0f, "20 kHz" },
        { 15050.0f, "15.1 kHz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (velmora::ui::formatFrequency (c.hz), c.expected) << c.hz;
}

TEST (ReadoutFormat, FixedTextsRoundHalvesAwayFromZero)
{
    using velmora::ui::formatFixed;
    EXPECT_EQ (formatFixed (0.125f, 2), "0.13"); // exact in binary: JUCE's printing would give 0.12
    EXPECT_EQ (formatFixed (0.7071f, 2), "0.71");
    EXPECT_EQ (formatFixed (4.25f, 1), "4.3");
    EXPECT_EQ (formatFixed (12.0f, 0), "12");
    // Unlike formatSigned, this formatter writes the ASCII hyphen, and no plus on positive values.
    EXPECT_EQ (formatFixed (-2.5f, 1), "-2.5");
    EXPECT_EQ (formatFixed (-0.01f, 1), "0.0"); // no sign on a value shown as zero
}

TEST (ReadoutFormat, SaturationTagsClampTheirIndex)
{
    using velmora::ui::saturationTag;
    EXPECT_EQ (saturationTag (0), juce::String (juce::CharPointer_UTF8 ("smooth \xc2\xb7 odd")));
    EXPECT_EQ (saturationTag (3), juce::String (juce::CharPointer_UTF8 ("glue \xc2\xb7 comp")));
    EXPECT_EQ (saturationTag (10), juce::String (juce::CharPointer_UTF8 ("pure \xc2\xb7 none")));
    // Indices below the range take the first tag, those above it the last, which is 10.
    EXPECT_EQ (saturationTag (-1), saturationTag (0));
    EXPECT_EQ (saturationTag (42), saturationTag (10));
}

} // namespace
