// Saved progress: the progress element written into the current lesson after
// every grading and the question that resumes from it, and the user's patch
// "userPre.xml" that Send Score attaches. Message thread.

#include "ChallengeComponent.h"

#include "app/settings/ProgramValues.h"
#include "synthpanel/PresetDocument.h"
#include "ui/alerts/MyAlertWindow.h"
#include "SavedProgress.h"

namespace tonequill
{

namespace
{
    void setKeyboardWantsFocus (SynthHostComponent& host, bool wants)
    {
        if (host.controller != nullptr && host.controller->keyboard != nullptr)
            host.controller->keyboard->setWantsKeyboardFocus (wants);
    }
}

void ChallengeComponent::saveProgress()
{
    auto* lesson = currentLessonXml;

    if (lesson == nullptr)
        return;

    auto& profile = owner.getUserProfile();
    auto element = makeProgressElement (progress, randInts);

    if (lesson->getNumChildElements() > 0)
        profile.clearProgress();

    lesson->addChildElement (element.release());

    // A failed write is told by the user file's own report.
    profile.save();
}

//==============================================================================
juce::File ChallengeComponent::getUserPatchFile()
{
    return getUserDataFolder().getChildFile ("Tonequill").getChildFile ("userPre.xml");
}

void ChallengeComponent::writeUserPatch()
{
    // Send Score attaches the file named here as the patch just graded, so a
    // file that could not be written this time is not named at all.
    userPatchFile.clear();

    const auto file = getUserPatchFile();
    const auto folder = file.getParentDirectory().createDirectory();

    if (folder.failed() || ! writePresetFile (file, makeNumberFormAttributes (synthHost->panel->userValues)))
    {
        juce::Logger::writeToLog ("Tonequill: the graded patch could not be written to " + file.getFullPathName());
        return;
    }

    userPatchFile = file.getFullPathName();
}

//==============================================================================
void ChallengeComponent::offerResume()
{
    // The saved lists are checked against the challenge as it is loaded.
    if (resumeOffered || ! challengeLoaded)
        return;

    resumeOffered = true;

    auto& profile = owner.getUserProfile();
    const auto* saved = findProgressElement (currentLessonXml);

    if (saved == nullptr)
        return;

    const auto restored = readProgressElement (*saved, progress.presetCount);

    if (! restored.has_value())
    {
        juce::Logger::writeToLog ("Tonequill: the saved progress of this challenge does not fit it; it starts afresh");
        profile.clearProgress();
        return;
    }

    auto resume = false;
    setKeyboardWantsFocus (*synthHost, false);
    MyAlertWindow question (1, TRANS ("This challenge was previously ended mid-progress"), "resume",
                            TRANS ("Would you like to resume from where you left off, or start from the beginning?"),
                            &resume, "restart");
    setKeyboardWantsFocus (*synthHost, true);

    if (resume)
    {
        progress = restored->progress;
        randInts = restored->playOrder;
    }
    else
    {
        profile.clearProgress();
    }

    if (progress.presetIndex < progress.presetCount || progress.isRetrying)
        nextButton->triggerClick();
    else
        completeChallenge();
}

} // namespace tonequill
