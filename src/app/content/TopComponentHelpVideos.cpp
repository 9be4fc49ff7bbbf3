// The help videos: launching one by its key, the check for an audio output
// before its window opens, and the work that waits for its window to close.
// Message thread.
//
// The help-video window itself is not part of the program yet. Until it is,
// a launched video closes at once through the same path the window's closing
// takes (helpVideoClosed and the asynchronous update), so that the screen a
// video paused goes on as it will after a real video.

#include "TopComponent.h"

#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/window/MainWindow.h"
#include "ui/alerts/MyAlertWindow.h"
#include "users/CourseTree.h"

namespace tonequill
{

namespace
{
    /** The level of the section that holds a lesson of that name, or null. */
    const juce::XmlElement* findLevelOfLesson (const juce::XmlElement* section, const juce::String& lessonName)
    {
        for (const auto* level : childrenWithTag (section, CourseTag::level))
            if (findChildNamed (level, CourseTag::lesson, lessonName) != nullptr)
                return level;

        return nullptr;
    }
}

void TopComponent::launchHelpVideo (const juce::String& key, const juce::String& watchedFlag,
                                    bool goOnWithStartUp, bool startChallenge, bool submitPatch,
                                    bool finishChallenge)
{
    if (currentModule != nullptr)
    {
        if (lessonInProgress)
        {
            currentModule->pausePlayback();
        }
        else
        {
            currentModule->setKeyboardWantsFocus (false);
            keyboardReleasedForHelpVideo = true;
        }
    }

    if (userProfile->props != nullptr)
    {
        setAttributeTrue (*userProfile->props, watchedFlag);
        userProfile->save();
    }

    restartTimer0AfterHelp = goOnWithStartUp;
    resumeChallengeAfterHelp = startChallenge;
    submitPatchAfterHelp = submitPatch;
    finishChallengeAfterHelp = finishChallenge;

    openHelpVideoWindow (getHelpVideoFile (key), TRANS ("Help Video"), false);
}

void TopComponent::autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag,
                                        bool goOnWithStartUp, bool startChallenge, bool submitPatch,
                                        bool finishChallenge)
{
    if (userProfile->autoLaunchHelpVids)
        launchHelpVideo (key, watchedFlag, goOnWithStartUp, startChallenge, submitPatch, finishChallenge);
}

juce::String TopComponent::getHelpVideoFile (const juce::String& key)
{
    const auto* custom = findChildWithTag (adjustmentsXml.get(), "customHelpVideos");
    const bool adjusted = custom != nullptr && custom->getStringAttribute (key) == "true";
    return contentFolder + (adjusted ? "Demo Adjustments" : "Help Videos") + pathSeparator + key + ".mp4";
}

void TopComponent::openHelpVideoWindow (const juce::String& videoFile, const juce::String& title, bool lessonPlayer)
{
    // Asked once: a user who chooses no output is not asked again and again.
    if (! hasAudioOutput())
    {
        MyAlertWindow box (0, TRANS ("You have no audio output device selected!"), "close",
                           TRANS ("You must enable an audio output device\nbefore you launch a help video"), nullptr, {});
        openDeviceSettings (false);
    }

    // Until the window exists every video is skipped, as one is while there
    // is still no output: through the window's close path.
    juce::ignoreUnused (videoFile, title, lessonPlayer);
    helpVideoClosed = true;
    triggerAsyncUpdate();
}

void TopComponent::finishClosedHelpVideo()
{
    if (! helpVideoClosed)
        return;

    if (restartTimer0AfterHelp)
        showWindowSoon();

    if (currentModule != nullptr)
    {
        if (resumeChallengeAfterHelp)
        {
            currentModule->startChallenge();
            currentModule->setKeyboardWantsFocus (true);
        }
        else if (keyboardReleasedForHelpVideo)
        {
            // The launch took the keyboard from the screen: it gets it back.
            currentModule->setKeyboardWantsFocus (true);
        }

        if (submitPatchAfterHelp)
            currentModule->submitPatch();

        if (finishChallengeAfterHelp)
            currentModule->finishChallenge();
    }

    keyboardReleasedForHelpVideo = false;
    closeHelpVideoWindow();
    helpVideoClosed = false;
}

void TopComponent::startLessonAfterHelpVideo()
{
    if (! std::exchange (helpVideoNextLesson, false))
        return;

    closeHelpVideoWindow();

    if (const auto* level = findLevelOfLesson (currentSectionXml, taskLessonName))
    {
        userProfile->setCurrentLesson (level->getStringAttribute ("name"), taskLessonName);
    }
    else
    {
        MyAlertWindow box (0, "Level for " + taskLessonName + " not found", "close",
                           "Contact " + supportEmailAddress + ".", nullptr, {});
    }

    userProfile->advanceToNextLesson();
    startCurrentLesson();
}

void TopComponent::closeHelpVideoWindow()
{
    helpVideoWindow.reset();

    if (mainWindow != nullptr)
    {
        mainWindow->setHelpVideoClosed (true);
        mainWindow->setPlayingHelpVideo (0);
        mainWindow->getCommandManager().commandStatusChanged();
    }
}

} // namespace tonequill
