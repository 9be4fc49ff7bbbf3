#pragma once

// The Challenge half of a lesson: the synth panel (in its own synth host)
// with the hidden patch under a cover, the buttons to hear the example, to
// switch between the user's patch and the hidden one, to reset, to submit
// and to try again, and the response sounds after a grade. The Lesson screen
// builds one per lesson, hidden, and shows it when the user moves on from
// the Demonstration.
//
// Its work is spread over several files: this class's own (construction,
// layout, keys, buttons, the set-up timer, the play-button host, the
// destruction), the flow of a challenge (ChallengeFlow.cpp), grading and
// completion (ChallengeGrading.cpp), saved progress and "userPre.xml"
// (ChallengeResume.cpp), reading the challenge folder, loading and showing
// the hidden patches, and the response sounds and example sequences.
//
// Set-up: the constructor starts timer 0 (60 ms), which waits for the synth
// host's engine, then builds the panel, the grading sheet and the cover and
// reads the challenge folder. Timer 1 starts a loaded patch's example.
//
// The flow: each step (2 START, 3 grading, 4 NEXT or the end, 5 TRY AGAIN)
// runs on its own 100 ms timer. The click that starts one refuses further
// input and shows the busy overlay; the timer appends ">" to the status line
// on every tick and acts on the ninth, stopping itself first; then input is
// accepted again. The state of the Next button:
//
//   submitState  nextButton shows   Next does
//   0            START              "Loading", timer 2
//   1            SUBMIT             the "Chal2" help video once, then "Checking", timer 3
//   2            NEXT / FINISH      the "Finish" help video once before the end,
//                                   then "Finishing" or "Loading", timer 4
//
// After the first pass every patch that earned no star comes back once
// ("One more chance"); at the end the average of the best stars goes to the
// Lesson screen's result panel. After every grading the progress is saved in
// the current lesson of the user file, so that a challenge left half-way
// resumes where it stopped (offerResume).
//
// Message thread only. The engine reaches the play-button host on the
// message thread too (its playback delivers the end of an example from a
// timer, never from the audio thread). The response player is an input of
// the content component's mixer for the screen's whole life and is rendered
// by the audio device's thread. Destroying the screen stops its timers and
// cancels a pending help-video pause, so nothing of a running step is done.

#include <memory>
#include <random>
#include <juce_audio_utils/juce_audio_utils.h>
#include "challenge/GradingOutcome.h"
#include "engine/playback/PlayButtonHost.h"
#include "synthpanel/SynthHostComponent.h"
#include "ui/buttons/ChallengeButton.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/buttons/PlayButton.h"
#include "ui/panels/BackgroundComponent.h"
#include "ChallengeShell.h"
#include "HiddenPatchCover.h"
#include "ResponsePlayer.h"

namespace tonequill
{

/** The 24 button pictures of the screen, each pair normal then pressed. */
struct ChallengePictures
{
    ChallengePictures();

