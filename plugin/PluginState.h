#pragma once

// The stored form of the plug-in state: a "VelmoraState" element in the
// framework's XML-in-memory-block form, holding the "PARAMS" tree.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora::state
{

inline constexpr const char* rootTag = "VelmoraState";
inline constexpr const char* versionAttribute = "version";
inline constexpr const char* scaleAttribute = "uiScale11";
inline constexpr const char* presetAttribute = "preset";
inline constexpr const char* paramsType = "PARAMS";
inline constexpr const char* paramType = "PARAM";
inline constexpr const char* presetNameProperty = "preset_name";
inline constexpr const char* defaultPresetName = "Init";

// Reads the XML-in-memory-block form like juce::AudioProcessor::getXmlFromBinary,
// but refuses text that is not UTF-8 or that the XML guards refuse
// (plugin/UntrustedXml.h). nullptr for anything unreadable.
std::unique_ptr<juce::XmlElement> parseStoredXml (const void* data, int sizeInBytes);

} // namespace velmora::state
