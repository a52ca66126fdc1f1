/*
 * Pins down what hosts and users see of the parameters: order, ids, names, defaults, ranges, the
 * conversion between values and texts, and the choice tables. The fixture builds a new
 * VelmoraProcessor for each test, so checks on defaults see an untouched store, while the tests of
 * free functions and tables run without a processor. Order and ids are checked by position;
 * defaults and ranges are looked up by id.
 */
#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"

namespace params = velmora::params;

namespace
{
    class ParameterLayoutTest : public ::testing::Test
    {
    protected:
        VelmoraProcessor processor;

        // The cast result is dereferenced unchecked, so the index must be below the parameter
        // count and the parameter must be a ranged one.
        juce::RangedAudioParameter& at (int index)
        {
            return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        }

        juce::String idAt (int index)
        {
            return dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index])->paramID;
        }
    };
}

TEST_F (ParameterLayoutTest, HostOrderIdsAndNames)
{
    // An ASSERT rather than an EXPECT: the loops below index up to 48 and dereference what they
    // find, so a wrong count has to end the test here.
    ASSERT_EQ (processor.getParameters().size(), params::kNumParameters);

    const char* globals[][2] = {
        { "input_gain", "Input" }, { "output_gain", "Output" }, { "link", "Link" }, { "mix", "Mix" },
        { "drive_mode", "Mode" }, { "de_emphasis", "De-Emphasis" }, { "quality", "Quality" },
        { "air_mid", "Mid Air" }, { "air_high", "High Air" },
    };
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (idAt (i), globals[i][0]);
        EXPECT_EQ (at (i).getName (100), globals[i][1]);
    }

    const char* fields[][2] = {
        { "on", "On" }, { "freq", "Freq" }, { "gain", "Gain" }, { "q", "Q" },
        { "type", "Saturation" }, { "channel", "Channel" }, { "solo", "Solo" }, { "listen", "Harmonics Only" },
    };
    for (int band = 0; band < 5; ++band)
        for (int k = 0; k < 8; ++k)
        {
            // Nine globals come first, then eight fields per band. Band 4 with field 7 gives 9 +
            // 32 + 7 = 48, the last of 49 parameters. Ids and names count bands from 1, the index
            // from 0.
            const int index = 9 + 8 * band + k;
            SCOPED_TRACE (index);
            EXPECT_EQ (idAt (index), "b" + juce::String (band + 1) + "_" + fields[k][0]);
            EXPECT_EQ (at (index).getName (100), "Band " + juce::String (band + 1) + " " + fields[k][1]);
        }

    EXPECT_EQ (idAt (9), "b1_on");
    EXPECT_EQ (idAt (16), "b1_listen");
    EXPECT_EQ (idAt (48), "b5_listen");
}

