/*
 * Checks the rules behind the device settings as plain functions: naming and toggling channels
 * alone or in pairs, wording rates and buffer sizes, sizing panels and lists, and remembering MIDI
 * inputs. Where a test has a table of cases, its loop puts a row's inputs into the failure
 * message, so that a failing row can be told from its neighbours. Functions that change their
 * argument get a fresh copy per row, and the changed value is compared as a whole, which also
 * catches bits or names touched by mistake. No audio device is opened.
 */
#include <gtest/gtest.h>
#include "app/devices/DeviceRules.h"

namespace tonequill
{
namespace
{

// Turns bit numbers into a channel mask: { 0, 2 } becomes binary 101, and an empty list gives
// zero. BigInteger compares by value, so a mask whose bits were cleared equals one that never had
// them.
juce::BigInteger bits (std::initializer_list<int> set)
{
    juce::BigInteger b;
    for (auto i : set)
        b.setBit (i);
    return b;
}

// A beginning counts as shared only up to a space. "system:playback_" is common to both names but
// holds no space, so both appear whole; "Out" and "Out 2" stay whole too, because the first name
// ends before the space.
TEST (ChannelPairNames, NameTheSecondChannelByWhatItAdds)
{
    struct Case { const char* first; const char* second; const char* pair; };
    const Case cases[] {
        { "Out 1",             "Out 2",             "Out 1 + 2" },
        { "Input 11",          "Input 12",          "Input 11 + 12" },      // split at the space, not inside the number
        { "OUT 1",             "out 2",             "OUT 1 + 2" },          // the shared beginning ignores case
        { "Left",              "Right",             "Left + Right" },
        { "system:playback_1", "system:playback_2", "system:playback_1 + system:playback_2" },
        { "  Out 3 ",          "Out 4  ",           "Out 3 + Out 4" },      // trimmed
        { "Out",               "Out 2",             "Out + Out 2" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getChannelPairName (c.first, c.second), c.pair) << c.first << " / " << c.second;
}

TEST (ChannelPairNames, EightChannelsMakeFourRowsAndAnOddLastChannelKeepsItsName)
{
    const juce::StringArray eight { "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8" };
    EXPECT_EQ (getChannelPairNames (eight), (juce::StringArray { "Out 1 + 2", "Out 3 + 4", "Out 5 + 6", "Out 7 + 8" }));

    // The last name has no partner to be joined with, yet it is still trimmed: " Out 5 " becomes
    // "Out 5".
    const juce::StringArray five { "Out 1", "Out 2", "Out 3", "Out 4", " Out 5 " };
    EXPECT_EQ (getChannelPairNames (five), (juce::StringArray { "Out 1 + 2", "Out 3 + 4", "Out 5" }));

    EXPECT_TRUE (getChannelPairNames ({}).isEmpty());
}

TEST (ChannelToggle, KeepsTheActiveCountWithinItsLimits)
{
    // The limits bound how many channels are active, not which indices are allowed, so index 4 is
    // fine with a maximum of 1. With both limits at 1, { 0 } and index 3 drops 0 because it lies
    // below 3, while { 1 } and index 0 drops 1 as the highest. Aggregate initialisation keeps the
    // lists' elements alive as long as the table; a Case returned from a helper would refer to
    // elements already gone.
    struct Case { std::initializer_list<int> before; int index, minimum, maximum; std::initializer_list<int> after; };
    const Case cases[] {
        { { 0, 1 },    1, 0, 2, { 0 } },         // above the minimum: cleared
        { { 0 },       0, 1, 2, { 0 } },         // at the minimum: kept
        { { 0 },       2, 0, 2, { 0, 2 } },      // below the maximum: added
        { { 0, 1 },    2, 0, 2, { 1, 2 } },      // at the maximum: the lowest goes when it lies below
        { { 2, 3 },    0, 0, 2, { 0, 2 } },      // ... else the highest
        { { 1 },       0, 1, 1, { 0 } },         // one of one: the choice moves
        { { 0 },       3, 1, 1, { 3 } },
        { {},          4, 0, 1, { 4 } },
    };

    for (const auto& c : cases)
    {
        auto channels = bits (c.before);
        toggleChannel (channels, c.index, c.minimum, c.maximum);
        EXPECT_EQ (channels, bits (c.after)) << "index " << c.index << ", limits " << c.minimum << ".." << c.maximum;
    }
}

TEST (ChannelToggle, WithOnePairWantedAClickMovesTheOutputAndTheActivePairStays)
{
    struct Case { std::initializer_list<int> before; int pair; std::initializer_list<int> after; };
    const Case cases[] {
        { { 0, 1 }, 2, { 4, 5 } },
        { { 4, 5 }, 0, { 0, 1 } },
        { { 0, 1 }, 0, { 0, 1 } },       // the active pair: nothing changes
        { { 1 },    1, { 2, 3 } },       // a half-active pair counts as active
        { { 3 },    1, { 2, 3 } },       // ... which stays, now with both its channels
    };

    for (const auto& c : cases)
    {
        auto channels = bits (c.before);
        // The limits still count channels, so 2 and 2 mean exactly one pair. Pair p stands for
        // channels 2p and 2p + 1: pair 2 on { 0, 1 } gives { 4, 5 }.
        toggleChannelPair (channels, c.pair, 2, 2);
        EXPECT_EQ (channels, bits (c.after)) << "pair " << c.pair;
    }
}

TEST (ChannelToggle, ARowIsTickedByItsChannelOrEitherChannelOfItsPair)
{
    // Channel 3 is the second channel of pair 1. Row 1 is therefore ticked when rows are pairs and
    // not ticked when rows are single channels, which shows that the last argument changes what a
    // row number means.
    const auto channels = bits ({ 3 });

    EXPECT_FALSE (isChannelRowTicked (channels, 0, true));
    EXPECT_TRUE (isChannelRowTicked (channels, 1, true));
    EXPECT_FALSE (isChannelRowTicked (channels, 1, false));
    EXPECT_TRUE (isChannelRowTicked (channels, 3, false));
}

TEST (DeviceBoxTexts, RatesInWholeHertzAndBuffersWithTheirDuration)
{
    // The duration is size / rate in milliseconds with one decimal: 512 / 44100 is 11.609 ms and
    // reads 11.6, and a whole 10 ms keeps its ".0".
    struct Case { int size; double rate; const char* text; };
    const Case cases[] {
        { 512,  44100.0, "512 samples (11.6 ms)" },
        { 256,  48000.0, "256 samples (5.3 ms)" },
        { 480,  48000.0, "480 samples (10.0 ms)" },
        { 1024, 96000.0, "1024 samples (10.7 ms)" },
        { 512,  0.0,     "512 samples (10.7 ms)" },     // no rate reported: reckoned at 48000 Hz
    };

    for (const auto& c : cases)
        EXPECT_EQ (getBufferSizeText (c.size, c.rate), c.text);

    EXPECT_EQ (getSampleRateText (44100.0), "44100 Hz");
    // Rounded to the nearest hertz; cutting off the fraction would give 88199.
    EXPECT_EQ (getSampleRateText (88199.6), "88200 Hz");
}

TEST (PanelHeight, HoldsEveryChildHiddenOnesIncluded)
{
    juce::Component parent, shown, hidden;
    EXPECT_EQ (getHeightForChildren (parent), 4);

    parent.addAndMakeVisible (shown);
    parent.addChildComponent (hidden);
    shown.setBounds (0, 0, 50, 30);
    hidden.setBounds (0, 72, 50, 24);
    // The lowest child edge counts, plus 4 pixels: the hidden child ends at 72 + 24 = 96, so the
    // height is 100. Were it skipped, the visible child's edge at 30 would give 34.
    EXPECT_EQ (getHeightForChildren (parent), 100);
}

TEST (PanelHeight, AChannelListShowsTwoToAboutAHundredPixelsOfRows)
{
    // The expected heights are the rows shown times the row height, plus 2 pixels: no channels
    // still give two rows, 2 * 22 + 2 = 46, and three give 3 * 22 + 2 = 68.
    EXPECT_EQ (getChannelListHeight (22, 0, 1), 46);
    EXPECT_EQ (getChannelListHeight (22, 3, 1), 68);
    EXPECT_EQ (getChannelListHeight (22, 10, 1), 90);     // four rows of 22 fit in 100
    EXPECT_EQ (getChannelListHeight (60, 10, 1), 122);    // never fewer than two
}

TEST (KnownMidiInputs, NewNamesAreAppendedAndNoneIsEverRemoved)
{
    struct Case { juce::StringArray known, current, after; bool appended; };
    const Case cases[] {
        { { "A", "B" }, { "A", "B" },      { "A", "B" },         false },
        { { "A" },      { "A", "C" },      { "A", "C" },         true },
        { { "A", "B" }, { "B" },           { "A", "B" },         false },   // unplugged: kept
        { { "A", "B" }, { "B", "A" },      { "A", "B" },         false },   // another order adds nothing
        { { "Keys" },   { "keys" },        { "Keys", "keys" },   true },    // names compare with case
        { {},           { "A", "A" },      { "A" },              true },
        { {},           {},                {},                   false },
    };

    for (const auto& c : cases)
    {
        // The merge changes the list in place and returns only whether it grew, so it works on a
        // copy, and list and flag are checked separately.
        auto known = c.known;
        EXPECT_EQ (mergeKnownMidiInputs (known, c.current), c.appended) << c.current.joinIntoString (",");
        EXPECT_EQ (known, c.after) << c.current.joinIntoString (",");
    }
}

} // namespace
} // namespace tonequill
