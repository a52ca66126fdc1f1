/*
 * Loads the built VST3 for the host tests and converts between the state a host stores and the
 * component's own block inside it. Each test gets a fresh instance from SetUp, which TearDown
 * releases.
 */
#include "HostFixture.h"

namespace velmora::hosttest
{

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VELMORA_VST3_PATH);
    // Exactly one plug-in is expected in the file; otherwise the caller gets null.
    if (found.size() != 1)
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock block;
    // Unreadable XML or a missing IComponent element leaves the block empty.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            block.fromBase64Encoding (component->getAllSubText());
    return block;
}

juce::MemoryBlock hostStateFor (const juce::MemoryBlock& componentBlock)
{
    juce::XmlElement state ("VST3PluginState");
    // Mirrors componentState; JUCE's base64 text has its own format, so both directions must use
    // its functions.
    state.createNewChildElement ("IComponent")->addTextElement (componentBlock.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

void HostFixture::SetUp()
{
    plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr) << "could not load " << VELMORA_VST3_PATH;
}

void HostFixture::TearDown()
{
    // TearDown also runs after a failed SetUp, when plugin is null.
    if (plugin != nullptr)
        plugin->releaseResources();
    plugin.reset();
}

} // namespace velmora::hosttest
