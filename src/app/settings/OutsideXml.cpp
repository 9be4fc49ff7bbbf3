#include "OutsideXml.h"

#include <limits>
#include <string_view>
#include <vector>

namespace tonequill
{

namespace
{
    bool isXmlSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    // The characters JUCE's parser takes into a tag or attribute name. It
    // also takes letters beyond ASCII, as far as the C library's locale
    // counts them as letters; the scan takes ASCII names only, as every
    // document the program reads has, so that the two never differ.
    bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool isHexDigit (char c) noexcept
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // JUCE's parser steps over a character by the length its first byte
    // announces, without checking the bytes it skips, and reads a stray
    // continuation byte as an ASCII character: in text that is not UTF-8 it
    // would skip a quote or a '<' that the scan sees, or see one the scan
    // does not. Only well-formed sequences of one to four bytes pass.
    bool isWellFormedUtf8 (std::string_view text) noexcept
    {
        for (size_t i = 0; i < text.size();)
        {
            const auto lead = (unsigned char) text[i++];
            const int extra = lead < 0x80 ? 0 : lead < 0xc0 ? -1 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : lead < 0xf8 ? 3 : -1;

            if (extra < 0 || text.size() - i < (size_t) extra)
                return false;

            for (const auto end = i + (size_t) extra; i < end; ++i)
                if (((unsigned char) text[i] & 0xc0) != 0x80)
                    return false;
        }

        return true;
    }

    // A flat walk over the markup that counts nesting without building
    // anything. It reads the text as JUCE's parser does, and refuses whatever
    // the two could read differently: a tag is its name, attributes with
    // quoted values and its end, nothing else; a reference is "&name;" or a
    // character number, because JUCE takes everything up to the next ';' as
    // an entity's name (a name spanning markup would hide that markup from
    // the walk, and an unknown name comes back as text that JUCE parses as
    // elements when it starts with '<'). Comments, CDATA sections, processing
    // instructions and quoted values are skipped whole, so a '<' or '>' inside
    // them does not count. Returns why the text is refused, or an empty string.
    class StructureScan
    {
    public:
        explicit StructureScan (std::string_view textToScan) : text (textToScan)
        {
            open.reserve ((size_t) kMaxOutsideXmlDepth);
        }

        juce::String run()
        {
            if (! isWellFormedUtf8 (text))
                return "text that is not UTF-8";

            while (pos < text.size())
            {
                if (text[pos] == '<')
                {
                    if (const auto refusal = markup(); refusal.isNotEmpty())
                        return refusal;
                    continue;
                }

                if (depth == 0 && ! isXmlSpace (text[pos]))
                    return "text outside the root element";

                if (text[pos] != '&')
                    ++pos;
                else if (! reference())
                    return "a malformed reference";
            }

            if (! rootClosed)
                return "the root element is not complete";

            return {};
        }

    private:
        std::string_view text;
        size_t pos = 0;
        int depth = 0;
        std::vector<std::string_view> open;  // names of the elements not yet closed
        bool rootSeen = false;
        bool rootClosed = false;
        bool doctypeSeen = false;

        bool startsWith (std::string_view prefix) const noexcept
        {
            return text.substr (pos, prefix.size()) == prefix;
        }

        bool skipPast (std::string_view terminator) noexcept
        {
            const auto found = text.find (terminator, pos);
            if (found == std::string_view::npos)
                return false;
            pos = found + terminator.size();
            return true;
        }

        void skipSpace() noexcept
        {
            while (pos < text.size() && isXmlSpace (text[pos]))
                ++pos;
        }

        // The name that starts at pos, which moves past it; empty when there is none.
        std::string_view name() noexcept
        {
            const auto start = pos;
            while (pos < text.size() && isNameChar (text[pos]))
                ++pos;
            return text.substr (start, pos - start);
        }

        // Moves past the reference at pos (its '&'): "&name;", "&#digits;" or
        // "&#xdigits;" naming a character other than NUL. Returns whether it is one.
        bool reference() noexcept
        {
            ++pos;

            if (pos < text.size() && text[pos] == '#')
            {
                ++pos;
                const bool hex = pos < text.size() && (text[pos] == 'x' || text[pos] == 'X');
                if (hex)
                    ++pos;

                // Six hexadecimal or seven decimal digits reach past the last character, 0x10ffff.
                const size_t maxDigits = hex ? 6 : 7;
                const auto start = pos;
                long code = 0;

                while (pos < text.size() && pos - start < maxDigits && (hex ? isHexDigit (text[pos]) : (text[pos] >= '0' && text[pos] <= '9')))
                    code = code * (hex ? 16 : 10) + juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[pos++]);

                const bool isCharacter = code > 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
                return pos > start && isCharacter && pos < text.size() && text[pos++] == ';';
            }

            return ! name().empty() && pos < text.size() && text[pos++] == ';';
        }

