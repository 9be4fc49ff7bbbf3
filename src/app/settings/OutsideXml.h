#pragma once

// The one way in for XML documents that come from outside the program:
// the settings file, user progress files, presets, challenge, lesson and
// pack files, and the replies of web services.
//
// JUCE's parser recurses once per nesting level without a bound, expands
// entities that a DOCTYPE declares, and stops quietly at the end of the
// first element, so a hostile or damaged file could overflow the stack or
// lose whatever follows the root when the program rewrites it. Every text is
// therefore checked by a flat scan first, and only a document that passes is
// given to JUCE's parser. The scan reads the markup exactly as that parser
// does, so that nothing can be hidden from it. Refused are:
//   - elements nested deeper than kMaxOutsideXmlDepth;
//   - a DOCTYPE with an internal subset (where entities are declared), or
//     with any '[' or '<' in it; a plain DOCTYPE is harmless and accepted;
//   - anything after the root element other than white space, comments and
//     processing instructions (a second root, text);
//   - a document whose root element is not closed (a file cut off part-way);
//   - a tag that is not a name with quoted attribute values, a closing tag
//     that does not match its element, a '&' that does not start a
//     well-formed reference, other declarations (<!ENTITY, <!ELEMENT, ...);
//   - text that is not well-formed UTF-8, and NUL bytes anywhere in a file;
//   - anything JUCE's parser itself reports as an error.
// Tag and attribute names are ASCII, as in every document the program reads.
//
// Any thread may call these; they share no state.

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** Deeper nesting than this is refused before parsing. Our own documents
    nest four levels at most; a few hundred keeps JUCE's recursion shallow. */
constexpr int kMaxOutsideXmlDepth = 256;

/** A parsed outside document, or why it was refused. */
struct OutsideXml
{
    std::unique_ptr<juce::XmlElement> root;  // null when refused
    juce::String refusal;                    // empty when accepted; for logs and tests
};

/** Checks and parses a text. */
OutsideXml parseOutsideXml (const juce::String& text);

/** Reads a whole file and parses it as parseOutsideXml does. A missing or
    unreadable file, an empty one, and one holding a NUL byte are refused. */
OutsideXml readOutsideXmlFile (const juce::File& file);

} // namespace tonequill