TEST_F (ParameterLayoutTest, FreshStoreShowsDefaults)
{
    struct Case { const char* id; const char* text; };
    const Case cases[] = {
        { "input_gain", "0.00 dB" }, { "output_gain", "0.00 dB" }, { "link", "Off" }, { "mix", "50 %" },
        { "drive_mode", "Subtle" }, { "de_emphasis", "Off" }, { "quality", "4x" },
        { "air_mid", "0 %" }, { "air_high", "0 %" },
        { "b1_on", "On" }, { "b1_freq", "42.0 Hz" }, { "b2_freq", "165.0 Hz" }, { "b3_freq", "640.0 Hz" },
        { "b4_freq", "2.50 kHz" }, { "b5_freq", "9.60 kHz" }, { "b3_gain", "0.00 dB" }, { "b5_q", "0.71" },
        { "b2_type", "Solid" }, { "b4_channel", "Stereo" }, { "b1_solo", "Off" }, { "b5_listen", "Off" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = velmora::test::parameter (processor, c.id);
        EXPECT_EQ (p.getText (p.getValue(), 100), c.text);
        // The text is rounded, so a value slightly off its default could still print correctly;
        // the exact comparison catches that.
        EXPECT_EQ (p.getValue(), p.getDefaultValue());
    }

    for (int band = 0; band < 5; ++band)
        EXPECT_FLOAT_EQ (velmora::test::plainValue (processor, params::bandId (band, "freq")),
                         params::bandDefaultFrequency (band));
}

TEST_F (ParameterLayoutTest, RangesAndLabels)
{
    // An interval of 0 means a continuous range. Choice parameters step by 1 and end at the number
    // of choices minus one, so the 11 saturation types give 0 to 10.
    struct Case { const char* id; float start, end, interval; const char* label; };
    const Case cases[] = {
        { "input_gain", -24.0f, 24.0f, 0.01f, "dB" }, { "output_gain", -24.0f, 24.0f, 0.01f, "dB" },
        { "mix", 0.0f, 100.0f, 0.1f, "%" }, { "air_mid", 0.0f, 100.0f, 0.1f, "%" }, { "air_high", 0.0f, 100.0f, 0.1f, "%" },
        { "b1_freq", 20.0f, 20000.0f, 0.0f, "Hz" }, { "b3_gain", -12.0f, 18.0f, 0.01f, "dB" }, { "b5_q", 0.1f, 10.0f, 0.0f, "" },
        { "link", 0.0f, 1.0f, 1.0f, "" }, { "b2_type", 0.0f, 10.0f, 1.0f, "" }, { "b2_channel", 0.0f, 4.0f, 1.0f, "" },
        { "quality", 0.0f, 2.0f, 1.0f, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = velmora::test::parameter (processor, c.id);
        const auto& range = p.getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, c.start);
        EXPECT_FLOAT_EQ (range.end, c.end);
        EXPECT_FLOAT_EQ (range.interval, c.interval);
        EXPECT_EQ (p.getLabel(), c.label);
    }
}

TEST_F (ParameterLayoutTest, SkewedRangesCentreOnTheirMidTravel)
{
    // The skew that puts a chosen value at half travel is ln 0.5 / ln ((mid - start) / (end -
    // start)). For 632 Hz in 20 to 20000 that is ln 0.5 / ln 0.03063 = 0.19885; for a Q of 0.71 in
    // 0.1 to 10 it is 0.24872.
    EXPECT_NEAR (params::frequencyRange().skew, 0.198851f, 1.0e-6f);
    EXPECT_NEAR (params::qRange().skew, 0.248722f, 1.0e-6f);
    EXPECT_NEAR (velmora::test::parameter (processor, "b3_freq").convertFrom0to1 (0.5f), 632.0f, 0.01f);
    EXPECT_NEAR (velmora::test::parameter (processor, "b3_q").convertFrom0to1 (0.5f), 0.71f, 1.0e-5f);
}

TEST (ParameterTexts, ValueToTextTable)
{
    struct Case { juce::String (*fn) (float, int); float value; const char* text; };
    // The rows sit on rounding edges. A gain of -0.004 must lose its minus sign once it rounds to
    // zero. The unit is chosen before rounding, so 999.99 stays in Hz and prints as "1000.0 Hz".
    // Percent ties go to the even number: 50.5 gives 50 and 51.5 gives 52.
    const Case cases[] = {
        { params::gainToText, -3.5f, "-3.50 dB" }, { params::gainToText, -0.004f, "0.00 dB" },
        { params::gainToText, -0.01f, "-0.01 dB" }, { params::gainToText, 18.0f, "18.00 dB" },
        { params::gainToText, 0.004f, "0.00 dB" },
        { params::frequencyToText, 42.0f, "42.0 Hz" }, { params::frequencyToText, 999.5f, "999.5 Hz" },
        { params::frequencyToText, 999.99f, "1000.0 Hz" }, { params::frequencyToText, 1000.0f, "1.00 kHz" },
        { params::frequencyToText, 20000.0f, "20.00 kHz" },
        { params::percentToText, 50.0f, "50 %" }, { params::percentToText, 0.0f, "0 %" },
        { params::percentToText, 50.5f, "50 %" }, { params::percentToText, 51.5f, "52 %" },
        { params::twoDecimalText, 0.71f, "0.71" }, { params::twoDecimalText, 10.0f, "10.00" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The int argument must not shorten the text: with 3 passed, "-3.50 dB" still comes back
        // whole.
        EXPECT_EQ (c.fn (c.value, 3), c.text);
    }
}

// Reading ignores case and surrounding spaces, takes a bare number as Hz and accepts "k" alone for
// kHz. The final round trip allows 0.1 % because the text is rounded: 4321 Hz prints as "4.32 kHz"
// and reads back as 4320.
TEST_F (ParameterLayoutTest, FrequencyTextReadsItsOwnForms)
{
    struct Case { const char* text; float hz; };
    const Case cases[] = {
        { "2.5 kHz", 2500.0f }, { "2.50 kHz", 2500.0f }, { "250 Hz", 250.0f }, { "250", 250.0f },
        { "1k", 1000.0f }, { " 9.6 KHZ ", 9600.0f }, { "42.0 Hz", 42.0f },
    };
    auto& p = velmora::test::parameter (processor, "b4_freq");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_NEAR (params::textToFrequency (c.text), c.hz, 1.0e-3f);
        // The same text through the parameter also passes through the skewed 0 to 1 scale and back
        // in floats, hence the wider tolerance than for the direct call.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.hz, 0.05f);
    }
    // Out of range texts land on the range's ends.
    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText ("50 kHz")), 20000.0f);
    // Every produced text reads back to (nearly) its value.
    for (float hz : { 20.0f, 63.3f, 632.0f, 1000.0f, 4321.0f, 20000.0f })
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (p.getText (p.convertTo0to1 (hz), 20))), hz, hz * 0.001f);
}

