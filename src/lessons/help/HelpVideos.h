#pragma once

// The help videos: short films that explain one part of the program each,
// known by a key. The table below gives each key the user-file flag that
// records that the user has seen it; the Help Videos menu lists them in this
// order. A film lies in the content folder's "Help Videos" folder, or, when
// the content overlay asks for it, in "Demo Adjustments"; its sound track is
// an MP3 beside it. What waits for a help video to close (the start-up, a
// challenge step) is a list of steps made from four flags.
//
// Pure functions and tables; any thread.

#include <array>
#include <vector>
#include <juce_core/juce_core.h>

namespace tonequill
{

struct HelpVideo
{
    const char* key;            // names the film: "Help Videos/<key>.mp4"
    const char* watchedFlag;    // the attribute of the user file's root
};

/** Every help video, in the order of the Help Videos menu. */
constexpr std::array<HelpVideo, 8> kHelpVideos { {
    { "Intro",      "introVidWatched" },
    { "Demo",       "demoVidWatched" },
    { "Chal1",      "chal1VidWatched" },
    { "Chal2",      "chal2VidWatched" },
    { "Finish",     "finishVidWatched" },
    { "Quiz",       "quizVidWatched" },
    { "Details",    "miscVidWatched" },
    { "Standalone", "standaloneVidWatched" },
} };

/** The film of a key, under the content folder (which ends with a separator):
    "Help Videos/<key>.mp4", or "Demo Adjustments/<key>.mp4" when the overlay
    document has a child "customHelpVideos" whose attribute named like the key
    is exactly "true". The replacement is taken whether or not its file exists;
    a missing film is the window's to report. */
juce::String getHelpVideoFilm (const juce::String& contentFolderPath, const juce::String& key,
                               const juce::XmlElement* adjustments);

/** A film's sound track: its path with the last character replaced by "3"
    ("Demo.mp4" gives "Demo.mp3"); empty for an empty path. */
juce::String getSoundTrackPath (const juce::String& filmPath);

//==============================================================================
/** What the content component does once a help video's window has closed. */
struct WorkAfterHelpVideo
{
    bool goOnWithStartUp = false;   // the start-up's timer 0, 300 ms later
    bool startChallenge = false;    // the screen starts its challenge and takes the keyboard back
    bool submitPatch = false;
    bool finishChallenge = false;

    /** The launch made the screen's keyboard let go, or paused the lesson,
        which lets it go too: the screen gets it back, as after a challenge. */
    bool giveKeyboardBack = false;
};

enum class AfterHelpVideoStep
{
    goOnWithStartUp,
    startChallenge,
    takeKeyboardFocus,
    submitPatch,
    finishChallenge
};

/** The steps, in the order they are taken: start-up, then the challenge,
    the keyboard focus (once, for either reason), then submitting, then
    finishing. */
std::vector<AfterHelpVideoStep> getStepsAfterHelpVideo (const WorkAfterHelpVideo& work);

} // namespace tonequill
