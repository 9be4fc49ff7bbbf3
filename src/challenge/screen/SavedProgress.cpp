/*
 * Turns a challenge's progress into an XML element and back. Writing puts the play order, the
 * retries and the scores into three child lists with one attribute per entry. Reading parses the
 * three lists and the count first, then checks them against the number of patches, and fills in a
 * result only when these checks pass. The retry-pass rule comes last, as it needs the restored
 * values. Numbers go through to_chars and from_chars, so the decimal sign is a dot whatever the
 * user's locale.
 */
#include "SavedProgress.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace tonequill
{

namespace
{
    constexpr int kScoreDecimals = 20;
    constexpr float kMostStars = 3.0f;

    // Shared by writer and reader, which pick the tags by index: 0 is the play order, 1 the
    // retries, 2 the scores. A new order here must be matched in both.
    const char* const kListTags[] { "randInts", "retries", "scores" };

    juce::String listAttributeName (int position)
    {
        return "p" + juce::String (position);
    }

    template <typename Value, typename Format>
    std::unique_ptr<juce::XmlElement> makeList (const char* tag, const juce::Array<Value>& values, Format format)
    {
        auto list = std::make_unique<juce::XmlElement> (tag);

        for (int i = 0; i < values.size(); ++i)
            list->setAttribute (listAttributeName (i), format (values.getUnchecked (i)));

        return list;
    }

    /** The whole text as a finite number, or nothing: no blanks and nothing after the number. */
    template <typename Number>
    std::optional<Number> parseNumber (const juce::String& text)
    {
        // The copy must outlive the parse, since from_chars returns a pointer into it that is
        // compared with its end.
        const auto utf8 = text.toStdString();
        Number value {};
        const auto* end = utf8.data() + utf8.size();
        const auto [stop, error] = std::from_chars (utf8.data(), end, value);

        // An integer too large for the type sets the error, and "2x" stops before its end at the
        // x; both are refused rather than cut down to a usable part.
        if (utf8.empty() || error != std::errc() || stop != end)
            return std::nullopt;

        // from_chars accepts texts such as "inf" and "nan" for floating-point types, and a NaN
        // would pass through later range checks unnoticed.
        if constexpr (std::is_floating_point_v<Number>)
            if (! std::isfinite (value))
                return std::nullopt;

        return value;
    }

    /** The values of a child's attributes in document order; nothing when any is not a number. */
    template <typename Number>
    std::optional<juce::Array<Number>> readList (const juce::XmlElement& element, const char* tag)
    {
        juce::Array<Number> values;
        const juce::XmlElement* list = nullptr;

        for (const auto* child : element.getChildIterator())
        {
            if (child->getTagName() == tag)
            {
                list = child;
                break;
            }
        }

        // An absent retries list is valid in the first pass. An absent play order or score list
        // fails the later size check, unless the challenge has no patches.
        if (list == nullptr)
            return values;      // a missing list is an empty one

        for (int i = 0; i < list->getNumAttributes(); ++i)
        {
            const auto value = parseNumber<Number> (list->getAttributeValue (i));

            if (! value.has_value())
                return std::nullopt;

            values.add (*value);
        }

        return values;
    }

    bool isPermutation (const juce::Array<int>& order, int count)
    {
        // With exactly count entries, all in range and none repeated, every number from 0 to count
        // - 1 must occur. For a count of 4, {3, 0, 2, 1} passes and {3, 0, 0, 1} fails at the
        // second 0.
        if (order.size() != count)
            return false;

        juce::Array<bool> seen;
        seen.insertMultiple (0, false, count);

        for (const auto entry : order)
        {
            // The range test comes first, so that seen is only asked about entries it has.
            if (! juce::isPositiveAndBelow (entry, count) || seen[entry])
                return false;

            seen.set (entry, true);
        }

        return true;
    }

    bool areDistinctPatchNumbers (const juce::Array<int>& retries, int count)
    {
        // indexOf finds the first occurrence, so a repeat gives a smaller index than its own: in
        // {1, 1} the second entry finds 0, not 1. An empty list passes.
        for (int i = 0; i < retries.size(); ++i)
            if (! juce::isPositiveAndBelow (retries[i], count) || retries.indexOf (retries[i]) != i)
                return false;

        return true;
    }
}

juce::String formatProgressScore (float stars)
{
    char text[64] {};
    // A score of 2.5 becomes "2.50000000000000000000", 22 characters, well within the buffer. No
    // terminator is written; the length comes from the returned pointer.
    const auto result = std::to_chars (text, text + sizeof (text) - 1, (double) stars, std::chars_format::fixed,
                                       kScoreDecimals);
    jassert (result.ec == std::errc());
    return juce::String (text, (size_t) (result.ptr - text));
}

std::unique_ptr<juce::XmlElement> makeProgressElement (const ChallengeProgress& progress,
                                                       const juce::Array<int>& playOrder)
{
    const auto whole = [] (int value) { return juce::String (value); };

    auto element = std::make_unique<juce::XmlElement> (kProgressTag);
    // The saved number is one above presetIndex, and reading does not subtract it: index 1 is
    // written as 2 and restored as index 2, the position after it.
    element->setAttribute ("presetCount", progress.presetIndex + 1);
    element->setAttribute ("isRetrying", progress.isRetrying ? 1 : 0);
    element->addChildElement (makeList (kListTags[0], playOrder, whole).release());
    element->addChildElement (makeList (kListTags[1], progress.retries, whole).release());
    element->addChildElement (makeList (kListTags[2], progress.scores, formatProgressScore).release());
    return element;
}

juce::XmlElement* findProgressElement (juce::XmlElement* lesson)
{
    if (lesson != nullptr)
        for (auto* child : lesson->getChildIterator())
            if (child->getTagName() == kProgressTag)
                return child;

    return nullptr;
}

std::optional<RestoredProgress> readProgressElement (const juce::XmlElement& element, int presetCount)
{
    const auto playOrder = readList<int> (element, kListTags[0]);
    const auto retries = readList<int> (element, kListTags[1]);
    const auto scores = readList<float> (element, kListTags[2]);

    if (! playOrder || ! retries || ! scores)
        return std::nullopt;

    auto reached = std::optional<int> (0);     // a missing count starts at the first patch

    // Only an absent attribute keeps the default of 0. One that is present but empty or not a
    // whole number clears reached and so refuses the element.
    if (element.hasAttribute ("presetCount"))
        reached = parseNumber<int> (element.getStringAttribute ("presetCount"));

    // For 4 patches the count may run from 0 to 8: 4 for the first pass and at most 4 more for
    // retries.
    if (! reached || *reached < 0 || *reached > 2 * presetCount)
        return std::nullopt;

    if (! isPermutation (*playOrder, presetCount) || scores->size() != presetCount
        || ! areDistinctPatchNumbers (*retries, presetCount))
        return std::nullopt;

    RestoredProgress restored;
    auto& progress = restored.progress;
    progress.presetIndex = *reached;
    progress.presetCount = presetCount;
    progress.isRetrying = element.getBoolAttribute ("isRetrying");
    progress.retries = *retries;
    restored.playOrder = *playOrder;

    // Unlike the other values, a finite score out of range is corrected, not refused: 3.5 becomes
    // 3 and -1 becomes 0.
    for (const auto score : *scores)
        progress.scores.add (juce::jlimit (0.0f, kMostStars, score));

    // With 4 patches, a retry pass at index 3 is refused because the first pass is not finished;
    // at index 4 with one patch to retry it is accepted.
    if (progress.isRetrying && (progress.retries.isEmpty() || progress.presetIndex < presetCount))
        return std::nullopt;

    return restored;
}

} // namespace tonequill