TEST (ParameterIds, BandIdAndMonitorTest)
{
    // bandId adds one to a zero-based band and sets no upper limit, so 9 gives "b10_gain" although
    // there are five bands.
    EXPECT_EQ (params::bandId (0, "freq"), "b1_freq");
    EXPECT_EQ (params::bandId (4, "listen"), "b5_listen");
    EXPECT_EQ (params::bandId (9, "gain"), "b10_gain");

    // A monitor id has to match as a whole: the bare "solo" and the prefixed "xb1_solo" are
    // refused along with the empty id.
    for (const char* id : { "b3_solo", "b5_listen", "b1_solo" })
        EXPECT_TRUE (params::isMonitorParam (id)) << id;
    for (const char* id : { "link", "mix", "b1_on", "b2_type", "solo", "xb1_solo", "" })
        EXPECT_FALSE (params::isMonitorParam (id)) << id;

    // Band numbers outside 0 to 4 are clamped: -1 takes the first band's default and 7 the last
    // band's.
    EXPECT_FLOAT_EQ (params::bandDefaultFrequency (-1), 42.0f);
    EXPECT_FLOAT_EQ (params::bandDefaultFrequency (3), 2500.0f);
    EXPECT_FLOAT_EQ (params::bandDefaultFrequency (7), 9600.0f);
}

TEST (ParameterTables, ChoiceTables)
{
    // The position in these lists is the parameter's value, and that number is what a saved state
    // holds. Inserting or reordering entries would therefore change what existing states mean; new
    // ones can only go at the end.
    EXPECT_EQ (params::saturationChoices().joinIntoString (","),
               "Tube,Warm Tube,Solid,Tape,Class B,Diode,Digital,Bit,Rectify,Half Rectify,Clean");
    EXPECT_EQ (params::channelChoices().joinIntoString (","), "Stereo,Left,Right,Mid,Side");
    EXPECT_EQ (params::driveModeChoices().joinIntoString (","), "Subtle,Medium,Aggressive");
    EXPECT_EQ (params::qualityChoices().joinIntoString (","), "Normal,4x,16x");
    EXPECT_STREQ (params::saturationTypes[10].description, "No distortion: a parallel boosting EQ");
    EXPECT_STREQ (params::channelModes[3].description, "Centre of the stereo image");
}
