// The help videos: launching one by its key, the check for an audio output
// before its window opens, the window itself (one at most: a second film is
// loaded into the open one), and the work that waits for its closing, which
// the window announces through helpVideoClosed or helpVideoNextLesson and
// this component's asynchronous update. Message thread.

#include "TopComponent.h"

#include <utility>
#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/window/MainWindow.h"
#include "lessons/help/HelpVideoWindow.h"
#include "lessons/video/FfmpegVideoBackend.h"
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
    // Either way the screen's keyboard lets go (a challenge's pause takes it
    // too), and it is given back once the video has closed: otherwise a video
    // in the middle of a challenge would leave the keyboard deaf to the
    // computer's keys for the rest of it.
    const bool keyboardTaken = currentModule != nullptr;

    if (currentModule != nullptr)
    {
        if (lessonInProgress)
            currentModule->pausePlayback();
        else
            currentModule->setKeyboardWantsFocus (false);
    }

    // The flag is saved and the work stored before the window opens: a box
    // the opening shows (a missing film) runs the message loop, and the
    // closing's update may come in it.
    if (userProfile->props != nullptr)
    {
        setAttributeTrue (*userProfile->props, watchedFlag);
        userProfile->save();
    }

    workAfterHelpVideo = { goOnWithStartUp, startChallenge, submitPatch, finishChallenge, keyboardTaken };

    openHelpVideoWindow (getHelpVideoFilm (contentFolder, key, adjustmentsXml.get()), TRANS ("Help Video"), false);
}

void TopComponent::autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag,
                                        bool goOnWithStartUp, bool startChallenge, bool submitPatch,
                                        bool finishChallenge)
{
    // The wish is the user's: with no user file open there is none, and no
    // watched flag to keep a film from starting again at every occasion.
    if (userProfile->props != nullptr && userProfile->autoLaunchHelpVids)
        launchHelpVideo (key, watchedFlag, goOnWithStartUp, startChallenge, submitPatch, finishChallenge);
}

void TopComponent::openHelpVideoWindow (const juce::String& videoFile, const juce::String& title, bool nextLessonMode)
{
    // Asked once: a machine on which no output can be chosen is not asked
    // again and again. With still none the film is skipped, through the
    // window's close path, so that what it interrupted goes on.
    if (! hasAudioOutput())
    {
        MyAlertWindow box (0, TRANS ("You have no audio output device selected!"), "close",
                           TRANS ("You must enable an audio output device\nbefore you launch a help video"), nullptr, {});
        openDeviceSettings (false);

        if (! hasAudioOutput())
        {
            helpVideoClosed = true;
            triggerAsyncUpdate();
            return;
        }
    }

    if (helpVideoWindow == nullptr)
    {
        auto backend = createHelpVideoBackend != nullptr ? createHelpVideoBackend() : nullptr;
        if (backend == nullptr)
            backend = std::make_unique<FfmpegVideoBackend>();

        helpVideoWindow = std::make_unique<HelpVideoWindow> (*this, title, nextLessonMode, std::move (backend));
    }

    // A missing film or sound track is told here and closes the window
    // through its close path; the window is deleted in the update that follows.
    helpVideoWindow->getContent().loadVideo (videoFile);
}

void TopComponent::finishClosedHelpVideo()
{
    if (! helpVideoClosed)
        return;

    for (const auto step : getStepsAfterHelpVideo (workAfterHelpVideo))
    {
        if (step == AfterHelpVideoStep::goOnWithStartUp)
        {
            showWindowSoon();
            continue;
        }

        if (currentModule == nullptr)
            continue;

        switch (step)
        {
            case AfterHelpVideoStep::startChallenge:    currentModule->startChallenge(); break;
            case AfterHelpVideoStep::takeKeyboardFocus: currentModule->setKeyboardWantsFocus (true); break;
            case AfterHelpVideoStep::submitPatch:       currentModule->submitPatch(); break;
            case AfterHelpVideoStep::finishChallenge:   currentModule->finishChallenge(); break;
            case AfterHelpVideoStep::goOnWithStartUp:   break;
        }
    }

    // The four kinds of work stay until the next launch; the keyboard went back once.
    workAfterHelpVideo.giveKeyboardBack = false;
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

bool TopComponent::isLastLesson (const juce::String& lessonName) const
{
    return userProfile->isLastLesson (lessonName);
}

} // namespace tonequill
