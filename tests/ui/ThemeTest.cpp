// The theme's pure functions: colour ramps, fonts and the two display
// mappings, checked against worked values.

#include <gtest/gtest.h>

#include "dsp/HarmonicEngine.h"
#include "ui/Theme.h"

#include <cmath>
#include <limits>

using namespace velmora::ui;

namespace
{
// Quiet NaN compares false with everything, itself included, so a plain range clamp can let it
// through; the tables below give it rows of its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Turns a colour into hex text with its alpha, so a failed comparison prints two readable colours
// and a difference in alpha alone still fails.
juce::String hex (juce::Colour c) { return c.toDisplayString (true); }
}

TEST (ThemeHeatColour, StopsClampsAndSegments)
{
    struct Case { float heat; juce::uint32 expected; };
    // Positive infinity is expected at the bottom of the ramp, not the top: 7.5 clamps to the last
    // colour, while infinity counts as not finite and gives the first. A clamp placed ahead of the
    // finite check would break that row.
    const Case cases[] {
        { kNaN, 0xffb9ccff }, { -kInf, 0xffb9ccff }, { kInf, 0xffb9ccff }, // not finite reads as 0
        { -3.0f, 0xffb9ccff }, { 0.0f, 0xffb9ccff },
        { 0.38f, 0xffffce6e }, { 0.66f, 0xffff8c30 },
        { 1.0f, 0xffff3a48 }, { 7.5f, 0xffff3a48 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.heat);
        EXPECT_EQ (hex (theme::heatColour (c.heat)), hex (juce::Colour (c.expected)));
    }
}

TEST (ThemeHeatColour, InterpolatesWithinTheSegmentOfTheHeat)
{
    // Midway between the second and third stop.
    const auto expected = juce::Colour (0xffffce6e).interpolatedWith (juce::Colour (0xffff8c30), 0.5f);
    // The stops on either side are 0.38 and 0.66, so 0.52 is (0.52 - 0.38) / 0.28 = 0.5 of the way
    // between their colours.
    EXPECT_EQ (hex (theme::heatColour (0.52f)), hex (expected));

    // Just above a stop starts the next segment, so the colour is continuous.
    const auto justAbove = theme::heatColour (0.3801f);
    // 0.3801 is only 0.0001 / 0.28, about 0.04 percent, into the next segment, so each channel
    // must still be within 0.01 of the stop's colour. Choosing the wrong segment or measuring from
    // the wrong stop would show here as a jump.
    EXPECT_NEAR (justAbove.getFloatRed(), juce::Colour (0xffffce6e).getFloatRed(), 0.01f);
    EXPECT_NEAR (justAbove.getFloatGreen(), juce::Colour (0xffffce6e).getFloatGreen(), 0.01f);
}

TEST (ThemeBandColour, BandsAreTheRampColoursAndPositionsInterpolate)
{
    const juce::uint32 ramp[] { 0xffd43cf0, 0xff9d4cf4, 0xff7458f2, 0xff4c7bf0, 0xff3cb2f2 };
    for (int band = 0; band < 5; ++band)
    {
        SCOPED_TRACE (band);
        EXPECT_EQ (hex (theme::bandColour (band)), hex (juce::Colour (ramp[band])));
    }

    // The named colours and the ramp have to agree: changing violet or blue without the matching
    // ramp entry, or the reverse, fails here.
    EXPECT_EQ (hex (theme::bandColour (1)), hex (theme::violet));
    EXPECT_EQ (hex (theme::bandColour (3)), hex (theme::blue));

    // Five colours spread over 0 to 1 lie 0.25 apart, so 0.125 is halfway between the first two.
    EXPECT_EQ (hex (theme::bandColourAt (0.125f)),
               hex (juce::Colour (ramp[0]).interpolatedWith (juce::Colour (ramp[1]), 0.5f)));
    // Positions outside 0 to 1 hold the nearest end colour, and NaN takes the first one.
    EXPECT_EQ (hex (theme::bandColourAt (-1.0f)), hex (juce::Colour (ramp[0])));
    EXPECT_EQ (hex (theme::bandColourAt (3.0f)), hex (juce::Colour (ramp[4])));
    EXPECT_EQ (hex (theme::bandColourAt (kNaN)), hex (juce::Colour (ramp[0])));
}

TEST (ThemeAccent, AlphaIsClampedFraction)
{
    EXPECT_EQ (theme::accentWithAlpha (-0.5f).getAlpha(), 0);
    EXPECT_EQ (theme::accentWithAlpha (0.0f).getAlpha(), 0);
    EXPECT_EQ (theme::accentWithAlpha (2.0f).getAlpha(), 255);
    // The expected alpha comes from JUCE's own conversion of 0.5, so the test does not depend on
    // which way the half step of 255 is rounded.
    EXPECT_EQ (theme::accentWithAlpha (0.5f).getAlpha(), juce::Colour (0xff8c96ff).withAlpha (0.5f).getAlpha());
    // Setting the alpha back to 255 leaves the colour channels to compare, which shows that the
    // fraction changes nothing but the alpha.
    EXPECT_EQ (theme::accentWithAlpha (0.5f).withAlpha ((juce::uint8) 255).getARGB(), 0xff8c96ffu);
}

