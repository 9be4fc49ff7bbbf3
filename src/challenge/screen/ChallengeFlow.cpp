// The flow of a challenge: the Next button's START, SUBMIT, NEXT and FINISH,
// TRY AGAIN and HINT, the animated pause before each step with the steps'
// own work, the help-video pauses and the two ways back in after a help
// video. Message thread.

#include "ChallengeComponent.h"

#include "app/settings/ProgramFlags.h"
#include "app/settings/UsageEvents.h"
#include "users/UserAttributes.h"
#include "ChallengeIndex.h"
#include "ChallengeLessonHost.h"
#include "ChallengeRules.h"

namespace tonequill
{

namespace
{
    // The period also sets how long a step waits: its work runs only after enough ticks for
    // advanceStepAnimation to report the end.
    constexpr int kStepPeriodMilliseconds = 100;
    // Values of submitState. The start, next and try-again work set it to waiting, and
    // scoreCurrentPatch sets it to scored.
    constexpr int kNotStarted = 0, kWaitingForSubmit = 1, kScored = 2;
    constexpr int kLockedToTarget = 2;
    constexpr float kLockedComboAlpha = 0.2f;

    constexpr const char* kSubmitGuide = "Program your patch to match the hidden patch, and click \"Submit\".";
    constexpr const char* kRetryGuide =
        "One more chance. Program your patch to match the hidden patch, and click \"Submit\".";
    constexpr const char* kDemonstrationGuide =
        "Once you've finished viewing the Demonstration, click the \"Challenge\" button near the top right of the "
        "screen to continue the Challenge.";

