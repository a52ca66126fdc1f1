/*
 * Designs elliptic half-band filters and deals their coefficients out to the allpass chains of a
 * cascaded 2x oversampler. setup gives the up and the down stage of a level the same cached
 * design, but every chain keeps its own filter states. The delay is measured rather than
 * calculated: an impulse runs through an Oversampler and the centre of gravity of the output is
 * taken.
 */
#include "dsp/Oversampler.h"

#include <algorithm>
#include <cmath>

namespace velmora::dsp
{

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Transition bandwidths and section counts of the four cascade stages; the
// later stages work at higher rates where the signal above the audio band is
// already small, so they can afford wider transitions and fewer sections.
constexpr int kStageCounts[4] = { 8, 4, 3, 3 };
// At a base rate of 48 kHz stage 0 runs at 96 kHz, so 0.04 spans 3840 Hz, from 22080 to 25920 Hz.
constexpr double kStageTransitions[4] = { 0.04, 0.145, 0.2, 0.225 };
} // namespace

HalfBandDesign designHalfBand (int count, double transition)
{
    HalfBandDesign design;
    const int n = std::clamp (count, 1, HalfBandDesign::kMaxCoefficients);
    design.count = n;

    // Elliptic half-band design through the nome q of the modulus k.
    const double kRoot = std::tan (kPi / 4.0 - transition * kPi / 2.0);
    // kRoot is the warped lower band edge; the upper edge mirrors it and warps to 1 / kRoot, so
    // their ratio is the square. transition must lie strictly between 0 and 0.5: at 0.5 k is 0 and
    // w2 / k becomes 0 / 0.
    const double k = kRoot * kRoot;
    const double r = std::pow (1.0 - k * k, 0.25);
    const double e = 0.5 * (1.0 - r) / (1.0 + r);
    const double e4 = std::pow (e, 4.0);
    // A transition of 0.04 gives k near 0.777 and q near 0.058, so the sums below reach their
    // cut-off after about ten terms.
    const double q = e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));
    const int order = 2 * n + 1;

    for (int i = 0; i < n; ++i)
    {
        const double c = static_cast<double> (i + 1);

        double numerator = 0.0;
        for (int j = 0; j < 64; ++j)
        {
            const double sign = (j % 2 == 0) ? 1.0 : -1.0;
            const double term = sign * std::pow (q, static_cast<double> (j * (j + 1)))
                              * std::sin (static_cast<double> (2 * j + 1) * c * kPi / order);
            numerator += term;
            if (std::abs (term) < 1.0e-100)
                break;
        }

        // The j = 0 term is the constant 0.5 added in the division below.
        double denominator = 0.0;
        for (int j = 1; j < 64; ++j)
        {
            const double sign = (j % 2 == 0) ? 1.0 : -1.0;
            const double term = sign * std::pow (q, static_cast<double> (j * j))
                              * std::cos (static_cast<double> (2 * j) * c * kPi / order);
            denominator += term;
            if (std::abs (term) < 1.0e-100)
                break;
        }

        const double w = std::pow (q, 0.25) * numerator / (denominator + 0.5);
        const double w2 = w * w;
        // w2 stays below k, so x and the coefficient both lie between 0 and 1, which keeps the
        // allpass section stable.
        const double x = std::sqrt ((1.0 - w2 / k) * (1.0 - w2 * k)) / (1.0 + w2);
        design.coefficients[i] = static_cast<float> ((1.0 - x) / (1.0 + x));
    }

    return design;
}

const std::array<HalfBandDesign, 4>& halfBandDesigns()
{
    static const std::array<HalfBandDesign, 4> designs = []
    {
        std::array<HalfBandDesign, 4> d {};
        for (int s = 0; s < 4; ++s)
            d[static_cast<size_t> (s)] = designHalfBand (kStageCounts[s], kStageTransitions[s]);
        return d;
    }();
    return designs;
}

//==============================================================================
void AllpassChain::setCoefficients (const HalfBandDesign& design, int start)
{
    const int first = std::clamp (start, 0, 1);
    count = 0;
    // With 3 coefficients the even path gets 0 and 2, the odd path only 1. An empty design leaves
    // count at 0, and process then returns its input.
    for (int i = first; i < design.count && count < kMaxSections; i += 2)
        coefficients[count++] = design.coefficients[i];
    for (int i = count; i < kMaxSections; ++i)
        coefficients[i] = 0.0f;
    reset();
}

void AllpassChain::reset()
{
    for (int i = 0; i < kMaxSections; ++i)
    {
        previousInputs[i] = 0.0f;
        previousOutputs[i] = 0.0f;
    }
}

//==============================================================================
void Oversampler::setup (int stages)
{
    stageCount = std::clamp (stages, 0, kMaxStages);
    const auto& designs = halfBandDesigns();
    for (int s = 0; s < kMaxStages; ++s)
    {
        // Unused stages are left cleared so that the record stays flat.
        const HalfBandDesign design = s < stageCount ? designs[static_cast<size_t> (s)] : HalfBandDesign {};
        for (HalfBandStage* stage : { &upStages[s], &downStages[s] })
        {
            stage->evenPath.setCoefficients (design, 0);
            stage->oddPath.setCoefficients (design, 1);
        }
    }
}

// Coefficients and stage count stay; setup has already cleared the stages beyond stageCount.
void Oversampler::reset()
{
    for (int s = 0; s < stageCount; ++s)
    {
        upStages[s].evenPath.reset();
        upStages[s].oddPath.reset();
        downStages[s].evenPath.reset();
        downStages[s].oddPath.reset();
    }
}

int Oversampler::getStageCount() const
{
    return stageCount;
}

int Oversampler::getFactor() const
{
    return 1 << stageCount;
}

//==============================================================================
double measureOversamplerLatency (int stages)
{
    Oversampler oversampler;
    oversampler.setup (stages);

    double sum = 0.0;
    double total = 0.0;
    float buffer[Oversampler::kMaxFactor];
    for (int i = 0; i < 4096; ++i)
    {
        oversampler.upsample (i == 0 ? 1.0f : 0.0f, buffer);
        const double y = oversampler.downsample (buffer);
        // Outputs of 0.5 at samples 0 and 1 would give a delay of 0.5.
        sum += static_cast<double> (i) * y;
        total += y;
    }
    return total != 0.0 ? sum / total : 0.0;
}

const std::array<int, 3>& oversamplerLatencies()
{
    // The index is the quality, not the stage count: quality 1 means 2 stages. The first call runs
    // three measurements of 4096 samples each.
    static const std::array<int, 3> latencies = []
    {
        std::array<int, 3> l {};
        const int stages[3] = { 0, 2, 4 };
        for (int q = 0; q < 3; ++q)
            l[static_cast<size_t> (q)] = static_cast<int> (std::lround (measureOversamplerLatency (stages[q])));
        return l;
    }();
    return latencies;
}

} // namespace velmora::dsp
