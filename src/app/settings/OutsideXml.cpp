#include "OutsideXml.h"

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

    // A flat walk over the markup that counts nesting without building
    // anything: comments, CDATA sections, processing instructions and quoted
    // attribute values are skipped whole, so a '<' or '>' inside them does not
    // count. Returns why the text is refused, or an empty string.
    class StructureScan
    {
    public:
        explicit StructureScan (std::string_view textToScan) : text (textToScan)
        {
            open.reserve ((size_t) kMaxOutsideXmlDepth);
        }

        juce::String run()
        {
            while (pos < text.size())
            {
                if (text[pos] != '<')
                {
                    if (depth == 0 && ! isXmlSpace (text[pos]))
                        return "text outside the root element";
                    ++pos;
                    continue;
                }

                if (const auto refusal = markup(); refusal.isNotEmpty())
                    return refusal;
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

        // The tag name that starts at pos + offset.
        std::string_view nameAt (size_t offset) const noexcept
        {
            const auto start = pos + offset;
            auto end = start;
            while (end < text.size() && ! isXmlSpace (text[end]) && text[end] != '/' && text[end] != '>')
                ++end;
            return text.substr (start, end - start);
        }

        // Moves past the '>' that ends a tag, stepping over quoted values.
        // Returns the position of that '>', or npos when the text ends first.
        size_t skipTag() noexcept
        {
            char quote = 0;
            for (; pos < text.size(); ++pos)
            {
                const auto c = text[pos];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    return pos++;
                }
            }
            return std::string_view::npos;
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

            if (startsWith ("<!"))
                return declaration();

            if (startsWith ("</"))
            {
                // JUCE's parser takes any closing tag for the open element's.
                const auto name = nameAt (2);
                if (skipTag() == std::string_view::npos)
                    return "a cut-off closing tag";
                if (open.empty() || open.back() != name)
                    return "a closing tag that does not match its element";
                open.pop_back();
                rootClosed = --depth == 0;
                return {};
            }

            return openingTag();
        }

        juce::String declaration()
        {
            if (rootSeen)
                return "a declaration inside the document";

            // Entities can only be declared in an internal subset, which
            // starts with '[' inside the DOCTYPE; refusing the subset refuses
            // every declared entity and every expansion bomb with it.
            char quote = 0;
            for (++pos; pos < text.size(); ++pos)
            {
                const auto c = text[pos];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '[')
                {
                    return "a document type with declarations of its own";
                }
                else if (c == '>')
                {
                    ++pos;
                    return {};
                }
            }
            return "an unterminated declaration";
        }

        juce::String openingTag()
        {
            if (rootClosed)
                return "a second root element";

            const auto name = nameAt (1);
            const auto end = skipTag();
            if (end == std::string_view::npos)
                return "a cut-off tag";

            rootSeen = true;
            if (text[end - 1] == '/')
            {
                rootClosed = depth == 0;
                return {};
            }

            if (++depth > kMaxOutsideXmlDepth)
                return "elements nested deeper than " + juce::String (kMaxOutsideXmlDepth) + " levels";

            open.push_back (name);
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

    const auto* bytes = static_cast<const char*> (data.getData());
    if (std::string_view (bytes, data.getSize()).find ('\0') != std::string_view::npos)
        return { nullptr, "the file holds a NUL byte" };

    return parseOutsideXml (juce::String::createStringFromData (data.getData(), (int) data.getSize()));
}

} // namespace tonequill