    void disableCaption (juce::Label* caption)
    {
        if (caption != nullptr)
            caption->setEnabled (false);
    }
}

//==============================================================================
void ChallengeComponent::nextClicked()
{
    // The overlay and acceptsInput block the screen until stepTick ends the step started below.
    // The help-video branches start no timer, so both stay as set here until startChecking or
    // startFinishing runs a step.
    stopSound();
    busyOverlay->setVisible (true);
    stopExample();
    acceptsInput = false;

    auto& profile = owner.getUserProfile();
    const auto pauseForHelpVideo = [&profile] (const char* watchedFlag) {
        return profile.autoLaunchHelpVids && ! profile.hasWatchedVideo (watchedFlag);
    };

    // submitState is not changed in this method: handleAsyncUpdate still reads it to pick the
    // video, and the step's own work moves it on.
    if (submitState == kWaitingForSubmit)
    {
        if (pauseForHelpVideo ("chal2VidWatched"))
            triggerAsyncUpdate();
        else
            startChecking();
    }
    else if (submitState == kScored)
    {
        responsePlayer->stopPlaying();
        owner.clearHeaderStars();

        // presetIndex counts from 0. With 3 patches, index 2 gives 2 + 1 >= 3, so NEXT ends the
        // challenge, unless isRetrying is set and one more patch is to be loaded.
        const auto ending = progress.presetIndex + 1 >= progress.presetCount && ! progress.isRetrying;

        if (! ending)
            startStep (kNextTimer, "Loading");
        else if (pauseForHelpVideo ("finishVidWatched"))
            triggerAsyncUpdate();
        else
            startFinishing();
    }
    else
    {
        startStep (kStartTimer, "Loading");
    }
}

// Does the same clean-up as NEXT after a score, but starts its own timer, whose work leaves
// presetIndex where it is.
void ChallengeComponent::tryAgainClicked()
{
    acceptsInput = false;
    busyOverlay->setVisible (true);
    stopExample();
    stopSound();
    responsePlayer->stopPlaying();
    owner.clearHeaderStars();
    startStep (kTryAgainTimer, "Loading");
}

void ChallengeComponent::hintClicked()
{
    // The marks come from the grading sheet as it stands now. They stay until the next step's last
    // tick, where stepTick clears them.
    synthHost->panel->markMismatchedControls (scoreSheet.get());

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    // This is the index counted from 0, whereas the patchScore event logs currentPreset as the
    // index plus 1.
    parameters.set ("patchNumber", juce::String (progress.presetIndex));
    logUsageEvent ("hint", parameters);
}

// Runs from the message loop after nextClicked has returned. That method triggers it in two states
// only, so anything but waiting for SUBMIT means the finish video.
void ChallengeComponent::handleAsyncUpdate()
{
    auto* props = owner.getUserProfile().props.get();

    if (submitState == kWaitingForSubmit)
    {
        owner.autoLaunchHelpVideo ("Chal2", "chal2VidWatched", false, false, true, false);

        // Once this flag is set, the next SUBMIT goes straight to startChecking. Without props the
        // flag is not stored.
        if (props != nullptr)
            setAttributeTrue (*props, "chal2VidWatched");
    }
    else
    {
        owner.autoLaunchHelpVideo ("Finish", "finishVidWatched", false, false, false, true);

        if (props != nullptr)
            setAttributeTrue (*props, "finishVidWatched");
    }
}

void ChallengeComponent::startChecking()
{
    startStep (kCheckTimer, "Checking");
}

// Finishing has no timer of its own. It runs the same work as NEXT with another status text, and
// nextStepWork finds out by counting that no patch is left.
void ChallengeComponent::startFinishing()
{
    startStep (kNextTimer, "Finishing");
}

// Only starts the animation. The work belonging to timerID is done later, in stepTick.
void ChallengeComponent::startStep (int timerID, const char* statusKey)
{
    owner.setStatusText (TRANS (statusKey), juce::dontSendNotification);
    startTimer (timerID, kStepPeriodMilliseconds);
}

void ChallengeComponent::stopExample()
{
    // The call toggles playback, so it is made only while the play button's flag is set.
    if (playButton->playButtonFlag && synthHost->engine != nullptr)
        synthHost->engine->togglePlayback (true, true);
}

//==============================================================================
void ChallengeComponent::stepTick (int timerID)
{
    owner.setStatusText (owner.getStatusText() + ">", juce::sendNotification);

    if (! advanceStepAnimation (stepProgress, stepIncrement))
        return;

    // Must come before the work: the work may start a step with this same timer, and stopping it
    // afterwards would cancel that step and mislead isStepRunning.
    stopTimer (timerID);

    // The hint's marks of wrong values belong to the patch that was on the panel.
    synthHost->panel->clearHintMarks();

    switch (timerID)
    {
        case kStartTimer:    startStepWork(); break;
        case kCheckTimer:    checkStepWork(); break;
        case kNextTimer:     nextStepWork(); break;
        case kTryAgainTimer: tryAgainStepWork(); break;
        default:             jassertfalse; break;
    }

    // A patch that had to be skipped has started the next step from inside
    // this one; input waits until that step is done too.
    if (isStepRunning())
        return;

    busyOverlay->setVisible (false);
    acceptsInput = true;
}

bool ChallengeComponent::isStepRunning() const
{
    for (const auto id : { kStartTimer, kCheckTimer, kNextTimer, kTryAgainTimer })
        if (isTimerRunning (id))
            return true;

    return false;
}

// Needs indexRoot, which is read here without a null test, so loadChallenge must have read the
// index first.
void ChallengeComponent::startStepWork()
{
    synthHost->resetSynth (false);
    hiddenPatchButton->setEnabled (true);
    myPatchButton->setEnabled (true);

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("presets", juce::String (progress.presetIndex));
    logUsageEvent ("challengeStart", parameters);

    loadPatch (false);

    if (auto* lesson = findLessonHost (*this))
    {
        lesson->setDemonstrationGuideText (TRANS (kDemonstrationGuide));
        lesson->setChallengeGuideText (TRANS (kSubmitGuide));
    }

    showNextPictures (NextPictures::submit);
    submitState = kWaitingForSubmit;

    if (ChallengeIndex::readBoolean (*indexRoot, "disable"))
        lockControlsOfTheDisableRule();
}

void ChallengeComponent::checkStepWork()
{
    hintButton->setVisible (false);
    // Sets submitState to scored and records the stars in progress, so saveProgress has to follow
    // it to include this patch.
    scoreCurrentPatch();

    if (lessonInProgress && submitState != kNotStarted)
        saveProgress();

    // Patches played again at the end have an index of presetCount or more: with 3 patches the
    // first pass uses 0 to 2. TRY AGAIN is not offered for those.
    const auto firstPass = progress.presetIndex < progress.presetCount;

    if (firstPass && (isGroup() || readUserFlag (owner.getUserProfile().props.get(), UserFlag::tryAgainEnabled)))
        tryAgainButton->setVisible (true);

    owner.setSendScoreEnabled (true);
    writeUserPatch();
}

void ChallengeComponent::nextStepWork()
{
    owner.setSendScoreEnabled (false);
    synthHost->panel->matchFeedback = false;
    synthHost->panel->clearMatchHighlights();
    // Undo the switching off done by scoring before loadPatch brings in the next patch.
    enableControlsAfterScoring();

    showNextPictures (NextPictures::submit);
    submitState = kWaitingForSubmit;

    if (isGroup())
        hintButton->setVisible (true);

    tryAgainButton->setVisible (false);

    // The new index selects the branch. With 3 patches, going from 1 to 2 loads the last one;
    // going from 2 to 3 loads a patch to retry if isRetrying is set, and otherwise completes the
    // challenge.
    ++progress.presetIndex;

    if (progress.presetIndex < progress.presetCount)
    {
        loadPatch (false);
        setChallengeGuideText (kSubmitGuide);
    }
    else if (progress.isRetrying)
    {
        loadPatch (false);
        setChallengeGuideText (kRetryGuide);
    }
    else
    {
        completeChallenge();
        setChallengeGuideText ("");
    }
}

void ChallengeComponent::tryAgainStepWork()
{
    owner.setSendScoreEnabled (false);
    synthHost->panel->matchFeedback = false;
    synthHost->panel->clearMatchHighlights();

    // Scoring took this cover away to let the hidden values show through, so it has to be back
    // before the patch is tried again.
    hiddenPatchCover->fullyHiddenCover.setVisible (true);
    enableControlsAfterScoring();

    showNextPictures (NextPictures::submit);
    submitState = kWaitingForSubmit;
    tryAgainButton->setVisible (false);

    if (isGroup())
        hintButton->setVisible (true);

    // The index was not advanced; true tells loadPatch that this is a repeat, where the other
    // steps pass false.
    loadPatch (true);
    setChallengeGuideText (kSubmitGuide);
}

//==============================================================================
void ChallengeComponent::lockControlsOfTheDisableRule()
{
    auto& panel = *synthHost->panel;
    const auto* locks = ChallengeIndex::findLockElement (*indexRoot);

    if (locks == nullptr)
        return;

    // A control is looked up by its component name. The value 2 locks it; a missing attribute
    // reads as 0 and is passed over here.
    const auto lockedByFile = [locks] (const juce::Component& control) {
        return ChallengeIndex::readInteger (*locks, control.getName()) == kLockedToTarget;
    };

    for (auto* slider : panel.sliders)
    {
        if (! lockedByFile (*slider))
            continue;

        slider->setEnabledLook (false);
        // This state also protects the lock during scoring: disableForThisPatch returns early for
        // it and does not replace it with the per-patch state 1.
        slider->lockState = kLockedToTarget;
        disableCaption (slider->caption);

        // The mix slider has a label at either end besides its caption, and they are dimmed with
        // it.
        if (slider == panel.oscMix)
        {
            disableCaption (panel.oscMix1Label);
            disableCaption (panel.oscMix2Label);
        }
    }

    for (auto* box : panel.comboBoxes)
    {
        if (! lockedByFile (*box))
            continue;

        // The pictures are dimmed through their own alpha value, and the repaint below makes it
        // show.
        box->imageAlpha = kLockedComboAlpha;
        box->setEnabled (false);
        box->lockState = kLockedToTarget;
        disableCaption (box->caption);
        box->repaint();
    }

    for (auto* toggle : panel.toggleButtons)
    {
        if (! lockedByFile (*toggle))
            continue;

        toggle->setEnabled (false);
        toggle->lockState = kLockedToTarget;
        disableCaption (toggle->caption);
    }
}

void ChallengeComponent::enableControlsAfterScoring()
{
    // markPanel sets this flag after scoring. Clearing it below makes a second call do nothing
    // until another patch is scored.
    if (! controlsDisabledByScoring)
        return;

    synthHost->panel->enableUnlockedControls();
    controlsDisabledByScoring = false;
}

void ChallengeComponent::setChallengeGuideText (const char* key)
{
    // Outside a Lesson screen findLessonHost gives null and the text is dropped.
    if (auto* lesson = findLessonHost (*this))
        lesson->setChallengeGuideText (juce::String (key).isEmpty() ? juce::String() : TRANS (key));
}

bool ChallengeComponent::isGroup() const
{
    // Without an index the answer is false, so this can be asked before a challenge is loaded.
    return indexRoot != nullptr && ChallengeIndex::readBoolean (*indexRoot, "isGroup");
}

} // namespace tonequill
