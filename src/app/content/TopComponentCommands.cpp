// The content component's menu commands: TopComponent::performCommand and
// the actions it runs. A command that opens a dialog pauses the lesson
// activity under way first (nothing resumes it afterwards) and switches the
// main window's menus off while the dialog is up; the About box alone pauses
// nothing and leaves the menus on.

#include "TopComponent.h"

#include "FeedbackRequest.h"
#include "app/dialogs/AboutWindow.h"
#include "app/dialogs/PrefsWindow.h"
#include "app/settings/CrashReports.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/window/MainWindow.h"
#include "online/EmailSender.h"
#include "online/FeedbackWindow.h"

namespace tonequill
{

namespace
{
    const juce::Colour kScoreHintColour { 0xff808080 };

    /** The menus are off for as long as it lives (a window may be absent in tests). */
    class MenusOffWhileOpen
    {
    public:
        // Tied to a scope, so the menus come back on every way out of the caller, early returns
        // included.
        explicit MenusOffWhileOpen (MainWindow* windowToUse) : window (windowToUse)
        {
            if (window != nullptr)
                window->setMenusEnabled (false);
        }

        // Switches the menus on without regard to their earlier state, so two of these must not be
        // nested: the inner one would enable the menus while the outer dialog is still up.
        ~MenusOffWhileOpen()
        {
            if (window != nullptr)
                window->setMenusEnabled (true);
        }

    private:
        MainWindow* const window;

        JUCE_DECLARE_NON_COPYABLE (MenusOffWhileOpen)
    };

    // Acts only when a lesson is in progress and a screen exists. Callers run it before their
    // dialog opens, so that nothing plays on behind it.
    void pauseForDialog (TopComponent& content)
    {
        if (lessonInProgress && content.currentModule != nullptr)
            content.currentModule->pausePlayback();
    }

    void setKeyboardWantsFocus (TopComponent& content, bool wants)
    {
        if (content.currentModule != nullptr)
            content.currentModule->setKeyboardWantsFocus (wants);
    }

    //==============================================================================
    void showAudioSettingsDialog (TopComponent& content)
    {
        pauseForDialog (content);
        MenusOffWhileOpen menusOff (content.mainWindow);

        // Returns only once the dialog is closed, which keeps the menus off for as long as it is
        // up. The false says that this is not the first set-up.
        content.openDeviceSettings (false);
    }

    void toggleKnobNotches (TopComponent& content)
    {
        // A reference into the shared look-and-feel, so the flip takes effect there directly and
        // the new value is the one stored below.
        auto& notches = content.lookAndFeel.changeKnobNotches;
        notches = ! notches;

        // Without an open user's properties the flip stays in memory and no file is written.
        if (auto* props = content.userProfile->props.get())
        {
            props->setAttribute ("changeKnobNotches", notches ? "true" : "false");
            content.userProfile->save();
        }
    }

    void showAboutBox (TopComponent& content)
    {
        setKeyboardWantsFocus (content, false);

        {
            // The inner scope ends the box's life here, so its destructor has run before the
            // keyboard may take the focus again.
            AboutWindow about;
        }

        setKeyboardWantsFocus (content, true);
    }

    void showPreferencesDialog (TopComponent& content)
    {
        pauseForDialog (content);
        MenusOffWhileOpen menusOff (content.mainWindow);

        // Declared after the menu guard and therefore destroyed before it: the menus come on again
        // only when the window is gone.
        PrefsWindow prefs (*content.userProfile, *content.mixer);
    }

    //==============================================================================
    juce::String getSettingsEmail()
    {
        // Without a users document the address is empty, and the request goes on with that.
        return usersMasterXml != nullptr ? usersMasterXml->getStringAttribute ("email") : juce::String();
    }

    void runFeedbackWindow (TopComponent& content, FeedbackRequest& request)
    {
        MenusOffWhileOpen menusOff (content.mainWindow);

        // The replacement stands in for the sender and the window alone; the menus are already
        // off, and the guard restores them on this return too.
        if (content.runFeedbackWindow != nullptr)
        {
            content.runFeedbackWindow (request);
            return;
        }

        // The sender and the component both receive a pointer to the request's own attachment
        // list, not a list of their own. The request therefore has to outlive the window; it does,
        // being a local of the caller, while the window ends with this function.
        auto sender = std::make_unique<EmailSender> (request.email, request.lessonReference, &request.attachments,
                                                     request.score, request.scoreMode);
        FeedbackWindow window (request.title,
                               new FeedbackComponent (&request.attachments, request.crashReportMode,
                                                      request.messageLabelText, request.emptyMessageHint,
                                                      request.emptyMessageHintColour, std::move (sender)));
        window.showModal();
    }

    void sendFeedbackReport (TopComponent& content)
    {
        pauseForDialog (content);

        FeedbackRequest request;
        // Score, score mode and lesson reference are not set here and keep the defaults of
        // FeedbackRequest.
        request.attachments = collectUnsentCrashReports (getCrashReportFolder());
        request.title = TRANS ("Send Feedback");
        request.messageLabelText = TRANS ("Let us know your thoughts! Request features, tell us about bugs, tell us stuff you love, "
                                          "stuff you hate, what you had for breakfast, whatever!");
        request.crashReportMode = true;
        request.email = getSettingsEmail();

        runFeedbackWindow (content, request);
    }

