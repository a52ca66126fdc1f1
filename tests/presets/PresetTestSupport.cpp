/*
 * Gives preset tests real parameters to drive and a record of what was done to them. The store's
 * audio, editor and state methods do nothing; its parameters are the working part. The free
 * functions find a parameter by id and convert between plain and normalised values, and their
 * writes use the host-notifying call, which also reaches a gesture counter listening on the same
 * processor. The counter has to exist before the writes it is to record.
 */
#include "PresetTestSupport.h"

#include "plugin/Parameters.h"

#include <gtest/gtest.h>

namespace velmora::presettest
{

StoreProcessor::StoreProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMS", params::createLayout())
{
}

const juce::String StoreProcessor::getName() const { return "PresetTestStore"; }
void StoreProcessor::prepareToPlay (double, int) {}
void StoreProcessor::releaseResources() {}
void StoreProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double StoreProcessor::getTailLengthSeconds() const { return 0.0; }
bool StoreProcessor::acceptsMidi() const { return false; }
bool StoreProcessor::producesMidi() const { return false; }
juce::AudioProcessorEditor* StoreProcessor::createEditor() { return nullptr; }
bool StoreProcessor::hasEditor() const { return false; }
int StoreProcessor::getNumPrograms() { return 1; }
int StoreProcessor::getCurrentProgram() { return 0; }
void StoreProcessor::setCurrentProgram (int) {}
const juce::String StoreProcessor::getProgramName (int) { return {}; }
void StoreProcessor::changeProgramName (int, const juce::String&) {}
void StoreProcessor::getStateInformation (juce::MemoryBlock&) {}
void StoreProcessor::setStateInformation (const void*, int) {}

ScratchFolder::ScratchFolder()
{
    const auto base = juce::File (VELMORA_TEST_OUTPUT_DIR).getChildFile ("preset-scratch");
    base.createDirectory();
    // Test programs may run side by side: a random name keeps them apart.
    do
        folder = base.getChildFile ("run-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    while (folder.exists());

    folder.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    folder.deleteRecursively (false);
}

juce::StringArray ScratchFolder::listNames() const
{
    juce::StringArray names;

    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        names.add (f.getFileName());

    // The file system promises no listing order, so comparisons need this sort. It is
    // case-sensitive: B.xml comes before a.xml.
    names.sort (false);
    return names;
}

GestureCounter::GestureCounter (juce::AudioProcessor& p) : processor (p)
{
    for (auto* param : processor.getParameters())
        param->addListener (this);
}

// Parameters hold plain pointers to their listeners, so the counter has to unregister, and the
// processor has to outlive it.
GestureCounter::~GestureCounter()
{
    for (auto* param : processor.getParameters())
        param->removeListener (this);
}

// Call it between gestures: the open depth is cleared too, so a late end takes it to -1 and
// gesturesBalanced() turns false.
void GestureCounter::reset()
{
    counts.clear();
    open.clear();
    changeOutsideGesture = false;
}

// An unknown id and an untouched parameter both give zeros. Using find adds no entry, which would
// otherwise show up in touchedIds().
GestureCounter::Counts GestureCounter::countsFor (const juce::String& parameterId) const
{
    const auto& all = processor.getParameters();

    for (int i = 0; i < all.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (all[i]); ranged != nullptr && ranged->paramID == parameterId)
            if (auto it = counts.find (i); it != counts.end())
                return it->second;

    return {};
}

juce::StringArray GestureCounter::touchedIds() const
{
    juce::StringArray ids;
    const auto& all = processor.getParameters();

    for (const auto& [index, c] : counts)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (all[index]))
            ids.add (ranged->paramID);

    return ids;
}

bool GestureCounter::gesturesBalanced() const
{
    // One stray change sticks until reset(). With nothing recorded the result is true, so check
    // the counts as well.
    if (changeOutsideGesture)
        return false;

    for (const auto& [index, depth] : open)
        if (depth != 0)
            return false;

    for (const auto& [index, c] : counts)
        if (c.begins != c.ends)
            return false;

    return true;
}

void GestureCounter::parameterValueChanged (int parameterIndex, float)
{
    ++counts[parameterIndex].changes;

    if (open[parameterIndex] <= 0)
        changeOutsideGesture = true;
}

void GestureCounter::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (gestureIsStarting)
    {
        ++counts[parameterIndex].begins;
        ++open[parameterIndex];
    }
    else
    {
        ++counts[parameterIndex].ends;
        --open[parameterIndex];
    }
}

juce::RangedAudioParameter& parameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto* p = apvts.getParameter (id);

    if (p == nullptr)
    {
        // ASSERT macros need a void function, so the failure is recorded here and the throw ends
        // the lookup.
        ADD_FAILURE() << "no parameter " << id;
        throw std::runtime_error ("unknown parameter id");
    }

    return *p;
}

float plainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto& p = parameter (apvts, id);
    return p.convertFrom0to1 (p.getValue());
}

float plainDefault (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto& p = parameter (apvts, id);
    return p.convertFrom0to1 (p.getDefaultValue());
}

void setPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    auto& p = parameter (apvts, id);
    p.beginChangeGesture();
    p.setValueNotifyingHost (p.convertTo0to1 (value));
    p.endChangeGesture();
}

// Unlike setPlainValue(), this sends values with no gesture around them, so a GestureCounter
// already listening reports unbalanced until its reset().
void moveEverythingOffDefault (juce::AudioProcessorValueTreeState& apvts)
{
    for (auto* raw : apvts.processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (raw);

        if (p == nullptr)
            continue;

        const auto& range = p->getNormalisableRange();
        const bool stepped = range.interval >= 1.0f;
        // Targets are normalised. A stepped parameter goes to the end farther from its default: of
        // four choices, default index 1 (0.33) goes to the last, index 2 (0.67) to the first.
        const float target = stepped ? (p->getDefaultValue() > 0.5f ? 0.0f : 1.0f) : 0.8f;
        p->setValueNotifyingHost (target);
    }
}

juce::String presetText (const juce::String& paramEntries, const juce::String& rootTag)
{
    // Entries go in unescaped, so tests can also pass broken XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag
           + " name=\"x\" bank=\"User\" version=\"1\">\n  <PARAMS preset_name=\"x\">\n" + paramEntries
           + "\n  </PARAMS>\n</" + rootTag + ">\n";
}

void writeText (const juce::File& file, const juce::String& text)
{
    // A failed ASSERT leaves only this function; the calling test runs on. The fixed line ending
    // keeps the bytes the same across platforms, and the two false flags give UTF-8 without a byte
    // order mark.
    ASSERT_TRUE (file.replaceWithText (text, false, false, "\n")) << file.getFullPathName();
}

} // namespace velmora::presettest
