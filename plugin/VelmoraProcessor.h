#pragma once

// The plug-in's audio processor: identity, buses, the parameter store, the
// block frame, meters, analyser ring, plug-in state and the A/B slots.

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugin/MeterSnapshot.h"

#include <atomic>
#include <memory>

namespace velmora { class PresetManager; }

class VelmoraProcessor : public juce::AudioProcessor
{
public:
    using MeterSnapshot = velmora::MeterSnapshot;
    using AnalyserFifo = velmora::AnalyserFifo;
    using BlockPeaks = velmora::BlockPeaks;

    VelmoraProcessor();
    ~VelmoraProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    // A/B slots (message thread). copySlot stores the live settings in the
    // other slot; switchSlot stores them in the active slot and applies the
    // other one, keeping the live solo and listen switches.
    void copySlot();
    void switchSlot();

    // Message thread: applies a state that a restore from another thread left
    // for the asynchronous update, now. Call before any whole-settings change
    // (preset load, A/B switch) so that the deferred update cannot revert it.
    void applyPendingState();

    // Guards the store's tree between a state save on a host thread and the
    // message thread's writes of "preset_name" (preset manager, A/B, restores).
    // Never held together with the block frame's pending-state lock.
    juce::CriticalSection stateLock;

    juce::AudioProcessorValueTreeState apvts;
    MeterSnapshot meters;
    AnalyserFifo analyserFifo;
    std::atomic<float> uiScale { 0.0f }; // editor scale, 0 when unset

private:
    // Channel preparation shared by both processing paths: no input clears
    // the buffer, a mono input is copied to channel 1, channels 2+ are cleared.
    void prepareChannels (juce::AudioBuffer<float>& buffer);

    class Impl;
    std::unique_ptr<Impl> impl;
    friend class Impl;

public:
    std::unique_ptr<velmora::PresetManager> presetManager;
    std::atomic<double> sampleRate { 48000.0 };
    int activeSlot = 0;        // 0 = A, 1 = B
    juce::ValueTree slots[2];  // invalid until stored

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraProcessor)
};
