#pragma once

// Public surface of the harmonic equaliser engine. Plain C++: no framework
// types, no allocation after construction, no locks.

#include <memory>

namespace velmora::dsp
{

constexpr int kBandCount = 5;
constexpr int kControlInterval = 16; // samples per control tick

enum class SaturationType : int
{
    Tube = 0, WarmTube, Solid, Tape, ClassB, Diode, Digital, Bit, Rectify, HalfRectify, Clean
};

enum class ChannelMode : int { Stereo = 0, Left, Right, Mid, Side };
enum class DriveMode : int { Subtle = 0, Medium, Aggressive };
enum class Quality : int { Normal = 0, x4, x16 };
enum class FilterShape : int { LowShelf = 0, Bell, HighShelf };

struct BandParams
{
    bool on = true;
    float freqHz = 1000.0f; // shelf corner or bell centre, Hz
    float gainDb = 0.0f;    // band gain, dB
    float q = 0.71f;
    int type = 0;           // SaturationType
    int channel = 0;        // ChannelMode
    bool solo = false;      // solo monitor
    bool listen = false;    // harmonics-only monitor
};

struct EngineParams
{
    BandParams bands[kBandCount];
    int driveMode = 0;      // DriveMode
    bool deEmphasis = false;
    int quality = 0;        // Quality
    float airMid = 0.0f;    // 0..1
    float airHigh = 0.0f;   // 0..1
    float mix = 50.0f;      // percent 0..100
};

// Field by field (a NaN field never compares equal).
bool operator== (const BandParams& a, const BandParams& b) noexcept;
bool operator== (const EngineParams& a, const EngineParams& b) noexcept;

// Band 0 is a low shelf, band 4 a high shelf, every other index a bell.
int filterShapeForBand (int band);

// Drive A of a drive mode (mode clamped to 0..2).
float driveGainForMode (int mode);

// Display transfer function y(x) of a saturation type (type clamped to 0..10,
// drive to 0.05..256).
float shapeCurve (int type, float x, float drive);

class HarmonicEngine
{
public:
    HarmonicEngine();
    ~HarmonicEngine();

    HarmonicEngine (const HarmonicEngine&) = delete;
    HarmonicEngine& operator= (const HarmonicEngine&) = delete;

    // A sample rate of 0 or below means 48000. The block size is not used:
    // any block length is processed in 16-sample control steps.
    void prepare (double sampleRate, int maximumBlockSize);
    void setParameters (const EngineParams& params);
    void reset();

    // Processes both channels in place; mono callers pass a copy of the left
    // channel as the right one. A no-op before prepare, with a null pointer or
    // with numSamples below 1.
    void process (float* left, float* right, int numSamples);

    float getBandLevel (int band) const;
    float getHarmonicsLevel (int band) const;
    float getHarmonicRatio (int band, int k) const;
    float getEvenOddBalance (int band) const;
    float getBandThd (int band) const;
    float getTotalThd() const;
    float getAirLevel() const;
    // Whether every band reading (levels, ratios, THD, balance) is its rest
    // value: 0, and 0.5 for the balance.
    bool bandMetersAtRest() const;

    // The dry and equaliser paths have no delay in any quality.
    int getLatencySamples() const;
    static int latencyForQuality (int quality);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace velmora::dsp
