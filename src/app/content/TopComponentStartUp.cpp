// The start-up sequence and the help videos' launch and close paths. The
// constructor leaves its start requests in flags; one asynchronous update then
// serves every flag that is set, in a fixed order, clearing each before it
// acts, so that a request made while a step's dialog is up is served by the
// next update. The help-video window uses the same update to say it has
// closed or that its next lesson was asked for.
//
// Users are not opened or created yet: a first run makes the settings file,
// lets the user set up the audio and MIDI devices and opens the standalone
// synth; a later start opens the stored devices and the synth. Either way the
// main window appears once the step's dialogs have closed.

#include "TopComponent.h"

#include "app/devices/AudioPrefsWindow.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "app/window/MainWindow.h"
#include "ui/alerts/MyAlertWindow.h"
#include "users/CourseTree.h"
#include "users/UserProfile.h"
#include "ContentCheck.h"

namespace tonequill
{

namespace
{
    /** The level of the current section that holds a lesson of that name, or null. */
    const juce::XmlElement* findLevelOfLesson (const juce::XmlElement* section, const juce::String& lessonName)
    {
        for (const auto* level : childrenWithTag (section, CourseTag::level))
            if (findChildNamed (level, CourseTag::lesson, lessonName) != nullptr)
                return level;

        return nullptr;
    }
}

//==============================================================================
void TopComponent::handleAsyncUpdate()
{
    reportStartProblems();

    if (std::exchange (firstRun, false))
        startFirstRun();

    // Whether or not the settings name a last user, a later start goes to the
    // synth with the stored devices until users can be opened.
    const auto lastUserRequested = std::exchange (loadLastUser, false);
    const auto newUserRequested = std::exchange (newUser, false);

    if (lastUserRequested || newUserRequested)
        startWithStoredSettings();

    if (std::exchange (helpVideoClosed, false))
        resumeAfterHelpVideo();

    if (std::exchange (helpVideoNextLesson, false))
        startLessonAfterHelpVideo();
}

void TopComponent::reportStartProblems()
{
    if (std::exchange (startProblemsReported, true))
        return;

    if (settingsMovedAside != juce::File())
    {
        juce::Logger::writeToLog ("Tonequill: the settings file could not be read; kept as "
                                  + settingsMovedAside.getFullPathName());
        MyAlertWindow box (0, TRANS ("Your settings could not be read"), "close",
                           TRANS ("The settings file is damaged. It has been kept as") + "\n"
                               + settingsMovedAside.getFullPathName() + "\n"
                               + TRANS ("and Tonequill starts with new settings."),
                           nullptr, {});
    }

    const auto missing = findMissingContent();

    if (! missing.isEmpty())
    {
        juce::StringArray paths;
        for (const auto& file : missing)
            paths.add (file.getFullPathName());

        juce::Logger::writeToLog ("Tonequill: content missing: " + paths.joinIntoString (", "));
        MyAlertWindow box (0, TRANS ("Tonequill's content is missing"), "close",
                           TRANS ("These files were not found:") + "\n" + paths.joinIntoString ("\n") + "\n"
                               + TRANS ("Install Tonequill's content (scripts/run does), or set TONEQUILL_SYSTEM_DATA to the folder that holds it."),
                           nullptr, {});
    }
}

void TopComponent::startFirstRun()
{
    if (! createSettingsFile())
    {
        // The settings stay in memory for this run; the next start is a first run again.
        juce::Logger::writeToLog ("Tonequill: the settings file could not be written: " + usersMasterFile.getFullPathName());
        MyAlertWindow box (0, TRANS ("Your settings cannot be saved"), "close",
                           TRANS ("Tonequill cannot write its settings file") + "\n" + usersMasterFile.getFullPathName() + "\n"
                               + TRANS ("so it will ask for them again at its next start."),
                           nullptr, {});
    }

    openAudioDevices();
    openDeviceSettings (true);
    showWindowSoon();
    openStandaloneSynth();
}

void TopComponent::startWithStoredSettings()
{
    openAudioDevices();
    showWindowSoon();
    openStandaloneSynth();
}

void TopComponent::openAudioDevices()
{
    // Without an output the program goes on silently; every screen that needs
    // one says so when it is asked for.
    initialiseDeviceManager (deviceManager, usersMasterXml.get());
}

void TopComponent::showWindowSoon()
{
    startTimer (showWindowTimer, kShowWindowDelayMs);
}

void TopComponent::openStandaloneSynth()
{
    setModule (standaloneModule, true);
}

void TopComponent::openDeviceSettings (bool firstSetup)
{
    if (deviceSettingsResponder != nullptr)
    {
        deviceSettingsResponder (firstSetup);
        return;
    }

    AudioPrefsWindow window (deviceManager, [this]
    {
        if (currentModule != nullptr)
            currentModule->refreshSynth();
    }, firstSetup);
}

//==============================================================================
void TopComponent::autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlagName, bool restartTimer0,
                                        bool resumeChallenge, bool submitPatch, bool finishChallenge)
{
    if (userProfile->autoLaunchHelpVids)
        launchHelpVideo (key, watchedFlagName, restartTimer0, resumeChallenge, submitPatch, finishChallenge);
}

void TopComponent::launchHelpVideo (const juce::String& key, const juce::String& watchedFlagName, bool restartTimer0,
                                    bool resumeChallenge, bool submitPatch, bool finishChallenge)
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

    restartTimer0AfterHelp = restartTimer0;
    resumeChallengeAfterHelp = resumeChallenge;
    submitPatchAfterHelp = submitPatch;
    finishChallengeAfterHelp = finishChallenge;

    if (userProfile->props != nullptr)
    {
        setAttributeTrue (*userProfile->props, watchedFlagName);
        userProfile->save();
    }

    openHelpVideoWindow (getHelpVideoFile (key), TRANS ("Help Video"), false);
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

    // The help-video window comes with the course's films. Until then every
    // video is skipped, as one is while there is still no output: through the
    // window's close path, so that what the video interrupted goes on.
    juce::ignoreUnused (videoFile, title, lessonPlayer);
    helpVideoClosed = true;
    triggerAsyncUpdate();
}

void TopComponent::resumeAfterHelpVideo()
{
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
}

void TopComponent::startLessonAfterHelpVideo()
{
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
        mainWindow->setPlayingHelpVideo (0);
        mainWindow->setHelpVideoClosed (true);
        mainWindow->getCommandManager().commandStatusChanged();
    }
}

} // namespace tonequill
