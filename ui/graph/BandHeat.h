#pragma once

// How hot each band runs, from the processor's meters, and where that heat
// lies on the graph's frequency axis: a band warms its fundamental and its
// harmonics 2F..5F (everything below them for the low shelf, everything above
// for the high shelf), and the heat curve samples that at 112 points evenly
// spaced on the 20 Hz..20 kHz axis. Stateless functions over plain values;
// message thread only.

namespace velmora::ui
{

struct BandHeat
{
    static constexpr int kNumBands = 5;
    static constexpr int kCurvePoints = 112;
    static constexpr float kRiseFraction = 0.6f;   // of the gap, per frame
    static constexpr float kFallSeconds = 0.3f;    // time constant of the fall
    static constexpr float kChangeTolerance = 1e-4f;
    static constexpr float kZeroBelow = 0.001f;

    // One band's place on the axis for the heat curve.
    struct Source
    {
        float heat = 0.0f;       // 0..1; 0 contributes nothing
        float frequency = 1000.0f;
        float q = 0.71f;
        int shape = 1;           // velmora::dsp::FilterShape
    };

    // The heat the meters ask for: 0 unless both levels are finite and the
    // harmonics level is above 0; else the harmonics' level (0 at -80 dB, 1 at
    // -56 dB) times the meter position of their distortion relative to the
    // larger of the band level and the output peaks. Non-finite peaks count as 0.
    static float target (float harmonicsLevel, float bandLevel, float outputPeakLeft, float outputPeakRight);

    // Moves a band's heat towards its target: 60 % of the gap per frame up, a
    // 0.3 s time constant down, 0 below 0.001. Returns whether it moved by more
    // than 1e-4 (before the snap to 0).
    static bool step (float& heat, float target, float dt);

    // The heat at one frequency over the bands, 0..1.
    static float harmonicHeatAt (float frequency, const Source* bands, int numBands);

    // The frequency of curve point j: 20 x 1000^(j / 111).
    static float curveFrequency (int point);

    // Fills the kCurvePoints values of the heat curve and the hottest point
    // (the first of equal maxima; the frequency keeps its last value when there
    // is no heat).
    static void computeCurve (const Source* bands, int numBands, float* curve,
                              float& hottestHeat, float& hottestFrequency);

    // Bandwidth in octaves of a band of quality q (q below 0.1 counts as 0.1).
    static float bandwidthOctaves (float q);
};

} // namespace velmora::ui
