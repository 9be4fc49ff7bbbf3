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
// given to JUCE's parser. Refused are:
//   - elements nested deeper than kMaxOutsideXmlDepth;
//   - a DOCTYPE with an internal subset (where entities are declared);
//     a DOCTYPE without one is harmless and accepted;
//   - anything after the root element other than white space, comments and
//     processing instructions (a second root, text);
//   - a document whose root element is not closed (a file cut off part-way);
//   - NUL bytes anywhere in a file;
//   - anything JUCE's parser itself reports as an error.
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
