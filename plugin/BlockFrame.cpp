#include "plugin/BlockFrame.h"

#include "dsp/LaneVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    constexpr int kMinimumBlockSize = 32;
    constexpr int kDryRingMinimum = 4100; // rounded up to a power of two (8192)
    constexpr float kSnapDistance = 1.0e-7f;
    constexpr float kSilenceFloor = 1.0e-20f;

    float dbToGain (float db) noexcept { return std::pow (10.0f, 0.05f * db); }

    // Gain in dB from a raw value: 0 when not finite, else clamped to +-24.
    float readGainDb (float raw) noexcept
    {
        return std::isfinite (raw) ? juce::jlimit (-24.0f, 24.0f, raw) : 0.0f;
    }

    // Clamp that lets a non-finite value through for the engine to replace.
    float clampFinite (float value, float low, float high) noexcept
    {
        return std::isfinite (value) ? juce::jlimit (low, high, value) : value;
    }

    using Lanes = velmora::dsp::LaneVec4;
    using LaneBits = velmora::dsp::LaneMask4;
    using velmora::dsp::laneFinite;
    using velmora::dsp::laneLoad;
    using velmora::dsp::laneSelect;
    using velmora::dsp::laneSplat;
    using velmora::dsp::laneStore;

    // The running peak of peakOf over four lanes of samples at a time.
    struct PeakLanes
    {
        LaneBits largest;

        explicit PeakLanes (float peak) noexcept
        {
            std::int32_t bits;
            std::memcpy (&bits, &peak, sizeof bits);
            largest = LaneBits {} + (bits & 0x7fffffff);
        }
        void add (Lanes v) noexcept
        {
            const LaneBits bits = reinterpret_cast<LaneBits> (v) & 0x7fffffff;
            largest = bits > largest ? bits : largest;
        }
        float result() const noexcept
        {
            std::int32_t top = largest[0];
            for (int k = 1; k < 4; ++k)
                top = std::max (top, largest[k]);
            float peak;
            std::memcpy (&peak, &top, sizeof peak);
            return peak;
        }
    };

    // The largest magnitude of peak and the n samples, all finite: eight
    // samples at a time in two lane sets, the rest one by one.
    float peakOf (const float* data, int n, float peak) noexcept
    {
        PeakLanes wide[2] { PeakLanes (peak), PeakLanes (peak) };
        int i = 0;
        for (; i + 8 <= n; i += 8)
        {
            wide[0].add (laneLoad<Lanes> (data + i));
            wide[1].add (laneLoad<Lanes> (data + i + 4));
        }
        std::int32_t largest;
        const float lanes = std::max (wide[0].result(), wide[1].result());
        std::memcpy (&largest, &lanes, sizeof largest);
        for (; i < n; ++i)
        {
            std::int32_t bits;
            std::memcpy (&bits, data + i, sizeof bits);
            largest = std::max (largest, bits & 0x7fffffff);
        }
        float result;
        std::memcpy (&result, &largest, sizeof result);
        return result;
    }

    Lanes finiteOrZero (Lanes v) noexcept
    {
        return laneSelect<Lanes> (laneFinite (v), v, laneSplat<Lanes> (0.0f));
    }

    // outputSample per lane.
    Lanes outputSamples (Lanes v) noexcept
    {
        const Lanes magnitude = velmora::dsp::laneAbs (v);
        return laneSelect<Lanes> ((magnitude >= kSilenceFloor) & laneFinite (v), v, laneSplat<Lanes> (0.0f));
    }

    // Runs stage with the smoother's gain per sample. A settled smoother
    // steps onto its own value, so its gain is passed as a constant, which
    // lets the stage's loop vectorise.
    template <typename Smoother, typename Stage>
    void runWithGain (Smoother& gain, Stage&& stage) noexcept
    {
        if (gain.settled())
            stage ([g = gain.current] { return g; });
        else
            stage ([&gain] { return gain.next(); });
    }

    // What leaves the frame: 0 for a sample below the silence floor or not finite.
    float outputSample (float v) noexcept
    {
        // (& rather than &&, so that the loops using this stay free of branches.)
        return ((std::abs (v) >= kSilenceFloor) & std::isfinite (v)) ? v : 0.0f;
    }
}

//==============================================================================
float VelmoraProcessor::Impl::GainSmoother::next() noexcept
{
    current = (current - target) * coefficient + target;
    if (std::abs (current - target) < kSnapDistance)
        current = target;
    return current;
}

void VelmoraProcessor::Impl::GainSmoother::setTargetDb (float db) noexcept
{
    if (targetValid && db == targetDb)
        return;
    target = dbToGain (db);
    targetDb = db;
    targetValid = true;
}

