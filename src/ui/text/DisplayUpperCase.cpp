/*
 * Builds an upper-cased copy of a text one character at a time, trying the a-to-z range first and
 * then a small table of accented letters.
 */
#include "DisplayUpperCase.h"
#include <array>

namespace tonequill
{

namespace
{
    struct LetterPair
    {
        juce::juce_wchar lower;
        juce::juce_wchar upper;
    };

    // ñ á é í ó ú and their capitals.
    constexpr std::array<LetterPair, 6> kSpanishLetters { {
        { 0x00f1, 0x00d1 },
        { 0x00e1, 0x00c1 },
        { 0x00e9, 0x00c9 },
        { 0x00ed, 0x00cd },
        { 0x00f3, 0x00d3 },
        { 0x00fa, 0x00da },
    } };

    juce::juce_wchar toDisplayUpperCase (juce::juce_wchar c)
    {
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';

        for (const auto& pair : kSpanishLetters)
            if (c == pair.lower)
                return pair.upper;

        return c;
    }
}

juce::String toDisplayUpperCase (const juce::String& text)
{
    juce::String result;
    // The source's size is enough: each replacement takes as many UTF-8 bytes as the letter it
    // replaces, one for a to z and two for the table's letters.
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        result += toDisplayUpperCase (*p);

    return result;
}

} // namespace tonequill
