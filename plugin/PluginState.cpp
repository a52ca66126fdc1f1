/*
 * Saves the plug-in state to a memory block and loads it back. Saving copies the parameter tree
 * and wraps it as XML with the scale and preset name. Loading runs from parseStoredXml to a
 * ValueTree and on to applyState, which repairs the tree, overrides the solo and listen switches
 * and puts it in the store, at once on the message thread or through pendingState and an async
 * update from another thread. stateLock covers the tree and the pending preset name, lock covers
 * pendingState and its generation, and the code here takes them one after the other, not nested.
 */
#include "plugin/PluginState.h"

#include "plugin/BlockFrame.h"
#include "plugin/NumberText.h"
#include "plugin/Parameters.h"
#include "plugin/UntrustedXml.h"

#include <cmath>
#include <limits>
#include <cstring>
#include <set>

namespace velmora::state
{

namespace
{
    constexpr juce::uint32 kMagicXmlNumber = 0x21324356;
}

std::unique_ptr<juce::XmlElement> parseStoredXml (const void* data, int sizeInBytes)
{
    // The block starts with an 8-byte header, the magic number and then the text length, both
    // little-endian. A block of exactly 8 bytes would hold no text.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kMagicXmlNumber)
        return {};

    // A stored length of 2^31 or more turns negative in the cast and is refused together with 0.
    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return {};

    const char* text = static_cast<const char*> (data) + 8;
    // The stored length is only a claim, so it is cut to what the block holds: a 108-byte block
    // claiming 500 yields 100 bytes. The text also ends at the first zero byte, so nothing behind
    // a terminator reaches the parser.
    size_t length = (size_t) juce::jmin (sizeInBytes - 8, stringLength);
    if (const void* zero = std::memchr (text, 0, length))
        length = (size_t) (static_cast<const char*> (zero) - text);

    return velmora::xml::parseUntrustedXml (text, length);
}

} // namespace velmora::state

//==============================================================================
namespace
{
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");
    const juce::Identifier presetNameId (velmora::state::presetNameProperty);

    float defaultPlainValue (const juce::RangedAudioParameter& parameter)
    {
        // getDefaultValue is normalised to 0..1 while the tree stores plain units. Snapping
        // removes the rounding error the conversion can leave.
        const auto& range = parameter.getNormalisableRange();
        const float normalised = juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue());
        return range.snapToLegalValue (range.convertFrom0to1 (normalised));
    }

    // A stored value in plain units, or the default when it is missing, not a
    // number or not finite.
    float validatedValue (const juce::var& value, const juce::RangedAudioParameter& parameter)
    {
        bool accepted = false;
        double number = 0.0;

        // A tree made from XML carries its values as strings, while one built in code can carry
        // numbers, so both are read.
        if (value.isInt() || value.isInt64() || value.isBool() || value.isDouble())
        {
            number = (double) value;
            accepted = true;
        }
        else if (value.isString())
        {
            const auto text = value.toString().trim();
            // The character filter turns away words such as nan and inf, and the digit test turns
            // away text such as "-."; both then get the default.
            if (text.containsOnly ("0123456789+-.eE") && text.containsAnyOf ("0123456789"))
            {
                number = velmora::readDecimal (text);
                accepted = true;
            }
        }

        // An infinity counts as damage, not as a large number: 1e9999999 has a seven-digit
        // exponent, reads as infinite and gives the default.
        if (! accepted || ! std::isfinite (number))
            return defaultPlainValue (parameter);

        const auto& range = parameter.getNormalisableRange();
        // Clamped before narrowing, so that 1e39 is the end of the range
        // rather than an infinity.
        const double clamped = juce::jlimit ((double) range.start, (double) range.end, number);
        // Snapping moves the value to a legal step, so 2.4 stored for a choice becomes index 2.
        return range.snapToLegalValue ((float) clamped);
    }

    juce::String parameterIdOf (juce::AudioProcessorParameter* parameter)
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            return withId->paramID;
        return {};
    }
}

//==============================================================================
bool VelmoraProcessor::Impl::getPendingPresetName (juce::String& name) const
{
    // The caller must hold stateLock, under which applyState and applyPendingState write both
    // members. name is left alone when nothing is pending.
    if (! pendingNameValid)
        return false;
    name = pendingName;
    return true;
}