//==============================================================================
std::atomic<float>* VelmoraProcessor::Impl::rawValue (juce::AudioProcessorValueTreeState& s, const juce::String& parameterId)
{
    auto* raw = s.getRawParameterValue (parameterId);
    jassert (raw != nullptr);
    return raw;
}

VelmoraProcessor::Impl::Impl (VelmoraProcessor& p, juce::AudioProcessorValueTreeState& s)
    : processor (p), store (s)
{
    namespace ids = velmora::params::id;
    namespace fields = velmora::params::field;
    using velmora::params::bandId;

    rawInputGain = rawValue (store, ids::inputGain);
    rawOutputGain = rawValue (store, ids::outputGain);
    rawLink = rawValue (store, ids::link);
    rawMix = rawValue (store, ids::mix);
    rawDriveMode = rawValue (store, ids::driveMode);
    rawDeEmphasis = rawValue (store, ids::deEmphasis);
    rawQuality = rawValue (store, ids::quality);
    rawAirMid = rawValue (store, ids::airMid);
    rawAirHigh = rawValue (store, ids::airHigh);

    for (int band = 0; band < velmora::params::kNumBands; ++band)
    {
        auto& b = bandRaw[band];
        b.on = rawValue (store, bandId (band, fields::on));
        b.freq = rawValue (store, bandId (band, fields::freq));
        b.gain = rawValue (store, bandId (band, fields::gain));
        b.q = rawValue (store, bandId (band, fields::q));
        b.type = rawValue (store, bandId (band, fields::type));
        b.channel = rawValue (store, bandId (band, fields::channel));
        b.solo = rawValue (store, bandId (band, fields::solo));
        b.listen = rawValue (store, bandId (band, fields::listen));
    }

    for (auto& band : snapshot.bands)
        band = velmora::dsp::BandParams {};
    snapshot.driveMode = 0;
    snapshot.deEmphasis = false;
    snapshot.quality = 0;
    snapshot.airMid = 0.0f;
    snapshot.airHigh = 0.0f;
    snapshot.mix = 50.0f;

    // Every raw value once more, for the per-block check for a change.
    int n = 0;
    for (auto* raw : { rawInputGain, rawOutputGain, rawLink, rawMix, rawDriveMode, rawDeEmphasis, rawQuality, rawAirMid, rawAirHigh })
        allRaw[(size_t) n++] = raw;
    for (const auto& b : bandRaw)
        for (auto* raw : { b.on, b.freq, b.gain, b.q, b.type, b.channel, b.solo, b.listen })
            allRaw[(size_t) n++] = raw;
    jassert (n == velmora::params::kNumParameters);

    store.addParameterListener (velmora::params::id::quality, this);
}

bool VelmoraProcessor::Impl::rawValuesChanged() noexcept
{
    // Bit for bit, so that a NaN that stays a NaN counts as unchanged.
    std::uint32_t difference = rawSeenValid ? 0u : 1u;
    for (size_t i = 0; i < allRaw.size(); ++i)
    {
        const float value = allRaw[i]->load (std::memory_order_relaxed);
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        difference |= bits ^ rawSeen[i];
        rawSeen[i] = bits;
    }
    rawSeenValid = true;
    return difference != 0;
}

VelmoraProcessor::Impl::~Impl()
{
    store.removeParameterListener (velmora::params::id::quality, this);
    cancelPendingUpdate();
}

//==============================================================================
int VelmoraProcessor::Impl::readIntParam (float raw) noexcept
{
    if (! std::isfinite (raw))
        return 0;
    // std::lround (half away from zero) without the library call: the
    // truncation and the fraction are exact in this range.
    const float v = juce::jlimit (-1000.0f, 1000.0f, raw);
    int i = (int) v;
    const float fraction = v - (float) i;
    if (fraction >= 0.5f)
        ++i;
    else if (fraction <= -0.5f)
        --i;
    return i;
}

void VelmoraProcessor::Impl::updateGainTargets() noexcept
{
    const float inDb = readGainDb (rawInputGain->load (std::memory_order_relaxed));
    float outDb = readGainDb (rawOutputGain->load (std::memory_order_relaxed));

    // Link keeps loudness: the output falls by what the input adds.
    if (rawLink->load (std::memory_order_relaxed) >= 0.5f)
        outDb -= inDb;

    inputGain.setTargetDb (inDb);
    outputGain.setTargetDb (outDb);
}