    void sendScoreReport (TopComponent& content)
    {
        pauseForDialog (content);

        FeedbackRequest request;
        juce::String hiddenPatchFile, userPatchFile;

        // The screen fills in the two paths and the score through its arguments. With no screen
        // the paths stay empty and the score keeps its default, and the window opens all the same.
        if (content.currentModule != nullptr)
            content.currentModule->getScoreReport (hiddenPatchFile, userPatchFile, request.score);

        // An empty path is not absolute, so a patch that was not supplied adds no attachment. The
        // test also keeps relative paths away from juce::File, which expects absolute ones.
        for (const auto& path : { hiddenPatchFile, userPatchFile })
            if (juce::File::isAbsolutePath (path))
                request.attachments.add (juce::File (path));

        request.title = TRANS ("Send Score");
        request.messageLabelText = TRANS ("Your patch and score will be sent directly to our developers.\n"
                                          "If you'd like, feel free to add a comment below.");
        // The brackets stay outside TRANS, so the translation is looked up under the bare word.
        request.emptyMessageHint = "(" + TRANS ("optional") + ")";
        request.emptyMessageHintColour = kScoreHintColour;
        request.email = getSettingsEmail();
        request.lessonReference = content.userProfile->lessonFolder;
        request.scoreMode = true;

        runFeedbackWindow (content, request);
    }

    //==============================================================================
    static_assert (kHelpVideoCommands.size() == kHelpVideos.size(), "one help video for every help-video command");

    /** The help video of a Help Videos command, or null for any other id. */
    const HelpVideo* findHelpVideo (int commandID)
    {
        // The two arrays are matched by position: the command at index 2 plays the video at index
        // 2. A new command must therefore be inserted at the same place as its video; equal sizes
        // alone do not ensure the right pairing.
        for (size_t i = 0; i < kHelpVideoCommands.size(); ++i)
            if (kHelpVideoCommands[i] == commandID)
                return &kHelpVideos[i];

        return nullptr;
    }

    /** A help video chosen from the menus: no work waits for it, and while it
        plays its own item and the commands that would open other windows are off. */
    void launchHelpVideoFromMenu (TopComponent& content, int commandID, const HelpVideo& video)
    {
        if (content.mainWindow != nullptr)
            content.mainWindow->setHelpVideoClosed (false);

        // Calls launchHelpVideo rather than autoLaunchHelpVideo, because a video picked from the
        // menu plays even for a user who does not want them to start by themselves.
        content.launchHelpVideo (video.key, video.watchedFlag, false, false, false, false);

        if (content.mainWindow != nullptr)
        {
            // The playing command is recorded before the command manager is told of a change,
            // since that notice makes the menus ask for their items' state again.
            content.mainWindow->setPlayingHelpVideo (commandID);
            content.mainWindow->getCommandManager().commandStatusChanged();
        }
    }
}

// The result says whether the id is known, not whether the action succeeded: a refused leave
// question or a cancelled dialog still ends in the shared repaint and true.
bool TopComponent::performCommand (int commandID)
{
    switch (commandID)
    {
        case CommandIDs::showAudioSettings:   showAudioSettingsDialog (*this); break;
        case CommandIDs::changeKnobNotches:   toggleKnobNotches (*this); break;
        case CommandIDs::sendFeedback:        sendFeedbackReport (*this); break;
        case CommandIDs::sendScore:           sendScoreReport (*this); break;
        case CommandIDs::showAbout:           showAboutBox (*this); break;
        case CommandIDs::showPreferences:     showPreferencesDialog (*this); break;

        // Without a screen nothing is loaded, yet the command counts as carried out.
        case CommandIDs::loadPreset:
            if (currentModule != nullptr)
                currentModule->loadPresetFile();
            break;

        // The leave question is told not to launch a help video on the way Home, as setModule is
        // asked for one with the synth screen itself.
        case CommandIDs::launchStandaloneSynth:
            // Through Home, which the leave question opens on yes.
            if (confirmLeaveModule ("Are you sure you want to launch the synth?", true, false))
                setModule (standaloneModule, true);
            break;

        // Each through Home, which the leave question opens on yes. A cancel in
        // the dialogs that follow leaves the open user as they were.
        case CommandIDs::newUser:
            if (confirmLeaveModule ("Are you sure you want to create a New User?", true, true))
                createNewUser (true, true);
            break;

        case CommandIDs::loadUser:
            if (confirmLeaveModule ("Are you sure you want to change Users?", true, true))
                loadUser (true);
            break;

        case CommandIDs::downloadLessonPacks:
            if (confirmLeaveModule ("Are you sure you want to exit the Lesson?", true, true))
                downloadLessonPacks();
            break;
        // Help-video commands have no cases of their own; they are looked up in the table, and an
        // id not found there leaves before the repaint.
        default:
            if (const auto* video = findHelpVideo (commandID))
            {
                launchHelpVideoFromMenu (*this, commandID, *video);
                break;
            }

            return false;
    }

    repaint();
    return true;
}

} // namespace tonequill
