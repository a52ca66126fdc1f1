#pragma once

// Saturation characters: the transfer functions of the eleven types, the
// drive tables of the three drive modes and the per-type constants that the
// harmonics cleaning applies. The display curves velmora::dsp::shapeCurve
// and velmora::dsp::driveGainForMode are declared in dsp/HarmonicEngine.h and
// defined in Shaper.cpp.

namespace velmora::dsp
{

constexpr int kSaturationTypeCount = 11;

// Rational tanh approximant: x (27 + x^2) / (27 + 9 x^2), saturating to
// +-1 outside +-3.
float tanhApprox (float x);

// Drive B (used by Bit, Rectify and HalfRectify) of a drive mode clamped to
// 0..2: 0, 9 and 18 dB.
float driveBForMode (int mode);

// Share of the low-cut applied to the harmonics for a drive mode clamped to
// 0..2: 0.15, 0.25, 0.45.
float lowCutShareForMode (int mode);

// Per-type tone low-pass in Hz, 0 when the type has none (a one-pole of
// 0 Hz passes the signal unfiltered): Tube 9000, WarmTube 4500, Tape 6000.
float toneFrequencyForType (int type);

// Low-band mix share of a type: 0.5 for Tape, else 0.
float lowMixForType (int type);

// Per-type shares used by the harmonics cleaning. Types are clamped to 0..10.
float linearShareForType (int type);                    // 0 Rectify, HalfRectify, Clean; else 1
float tapeLowShareForType (int type, float freqHz);     // Tape: 0.3 to 120 Hz, falling to 0 at 320 Hz
float highPassShareForType (int type);                  // 0 for Bit, else 1
float lowCutShareForType (int type, int driveMode);     // the mode's share; 0 Rectify, HalfRectify

// One configured waveshaper. process returns only what the shaper adds to
// its input (shaped value minus input).
struct Shaper
{
    int type = 10;          // SaturationType, Clean when constructed
    float drive = 1.0f;     // 0.05..256
    float invDrive = 1.0f;  // 1 / drive
    float shapeA = 0.0f;    // per-type constants, 0 where a type has none
    float shapeB = 0.0f;

    // Type clamped to 0..10, drive to 0.05..256.
    static Shaper configure (int type, float drive);

    // Shaped value minus x. For Digital this is the plain clipping residue.
    float process (float x) const;

    // Digital residue anti-aliased by the first-order antiderivative method,
    // in double precision, from the current and the previous high-rate input.
    float processDigitalAntiAliased (float current, float previous) const;

    // The audio-path step: the anti-aliased residue for Digital, process
    // (current) for every other type.
    float processStep (float current, float previous) const;
};

} // namespace velmora::dsp