void VelmoraProcessor::Impl::updateEngineParams() noexcept
{
    const auto load = [] (const std::atomic<float>* raw) { return raw->load (std::memory_order_relaxed); };

    for (int band = 0; band < velmora::params::kNumBands; ++band)
    {
        const auto& raw = bandRaw[band];
        auto& b = snapshot.bands[band];
        b.on = load (raw.on) >= 0.5f;
        b.freqHz = clampFinite (load (raw.freq), 20.0f, 20000.0f);
        b.gainDb = clampFinite (load (raw.gain), -12.0f, 18.0f);
        b.q = clampFinite (load (raw.q), 0.1f, 10.0f);
        b.type = juce::jlimit (0, 10, readIntParam (load (raw.type)));
        b.channel = juce::jlimit (0, 4, readIntParam (load (raw.channel)));
        b.solo = load (raw.solo) >= 0.5f;
        b.listen = load (raw.listen) >= 0.5f;
    }

    snapshot.driveMode = juce::jlimit (0, 2, readIntParam (load (rawDriveMode)));
    snapshot.deEmphasis = load (rawDeEmphasis) >= 0.5f;
    snapshot.quality = juce::jlimit (0, 2, readIntParam (load (rawQuality)));
    snapshot.airMid = clampFinite (load (rawAirMid) * 0.01f, 0.0f, 1.0f);
    snapshot.airHigh = clampFinite (load (rawAirHigh) * 0.01f, 0.0f, 1.0f);

    const float mix = load (rawMix);
    snapshot.mix = std::isfinite (mix) ? juce::jlimit (0.0f, 100.0f, mix) : 50.0f;
}

//==============================================================================
void VelmoraProcessor::Impl::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    blockSize = std::max (kMinimumBlockSize, maximumBlockSize);

    for (auto* v : { &dryCopyLeft, &dryCopyRight, &dryDelayedLeft, &dryDelayedRight, &monoScratch, &analyserBlock })
        v->assign ((size_t) blockSize, 0.0f);

    const int ringSize = juce::nextPowerOfTwo (kDryRingMinimum);
    for (auto* ring : { &dryLeft, &dryRight })
    {
        ring->buffer.assign ((size_t) ringSize, 0.0f);
        ring->mask = ringSize - 1;
        ring->writeIndex = 0;
    }

    rawSeenValid = false;
    updateEngineParams();
    engine.prepare (sampleRate, blockSize);
    engine.setParameters (snapshot);
    engine.reset();

    const float coefficient = std::exp (-1.0f / ((float) sampleRate * 0.010f)); // 10 ms
    inputGain.coefficient = outputGain.coefficient = coefficient;
    updateGainTargets();
    inputGain.current = inputGain.target;
    outputGain.current = outputGain.target;

    latency.store (std::max (0, engine.getLatencySamples()));
    delay = previousDelay = clampDelay (latency.load());
    crossfade = 1.0f;
    crossfadeStep = 1.0f / ((float) sampleRate * 0.020f); // 20 ms
}

void VelmoraProcessor::Impl::reset()
{
    engine.reset();
    for (auto* ring : { &dryLeft, &dryRight })
        std::fill (ring->buffer.begin(), ring->buffer.end(), 0.0f);
}

int VelmoraProcessor::Impl::clampDelay (int samples) const noexcept
{
    return juce::jlimit (0, std::max (0, dryLeft.mask - 3), samples);
}

void VelmoraProcessor::Impl::storeLatency (int samples) noexcept
{
    // Only recorded here: reporting a new latency to the host posts a message,
    // which the audio thread must not do. The engine reports 0 in every
    // quality, so prepareToPlay's report is the only one ever needed.
    latency.store (std::max (0, samples), std::memory_order_relaxed);
}

void VelmoraProcessor::Impl::writeRings (float left, float right) noexcept
{
    dryLeft.writeIndex = (dryLeft.writeIndex + 1) & dryLeft.mask;
    dryRight.writeIndex = (dryRight.writeIndex + 1) & dryRight.mask;
    dryLeft.buffer[(size_t) dryLeft.writeIndex] = left;
    dryRight.buffer[(size_t) dryRight.writeIndex] = right;
}

//==============================================================================
void VelmoraProcessor::Impl::processHostBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (numSamples <= 0 || numChannels <= 0)
        return;

    if (! isPrepared())
    {
        buffer.clear();
        return;
    }

    processor.prepareChannels (buffer);

    // The raw values are read every block; they are turned into gain
    // targets and the engine's snapshot only when one of them has changed
    // since the last block: unchanged values give the same targets and
    // snapshot, which the gains and the engine would take as no change.
    if (rawValuesChanged())
    {
        updateGainTargets();
        updateEngineParams();
        engine.setParameters (snapshot);
    }

    float* left = buffer.getWritePointer (0);
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    BlockPeaks peaks;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (blockSize, numSamples - start);
        float* l = left + start;
        float* r = right != nullptr ? right + start : monoScratch.data();
        if (right == nullptr)
            std::copy (l, l + n, monoScratch.data());

        process (l, r, n, peaks);

        processor.analyserFifo.push (analyserBlock.data(), n);
    }

    storeLatency (engine.getLatencySamples());
    updateMeters (processor.meters, peaks, numSamples, true);
}

