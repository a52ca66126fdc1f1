/*
 * Scans the built VST3 bundle and expects exactly one plug-in type in it, under the expected name.
 */
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
TEST (HostSmoke, LoadsBundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VELMORA_VST3_PATH);
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, juce::String ("Velmora"));
}
