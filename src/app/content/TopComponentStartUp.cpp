// The start-up sequence. The constructor leaves its start requests in flags;
// one asynchronous update then serves every flag that is set, in a fixed
// order, clearing each before it acts, so that a request made while a step's
// dialog is up is served by the next update. The help-video window uses the
// same update to say it has closed or that its next lesson was asked for
// (TopComponentHelpVideos.cpp).
//
// The program runs for a user. A first run makes the settings file and a new
// user; a later start opens the last user again, or makes or loads one when
// that user's file is missing or damaged. A user made at start-up sets up the
// audio and MIDI devices and is offered the introduction video. The start
// ends on the user's Home, which opening or making the user shows, and the
// main window stays hidden until a user is open. After a
// cancel the user is asked again how to go on, or may quit: a start never
// ends with no user and no window.

#include "TopComponent.h"

#include <utility>
#include "app/devices/AudioPrefsWindow.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "app/window/MainWindow.h"
#include "ui/alerts/MyAlertWindow.h"
#include "users/CourseTree.h"
#include "ContentCheck.h"

namespace tonequill
{

//==============================================================================
void TopComponent::handleAsyncUpdate()
{
    reportStartProblems();

    if (std::exchange (firstRun, false) && ! quitRequested)
        startFirstRun();

    if (std::exchange (loadLastUser, false) && ! quitRequested)
        openLastUser();

    if (std::exchange (newUser, false) && ! quitRequested)
        goOnWithUser (findAUser (UserStart::created, true));

    if (std::exchange (loadUserRequested, false) && ! quitRequested)
        goOnWithUser (findAUser (UserStart::loaded, true));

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

    // The first user is made with the window still hidden: it appears once
    // the devices are set up (and the introduction has played). A first
    // user starts with the pack the installation names, if it names one,
    // whose launch film needs the devices open.
    const auto start = findAUser (UserStart::created, false);

    if (start == UserStart::created)
    {
        if (const auto* pack = findChildWithTag (adjustmentsXml.get(), "firstTimePack"))
        {
            if (const auto name = pack->getStringAttribute ("name"); name.isNotEmpty())
            {
                openStoredDevices();
                lessonPackBox->selectLessonPack (name, false);
            }
        }
    }

    goOnWithUser (start);
}

void TopComponent::openLastUser()
{
    const auto path = usersMasterXml != nullptr ? usersMasterXml->getStringAttribute ("lastUser") : juce::String();
    const juce::File file (juce::File::isAbsolutePath (path) ? path : juce::String());

    if (file.existsAsFile())
    {
        // A damaged file asks how to go on and leaves that to the next update.
        if (openUserFile (file, false))
            goOnWithUser (UserStart::loaded);

        return;
    }

    // The title names the file as the settings do, without its extension, untranslated.
    bool load = true;
    MyAlertWindow box (1, path.fromLastOccurrenceOf (pathSeparator, false, false).upToLastOccurrenceOf (".", false, false)
                              + " is missing",
                       "load", TRANS ("Would you like to load an existing user or make a new user?"), &load, "new");

    if (load)
        goOnWithUser (findAUser (UserStart::loaded, true));
    else
        newUser = true;     // served next in this same update
}

TopComponent::UserStart TopComponent::findAUser (UserStart first, bool showWindow)
{
    for (auto attempt = first;;)
    {
        if (attempt == UserStart::created ? createNewUser (showWindow, false) : loadUser (false))
            return attempt;

        // A window shown from here on shows at once.
        showWindow = true;
        attempt = askHowToGoOn();

        if (attempt == UserStart::none)
            return UserStart::none;
    }
}

TopComponent::UserStart TopComponent::askHowToGoOn()
{
    // Escape, or the system cancelling the box on its way out, quits.
    bool quit = true;
    MyAlertWindow quitQuestion (1, TRANS ("Tonequill needs a user"), "yes",
                                TRANS ("Would you like to quit Tonequill?"), &quit, "no");
    if (quit)
    {
        quitRequested = true;
        quitProgram();
        return UserStart::none;
    }

    bool load = true;
    MyAlertWindow userQuestion (1, TRANS ("Tonequill needs a user"), "load",
                                TRANS ("Would you like to load an existing user or make a new user?"), &load, "new");
    return load ? UserStart::loaded : UserStart::created;
}

void TopComponent::goOnWithUser (UserStart start)
{
    if (start == UserStart::none)
        return;

    if (start == UserStart::created)
    {
        // As an opened user does, with the devices of the stored set-up
        // (unless the first run's pack has opened them already).
        if (deviceManager.getCurrentAudioDevice() == nullptr)
            openStoredDevices();

        openDeviceSettings (true);

        // A new user who wants help videos sees the introduction first; a
        // hidden window comes once it has closed.
        if (userProfile->autoLaunchHelpVids)
        {
            launchHelpVideo ("Intro", "introVidWatched", true, false, false, false);
            return;
        }
    }

    if (mainWindow == nullptr || ! mainWindow->isVisible())
        showWindowSoon();
}

void TopComponent::showWindowSoon()
{
    startTimer (showWindowTimer, kShowWindowDelayMs);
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