void VelmoraProcessor::Impl::processHostBlockBypassed (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (numSamples <= 0 || numChannels <= 0)
        return;

    processor.prepareChannels (buffer);

    if (! isPrepared())
        return;

    if (numChannels > 1)
    {
        processBypassed (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    }
    else
    {
        float* left = buffer.getWritePointer (0);
        for (int start = 0; start < numSamples; start += blockSize)
        {
            const int n = std::min (blockSize, numSamples - start);
            std::copy (left + start, left + start + n, monoScratch.data());
            processBypassed (left + start, monoScratch.data(), n);
        }
    }

    updateMeters (processor.meters, BlockPeaks {}, numSamples, false);
}

void VelmoraProcessor::Impl::process (float* left, float* right, int n, BlockPeaks& peaks) noexcept
{
    // Input stage. A sample that is not finite (at the input, or after the
    // gain) enters as silence, so that neither the engine nor the dry path
    // can carry it to the output.
    float* copyLeft = dryCopyLeft.data();
    float* copyRight = dryCopyRight.data();
    // With a settled gain the samples go four at a time, the peaks taken on
    // the way; the rest (or every sample while the gain glides) one by one.
    int vectorDone = 0;
    if (inputGain.settled())
    {
        const float g = inputGain.current;
        PeakLanes peakLeft (peaks.inputLeft), peakRight (peaks.inputRight);
        for (; vectorDone + 4 <= n; vectorDone += 4)
        {
            const Lanes l = finiteOrZero (laneLoad<Lanes> (left + vectorDone) * g);
            const Lanes r = finiteOrZero (laneLoad<Lanes> (right + vectorDone) * g);
            laneStore (left + vectorDone, l);
            laneStore (copyLeft + vectorDone, l);
            laneStore (right + vectorDone, r);
            laneStore (copyRight + vectorDone, r);
            peakLeft.add (l);
            peakRight.add (r);
        }
        peaks.inputLeft = peakLeft.result();
        peaks.inputRight = peakRight.result();
    }
    const auto inputStage = [&] (auto&& gainAt) {
        for (int i = vectorDone; i < n; ++i)
        {
            const float g = gainAt();
            const float l = left[i] * g;
            const float r = right[i] * g;
            left[i] = copyLeft[i] = std::isfinite (l) ? l : 0.0f;
            right[i] = copyRight[i] = std::isfinite (r) ? r : 0.0f;
        }
    };
    runWithGain (inputGain, inputStage);
    peaks.inputLeft = peakOf (copyLeft + vectorDone, n - vectorDone, peaks.inputLeft);
    peaks.inputRight = peakOf (copyRight + vectorDone, n - vectorDone, peaks.inputRight);

    engine.process (left, right, n);

    const int d = clampDelay (engine.getLatencySamples());
    if (d != delay)
    {
        previousDelay = delay;
        crossfade = 0.0f;
        delay = d;
    }

    // The dry rings, and the dry signal at the delay (crossfaded from the
    // previous delay after a change), which stands in for a sample the
    // engine left not finite. (Indices and the fade are kept in locals: the
    // compiler cannot keep members in registers across the buffer stores.)
    const int mask = dryLeft.mask;
    float* ringLeft = dryLeft.buffer.data();
    float* ringRight = dryRight.buffer.data();
    float* delayedLeft = dryDelayedLeft.data();
    float* delayedRight = dryDelayedRight.data();
    int w = dryLeft.writeIndex;
    if (delay == 0 && crossfade >= 1.0f && n <= mask + 1)
    {
        // No delay: the stand-in is the dry copy itself. The copy goes into
        // the rings in at most two runs (before and after their wrap).
        const int start = (w + 1) & mask;
        const int first = std::min (n, mask + 1 - start);
        std::copy (copyLeft, copyLeft + first, ringLeft + start);
        std::copy (copyRight, copyRight + first, ringRight + start);
        std::copy (copyLeft + first, copyLeft + n, ringLeft);
        std::copy (copyRight + first, copyRight + n, ringRight);
        w = (w + n) & mask;
        delayedLeft = copyLeft;
        delayedRight = copyRight;
    }
    else
    {
        float fade = crossfade;
        for (int i = 0; i < n; ++i)
        {
            w = (w + 1) & mask;
            ringLeft[w] = copyLeft[i];
            ringRight[w] = copyRight[i];
            float l = ringLeft[(w - delay) & mask];
            float r = ringRight[(w - delay) & mask];
            if (fade < 1.0f)
            {
                const float prevLeft = ringLeft[(w - previousDelay) & mask];
                const float prevRight = ringRight[(w - previousDelay) & mask];
                l = prevLeft + (l - prevLeft) * fade;
                r = prevRight + (r - prevRight) * fade;
                fade = std::min (1.0f, fade + crossfadeStep);
            }
            delayedLeft[i] = l;
            delayedRight[i] = r;
        }
        crossfade = fade;
    }
    dryLeft.writeIndex = dryRight.writeIndex = w;

    // Output stage.
    float* analyser = analyserBlock.data();
    vectorDone = 0;
    if (outputGain.settled())
    {
        const float g = outputGain.current;
        PeakLanes peakLeft (peaks.outputLeft), peakRight (peaks.outputRight);
        for (; vectorDone + 4 <= n; vectorDone += 4)
        {
            const Lanes wetLeft = laneLoad<Lanes> (left + vectorDone), wetRight = laneLoad<Lanes> (right + vectorDone);
            const Lanes dryLeftSample = laneLoad<Lanes> (delayedLeft + vectorDone);
            const Lanes dryRightSample = laneLoad<Lanes> (delayedRight + vectorDone);
            const Lanes l = outputSamples (laneSelect<Lanes> (laneFinite (wetLeft), wetLeft, dryLeftSample) * g);
            const Lanes r = outputSamples (laneSelect<Lanes> (laneFinite (wetRight), wetRight, dryRightSample) * g);
            laneStore (left + vectorDone, l);
            laneStore (right + vectorDone, r);
            laneStore (analyser + vectorDone, (l + r) * 0.5f);
            peakLeft.add (l);
            peakRight.add (r);
        }
        peaks.outputLeft = peakLeft.result();
        peaks.outputRight = peakRight.result();
    }
    const auto outputStage = [&] (auto&& gainAt) {
        for (int i = vectorDone; i < n; ++i)
        {
            const float g = gainAt();
            // Both read unconditionally, so that the choice is a select.
            const float wetLeft = left[i], wetRight = right[i];
            const float dryLeftSample = delayedLeft[i], dryRightSample = delayedRight[i];
            const float l = outputSample ((std::isfinite (wetLeft) ? wetLeft : dryLeftSample) * g);
            const float r = outputSample ((std::isfinite (wetRight) ? wetRight : dryRightSample) * g);
            left[i] = l;
            right[i] = r;
            analyser[i] = (l + r) * 0.5f;
        }
    };
    runWithGain (outputGain, outputStage);
    peaks.outputLeft = peakOf (left + vectorDone, n - vectorDone, peaks.outputLeft);
    peaks.outputRight = peakOf (right + vectorDone, n - vectorDone, peaks.outputRight);
}

void VelmoraProcessor::Impl::processBypassed (float* left, float* right, int n) noexcept
{
    const int quality = juce::jlimit (0, 2, readIntParam (rawQuality->load (std::memory_order_relaxed)));
    const int qualityLatency = velmora::dsp::HarmonicEngine::latencyForQuality (quality);
    const int d = clampDelay (qualityLatency);
    const int mask = dryLeft.mask;

    for (int i = 0; i < n; ++i)
    {
        // Finite samples pass bit for bit; anything else leaves as silence.
        writeRings (std::isfinite (left[i]) ? left[i] : 0.0f, std::isfinite (right[i]) ? right[i] : 0.0f);
        const int w = dryLeft.writeIndex;
        left[i] = dryLeft.buffer[(size_t) ((w - d) & mask)];
        right[i] = dryRight.buffer[(size_t) ((w - d) & mask)];
    }

    storeLatency (qualityLatency);
}

void VelmoraProcessor::Impl::updateMeters (MeterSnapshot& meters, const BlockPeaks& peaks, int n, bool active) noexcept
{
    meters.update (peaks, n, sampleRate, active ? &engine : nullptr);
}

//==============================================================================
void VelmoraProcessor::Impl::parameterChanged (const juce::String&, float newValue)
{
    // May run on the audio thread (host automation): record only.
    const int quality = juce::jlimit (0, 2, readIntParam (newValue));
    storeLatency (velmora::dsp::HarmonicEngine::latencyForQuality (quality));
}
