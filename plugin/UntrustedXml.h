#pragma once

// Guards in front of the framework's XML parser for documents that come from
// outside (a host's saved state, a user's preset file). The parser recurses
// once per element level, loops forever on some processing instructions and
// reads past the text on an unterminated character reference, so such text is
// checked first and refused whole when it holds anything a state or preset
// document never needs.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace velmora::xml
{

// Deepest element nesting accepted.
constexpr int kMaxElementDepth = 64;

// True when the UTF-8 text may be handed to the parser: at most one XML
// declaration, and only before the root element; no other processing
// instruction, no DOCTYPE or entity declaration; no '<' inside a tag; every
// '&' starts one of the five predefined entities or a complete decimal or
// hexadecimal character reference to a Unicode scalar value; elements nest no
// deeper than maxDepth.
// Comments and CDATA sections are skipped.
bool isSafeXmlText (const char* text, size_t length, int maxDepth = kMaxElementDepth);

// Parses UTF-8 text that passed isSafeXmlText; null otherwise or when the
// parser finds no element.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* text, size_t length);

} // namespace velmora::xml
