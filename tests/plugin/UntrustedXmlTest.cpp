// The guards in front of the XML parser: each refused case is one the
// framework's parser mishandles (unbounded recursion, an endless loop, a read
// past the text) or one a state or preset document never needs.
#include <gtest/gtest.h>

#include "plugin/UntrustedXml.h"

#include <cstring>

namespace
{
bool safe (const char* text, int maxDepth = velmora::xml::kMaxElementDepth)
{
    return velmora::xml::isSafeXmlText (text, std::strlen (text), maxDepth);
}
}

TEST (UntrustedXml, AcceptsWhatStatesAndPresetsHold)
{
    const char* accepted[] = {
        "",
        "<a><b><c/></b></a>",
        "<a x=\"/>\"><b y='>'/></a>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS preset_name=\"Warm &amp; Wide\"><PARAM id=\"mix\" value=\"10\"/></PARAMS>",
        "<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>",
        "<a><![CDATA[<b><c><d> & <?pi?>]]></a>",
        "<a t=\"&lt;&gt;&quot;&apos;&#65;&#x41;&#X4a;\">text &amp; more</a>",
    };
    for (const char* text : accepted)
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (safe (text));
    }
}

TEST (UntrustedXml, RefusesWhatTheParserMishandles)
{
    struct Case { const char* text; int maxDepth; };
    const Case refused[] = {
        { "<!DOCTYPE a><a/>", 8 },                                    // document type
        { "<a><!ENTITY x \"y\"></a>", 8 },                            // entity declaration
        { "<a><?pi x?>text</a>", 8 },                                 // instruction inside an element
        { "<?xml version=\"1.0\"?><?other?><a/>", 8 },                // second instruction
        { "<?pi?><a/>", 8 },                                          // not a declaration
        { "<a/><?xml version=\"1.0\"?>", 8 },                         // declaration after the root
        { "<Something><PARAMS/<?xml version=\"1.0\"?>A</Something>", 8 }, // instruction inside a tag
        { "<PARAMS a=b<?xml?>/>", 8 },                                // in an unquoted attribute
        { "<a x=\"<\"/>", 8 },                                        // '<' in an attribute value
        { "<a>&#65</a>", 8 },                                         // unterminated reference
        { "<a>&#</a>", 8 },
        { "<a>&#x;</a>", 8 },
        { "<a>&#123456789012;</a>", 8 },                              // absurdly long reference
        { "<a>&unknown;</a>", 8 },                                    // undeclared entity
        { "<a>& b</a>", 8 },                                          // bare ampersand
        { "<a v=\"&#6", 8 },                                          // reference cut by the end
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.text);
        EXPECT_FALSE (safe (c.text, c.maxDepth));
        EXPECT_EQ (velmora::xml::parseUntrustedXml (c.text, std::strlen (c.text)), nullptr);
    }
}

TEST (UntrustedXml, ParsesOnlyValidUtf8)
{
    const char good[] = "<a n=\"caf\xc3\xa9\"/>";
    const auto xml = velmora::xml::parseUntrustedXml (good, std::strlen (good));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("n"), juce::String::fromUTF8 ("caf\xc3\xa9"));

    const char bad[] = "<a n=\"caf\xc3\"/>";
    EXPECT_EQ (velmora::xml::parseUntrustedXml (bad, std::strlen (bad)), nullptr);
    EXPECT_EQ (velmora::xml::parseUntrustedXml (nullptr, 4), nullptr);
}

TEST (UntrustedXml, DeepNestingIsRefusedWithoutRecursion)
{
    EXPECT_TRUE (safe ("<a><b><c/></b></a>", 2));
    EXPECT_FALSE (safe ("<a><b><c></c></b></a>", 2));

    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    EXPECT_FALSE (velmora::xml::isSafeXmlText (deep.data(), deep.size()));
}
