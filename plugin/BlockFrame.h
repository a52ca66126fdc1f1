#pragma once

// The processor's private implementation: the parameter cache, the gain
// staging and sub-block loop around the engine, the time-aligned dry path and
// bypass, the meter update and the pending state of a background restore.

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/HarmonicEngine.h"
#include "plugin/MeterSnapshot.h"
#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class VelmoraProcessor::Impl : public juce::AsyncUpdater,
                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    struct DelayLine
    {
        std::vector<float> buffer;
        int mask = 0;
        int writeIndex = 0;
    };

    // One-pole smoother of a linear gain, advanced once per sample.
    struct GainSmoother
    {
        float coefficient = 0.0f;
        float current = 0.0f;
        float target = 0.0f;
        float targetDb = 0.0f;
        bool targetValid = false;

        float next() noexcept;
        // The target for a gain in dB (10^(dB/20)); the last result is kept,
        // so that an unchanged gain costs no library call per block.
        void setTargetDb (float db) noexcept;
        // At its target, where next() returns the target again.
        bool settled() const noexcept { return current == target && std::isfinite (coefficient); }
    };

    Impl (VelmoraProcessor& processor, juce::AudioProcessorValueTreeState& store);
    ~Impl() override;

    // Rounded choice index of a raw value: 0 when not finite, else clamped to
    // -1000..1000 and rounded half away from zero.
    static int readIntParam (float rawValue) noexcept;

    void updateGainTargets() noexcept;
    void updateEngineParams() noexcept;

    void prepare (double newSampleRate, int maximumBlockSize);
    // Engine reset and silent dry rings; buffers stay allocated.
    void reset();
    bool isPrepared() const noexcept { return blockSize > 0; }
    int getLatency() const noexcept { return latency.load(); }

    // Audio thread: the two host-block paths.
    void processHostBlock (juce::AudioBuffer<float>& buffer) noexcept;
    void processHostBlockBypassed (juce::AudioBuffer<float>& buffer) noexcept;

    // One sub-block (n <= block size) in place.
    void process (float* left, float* right, int n, BlockPeaks& peaks) noexcept;
    // The dry delay without gain, for any n.
    void processBypassed (float* left, float* right, int n) noexcept;

    void updateMeters (MeterSnapshot& snapshot, const BlockPeaks& peaks, int n, bool active) noexcept;

    // --- state (defined with the plug-in state) ---

    // Caller holds the processor's state lock: the preset name of a tree that
    // waits for the asynchronous update, if it has one.
    bool getPendingPresetName (juce::String& name) const;
    static bool hasParamChild (const juce::ValueTree& tree, const juce::String& parameterId, int count);
    juce::ValueTree sanitiseState (const juce::ValueTree& tree) const;
    void overrideMonitorParams (juce::ValueTree& tree, bool keepMonitoring) const;
    void applyState (const juce::ValueTree& tree, bool keepMonitoring);
    // Message thread: applies a pending tree now (no-op when there is none).
    void applyPendingState();

    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterId, float newValue) override;

private:
    VelmoraProcessor& processor;
    juce::AudioProcessorValueTreeState& store;

    struct BandRaw
    {
        std::atomic<float>* on = nullptr;
        std::atomic<float>* freq = nullptr;
        std::atomic<float>* gain = nullptr;
        std::atomic<float>* q = nullptr;
        std::atomic<float>* type = nullptr;
        std::atomic<float>* channel = nullptr;
        std::atomic<float>* solo = nullptr;
        std::atomic<float>* listen = nullptr;
    };

    std::atomic<float>* rawInputGain = nullptr;
    std::atomic<float>* rawOutputGain = nullptr;
    std::atomic<float>* rawLink = nullptr;
    std::atomic<float>* rawMix = nullptr;
    std::atomic<float>* rawDriveMode = nullptr;
    std::atomic<float>* rawDeEmphasis = nullptr;
    std::atomic<float>* rawQuality = nullptr;
    std::atomic<float>* rawAirMid = nullptr;
    std::atomic<float>* rawAirHigh = nullptr;
    BandRaw bandRaw[velmora::params::kNumBands];

    velmora::dsp::HarmonicEngine engine;
    velmora::dsp::EngineParams snapshot;

    DelayLine dryLeft, dryRight;
    std::atomic<int> latency { 0 };

    juce::CriticalSection lock;      // guards pendingState and pendingGeneration
    juce::ValueTree pendingState;
    juce::uint32 pendingGeneration = 0;

    // Mirror of the pending tree's preset name, guarded by processor.stateLock
    // so that a state save reads it together with its copy of the tree.
    bool pendingNameValid = false;
    juce::String pendingName;
    juce::uint32 pendingNameGeneration = 0;

    int delay = 0, previousDelay = 0;
    float crossfade = 1.0f, crossfadeStep = 0.001f;
    double sampleRate = 48000.0;
    int blockSize = 0;

    std::vector<float> dryCopyLeft, dryCopyRight, dryDelayedLeft, dryDelayedRight, monoScratch, analyserBlock;
    GainSmoother inputGain, outputGain;

    // All 49 raw values in layout order, and the values they held when the
    // audio thread last turned them into targets and a snapshot.
    std::array<std::atomic<float>*, velmora::params::kNumParameters> allRaw {};
    std::uint32_t rawSeen[velmora::params::kNumParameters] {};
    bool rawSeenValid = false;

    static std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& store, const juce::String& parameterId);
    // Audio thread: reads every raw value; true (and remembers them) when
    // any differs from the last ones remembered, or none are.
    bool rawValuesChanged() noexcept;
    int clampDelay (int samples) const noexcept;
    void storeLatency (int samples) noexcept;
    void writeRings (float left, float right) noexcept;

    JUCE_DECLARE_NON_COPYABLE (Impl)
};
