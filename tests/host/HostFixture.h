#pragma once

// Loads the built Velmora.vst3 through the framework's VST3 hosting, as a
// host would.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora::hosttest
{

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate = 48000.0, int blockSize = 512);

// The host parameter with the given name, or nullptr.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

// The plug-in's own state block inside a host state, or an empty block.
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState);
// A host state carrying the given block as the component state.
juce::MemoryBlock hostStateFor (const juce::MemoryBlock& componentBlock);

class HostFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

} // namespace velmora::hosttest