TEST (ThemeFonts, WeightsPickTheEmbeddedStyles)
{
    const auto regular = theme::makeFont (14.0f, 1);
    const auto semibold = theme::makeFont (14.0f, 2);
    const auto bold = theme::makeFont (14.0f, 3);

    // Weight 0 and any unknown weight fall back to the regular face.
    for (const int weight : { 0, 7, -2 })
    {
        SCOPED_TRACE (weight);
        const auto font = theme::makeFont (14.0f, weight);
        // Typefaces are compared by pointer, so an equal-looking second copy of the regular face
        // would fail too.
        EXPECT_EQ (font.getTypefacePtr(), regular.getTypefacePtr());
        EXPECT_EQ (font.getTypefaceStyle(), regular.getTypefaceStyle());
    }

    EXPECT_EQ (regular.getTypefaceName(), "Open Sans");
    // All three pairs are compared, because two weights sharing one face would otherwise go
    // unnoticed.
    EXPECT_NE (semibold.getTypefacePtr(), regular.getTypefacePtr());
    EXPECT_NE (bold.getTypefacePtr(), regular.getTypefacePtr());
    EXPECT_NE (bold.getTypefacePtr(), semibold.getTypefacePtr());
    EXPECT_TRUE (bold.getTypefaceStyle().containsIgnoreCase ("bold"));

    // The same face every time: the typefaces are made once.
    EXPECT_EQ (theme::makeFont (9.0f, 2).getTypefacePtr(), semibold.getTypefacePtr());

    // Heavier weights draw wider text.
    EXPECT_LT (regular.getStringWidthFloat ("HARMONIC ORBIT"), bold.getStringWidthFloat ("HARMONIC ORBIT"));
}

TEST (ThemeFonts, HeightAndKerning)
{
    EXPECT_FLOAT_EQ (theme::makeFont (17.0f, 2).getHeight(), 17.0f);
    // Without a third argument the kerning is 0; the next check passes one and expects it back
    // unchanged.
    EXPECT_FLOAT_EQ (theme::makeFont (14.0f, 1).getExtraKerningFactor(), 0.0f);
    EXPECT_FLOAT_EQ (theme::makeFont (14.0f, 1, 0.08f).getExtraKerningFactor(), 0.08f);

    // A kerning that is not a number must not reach the layout.
    const auto poisoned = theme::makeFont (14.0f, 1, kNaN);
    EXPECT_FLOAT_EQ (poisoned.getExtraKerningFactor(), 0.0f);
    EXPECT_TRUE (std::isfinite (poisoned.getStringWidthFloat ("Velmora")));
}

TEST (ThemeFonts, MonoFontIsEightPercentTaller)
{
    const auto bold = theme::monoFont (13.0f, true);
    // 13 x 1.08 = 14.04, and below 10 x 1.08 = 10.8. The caller's size is therefore not the height
    // the font reports.
    EXPECT_NEAR (bold.getHeight(), 14.04f, 1.0e-4f);
    EXPECT_TRUE (bold.getTypefaceStyle().containsIgnoreCase ("bold"));
    EXPECT_EQ (bold.getTypefaceName(), "Noto Sans Mono");

    const auto regular = theme::monoFont (10.0f, false);
    EXPECT_NEAR (regular.getHeight(), 10.8f, 1.0e-4f);
    EXPECT_NE (regular.getTypefacePtr(), bold.getTypefacePtr());

    // Monospaced: every digit has the same advance.
    EXPECT_FLOAT_EQ (regular.getStringWidthFloat ("1111"), regular.getStringWidthFloat ("8888"));
}

