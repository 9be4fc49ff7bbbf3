#pragma once

// The rules of the MIDI and audio settings that depend on nothing but their
// arguments: the names of channel pairs, what a click on a channel row does to
// the active channels, the texts of the rate and buffer-size boxes, the
// height of a panel that follows its contents, and how newly seen MIDI
// inputs join the program's list of known inputs. Any thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

/** The row name of two neighbouring channels: the first name, " + ", and
    what the second adds to the beginning they share, split only at white
    space ("Out 1" and "Out 2" give "Out 1 + 2"; "Input 11" and "Input 12"
    give "Input 11 + 12", not "Input 11 + 2"). */
juce::String getChannelPairName (const juce::String& first, const juce::String& second);

/** One name per pair of channels; an odd last channel keeps its own name. */
juce::StringArray getChannelPairNames (const juce::StringArray& channelNames);

/** Toggles bit `index` of a set of active channels, keeping between minimum
    and maximum bits set: a set bit is cleared only while more than the
    minimum are set; a clear bit is set, and when the maximum is already
    reached one other bit goes first (the lowest set bit when it lies below
    index, else the highest). */
void toggleChannel (juce::BigInteger& channels, int index, int minimum, int maximum);

/** The same for stereo pairs: pair k counts as active while channel 2k or
    2k + 1 is; pair `pair` is toggled with the minimum and maximum halved,
    and both channels of every pair then follow it. */
void toggleChannelPair (juce::BigInteger& channels, int pair, int minimumChannels, int maximumChannels);

/** Whether a channel row is ticked: its channel, or either channel of its pair. */
bool isChannelRowTicked (const juce::BigInteger& channels, int row, bool stereoPairs);

/** Channel sets hold at most this many channels (128 pairs). */
constexpr int kMaxChannels = 256;

/** "44100 Hz": the rate rounded to whole hertz. */
juce::String getSampleRateText (double sampleRate);

/** "512 samples (11.6 ms)": the buffer's length at the current rate, one
    decimal; a device that reports no rate (0) is reckoned at 48000 Hz. */
juce::String getBufferSizeText (int bufferSize, double currentSampleRate);

/** The rate a buffer's duration is reckoned at when the device reports none. */
constexpr double kFallbackBufferRate = 48000.0;

/** The height that holds every child, shown or hidden: the lowest bottom
    edge among them plus a margin of 4. */
int getHeightForChildren (const juce::Component& parent);

/** Height of a channel list that shows its rows up to about 100 pixels, at
    least two rows, with its outline above and below. */
int getChannelListHeight (int rowHeight, int numRows, int outlineThickness);

/** When the system's MIDI inputs differ from the known ones (another count,
    or another name at some position, compared with case), every current
    name the known list lacks is appended to it. Names are never removed.
    Returns whether anything was appended. */
bool mergeKnownMidiInputs (juce::StringArray& known, const juce::StringArray& current);

} // namespace tonequill
