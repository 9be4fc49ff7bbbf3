// The quiz's answer sounds as the Quiz screen reads them from the content
// folder's "Audio" folder: a short bright figure that rises for a right
// answer, in AIFF, and a short low one that falls for a wrong answer, in MP3.

#include "CourseContentSupport.h"
#include "FilmInspection.h"
#include "SignalAnalysis.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    /** Which of two notes is the louder in a stretch of the sound. */
    bool louderAt (const SoundTrack& sound, double fromSeconds, double toSeconds, double louderHz, double softerHz)
    {
        const int from = (int) (fromSeconds * sound.sampleRate);
        const int count = (int) ((toSeconds - fromSeconds) * sound.sampleRate);
        const float* samples = sound.samples.getReadPointer (0) + from;
        return amplitudeAt (samples, count, louderHz, sound.sampleRate) > 2.0 * amplitudeAt (samples, count, softerHz, sound.sampleRate);
    }
}

TEST (CourseSounds, RightAndWrongSoundLikeThemselves)
{
    const auto correctFile = kContentFolder.getChildFile ("Audio/Correct.aif");
    juce::AiffAudioFormat aiff;
    std::unique_ptr<juce::AudioFormatReader> aiffReader (aiff.createReaderFor (correctFile.createInputStream().release(), true));
    EXPECT_NE (aiffReader, nullptr) << "an AIFF file";

    const struct
    {
        const char* file;
        double firstHz;      // the figure's first note...
        double lastHz;       // ...and its last
        double lastFrom;     // where only the last note still sounds strongly
    } sounds[] = {
        { "Correct.aif", 659.26, 1318.51, 0.32 },    // E5 up to E6
        { "Incorrect.mp3", 233.08, 164.81, 0.30 },   // Bb3 down to E3
    };

    for (const auto& s : sounds)
    {
        SCOPED_TRACE (s.file);
        const auto sound = SoundTrack::read (kContentFolder.getChildFile (juce::String ("Audio/") + s.file));
        ASSERT_GT (sound.samples.getNumSamples(), 0);
        EXPECT_EQ (sound.sampleRate, 44100.0);
        EXPECT_GT (sound.getSeconds(), 0.4);
        EXPECT_LT (sound.getSeconds(), 1.0) << "short";
        EXPECT_NEAR (sound.samples.getMagnitude (0, sound.samples.getNumSamples()), 0.708, 0.06) << "-3 dBFS";

        EXPECT_TRUE (louderAt (sound, 0.005, 0.075, s.firstHz, s.lastHz)) << "it starts on its first note";
        EXPECT_TRUE (louderAt (sound, s.lastFrom, s.lastFrom + 0.2, s.lastHz, s.firstHz)) << "and ends on its last";
    }
}
