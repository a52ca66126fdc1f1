/*
 * Puts the block frame between the host and the sound: the host's calls to prepare, process,
 * bypass and reset are passed on to impl, and little is computed here. The constructor wires the
 * parameter store, the block frame and the preset manager together, and the destructor takes them
 * down while the store still exists. The host has to call prepareToPlay before it sends audio,
 * since that is where the frame gets its sample rate and block size. Settings restored from
 * another thread wait in the frame until applyPendingState is called or the deferred update runs.
 */
#include "plugin/VelmoraProcessor.h"

#include "plugin/BlockFrame.h"
#include "plugin/Parameters.h"
#include "presets/PresetManager.h"
#include "ui/VelmoraEditor.h"

VelmoraProcessor::VelmoraProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMS", velmora::params::createLayout())
{
    // Needs apvts already built, because the frame receives a reference to it; the initializer
    // list sees to that.
    impl = std::make_unique<Impl> (*this, apvts);
    presetManager = std::make_unique<velmora::PresetManager> (apvts, &stateLock);
    // The preset manager calls back into impl through this hook, so impl must exist before the
    // hook can run and must outlive the manager. The call brings a waiting restore in first, so
    // that it cannot land on top of the preset just loaded.
    presetManager->beforeChange = [this] { applyPendingState(); };
}

VelmoraProcessor::~VelmoraProcessor()
{
    // Reverse order of construction: slots, preset manager, then the block
    // frame, which stops listening and cancels its pending update.
    slots[1] = {};
    slots[0] = {};
    presetManager.reset();
    impl.reset();
}

const juce::String VelmoraProcessor::getName() const { return "Velmora"; }

void VelmoraProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // A rate of 0 or below is stored as 48000, so a reader dividing by this value does not meet
    // zero from here; 44100 is stored as it is.
    sampleRate.store (newSampleRate > 0.0 ? newSampleRate : 48000.0);
    impl->prepare (newSampleRate, maximumExpectedSamplesPerBlock);
    impl->reset();

    // The latency is read after prepare, so the figure given to the host belongs to the new setup.
    // The host is told only when it differs from the one already reported.
    if (impl->getLatency() != getLatencySamples())
        setLatencySamples (impl->getLatency());
}

void VelmoraProcessor::releaseResources()
{
    impl->reset();
}

void VelmoraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Flushes denormal floats to zero until the end of the block, as decaying filter values near
    // zero can otherwise slow the CPU sharply.
    juce::ScopedNoDenormals noDenormals;
    impl->processHostBlock (buffer);
}

void VelmoraProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    impl->processHostBlockBypassed (buffer);
}

double VelmoraProcessor::getTailLengthSeconds() const { return 0.1; }
bool VelmoraProcessor::acceptsMidi() const { return false; }
bool VelmoraProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* VelmoraProcessor::createEditor()
{
    // The caller takes ownership of the editor and deletes it.
    return new VelmoraEditor (*this);
}

bool VelmoraProcessor::hasEditor() const { return true; }
// One program is reported, not zero, because some hosts cope badly with none. Presets go through
// the preset manager, so the program calls below do nothing.
int VelmoraProcessor::getNumPrograms() { return 1; }
int VelmoraProcessor::getCurrentProgram() { return 0; }
void VelmoraProcessor::setCurrentProgram (int) {}
const juce::String VelmoraProcessor::getProgramName (int) { return {}; }
void VelmoraProcessor::changeProgramName (int, const juce::String&) {}

// Accepts stereo to stereo and mono to stereo. Mono to mono is refused because the output must be
// stereo, and a disabled input is refused because it matches neither input set.
bool VelmoraProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();
    const auto input = layout.getMainInputChannelSet();
    return output == juce::AudioChannelSet::stereo()
           && (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

// Works in place on the host's buffer, which JUCE shares between input and output. Channels beyond
// the inputs may hold leftover data, so each one is either overwritten or cleared here before it
// can be heard.
void VelmoraProcessor::prepareChannels (juce::AudioBuffer<float>& buffer)
{
    const int inputs = getTotalNumInputChannels();
    const int channels = buffer.getNumChannels();
    const int n = buffer.getNumSamples();

    if (inputs <= 0)
    {
        buffer.clear();
        return;
    }

    // With 1 input and 2 channels, both channels end up with the same signal. The channel check
    // keeps the copy from writing to a channel 1 that a one-channel buffer does not have.
    if (inputs == 1 && channels > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);

    // Starts at 2 because the main pair is channels 0 and 1; for a stereo buffer the loop does not
    // run.
    for (int ch = 2; ch < channels; ++ch)
        buffer.clear (ch, 0, n);
}

void VelmoraProcessor::applyPendingState()
{
    impl->applyPendingState();
}

// Entry point that JUCE's plug-in wrappers call to make an instance; the wrapper owns the result
// and deletes it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new VelmoraProcessor(); }