TEST (ThemeBackdrop, GradientFollowsTheMainViewCoordinates)
{
    // A child at y 58 that fills its backdrop with offset 58 must match the
    // main view's own backdrop at the same place.
    juce::Image whole (juce::Image::ARGB, 40, 900, true);
    {
        // The inner block ends the Graphics object before any pixel is read, so drawing into the
        // image has finished by then.
        juce::Graphics g (whole);
        theme::fillBackdrop (g, { 0.0f, 0.0f, 40.0f, 900.0f }, 0.0f);
    }
    juce::Image child (juce::Image::ARGB, 40, 382, true);
    {
        juce::Graphics g (child);
        // The rectangle is in the child's own coordinates; the last argument says how far down the
        // main view its top lies. Row 100 of the child must then match row 158 of the whole image.
        theme::fillBackdrop (g, { 0.0f, 0.0f, 40.0f, 382.0f }, 58.0f);
    }

    for (const int y : { 0, 100, 300, 381 })
    {
        SCOPED_TRACE (y);
        const auto a = whole.getPixelAt (20, y + 58);
        const auto b = child.getPixelAt (20, y);
        // One step out of 255 is allowed per channel, since the two gradients may round
        // differently.
        EXPECT_NEAR (a.getRed(), b.getRed(), 1);
        EXPECT_NEAR (a.getGreen(), b.getGreen(), 1);
        EXPECT_NEAR (a.getBlue(), b.getBlue(), 1);
    }

    // The ends and the middle stop are the three backdrop colours.
    auto near = [] (juce::Colour a, juce::Colour b) { return std::abs (a.getRed() - b.getRed()) <= 1
                                                          && std::abs (a.getGreen() - b.getGreen()) <= 1
                                                          && std::abs (a.getBlue() - b.getBlue()) <= 1; };
    EXPECT_TRUE (near (whole.getPixelAt (20, 0), theme::backdropTop));
    // Row 360 of 900 puts the middle stop at 0.4 of the height, not at the centre.
    EXPECT_TRUE (near (whole.getPixelAt (20, 360), theme::backdrop));
    // Row 899 is the last one in the image and lies just short of the gradient's end, which the
    // one-step tolerance absorbs.
    EXPECT_TRUE (near (whole.getPixelAt (20, 899), theme::backdropBottom));
}

TEST (ThemeMappings, HarmonicDisplayGainAgainstWorkedValues)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        const float drive = velmora::dsp::driveGainForMode (mode);
        struct Case { float gainDb; float factor; float tolerance; };
        // Factors are relative to the mode's drive, so one table serves all three modes. Zero,
        // negative and NaN gains leave the drive as it is; for positive gains the factor falls as
        // the gain rises, from the cap of 32 through 1 at 6 dB to 0.192 at 18 dB.
        const Case cases[] {
            { 6.0f, 1.0f, 0.0f },       // exactly the mode's drive
            { 0.0f, 1.0f, 0.0f }, { -12.0f, 1.0f, 0.0f }, { kNaN, 1.0f, 0.0f },
            { 0.01f, 32.0f, 0.0f },     // capped
            { 0.5f, 11.0f, 0.1f },
            { 1.0f, 5.95f, 0.01f },
            { 3.0f, 2.11f, 0.01f },
            { 12.0f, 0.394f, 0.001f },
            { 18.0f, 0.192f, 0.001f },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (mode) + " / " + juce::String (c.gainDb));
            // A tolerance of 0 marks rows that must match to the last bit. The others scale their
            // tolerance by the drive, so 0.01 at 1 dB means 5.94 to 5.96 times the drive in every
            // mode.
            if (c.tolerance == 0.0f)
                EXPECT_EQ (harmonicDisplayGain (mode, c.gainDb), drive * c.factor);
            else
                EXPECT_NEAR (harmonicDisplayGain (mode, c.gainDb), drive * c.factor, drive * c.tolerance);
        }
    }
}

TEST (ThemeMappings, ThdMeterPositionAgainstWorkedValues)
{
    struct Case { float percent; float position; float tolerance; };
    // Positions run from 0 at 0.05 percent to 1 at 20 percent. The 0.1 row fits a logarithmic
    // scale between its neighbours: log 2 / log 6 = 0.387 of the way from 0.05 to 0.3, and 0.387 x
    // 0.18 = 0.0696.
    const Case cases[] {
        { kNaN, 0.0f, 0.0f }, { -1.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f }, { 0.05f, 0.0f, 0.0f },
        { 0.1f, 0.0696f, 1.0e-4f },
        { 0.3f, 0.18f, 1.0e-6f },
        { 1.0f, 0.3f, 1.0e-6f },
        { 3.0f, 0.496f, 1.0e-3f },
        { 10.0f, 0.8256f, 1.0e-4f },
        { 12.0f, 0.9f, 1.0e-6f },
        { 20.0f, 1.0f, 0.0f }, { 500.0f, 1.0f, 0.0f }, { kInf, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        // With a tolerance of 0 this demands the exact value, so the rows beyond either end must
        // be clamped to exactly 0 or 1.
        EXPECT_NEAR (thdMeterPosition (c.percent), c.position, c.tolerance);
    }

    // Monotonic over the whole scale.
    float previous = 0.0f;
    // Steps of 7 percent start below the 0.05 floor and run past the 20 percent ceiling, crossing
    // every segment and both flat ends.
    for (float p = 0.04f; p < 25.0f; p *= 1.07f)
    {
        const float position = thdMeterPosition (p);
        // Equality is allowed because the position stays at 0 below the floor and at 1 above the
        // ceiling.
        EXPECT_GE (position, previous) << p;
        previous = position;
    }
}