        juce::String markup()
        {
            if (startsWith ("<!--"))
                return skipPast ("-->") ? juce::String() : "an unterminated comment";

            if (startsWith ("<![CDATA["))
            {
                if (depth == 0)
                    return "character data outside the root element";
                return skipPast ("]]>") ? juce::String() : "unterminated character data";
            }

            if (startsWith ("<?"))
                return skipPast ("?>") ? juce::String() : "an unterminated processing instruction";

            if (startsWith ("<!DOCTYPE"))
                return declaration();

            if (startsWith ("<!"))
                return "a declaration JUCE's parser does not read";

            if (startsWith ("</"))
                return closingTag();

            return openingTag();
        }

        juce::String declaration()
        {
            if (rootSeen || doctypeSeen)
                return "a declaration inside the document";

            doctypeSeen = true;

            // JUCE's parser ends the DOCTYPE at its first '>' unless a '<'
            // comes first, without regard to quotes, and looks for an internal
            // subset at any '[' in it, quoted or not. Entities can only be
            // declared in the subset, so refusing both characters refuses every
            // declared entity and every expansion bomb with them.
            const auto end = text.find ('>', pos);
            if (end == std::string_view::npos)
                return "an unterminated declaration";

            if (text.substr (pos + 1, end - pos - 1).find_first_of ("<[") != std::string_view::npos)
                return "a document type with declarations of its own";

            pos = end + 1;
            return {};
        }

        juce::String closingTag()
        {
            // JUCE's parser takes any closing tag for the open element's, and
            // ends it at the first '>' whatever comes before.
            pos += 2;
            const auto closed = name();
            skipSpace();

            if (pos >= text.size() || text[pos] != '>' || closed.empty())
                return "a malformed closing tag";

            ++pos;
            if (open.empty() || open.back() != closed)
                return "a closing tag that does not match its element";

            open.pop_back();
            rootClosed = --depth == 0;
            return {};
        }

        juce::String openingTag()
        {
            if (rootClosed)
                return "a second root element";

            ++pos;
            const auto opened = name();
            if (opened.empty())
                return "a tag without a name";

            for (;;)
            {
                skipSpace();

                if (startsWith ("/>"))
                {
                    pos += 2;
                    rootSeen = true;
                    rootClosed = depth == 0;
                    return {};
                }

                if (startsWith (">"))
                    break;

                if (const auto refusal = attribute(); refusal.isNotEmpty())
                    return refusal;
            }

            ++pos;
            rootSeen = true;

            if (++depth > kMaxOutsideXmlDepth)
                return "elements nested deeper than " + juce::String (kMaxOutsideXmlDepth) + " levels";

            open.push_back (opened);
            return {};
        }

        // name = "value" or name = 'value', with any white space around the '='.
        juce::String attribute()
        {
            if (name().empty())
                return pos < text.size() ? "a malformed tag" : "a cut-off tag";

            skipSpace();
            if (pos >= text.size() || text[pos] != '=')
                return "an attribute without a value";

            ++pos;
            skipSpace();
            if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\''))
                return "an attribute value without quotes";

            const auto quote = text[pos++];
            while (pos < text.size() && text[pos] != quote)
            {
                if (text[pos] != '&')
                    ++pos;
                else if (! reference())
                    return "a malformed reference";
            }

            if (pos >= text.size())
                return "a cut-off tag";

            ++pos;
            return {};
        }
    };
}

OutsideXml parseOutsideXml (const juce::String& text)
{
    OutsideXml result;

    // A byte-order mark that reached the text is no part of the document.
    const auto body = text[0] == 0xfeff ? text.substring (1) : text;

    result.refusal = StructureScan (body.toStdString()).run();
    if (result.refusal.isNotEmpty())
        return result;

    // Parsed from text, never from a file: a document given as text cannot
    // make JUCE's parser read an external DTD.
    juce::XmlDocument document (body);
    auto root = document.getDocumentElement();
    if (root == nullptr || document.getLastParseError().isNotEmpty())
    {
        result.refusal = document.getLastParseError().isNotEmpty() ? document.getLastParseError()
                                                                   : juce::String ("no document");
        return result;
    }

    result.root = std::move (root);
    return result;
}

OutsideXml readOutsideXmlFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return { nullptr, "the file cannot be read" };

    if (data.getSize() == 0)
        return { nullptr, "the file is empty" };

    if (data.getSize() > (size_t) std::numeric_limits<int>::max())
        return { nullptr, "the file is too large" };

    const auto* bytes = static_cast<const char*> (data.getData());
    if (std::string_view (bytes, data.getSize()).find ('\0') != std::string_view::npos)
        return { nullptr, "the file holds a NUL byte" };

    return parseOutsideXml (juce::String::createStringFromData (data.getData(), (int) data.getSize()));
}

} // namespace tonequill
