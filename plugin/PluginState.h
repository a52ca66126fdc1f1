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

// Deepest element nesting a stored state may have; the shape we write is 3.
constexpr int kMaxElementDepth = 64;

// Reads the XML-in-memory-block form like juce::AudioProcessor::getXmlFromBinary,
// but refuses text that is not UTF-8, that declares a document type or
// entities, or that nests elements deeper than kMaxElementDepth (the XML
// parser recurses per level). nullptr for anything unreadable.
std::unique_ptr<juce::XmlElement> parseStoredXml (const void* data, int sizeInBytes);

// True when the text's element nesting stays within maxDepth and it has no
// "<!" declaration other than comments and CDATA sections.
bool hasSafeXmlStructure (const char* text, size_t length, int maxDepth);

} // namespace velmora::state
