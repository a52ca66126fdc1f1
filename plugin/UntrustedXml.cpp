/*
 * Screens XML text before JUCE's parser sees it. parseUntrustedXml checks the length and the UTF-8
 * encoding, then has isSafeXmlText scan the bytes once from front to back, and parses only what
 * passes. The scan refuses document type and entity declarations, unknown references, a '<' inside
 * a tag and nesting beyond maxDepth. It does not compare tag names or check that tags pair up;
 * that is left to the parser.
 */
#include "plugin/UntrustedXml.h"

#include <cstring>

namespace velmora::xml
{

namespace
{
    bool startsWith (const char* text, size_t length, size_t at, const char* prefix)
    {
        const size_t n = std::strlen (prefix);
        // The length test comes first so that memcmp never reads past the end of the text.
        return at + n <= length && std::memcmp (text + at, prefix, n) == 0;
    }

    // Position just past the terminator, or length when it is missing.
    size_t skipPast (const char* text, size_t length, size_t from, const char* terminator)
    {
        const size_t n = std::strlen (terminator);
        for (size_t i = from; i + n <= length; ++i)
            if (std::memcmp (text + i, terminator, n) == 0)
                return i + n;
        // Returning length ends the caller's scan, since no text is left to examine.
        return length;
    }

    bool isDigit (char c) { return c >= '0' && c <= '9'; }
    bool isHexDigit (char c) { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    // Length of the entity or character reference starting at the '&' at
    // position at, or 0 when it is not one the parser handles safely.
    size_t referenceLength (const char* text, size_t length, size_t at)
    {
        // These five are the entities XML predefines. Other names would need a declaration, which
        // the scan refuses anyway.
        for (const char* name : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            if (startsWith (text, length, at, name))
                return std::strlen (name);

        size_t i = at + 1;
        if (i >= length || text[i] != '#')
            return 0;
        ++i;

        const bool hex = i < length && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;

        const size_t firstDigit = i;
        long code = 0;
        while (i < length && (hex ? isHexDigit (text[i]) : isDigit (text[i])))
        {
            if (i - firstDigit >= 8)
                return 0;
            const char c = text[i];
            const int digit = isDigit (c) ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10);
            code = code * (hex ? 16 : 10) + digit;
            ++i;
        }

        // A Unicode scalar value: not 0, not a surrogate, not above U+10FFFF.
        if (i == firstDigit || i >= length || text[i] != ';'
            || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return 0;
        // The length includes both the '&' and the ';': "&#x41;" has code 65 and returns 6.
        return i + 1 - at;
    }
}

bool isSafeXmlText (const char* text, size_t length, int maxDepth)
{
    if (text == nullptr)
        return false;

    int depth = 0;
    bool seenElement = false;
    bool seenDeclaration = false;
    size_t i = 0;

    while (i < length)
    {
        const char c = text[i];

        if (c == '&')
        {
            const size_t n = referenceLength (text, length, i);
            if (n == 0)
                return false;
            i += n;
            continue;
        }

        if (c != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (text, length, i, "<!--"))
        {
            i = skipPast (text, length, i + 4, "-->");
            continue;
        }
        if (startsWith (text, length, i, "<![CDATA["))
        {
            i = skipPast (text, length, i + 9, "]]>");
            continue;
        }
        // Must come after the comment and CDATA tests, because both of those also begin with "<!".
        if (startsWith (text, length, i, "<!"))
            return false; // document type or entity declarations

        if (startsWith (text, length, i, "<?"))
        {
            // Only the XML declaration, once, before the root element.
            if (seenElement || seenDeclaration || ! startsWith (text, length, i, "<?xml"))
                return false;
            seenDeclaration = true;
            const size_t end = skipPast (text, length, i + 2, "?>");
            // A '<' before the closing "?>" would let markup hide inside the declaration.
            for (size_t k = i + 2; k + 2 < end; ++k)
                if (text[k] == '<')
                    return false;
            i = end;
            continue;
        }

        const bool closing = startsWith (text, length, i, "</");

        // Find the tag's end outside quoted attribute values; a '<' anywhere
        // before it, quoted or not, is refused.
        char quote = 0;
        // quote holds the open quote character, or 0 outside a value. In a="x>y" the '>' is
        // therefore skipped, and an apostrophe inside double quotes does not close the value.
        size_t j = i + 1;
        for (; j < length; ++j)
        {
            const char t = text[j];
            if (t == '<')
                return false;
            if (t == '&')
            {
                const size_t n = referenceLength (text, length, j);
                if (n == 0)
                    return false;
                // One less than the reference's length, because the loop's own ++j adds the last
                // step.
                j += n - 1;
                continue;
            }
            if (quote != 0)
            {
                if (t == quote)
                    quote = 0;
            }
            else if (t == '"' || t == '\'')
                quote = t;
            else if (t == '>')
                break;
        }

        if (closing)
        {
            --depth;
        }
        else
        {
            seenElement = true;
            // An element such as <b/> opens nothing and leaves the depth as it is. With maxDepth
            // 2, the third opening tag in <a><b><c> raises the depth to 3 and the text is refused.
            const bool selfClosing = j < length && j > i + 1 && text[j - 1] == '/';
            if (! selfClosing && ++depth > maxDepth)
                return false;
        }

        i = j + 1;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* text, size_t length)
{
    // The order matters: the length must be known to fit an int before the cast, and the scan runs
    // only on valid UTF-8.
    if (text == nullptr || length == 0 || length > (size_t) std::numeric_limits<int>::max()
        || ! juce::CharPointer_UTF8::isValidString (text, (int) length)
        || ! isSafeXmlText (text, length))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, (int) length));
}

} // namespace velmora::xml
