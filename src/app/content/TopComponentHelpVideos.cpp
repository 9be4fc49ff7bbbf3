// The help videos: launching one by its key, and the work that waits for its
// window to close. Message thread.
//
// The help-video window itself is not part of the program yet. Until it is,
// a launched video closes at once through the same path the window's closing
// takes (helpVideoClosed and the asynchronous update), so that the screen a
// video paused goes on as it will after a real video.

#include "TopComponent.h"

#include "app/settings/ProgramFlags.h"
#include "app/window/MainWindow.h"

namespace tonequill
{

void TopComponent::launchHelpVideo (const juce::String& /*key*/, const juce::String& watchedFlag,
                                    bool goOnWithStartUp, bool startChallenge, bool submitPatch,
                                    bool finishChallenge)
{
    if (currentModule != nullptr)
    {
        if (lessonInProgress)
            currentModule->pausePlayback();
        else
            currentModule->setKeyboardWantsFocus (false);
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

    helpVideoClosed = true;
    triggerAsyncUpdate();
}

void TopComponent::autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag,
                                        bool goOnWithStartUp, bool startChallenge, bool submitPatch,
                                        bool finishChallenge)
{
    if (userProfile->autoLaunchHelpVids)
        launchHelpVideo (key, watchedFlag, goOnWithStartUp, startChallenge, submitPatch, finishChallenge);
}

void TopComponent::finishClosedHelpVideo()
{
    if (! helpVideoClosed)
        return;

    constexpr int kStartTimer = 0;
    constexpr int kStartDelayMilliseconds = 300;

    if (restartTimer0AfterHelp)
        startTimer (kStartTimer, kStartDelayMilliseconds);

    if (currentModule != nullptr)
    {
        if (resumeChallengeAfterHelp)
        {
            currentModule->startChallenge();
            currentModule->setKeyboardWantsFocus (true);
        }

        if (submitPatchAfterHelp)
            currentModule->submitPatch();

        if (finishChallengeAfterHelp)
            currentModule->finishChallenge();
    }

    closeHelpVideoWindow();
    helpVideoClosed = false;
}

void TopComponent::closeHelpVideoWindow()
{
    helpVideoWindow.reset();

    if (mainWindow != nullptr)
    {
        mainWindow->setHelpVideoClosed (true);
        mainWindow->setPlayingHelpVideo (0);
    }
}

} // namespace tonequill
