/*
 * Checks the upper-casing of display text against a table of UTF-8 strings, covering letters that
 * change, letters that must stay and text already in capitals.
 */
#include <gtest/gtest.h>
#include "ui/text/DisplayUpperCase.h"

namespace tonequill
{
namespace
{

TEST (DisplayUpperCase, OnlyBasicLatinAndTheSixSpanishLettersChange)
{
    struct Case { const char* utf8; const char* expected; };

    // Some literals are split after an escape because a following b or a would be read as another
    // hex digit.
    const Case cases[] {
        { "lecci\xc3\xb3n b\xc3\xa1sica", "LECCI\xc3\x93N B\xc3\x81SICA" },
        { "a\xc3\xb1o",                   "A\xc3\x91O" },
        { "\xc3\xbc" "ber",               "\xc3\xbc" "BER" },     // ü is not upper-cased
        { "\xc3\xa7" "a",                 "\xc3\xa7" "A" },       // nor ç
        { "",                             "" },
        { "ABC 123",                      "ABC 123" },
        { "\xc3\x89\xc3\x91",             "\xc3\x89\xc3\x91" },
        { "\xc3\xa9\xc3\xad\xc3\xba",     "\xc3\x89\xc3\x8d\xc3\x9a" },
        { "\xc3\xa0\xc3\xa8",             "\xc3\xa0\xc3\xa8" },   // other accents stay
    };

    for (const auto& c : cases)
    {
        const auto source = juce::String (juce::CharPointer_UTF8 (c.utf8));
        const auto result = toDisplayUpperCase (source);
        EXPECT_EQ (result, juce::String (juce::CharPointer_UTF8 (c.expected))) << c.utf8;
        // Length counts characters, not bytes, so each letter must map to exactly one.
        EXPECT_EQ (result.length(), source.length());
    }
}

} // namespace
} // namespace tonequill
