/*
 * Computes names, texts, heights and channel sets from the arguments alone, keeping no state
 * between calls. The stereo-pair rules are built on the single ones: toggleChannelPair folds
 * channels into pairs, lets toggleChannel apply the limits, and spreads the result back over both
 * channels.
 */
#include "DeviceRules.h"

namespace tonequill
{

namespace
{
    constexpr int kHeightMargin = 4;
    constexpr int kMaxListHeight = 100;     // a channel list grows to about this height, then scrolls
    constexpr int kMinListRows = 2;
}

juce::String getChannelPairName (const juce::String& first, const juce::String& second)
{
    auto a = first.getCharPointer();
    auto b = second.getCharPointer();
    int common = 0;

    // Compares without regard to case and stops at the end of the shorter name. "Left" and "Right"
    // share nothing and give "Left + Right".
    while (! a.isEmpty() && ! b.isEmpty()
           && juce::CharacterFunctions::toLowerCase (*a) == juce::CharacterFunctions::toLowerCase (*b))
    {
        ++a;
        ++b;
        ++common;
    }

    // Split only after white space, so that "Input 11" and "Input 12" keep
    // the whole second number.
    while (common > 0 && ! juce::CharacterFunctions::isWhitespace (first[common - 1]))
        --common;

    return first.trim() + " + " + second.substring (common).trim();
}

juce::StringArray getChannelPairNames (const juce::StringArray& channelNames)
{
    juce::StringArray pairs;

    for (int i = 0; i < channelNames.size(); i += 2)
    {
        // An index past the end yields an empty string, which would leave a dangling " + " after
        // the odd last name.
        if (i + 1 < channelNames.size())
            pairs.add (getChannelPairName (channelNames[i], channelNames[i + 1]));
        else
            pairs.add (channelNames[i].trim());
    }

    return pairs;
}

void toggleChannel (juce::BigInteger& channels, int index, int minimum, int maximum)
{
    const auto active = channels.countNumberOfSetBits();

    if (channels[index])
    {
        if (active > minimum)
            channels.clearBit (index);

        return;
    }

    // The test for active > 0 matters with a maximum of 0: an empty set has no bit to clear, and
    // the searches would return -1.
    if (active >= maximum && active > 0)
    {
        const auto lowest = channels.findNextSetBit (0);
        // With a maximum of 2, clicking 5 while 0 and 1 are set gives 1 and 5; clicking 2 while 4
        // and 5 are set gives 2 and 4.
        channels.clearBit (lowest < index ? lowest : channels.getHighestBit());
    }

    channels.setBit (index);
}

void toggleChannelPair (juce::BigInteger& channels, int pair, int minimumChannels, int maximumChannels)
{
    juce::BigInteger pairs;

    for (int k = 0; k < kMaxChannels / 2; ++k)
        pairs.setBit (k, channels[2 * k] || channels[2 * k + 1]);

    // Limits of 2 and 2 channels become 1 and 1 pair: clicking pair 1 while pair 0 is active moves
    // the output to channels 2 and 3, and clicking the active pair changes nothing.
    toggleChannel (pairs, pair, minimumChannels / 2, maximumChannels / 2);

    // Rewrites every channel, so a half-active pair becomes fully active even when another row was
    // clicked.
    for (int c = 0; c < kMaxChannels; ++c)
        channels.setBit (c, pairs[c / 2]);
}

bool isChannelRowTicked (const juce::BigInteger& channels, int row, bool stereoPairs)
{
    if (stereoPairs)
        return channels[2 * row] || channels[2 * row + 1];

    return channels[row];
}

juce::String getSampleRateText (double sampleRate)
{
    return juce::String (juce::roundToInt (sampleRate)) + " Hz";
}

juce::String getBufferSizeText (int bufferSize, double currentSampleRate)
{
    // Avoids dividing by zero; 512 samples at the fallback rate read 10.7 ms.
    const auto rate = currentSampleRate > 0.0 ? currentSampleRate : kFallbackBufferRate;
    return juce::String (bufferSize) + " " + TRANS ("samples") + " ("
           + juce::String ((double) bufferSize * 1000.0 / rate, 1) + " ms)";
}

int getHeightForChildren (const juce::Component& parent)
{
    // Bottom edges count from the parent's top, so the children must be laid out first. Without
    // children the result is just the margin.
    int lowest = 0;

    for (auto* child : parent.getChildren())
        lowest = juce::jmax (lowest, child->getBottom());

    return lowest + kHeightMargin;
}

int getChannelListHeight (int rowHeight, int numRows, int outlineThickness)
{
    // Rows 22 high allow 100 / 22 = 4, so ten channels with an outline of 1 give 88 + 2 = 90. The
    // inner maximum keeps the upper limit from falling below two for tall rows.
    const auto rows = juce::jlimit (kMinListRows, juce::jmax (kMinListRows, kMaxListHeight / juce::jmax (1, rowHeight)), numRows);
    return rowHeight * rows + 2 * outlineThickness;
}

bool mergeKnownMidiInputs (juce::StringArray& known, const juce::StringArray& current)
{
    if (known == current)
        return false;

    bool appended = false;

    for (const auto& name : current)
    {
        // The list grows during the loop, so a name that occurs twice in current is added once. A
        // mere change of order appends nothing and returns false.
        if (! known.contains (name))
        {
            known.add (name);
            appended = true;
        }
    }

    return appended;
}

} // namespace tonequill
