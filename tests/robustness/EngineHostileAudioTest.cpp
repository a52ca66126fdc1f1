// The engine alone under hostile input: non-finite, enormous, subnormal and
// full-scale signals at every quality, with every character, routing and
// drive mode in play. Its output must stay finite and bounded, come back to
// exact silence once the input is silent, and a tone must recover its level
// after a burst.

#include "dsp/HarmonicEngine.h"
#include "tests/robustness/HostileProcedures.h"
#include "tests/robustness/HostileSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmora::robustness
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

class EngineUnit : public StereoUnderTest
{
public:
    explicit EngineUnit (const dsp::EngineParams& p) : params (p)
    {
        engine.prepare (kRate, kBlock);
        engine.setParameters (params);
        engine.reset();
    }

    double sampleRate() const override { return kRate; }
    int blockSize() const override { return kBlock; }
    void process (float* left, float* right, int n) override
    {
        engine.setParameters (params); // once per host block, as the processor does
        engine.process (left, right, n);
    }

    dsp::HarmonicEngine engine;
    dsp::EngineParams params;
};

class EngineHostileInput : public ::testing::TestWithParam<HostileParam> {};

TEST_P (EngineHostileInput, StaysFiniteBoundedAndFallsToExactSilence)
{
    const auto& [hostile, quality, typeSet] = GetParam();
    EngineUnit unit (hostileParams (typeSet, quality));

    const auto result = playHostileThenSilence (unit, hostile.kind, 0.1, 6.0);

    EXPECT_TRUE (result.duringInput.allFinite);
    // +12 dB on five overlapping bands, full harmonics and air: 40 dB of
    // headroom over the input catches any runaway without flagging loud
    // but legitimate output.
    EXPECT_LE (result.duringInput.peak, 100.0f * inputScale (hostile.kind));
    EXPECT_TRUE (result.duringSilence.allFinite);
    EXPECT_GE (result.secondsToSilence, 0.0) << "still not exactly silent after 6 s of silent input; peak "
                                             << result.duringSilence.peak;

    // Meters must not carry the hostile input on as non-finite values either.
    for (int b = 0; b < dsp::kBandCount; ++b)
    {
        EXPECT_TRUE (std::isfinite (unit.engine.getBandLevel (b))) << "band " << b;
        EXPECT_TRUE (std::isfinite (unit.engine.getHarmonicsLevel (b))) << "band " << b;
        EXPECT_TRUE (std::isfinite (unit.engine.getBandThd (b))) << "band " << b;
        EXPECT_TRUE (std::isfinite (unit.engine.getEvenOddBalance (b))) << "band " << b;
    }
    EXPECT_TRUE (std::isfinite (unit.engine.getTotalThd()));
    EXPECT_TRUE (std::isfinite (unit.engine.getAirLevel()));
}

std::string hostileName (const ::testing::TestParamInfo<HostileParam>& info)
{
    return hostileParamName (info.param);
}

INSTANTIATE_TEST_SUITE_P (AllInputsQualitiesAndCharacters, EngineHostileInput,
                          ::testing::Combine (::testing::ValuesIn (hostileCases()),
                                              ::testing::Values (0, 1, 2),
                                              ::testing::Range (0, kTypeSets)),
                          hostileName);

class EngineRecovery : public ::testing::TestWithParam<RecoveryParam> {};

TEST_P (EngineRecovery, ToneThroughBoostingBandReturnsWithinHalfDecibel)
{
    const auto& [burst, quality] = GetParam();
    EngineUnit unit (toneBandParams (quality));

    const auto result = playToneBurstTone (unit, burst, 0.1, 5.0);

    EXPECT_TRUE (result.allFinite);
    EXPECT_GT (result.referenceDb, -40.0) << "the tone did not come through before the burst";
    EXPECT_NEAR (result.recoveredDb, result.referenceDb, 0.5);
}

std::string recoveryName (const ::testing::TestParamInfo<RecoveryParam>& info)
{
    return recoveryParamName (info.param);
}

INSTANTIATE_TEST_SUITE_P (BurstsAndQualities, EngineRecovery,
                          ::testing::Combine (::testing::Values (HostileKind::Huge, HostileKind::Infinity,
                                                                 HostileKind::NaN, HostileKind::MixedNonFinite),
                                              ::testing::Values (0, 1, 2)),
                          recoveryName);

} // namespace
} // namespace velmora::robustness
