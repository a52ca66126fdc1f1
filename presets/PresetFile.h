#pragma once

// One user preset on disk: an XML document with a "VelmoraPreset" root holding
// the parameter tree ("PARAMS" with one "PARAM" {id, value} per parameter, the
// solo and listen switches left out). Names, writing and reading live here; the
// preset manager decides when they happen.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora
{

class PresetFile
{
public:
    static constexpr const char* fileExtension = ".velmorapreset";

    // A preset file larger than this is not read.
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;

    // The typed name as it may appear in a file name: trimmed, control
    // characters and the characters file names may not hold removed, cut to
    // 128 characters (and to what the file system accepts once the extension is
    // added), no leading '~'. Empty when nothing usable remains, including a
    // name made only of dots.
    static juce::String makeLegalName (const juce::String& typedName);

    // folder / (legalName + extension), or an empty File when the name would not
    // give a file directly inside the folder.
    static juce::File fileForName (const juce::File& folder, const juce::String& legalName);

    // True when the file name ends with the extension, in any letter case, and
    // has something before it.
    static bool hasPresetFileName (const juce::File& file);

    // True when file lies directly in folder and is, or links to, a regular file
    // inside the folder. FIFOs, devices and links out of the folder fail.
    static bool isReadableInFolder (const juce::File& file, const juce::File& folder);

    // The document for a copy of the parameter tree, saved under legalName.
    static std::unique_ptr<juce::XmlElement> createDocument (const juce::ValueTree& parameterState,
                                                             const juce::String& legalName);

    // Writes through a temporary file in the target's folder and renames it over
    // the target, so a failure leaves an existing target as it was.
    static bool writeDocument (const juce::XmlElement& document, const juce::File& target);

    // Reads and parses a preset file that passes isReadableInFolder. Null when
    // the file cannot be read, is too large, is not well-formed UTF-8/UTF-16 XML,
    // is refused by the guards of velmora::xml::parseUntrustedXml (a DOCTYPE, a
    // processing instruction after the XML declaration, an '&' that starts no
    // predefined entity or complete character reference, nesting deeper than 64
    // levels), or has another root or no "PARAMS".
    static std::unique_ptr<PresetFile> read (const juce::File& file, const juce::File& folder);

    // The same checks on bytes already in memory.
    static std::unique_ptr<PresetFile> parse (const void* data, size_t numBytes);

    // The value of the first "PARAM" whose "id" equals paramId exactly and that
    // has a "value"; false when there is none or the value is not a finite float.
    bool getValue (const juce::String& paramId, float& value) const;

private:
    PresetFile (std::unique_ptr<juce::XmlElement> root, const juce::XmlElement& parameterElement);

    std::unique_ptr<juce::XmlElement> document;
    const juce::XmlElement* params = nullptr;
};

} // namespace velmora