    juce::Image reset, resetPressed;                        // 57 x 32
    juce::Image tryAgain, tryAgainPressed;                  // 85 x 44
    juce::Image start, startPressed;
    juce::Image next, nextPressed;
    juce::Image submit, submitPressed;
    juce::Image finish, finishPressed;
    juce::Image myPatchOff, myPatchOffPressed;              // 85 x 45
    juce::Image myPatchOn, myPatchOnPressed;
    juce::Image hiddenPatchOff, hiddenPatchOffPressed;
    juce::Image hiddenPatchOn, hiddenPatchOnPressed;
    juce::Image hint, hintPressed;                          // 57 x 33 and 57 x 30
    juce::Image fav, favPressed;
};

class ChallengeComponent : public juce::Component,
                           public PlayButtonHost,
                           public juce::Button::Listener,
                           public juce::AsyncUpdater,
                           public juce::MultiTimer
{
public:
    /** The owner must outlive the screen. The challenge folder is the current lesson's. */
    explicit ChallengeComponent (ChallengeShell& owner);
    ~ChallengeComponent() override;

    //==============================================================================
    /** Keys the on-screen keyboard did not use: they go to the synth host's
        key handling, and "x" alone switches between the two patches while
        the Lesson screen has attached the challenge's shortcuts and
        "hiddenPatchButton" is enabled. */
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Timer 0: the set-up, once the engine is loaded. Timer 1: the example
        starts by itself after a patch was loaded, unless the user said not
        to. Timers 2 to 5: the steps of the flow. */
    void timerCallback (int timerID) override;

    /** The buttons, tested in a fixed order; Play, Next and Try Again do
        nothing while a step runs. */
    void buttonClicked (juce::Button*) override;

    /** The help-video pause before the first grading ("Chal2") or before the
        end ("Finish"): the shell shows the video, and its closing comes back
        through startChecking or startFinishing. */
    void handleAsyncUpdate() override;

    // PlayButtonHost: forwarded to "playButton".
    void setPlaying (bool showPlay) override;
    void setPlayButtonFlag (int playing) override;

    //==============================================================================
    // The flow (ChallengeFlow.cpp).

    /** "Checking", then the grading step. Also the way back after the "Chal2" help video. */
    void startChecking();

    /** "Finishing", then the next step, which ends the challenge. Also the way back after the "Finish" help video. */
    void startFinishing();

    //==============================================================================
    // Grading and completion (ChallengeGrading.cpp).

    /** Grades the user's patch against the hidden one: the marks on the
        panel, the stars in the header, the verdict, the response, the best
        stars and the retry list, the event, the next step's guide text and
        button; submitState becomes 2. */
    void scoreCurrentPatch();

    /** The end: the saved progress removed, the controls disabled, the
        average of the best stars as the final stars, the event, the
        response and the result panel. */
    void completeChallenge();

    //==============================================================================
    // Saved progress (ChallengeResume.cpp).

    /** Called each time the user enters the challenge; asks once per screen.
        A progress element that does not fit the challenge as it is now is
        removed and the challenge starts fresh, without a question. */
    void offerResume();

    /** Replaces the progress element of the current lesson and saves the user file. */
    void saveProgress();

    /** Writes the panel's user values to "userPre.xml" in the user's data
        folder; userPatchFile names it after a successful write and is empty
        after a failed one. */
    void writeUserPatch();

    /** <user data>/Tonequill/userPre.xml */
    static juce::File getUserPatchFile();

    //==============================================================================
    // The challenge folder (ChallengeFolder.cpp).

    /** Reads "Index.xml" once: which controls and headings show, which are
        locked to the hidden patch, the selectors' choices, the wheels and
        the keyboard's colours, the lists of patches in a shuffled order, the
        reset patch and the grading sheet's unlock values and primary
        parameters. False for a corrupt folder, after the shell was asked to
        go Home: the screen then does nothing further. */
    bool loadChallenge();

    //==============================================================================
    // The hidden patches (ChallengePatches.cpp).

    /** Loads the step's patch (tryAgain: the same patch once more) under the
        opaque cover; a missing or corrupt patch is skipped with one star. */
    void loadPatch (bool tryAgain);

    /** which 1 puts the hidden patch on the panel, 0 the user's; with
        updateCover the cover follows. Nothing when that patch shows already. */
    void showPatch (int which, bool updateCover);

    /** All sound off and the delay and reverb tails cleared. */
    void stopSound();

    //==============================================================================
    // Response sounds and example sequences (ChallengeSounds.cpp).

    /** The response to a star count, from its start. */
    void playResponse (int stars);

    /** The file becomes the response player's source, at the user's response
        volume. A missing file is reported; one no format reads plays nothing. */
    void loadResponseFile (const juce::File& file);

    /** The example sequence of the step's patch (forceFirstPass: of the
        first-pass patch even in the retry pass) goes to the engine. A missing
        or damaged file is reported (not during a screen switch) and the
        example cannot be played for this patch. */
    void loadMidiSequence (bool forceFirstPass);

    //==============================================================================
    ChallengeShell& owner;
    std::unique_ptr<SynthHostComponent> synthHost;
    std::unique_ptr<ResponsePlayer> responsePlayer;
    std::unique_ptr<juce::Component> busyOverlay;                   // after timer 0
    std::unique_ptr<HiddenPatchCoverComponent> hiddenPatchCover;    // after timer 0
    std::unique_ptr<juce::Label> loopLabel, metroLabel;
    ChallengePictures pictures;
    std::unique_ptr<BackgroundComponent> background;
    std::unique_ptr<BackgroundSliver> sliver;
    std::unique_ptr<MyImageButton> resetButton, tryAgainButton, nextButton;
    std::unique_ptr<PlayButton> playButton;
    std::unique_ptr<MyImageButton> myPatchButton, hiddenPatchButton;
    std::unique_ptr<ChallengeButton> LoopButton, metroButton;
    std::unique_ptr<MyImageButton> hintButton, favButton;
    std::unique_ptr<juce::XmlElement> indexRoot;
    juce::File currentPatchFile;
    juce::String userPatchFile;
    bool controlsDisabledByScoring = false;
    bool shortcutsActive = false;
    bool acceptsInput = true;
    bool challengeLoaded = false;
    bool resetAfterLoad = true;
    bool resumeOffered = false;
    int submitState = 0;                    // 0 not started, 1 waiting for Submit, 2 scored
    ChallengeProgress progress;             // presetIndex, presetCount, isRetrying, retries, scores
    double stepProgress = 0.0;
    double stepIncrement = 1.0;
    juce::String challengeFolder;           // ends with "/"; empty when the lesson has no usable path
    std::unique_ptr<ScoreSheet> scoreSheet; // after timer 0
    float overallScore = 0.0f;
    juce::StringArray presetNames, resetNames, midiNames;
    juce::Array<int> randInts;              // the play order: entry i is the names' index of the i-th patch

    /** Shuffles the play order; tests seed it. */
    std::mt19937 shuffleRandom { std::random_device {}() };

    static constexpr int kSetUpTimer = 0;
    static constexpr int kAutoPlayTimer = 1;
    static constexpr int kStartTimer = 2;
    static constexpr int kCheckTimer = 3;
    static constexpr int kNextTimer = 4;
    static constexpr int kTryAgainTimer = 5;
    static constexpr int kNumTimers = 6;    // ids 0 to 5

private:
    enum class NextPictures { submit, next, finish };

    void setUp();
    void showNextPictures (NextPictures);

    // The flow (ChallengeFlow.cpp).
    void nextClicked();
    void tryAgainClicked();
    void hintClicked();
    void startStep (int timerID, const char* statusKey);
    void stepTick (int timerID);
    bool isStepRunning() const;
    void stopExample();
    void startStepWork();
    void checkStepWork();
    void nextStepWork();
    void tryAgainStepWork();
    void lockControlsOfTheDisableRule();
    void enableControlsAfterScoring();
    void setChallengeGuideText (const char* key);
    bool isGroup() const;

    // Grading (ChallengeGrading.cpp).
    void markPanel();

    void showPatchButtons (int which);
    void failCorruptChallenge();
    void skipPatch (bool corrupt);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChallengeComponent)
};

} // namespace tonequill