bool VelmoraProcessor::Impl::hasParamChild (const juce::ValueTree& tree, const juce::String& parameterId, int count)
{
    // Only the first count children are searched; a count past the end is cut down, and 0 or less
    // finds nothing.
    count = juce::jmin (count, tree.getNumChildren());
    for (int i = 0; i < count; ++i)
    {
        const auto child = tree.getChild (i);
        if (child.hasType (velmora::state::paramType) && child.getProperty (idProperty).toString() == parameterId)
            return true;
    }
    return false;
}

juce::ValueTree VelmoraProcessor::Impl::sanitiseState (const juce::ValueTree& tree) const
{
    // One forward pass with a set of the ids seen so far: the first entry of
    // an id survives, later ones and unknown ids are dropped. (Looking back
    // over all earlier children for each entry would be quadratic in the size
    // of a damaged document.)
    juce::ValueTree repaired (tree.getType());
    // The given tree stays untouched. Its properties, the preset name among them, move over to the
    // copy, as do children that are not parameter entries.
    repaired.copyPropertiesFrom (tree, nullptr);

    std::set<juce::String> seen;

    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        const auto child = tree.getChild (i);
        if (! child.hasType (velmora::state::paramType))
        {
            repaired.appendChild (child.createCopy(), nullptr);
            continue;
        }

        const auto parameterId = child.getProperty (idProperty).toString();
        auto* parameter = store.getParameter (parameterId);
        // Unknown ids are tested first and so never enter the set; insert reports false for an id
        // already in it.
        if (parameter == nullptr || ! seen.insert (parameterId).second)
            continue;

        auto entry = child.createCopy();
        entry.setProperty (valueProperty, (double) validatedValue (child.getProperty (valueProperty), *parameter), nullptr);
        repaired.appendChild (entry, nullptr);
    }

    // Fills the gaps left by the first pass, so a parameter absent from the state goes to its
    // default instead of keeping its current value.
    for (auto* p : processor.getParameters())
    {
        const auto parameterId = parameterIdOf (p);
        auto* parameter = store.getParameter (parameterId);
        if (parameter == nullptr || seen.count (parameterId) != 0)
            continue;

        juce::ValueTree entry (velmora::state::paramType);
        entry.setProperty (idProperty, parameterId, nullptr);
        entry.setProperty (valueProperty, (double) defaultPlainValue (*parameter), nullptr);
        repaired.appendChild (entry, nullptr);
        seen.insert (parameterId);
    }

    return repaired;
}

void VelmoraProcessor::Impl::overrideMonitorParams (juce::ValueTree& tree, bool keepMonitoring) const
{
    // Has to run after sanitiseState, which supplies the missing entries; this loop edits entries
    // but adds none. The stored value is discarded either way: a switch keeps its live setting or
    // goes to 0, off.
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto child = tree.getChild (i);
        if (! child.hasType (velmora::state::paramType))
            continue;

        const auto parameterId = child.getProperty (idProperty).toString();
        if (! velmora::params::isMonitorParam (parameterId))
            continue;

        double value = 0.0;
        if (keepMonitoring)
            if (auto* raw = store.getRawParameterValue (parameterId))
                value = (double) raw->load();

        child.setProperty (valueProperty, value, nullptr);
    }
}

void VelmoraProcessor::Impl::applyState (const juce::ValueTree& tree, bool keepMonitoring)
{
    if (! tree.isValid() || ! tree.hasType (velmora::state::paramsType))
        return;

    auto repaired = sanitiseState (tree);
    overrideMonitorParams (repaired, keepMonitoring);

    // With no message manager there is no message thread to hand over to, so the tree is replaced
    // directly.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        {
            const juce::ScopedLock sl (lock);
            // Drops a state another thread left waiting; otherwise the async update would later
            // put that older tree over this one.
            pendingState = {};
        }
        const juce::ScopedLock sl (processor.stateLock);
        store.replaceState (repaired);
        pendingNameValid = false;
        return;
    }

    // Another thread: the parameters move now, the tree follows on the
    // message thread.
    for (int i = 0; i < repaired.getNumChildren(); ++i)
    {
        const auto child = repaired.getChild (i);
        if (! child.hasType (velmora::state::paramType))
            continue;

        if (auto* parameter = store.getParameter (child.getProperty (idProperty).toString()))
        {
            const float value = (float) (double) child.getProperty (valueProperty);
            const float legal = parameter->getNormalisableRange().snapToLegalValue (value);
            // setValueNotifyingHost expects 0..1, whereas the tree holds plain units.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (legal));
        }
    }

    juce::uint32 generation = 0;
    {
        // Until the message thread replaces the tree, the store still holds the previous preset
        // name, so a save in between takes the name from here. The generation tells which state
        // the name belongs to.
        const juce::ScopedLock sl (processor.stateLock);
        generation = ++pendingNameGeneration;
        pendingNameValid = repaired.hasProperty (presetNameId);
        pendingName = repaired.getProperty (presetNameId).toString();
    }
    {
        const juce::ScopedLock sl (lock);
        // Overwrites a state still waiting, so just the latest one is applied.
        pendingState = repaired;
        pendingGeneration = generation;
    }
    triggerAsyncUpdate();
}

