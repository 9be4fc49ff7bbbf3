// The start-up sequence. The constructor leaves its start requests in flags;
// one asynchronous update then serves every flag that is set, in a fixed
// order, clearing each before it acts, so that a request made while a step's
// dialog is up is served by the next update. The help-video window uses the
// same update to say it has closed or that its next lesson was asked for
// (TopComponentHelpVideos.cpp).
//
// Users are not opened or created yet: a first run makes the settings file,
// lets the user set up the audio and MIDI devices and opens the standalone
// synth; a later start opens the stored devices and the synth. Either way the
// main window appears once the step's dialogs have closed.

#include "TopComponent.h"

#include <utility>
#include "app/devices/AudioPrefsWindow.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ContentCheck.h"

namespace tonequill
{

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

    // The help videos' requests, each of which checks its own flag.
    finishClosedHelpVideo();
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

} // namespace tonequill
