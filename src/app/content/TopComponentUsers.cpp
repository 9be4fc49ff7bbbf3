// The content component's users: opening a user file, creating a new user,
// loading a user chosen in the open dialog.
//
// Every way in goes through the one check of the user file (readUserFile),
// and nothing is committed before the file is accepted: the user file, the
// settings file's "lastUser" and "lastLoadDirectory", and the previous user's
// shutdown event change only afterwards. So a refused file never receives
// another user's progress, and the open user keeps their own file.

#include "TopComponent.h"

#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "app/window/MainWindow.h"
#include "lessons/SidebarComponent.h"
#include "online/UsageStatistics.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/NewUserDocument.h"
#include "users/NewUserFile.h"
#include "users/UserAttributes.h"
#include "users/UserFileReading.h"
#include "users/UserFolders.h"
#include "users/UserWindow.h"

namespace tonequill
{

namespace
{
    void logRefusal (const juce::File& file, const juce::String& refusal)
    {
        juce::Logger::writeToLog ("Tonequill: " + file.getFullPathName() + " is not a user file: " + refusal);
    }
}

//==============================================================================
bool TopComponent::openUserFile (const juce::File& file, bool fromMenu)
{
    auto reading = readUserFile (file);

    if (reading.props != nullptr)
    {
        openAcceptedUser (file, std::move (reading.props), fromMenu);
        return true;
    }

    logRefusal (file, reading.refusal);

    // The title names the file as it is, untranslated.
    bool makeNewUser = true;
    MyAlertWindow box (1, file.getFileName() + "'s props are corrupt or missing", "new",
                       TRANS ("Contact " + supportEmailAddress
                              + ". In the meantime\nwould you like to create a new user, or load an existing one?"),
                       &makeNewUser, "load");

    if (makeNewUser)
        newUser = true;
    else
        loadUserRequested = true;

    triggerAsyncUpdate();
    return false;
}

void TopComponent::openAcceptedUser (const juce::File& file, std::unique_ptr<juce::XmlElement> props, bool fromMenu)
{
    logShutdownEvent (userProfile->analyticsStarted);
    installUserFile (*userProfile, file, std::move (props));
    userProfile->startAnalytics();

    saveSidebarState();
    openStoredDevices();
    lookAndFeel.changeKnobNotches = readUserFlag (userProfile->props.get(), UserFlag::changeKnobNotches);
    setUpSidebar();

    // The user's pack becomes the course, which ends on Home: from the menu
    // through the "Loading" animation. At start-up the window is shown and
    // the start goes on with the user.
    lessonPackBox->selectLessonPack (getCurrentSection (userProfile->props.get()), fromMenu);

    if (! fromMenu)
        fitWindowToSidebar();
}

void TopComponent::openStoredDevices()
{
    if (usersMasterXml != nullptr && findStoredDeviceSetup (*usersMasterXml) != nullptr)
    {
        initialiseDeviceManager (deviceManager, usersMasterXml.get());
        return;
    }

    // No usable set-up is stored: the default device, whose state is recorded
    // when the manager gives one (after a default start it gives none). The
    // settings file is written either way.
    initialiseDeviceManager (deviceManager, nullptr);

    if (usersMasterXml != nullptr)
    {
        storeDeviceSetup (*usersMasterXml, deviceManager);
        writeSettingsFile();
    }
}

void TopComponent::setModuleVisible (bool visible)
{
    if (currentModule != nullptr)
        currentModule->setVisible (visible);
}

//==============================================================================
bool TopComponent::createNewUser (bool showMainWindowAfter, bool fromMenu)
{
    // Without its course no user can be made: that is said before anything is asked.
    auto course = readCoreCourse();
    if (course == nullptr)
        return false;

    if (mainWindow != nullptr)
        mainWindow->setMenusEnabled (false);

    const auto answers = runNewUserDialog (fromMenu);

    if (mainWindow != nullptr)
        mainWindow->setMenusEnabled (true);

    if (! answers.accepted)
        return false;

    const auto proposed = getProposedUserFile (getNewUserStartFolder(), answers.username);
    const auto file = FileDialogs::chooseFileToSave (TRANS ("Save New User..."), proposed, {}, true);

    if (file == juce::File())
        return false;

    const bool sidebarShown = sidebar != nullptr && sidebar->isVisible();
    auto props = createNewUserProps (answers.username, answers.helpVideos, sidebarShown, std::move (course));

    // The file is written before anything else changes: one that cannot be
    // written is reported and the open user stays current.
    if (! writeNewUserFile (*props, file))
        return false;

    logShutdownEvent (userProfile->analyticsStarted);
    setModuleVisible (false);
    makeNewUserCurrent (*userProfile, file, std::move (props));
    userProfile->startAnalytics();
    lookAndFeel.changeKnobNotches = readUserFlag (userProfile->props.get(), UserFlag::changeKnobNotches);

    setUpSidebar();
    lessonPackBox->label.setText (toDisplayUpperCase (TRANS (kCorePackName)), juce::dontSendNotification);

    if (showMainWindowAfter && ! fromMenu)
        fitWindowToSidebar();

    // From the menu the way Home is shown as loading; at start-up Home comes
    // at once and the start goes on with the new user (TopComponentStartUp.cpp).
    if (fromMenu)
    {
        setStatusText (TRANS ("Loading"), juce::dontSendNotification);
        startTimer (newUserTimer, kNewUserLoadingStepMs);
    }
    else
    {
        setModule (homeModule, true);
    }

    return true;
}

//==============================================================================
bool TopComponent::loadUser (bool fromMenu)
{
    bool moduleHidden = false;

    for (;;)
    {
        const auto file = FileDialogs::chooseFileToOpen (TRANS ("Choose a User to load"), getLoadUserStartFolder());

        if (file == juce::File())
        {
            // A refused file hid the shown screen: it comes back as it was.
            if (moduleHidden)
                setModuleVisible (true);

            return false;
        }

        setModuleVisible (false);
        moduleHidden = true;

        auto reading = readUserFile (file);

        if (reading.props != nullptr)
        {
            if (usersMasterXml != nullptr)
                usersMasterXml->setAttribute ("lastLoadDirectory", file.getParentDirectory().getFullPathName());

            userProfile->saveLastUser (file.getFullPathName());
            openAcceptedUser (file, std::move (reading.props), fromMenu);
            return true;
        }

        logRefusal (file, reading.refusal);
        MyAlertWindow box (0, TRANS ("Incorrect file type"), "close",
                           TRANS ("The file you chose is either not a Tonequill\nuser file, or is corrupt"), nullptr, {});
    }
}

//==============================================================================
void TopComponent::stepNewUserLoading()
{
    if (! stepLoadingAnimation())
        return;

    stopTimer (newUserTimer);
    setModule (homeModule, true);

    if (! userProfile->hasWatchedVideo ("introVidWatched"))
        autoLaunchHelpVideo ("Intro", "introVidWatched", false, false, false, false);
}

} // namespace tonequill
