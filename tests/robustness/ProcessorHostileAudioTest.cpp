// The whole processor under hostile input: the block frame's gains, its dry
// fallback and the meters around the engine must keep the output finite and
// bounded, fall to exact silence, recover a tone after a burst, and never
// publish a non-finite meter value.

#include "plugin/VelmoraProcessor.h"
#include "tests/robustness/HostileProcedures.h"
#include "tests/robustness/HostileSetup.h"
#include "tests/robustness/ProcessorSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmora::robustness
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Returns the names of the meters that hold NaN or infinity, separated by spaces, or an empty
// string when there are none, which is what the tests compare against. A name carries no index, so
// two bad bands give "bandThd bandThd ".
juce::String describeNonFiniteMeters (const VelmoraProcessor::MeterSnapshot& m)
{
    juce::String bad;
    auto check = [&bad] (const char* name, const std::atomic<float>& value) {
        // Relaxed order is enough because each value is judged alone and never related to another.
        if (! std::isfinite (value.load (std::memory_order_relaxed)))
            bad << name << " ";
    };
    for (int c = 0; c < 2; ++c)
    {
        check ("inputPeak", m.inputPeak[c]);
        check ("outputPeak", m.outputPeak[c]);
    }
    // The literal bounds 2, 5 and 4 must follow the array sizes in MeterSnapshot; if an array
    // grew, its extra elements would go unchecked.
    for (int b = 0; b < 5; ++b)
    {
        check ("bandLevel", m.bandLevel[b]);
        check ("harmonicsLevel", m.harmonicsLevel[b]);
        check ("evenOddBalance", m.evenOddBalance[b]);
        check ("bandThd", m.bandThd[b]);
        for (int k = 0; k < 4; ++k)
            check ("harmonicRatio", m.harmonicRatio[b][k]);
    }
    check ("totalThd", m.totalThd);
    check ("airLevel", m.airLevel);
    return bad;
}

class ProcessorHostileInput : public ::testing::TestWithParam<HostileParam> {};

TEST_P (ProcessorHostileInput, StaysFiniteBoundedAndFallsToExactSilence)
{
    const auto& [hostile, quality, typeSet] = GetParam();
    VelmoraProcessor processor;
    // The parameters are written before the unit is built, because its constructor calls
    // prepareToPlay and the processor should be prepared with these settings already in place.
    applyEngineParams (processor, hostileParams (typeSet, quality));
    ProcessorUnit unit (processor, kRate, kBlock);

    const auto result = playHostileThenSilence (unit, hostile.kind, 0.1, 6.0);

    EXPECT_TRUE (result.duringInput.allFinite);
    // The limit is 40 dB above the input scale: 100 for full-scale input and 1e32 for Huge, still
    // well below the float maximum of about 3.4e38.
    EXPECT_LE (result.duringInput.peak, 100.0f * inputScale (hostile.kind));
    EXPECT_TRUE (result.duringSilence.allFinite);
    // A negative time marks a run that never reached exact silence. The 6 s in the message repeats
    // the argument above, so change both together.
    EXPECT_GE (result.secondsToSilence, 0.0) << "still not exactly silent after 6 s of silent input; peak "
                                             << result.duringSilence.peak;
    // Read once, after the silence, so this finds bad values still standing at the end of the run.
    EXPECT_EQ (describeNonFiniteMeters (processor.meters), juce::String());
}

std::string hostileName (const ::testing::TestParamInfo<HostileParam>& info)
{
    return hostileParamName (info.param);
}

// Eight inputs at three qualities with one set make 24 tests.
INSTANTIATE_TEST_SUITE_P (AllInputsQualitiesAndCharacters, ProcessorHostileInput,
                          ::testing::Combine (::testing::ValuesIn (hostileCases()),
                                              ::testing::Values (0, 1, 2),
                                              // The engine suite covers every character; here
                                              // one set (all routings) exercises the frame.
                                              ::testing::Values (1)),
                          hostileName);

class ProcessorRecovery : public ::testing::TestWithParam<RecoveryParam> {};

// Compares the tone's level after the burst with its own level before it, so the test needs no
// absolute figure for the band's gain.
TEST_P (ProcessorRecovery, ToneThroughBoostingBandReturnsWithinHalfDecibel)
{
    const auto& [burst, quality] = GetParam();
    VelmoraProcessor processor;
    applyEngineParams (processor, toneBandParams (quality));
    ProcessorUnit unit (processor, kRate, kBlock);

    const auto result = playToneBurstTone (unit, burst, 0.1, 5.0);

    EXPECT_TRUE (result.allFinite);
    // Without this, a processor that was silent both before and after the burst would pass the
    // comparison below.
    EXPECT_GT (result.referenceDb, -40.0) << "the tone did not come through before the burst";
    // Half a decibel is about 6 % in amplitude. A NaN level fails here too, since it is near
    // nothing.
    EXPECT_NEAR (result.recoveredDb, result.referenceDb, 0.5);
    EXPECT_EQ (describeNonFiniteMeters (processor.meters), juce::String());
}

std::string recoveryName (const ::testing::TestParamInfo<RecoveryParam>& info)
{
    return recoveryParamName (info.param);
}

INSTANTIATE_TEST_SUITE_P (BurstsAndQualities, ProcessorRecovery,
                          ::testing::Combine (::testing::Values (HostileKind::Huge, HostileKind::Infinity,
                                                                 HostileKind::NaN, HostileKind::MixedNonFinite),
                                              ::testing::Values (0, 1, 2)),
                          recoveryName);

} // namespace
} // namespace velmora::robustness
