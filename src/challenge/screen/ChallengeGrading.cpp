// Grading a submitted patch and completing the challenge: the grade is the
// grading sheet's (challenge/ScoreSheet) and what follows from it the
// grading outcome's (challenge/GradingOutcome); here both are put on the
// screen, the panel, the shell and the Lesson screen. Message thread.

#include "ChallengeComponent.h"

#include "app/settings/ProgramFlags.h"
#include "app/settings/UsageEvents.h"
#include "ChallengeLessonHost.h"
#include "ChallengeRules.h"

namespace tonequill
{

namespace
{
    constexpr int kShowsHiddenPatch = 1;
    constexpr int kScored = 2;
    constexpr int kDisabledForThisPatch = 1;
    constexpr int kLockedToTarget = 2;
    constexpr float kDisabledComboAlpha = 0.2f;

    /** A control whose parameter does nothing in the hidden patch is switched
        off until the next step: the first slider bound to it, else the first
        combo box, else the first toggle. One locked to the target stays as it is. */
    void disableForThisPatch (SynthComponent& panel, int parameterIndex)
    {
        const auto disableCaption = [] (juce::Label* caption) {
            if (caption != nullptr)
                caption->setEnabled (false);
        };

        if (auto* slider = panel.getSlider (parameterIndex))
        {
            if (slider->lockState.load() == kLockedToTarget)
                return;

            slider->setEnabledLook (false);
            slider->lockState = kDisabledForThisPatch;

            // The two amounts keep their captions readable: they name the destination above them.
            if (slider->getName() != "velAmt" && slider->getName() != "mwAmt")
                disableCaption (slider->caption);
        }
        else if (auto* box = panel.getComboBox (parameterIndex))
        {
            if (box->lockState.load() == kLockedToTarget)
                return;

            box->imageAlpha = kDisabledComboAlpha;
            box->setEnabled (false);
            box->lockState = kDisabledForThisPatch;
            disableCaption (box->caption);
            box->repaint();
        }
        else if (auto* toggle = panel.getToggle (parameterIndex))
        {
            if (toggle->lockState.load() == kLockedToTarget)
                return;

            toggle->setEnabled (false);
            toggle->lockState = kDisabledForThisPatch;
            disableCaption (toggle->caption);
        }
    }
}

void ChallengeComponent::scoreCurrentPatch()
{
    auto& panel = *synthHost->panel;

    // The hidden values can be seen through the translucent cover from now on.
    hiddenPatchCover->fullyHiddenCover.setVisible (false);
    panel.matchFeedback = true;

    auto user = panel.userValues;
    panel.getUserPatch (user.data());
    const auto target = panel.targetValues;

    if (panel.showingTarget == kShowsHiddenPatch)
        myPatchButton->triggerClick();

    scoreSheet->grade (target, user);
    markPanel();

    overallScore = scoreSheet->getOverallScore();
    const auto stars = getStars (overallScore);
    owner.showHeaderStars (stars);
    owner.setStatusText (TRANS (getVerdictKey (stars)), juce::dontSendNotification);
    playResponse (stars);

    const auto patchNumber = recordPatchStars (progress, stars);

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("patch", getFileNameOfPath (currentPatchFile.getFullPathName()));
    parameters.set ("currentPreset", juce::String (progress.presetIndex + 1));
    parameters.set ("totalPresets", juce::String (progress.presetCount));
    parameters.set ("patchNumber", juce::String (patchNumber));
    parameters.set ("score", juce::String (stars));
    logUsageEvent ("patchScore", parameters);

    const auto next = getNextStep (progress);

    if (auto* lesson = findLessonHost (*this))
        lesson->setChallengeGuideText (TRANS (next.guideTextKey));

    showNextPictures (next.button == NextButtonPictures::finish ? NextPictures::finish : NextPictures::next);
    submitState = kScored;
}

void ChallengeComponent::markPanel()
{
    auto& panel = *synthHost->panel;

    for (const auto& step : planControlMarks (*scoreSheet))
    {
        if (step.mark == ControlMark::disable)
            disableForThisPatch (panel, step.parameterIndex);
        else
            panel.setMatchState (step.parameterIndex, step.mark == ControlMark::matched);
    }

    controlsDisabledByScoring = true;
}

//==============================================================================
void ChallengeComponent::completeChallenge()
{
    owner.getUserProfile().clearProgress();
    owner.setStatusText (TRANS ("Challenge Finished"), juce::dontSendNotification);

    for (auto* button : std::initializer_list<juce::Button*> { nextButton.get(), myPatchButton.get(),
                                                               hiddenPatchButton.get(), playButton.get(),
                                                               LoopButton.get(), resetButton.get() })
        button->setEnabled (false);

    const auto result = getFinalScore (progress.scores, progress.presetCount);

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("totalScore", formatGeneralNumber ((double) result.totalStars));
    parameters.set ("averageScore", juce::String (result.stars));
    logUsageEvent ("challengeFinish", parameters);

    playResponse (result.stars);

    if (auto* lesson = findLessonHost (*this))
        lesson->showResult (result.stars);

    // From now on nothing of this challenge is saved as progress.
    lessonInProgress = false;
    owner.setGuideText ({});
}

} // namespace tonequill
