#pragma once

// The arithmetic of example playback: the tempo taken from a MIDI file made
// safe, loop lengths rounded up to whole bars, and time stamps turned into
// sample positions. Pure functions, called on any thread.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tonequill
{

/** Beats per minute of a sequence whose file names no tempo. */
constexpr double kDefaultTempo = 120.0;

/** Tempos outside this range come from broken files; they are clamped into it,
    so that loop lengths and beat lengths stay a sensible number of samples. */
constexpr double kMinTempo = 20.0;
constexpr double kMaxTempo = 400.0;

/** The lengths in beats a sequence loops after, shortest first: a sequence
    lasting up to one of them loops after it; a longer one after its own length. */
constexpr std::array<double, 5> kLoopLengthsInBeats { 4.0, 8.0, 16.0, 24.0, 32.0 };

/** Sample positions and counts are 64-bit: an example or a metronome may run
    for days. Those taken from a file's time stamps stay within this bound
    (about 200 years at 44.1 kHz), far from the limits of the type and exact
    in a double, whatever the file says. */
using SampleCount = std::int64_t;
constexpr SampleCount kMaxSamplePosition = SampleCount (1) << 48;

/** The tempo clamped to kMinTempo..kMaxTempo; kDefaultTempo when it is not a number. */
double clampTempo (double beatsPerMinute);

/** Beats rounded up to the next loop length of kLoopLengthsInBeats; beats beyond
    the longest are kept as they are. */
double roundUpToLoopLength (double beats);

struct LoopTiming
{
    SampleCount loopLength;
    SampleCount samplesPerBeat;
};

/** The loop of a sequence whose last event lies at lastEventSeconds: its length
    in beats rounded up to whole bars, in samples at the tempo (clamped) and the
    sample rate; both results are at least 1. */
LoopTiming computeLoopTiming (double lastEventSeconds, double beatsPerMinute, double sampleRate);

/** The integer part of a sample position, kept within +-kMaxSamplePosition. */
SampleCount toSamplePosition (double samples);

/** The most bytes of events one block of blockSize samples can take from a
    sequence whose events take passBytes in a MIDI buffer: a block can span
    the end of one pass and the start of the next, and more passes where the
    shortest loop the tempo range allows is shorter than the block. */
std::size_t getBlockEventBytes (std::size_t passBytes, int blockSize, double sampleRate);

} // namespace tonequill