void VelmoraProcessor::Impl::applyPendingState()
{
    juce::ValueTree tree;
    juce::uint32 generation = 0;
    {
        const juce::ScopedLock sl (lock);
        // Taking the tree out leaves pendingState invalid, so a repeated call finds nothing to do.
        std::swap (tree, pendingState);
        generation = pendingGeneration;
    }

    if (! tree.isValid())
        return;

    const juce::ScopedLock sl (processor.stateLock);
    store.replaceState (tree);
    // A newer state may have arrived since the swap. If generation 4 is being applied when 5 has
    // already set its name, that name stays until the update for 5 runs.
    if (pendingNameGeneration == generation)
        pendingNameValid = false;
}

void VelmoraProcessor::Impl::handleAsyncUpdate()
{
    applyPendingState();

    if (latency.load() != processor.getLatencySamples())
        processor.setLatencySamples (latency.load());
}

//==============================================================================
void VelmoraProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::ValueTree tree;
    juce::String pendingName;
    bool hasPendingName = false;
    {
        // Tree and pending name are read under one lock so that they belong together. copyState
        // brings in the current parameter values itself, so only the name has to be added for a
        // state still waiting.
        const juce::ScopedLock sl (stateLock);
        tree = apvts.copyState();
        hasPendingName = impl->getPendingPresetName (pendingName);
    }

    if (hasPendingName)
        tree.setProperty (presetNameId, pendingName, nullptr);

    juce::XmlElement root (velmora::state::rootTag);
    root.setAttribute (velmora::state::versionAttribute, 1);

    const float scale = uiScale.load();
    // Without the attribute, a later load keeps the scale it already has.
    if (scale > 0.0f)
        root.setAttribute (velmora::state::scaleAttribute, (double) scale);

    const auto name = tree.getProperty (presetNameId).toString();
    root.setAttribute (velmora::state::presetAttribute, name.isEmpty() ? juce::String (velmora::state::defaultPresetName) : name);

    // The root element deletes its children, so it must be given ownership.
    if (auto xml = tree.createXml())
        root.addChildElement (xml.release());

    copyXmlToBinary (root, destination);
}

void VelmoraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = velmora::state::parseStoredXml (data, sizeInBytes);
    if (xml == nullptr)
        return;

    juce::ValueTree tree;

    // Two forms are accepted: the full root element, or a bare PARAMS element, which brings no
    // scale and keeps whatever preset name its tree has.
    if (xml->getTagName() == velmora::state::rootTag)
    {
        if (xml->hasAttribute (velmora::state::scaleAttribute))
        {
            const double scale = velmora::readDecimal (xml->getStringAttribute (velmora::state::scaleAttribute));
            // The upper bound keeps the narrowing to float finite; a scale of 1e300 is passed
            // over.
            if (std::isfinite (scale) && scale > 0.0 && scale <= (double) std::numeric_limits<float>::max())
                uiScale.store ((float) scale);
        }

        for (auto* child : xml->getChildIterator())
        {
            if (child->getTagName() == velmora::state::paramsType)
            {
                tree = juce::ValueTree::fromXml (*child);
                break;
            }
        }

        if (! tree.isValid())
            return;

        // The attribute wins over a name stored in the tree itself.
        if (xml->hasAttribute (velmora::state::presetAttribute))
            tree.setProperty (presetNameId, xml->getStringAttribute (velmora::state::presetAttribute), nullptr);
    }
    else if (xml->getTagName() == velmora::state::paramsType)
    {
        tree = juce::ValueTree::fromXml (*xml);
    }
    else
    {
        return;
    }

    // Passing false loads every state with solo and listen off.
    impl->applyState (tree, false);
}
