#pragma once

// The content component of the main window, alive for the whole run. It owns
// what outlives a single screen: the audio device manager and the mixer
// through which every sound plays, the program's default look-and-feel, the
// header (status line, guide line, sidebar toggle, challenge stars), the user
// profile, the online connector, the table of contents and the screen shown
// now (a "module"). Screens and dialogs reach these members directly.
//
// Its work is split over its source files: TopComponent.cpp builds and
// releases it and requests the start-up; TopComponentStartUp.cpp runs the
// start-up steps; TopComponentModules.cpp switches between screens, polls a
// new one until it is ready and asks before one is left;
// TopComponentHeader.cpp paints the header, lays out the children, runs the
// timers, toggles the sidebar and fits the window to it;
// TopComponentCommands.cpp carries out the menu commands;
// TopComponentHelpVideos.cpp launches the help videos and does the work
// that waits for their closing;
// TopComponentUsers.cpp opens, creates and loads users;
// TopComponentLessonPacks.cpp loads a lesson pack;
// TopComponentDownloads.cpp requests the pack catalogue and runs the
// download window.
//
// Message thread only; the device manager's callback thread drives only the
// audio source player and the mixer (under JUCE's own locking).

#include <functional>
#include <memory>
#include <vector>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "FeedbackRequest.h"
#include "lessons/LessonShell.h"
#include "lessons/help/HelpVideoOwner.h"
#include "lessons/help/HelpVideos.h"
#include "ui/screens/Module.h"
#include "online/LessonPackBox.h"
#include "online/OnlineConnectorListener.h"
#include "synthpanel/SynthHostOwner.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "users/UserProfile.h"

namespace tonequill
{

class DownloadWindow;
class HelpVideoWindow;
class MainWindow;
class OnlineConnector;
class SidebarComponent;
class VideoBackend;

/** A pack the lesson-pack box selects once the download window has closed. */
struct LessonPackSelection
{
    juce::String pack;
    bool showLoading = false;
};

/** After the download window: the core pack (without its loading animation)
    when the current section is no longer installed, then the pack a row has
    made ready to open (with it). */
std::vector<LessonPackSelection> getSelectionsAfterDownload (const juce::String& currentSection,
                                                             const juce::StringArray& installedPacks,
                                                             const juce::String& lastDownloaded);

/** The core pack and the folders of the content folder's "Challenges". */
juce::StringArray getInstalledLessonPacks();

class TopComponent : public juce::Component,
                     public juce::Button::Listener,
                     public juce::AsyncUpdater,
                     public juce::MultiTimer,
                     public OnlineConnectorListener,
                     public LessonShell,
                     public SynthHostOwner,
                     public HelpVideoOwner,
                     public LessonPackBox::Owner,
                     public UserProfile::Owner
{
public:
    /** Builds everything and requests the start-up; the window stays hidden
        until fitWindowToSidebar. The window may be null (tests, benchmarks):
        then nothing is done to a window. */
    explicit TopComponent (MainWindow* window);
    ~TopComponent() override;

    //==============================================================================
    // The start-up sequence, served by one asynchronous update, which also
    // serves the help videos' requests (TopComponentStartUp.cpp).
    void handleAsyncUpdate() override;

    /** The MIDI and audio settings dialog, modal: returns once it is closed.
        Its CLOSE button makes the shown screen re-attach its synth. */
    void openDeviceSettings (bool firstSetup);

    /** Runs in place of the dialog while set (tests). */
    std::function<void (bool firstSetup)> deviceSettingsResponder;

    /** Carries out a command of the main window and repaints; false for an
        id it does not carry out, with nothing done. */
    bool performCommand (int commandID);

    //==============================================================================
    // Module switching (TopComponentModules.cpp), message thread.
    void setStatusText (const juce::String& text, juce::NotificationType notification) override;
    bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) override;
    void abortToHome (const juce::String& message) override;
    void setModule (int type, bool launchHelpVideo) override;
    SynthHostOwner& getSynthHostOwner() override { return *this; }

    /** A new, hidden screen of that kind, which becomes the current kind (the
        current one becomes the previous); null for a kind that has no screen. */
    std::unique_ptr<Module> createModuleComponent (int type);

    /** Opens the current lesson in the screen its "type" asks for ("quiz",
        "task", anything else a Lesson). */
    void startCurrentLesson() override;

    void refreshSidebar() override;
    juce::URL getSharePageUrl() override;

    /** Marks the current lesson unlocked in memory; the next save writes it. */
    void unlockCurrentLesson();

    /** Deletes the shown screen, if any, and hides the header stars. */
    void deleteCurrentModule();

    /** One tick of a readiness timer: the new screen is placed and shown once
        it is ready, else the status line takes one more loading step. */
    void pollModuleReadiness (int timerID);

    /** The timers of the content component (its juce::MultiTimer ids). */
    enum TimerId
    {
        showWindowTimer = 0,        // start-up: lays out the sidebar and shows the window
        newUserTimer = 2,           // a new user from the menu: "Loading" on the way Home
        packLoadingTimer = 3,       // a lesson pack chosen: "Loading" on the way Home
        homeReadyTimer = 4,         // 4 to 8: readiness of a new screen, by kind
        lessonReadyTimer = 5,
        standaloneReadyTimer = 6,
        quizReadyTimer = 7,
        taskReadyTimer = 8
    };

    static constexpr int kReadinessPollMs = 60;
    static constexpr int kNewUserLoadingStepMs = 100;
    static constexpr int kPackLoadingStepMs = 60;
    static constexpr int kShowWindowDelayMs = 300;

    /** The readiness timer of a kind of screen; -1 for any other value. */
    static int getReadinessTimer (int type) noexcept;

    //==============================================================================
    // Help videos (TopComponentHelpVideos.cpp).

    /** Pauses the shown screen, shows the help video of the key, sets its
        watched flag and saves the user file, and keeps the four kinds of work
        to do once the video's window closes: going on with the start-up, or
        the screen's startChallenge, submitPatch or finishChallenge. */
    void launchHelpVideo (const juce::String& key, const juce::String& watchedFlag, bool goOnWithStartUp,
                          bool startChallenge, bool submitPatch, bool finishChallenge);

    /** launchHelpVideo, only while a user is open who wants help videos to start by themselves. */
    void autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag, bool goOnWithStartUp,
                              bool startChallenge, bool submitPatch, bool finishChallenge) override;

    /** Opens the help-video window on a film, or loads the film into the
        window that is open (whose title and mode stay). Without an audio
        output the user is told and offered the device settings, once; with
        still none the film is skipped through the window's close path, so
        that what it interrupted goes on. */
    void openHelpVideoWindow (const juce::String& videoFile, const juce::String& title, bool nextLessonMode);

    /** Once a help video has closed (helpVideoClosed): the work it was
        launched with (getStepsAfterHelpVideo), then the window goes. Part of
        handleAsyncUpdate. */
    void finishClosedHelpVideo();

    /** The help-video player's "next lesson" (helpVideoNextLesson): the window
        goes and the lesson after its task lesson starts. Part of handleAsyncUpdate. */
    void startLessonAfterHelpVideo();

    /** Deletes the help-video window and enables the help-video commands again. */
    void closeHelpVideoWindow();

    /** The help-video window's owner: its sound track plays through the mixer
        (getMixer, above), its next-lesson button hides on the course's last
        lesson, and its closing posts this component's update. */
    bool isLastLesson (const juce::String& lessonName) const override;
    void handBackHelpVideoWindow() override { triggerAsyncUpdate(); }

    /** Makes the back end of the help-video window's film; tests give a
        FakeVideoBackend. Empty: films are decoded with FFmpeg. */
    std::function<std::unique_ptr<VideoBackend>()> createHelpVideoBackend;

    //==============================================================================
    // Header, layout, timers and sidebar (TopComponentHeader.cpp).
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerID) override;

    void setUpSidebar();
    void fitWindowToSidebar();
    void saveSidebarState();
    void createSidebar (bool visible);
    void restoreStatusText();

    //==============================================================================
    // What the lesson screens and their challenge ask besides (TopComponentHeader.cpp).
    UserProfile& getUserProfile() override { return *userProfile; }
    juce::String getStatusText() override { return statusText; }
    void setGuideText (const juce::String& text) override;
    void showHeaderStars (int stars) override;
    void clearHeaderStars() override;
    void setSendScoreEnabled (bool enabled) override;

    /** One step of the "Loading" animation: appends ">" to the status line.
        Returns true when the line has reached kLoadingTextLimit characters. */
    bool stepLoadingAnimation();

    static constexpr int kLoadingTextLimit = 24;

    //==============================================================================
    // Users (TopComponentUsers.cpp). Nothing changes until a file is accepted:
    // a refused or unwritable file leaves the open user, its file and the
    // settings file as they were.

    /** Opens the file as the current user. A file that is not a user file is
        reported, never written to, and the user is asked to make a new user
        or load one (newUser or loadUserRequested, then the asynchronous
        update). Returns whether the file was opened. */
    bool openUserFile (const juce::File& file, bool fromMenu);

    /** The new-user dialog, the save dialog, and the new user's file.
        Returns whether a new user was made; a cancel anywhere changes nothing. */
    bool createNewUser (bool showMainWindowAfter, bool fromMenu);

    /** The open dialog, until a user file is chosen or the dialog is
        cancelled. Returns whether a user was loaded. */
    bool loadUser (bool fromMenu);

    /** How a start found its user: none (the user chose to quit), a new user
        made, or a user file loaded. */
    enum class UserStart { none, created, loaded };

    /** At start-up, until a user is open: the first attempt as the start
        asks (the new-user dialog or the open dialog), then, after each
        cancel, askHowToGoOn. showWindow: the window appears with the user
        (a first run shows it only once the devices are set up). */
    UserStart findAUser (UserStart first, bool showWindow);

    /** After a cancel at start-up: the program runs only for a user, so the
        user is asked whether to quit (then quitProgram) and, if not, whether
        to load a user or make a new one. */
    UserStart askHowToGoOn();

    /** What follows a user found at start-up: a new user opens the stored
        devices and sets them up in the first-setup dialog, and one who wants
        help videos sees the introduction; then the window appears, on the
        user's Home. */
    void goOnWithUser (UserStart start);

    /** Ends the program; tests put their own in its place. */
    std::function<void()> quitProgram = [] { juce::JUCEApplicationBase::quit(); };

    /** The user chose to quit at start-up: the start asks nothing more. */
    bool quitRequested = false;

    /** From the menu, a new user's "Loading" animation, which ends on Home
        and then offers the introduction (the timer newUserTimer). */
    void stepNewUserLoading();

    //==============================================================================
    // Lesson packs (TopComponentLessonPacks.cpp).

    /** Makes an installed pack the user's course and goes Home, with the
        "Loading" animation (timer packLoadingTimer) or at once; a pack loaded
        for the first time then plays its launch film. A refused pack is
        reported and changes nothing; returns whether the pack was loaded. */
    bool loadLessonPack (const juce::String& packName, bool showLoading) override;

    /** One step of a chosen pack's "Loading" animation, which ends on Home. */
    void stepPackLoading();

    //==============================================================================
    // Lesson-pack downloads (TopComponentDownloads.cpp).

    /** The command and the lesson-pack box's last entry: requests the pack catalogue. */
    void downloadLessonPacks() override;

    /** Posts "launchDownload" with "filePrefix" and "language" to the
        information service; the status line shows the connector's animation. */
    void requestLessonPackList();

    /** The catalogue's reply opens the download window; other replies are
        not this component's. */
    void onlineConnectorFinished (const juce::String& requestName, const juce::String& reply) override;

    /** Menus off, the download log with the reply, the window until it is
        hidden; then the log closed, menus on, and the packs selected as
        getSelectionsAfterDownload says, with lastDownloadedPack cleared. A
        request name with "###" and a pack name starts that pack at once. */
    void openDownloadWindow (const juce::String& requestName, const juce::String& reply);

    /** Runs in place of the window's modal loop while set (tests); it must
        hide the window before it returns. */
    std::function<void (DownloadWindow&)> downloadWindowRunner;

    /** The lesson-pack box's selectLessonPack (pack name, showLoading), which
        the window's closing calls; nothing is selected while it is not set. */
    std::function<void (const juce::String& pack, bool showLoading)> lessonPackSelector;

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::MixerAudioSource& getMixer() override { return *mixer; }
    void clearStatusMessage() override;

    /** The table of contents scrolls to the current lesson. */
    void showCurrentLesson() override;

    //==============================================================================
    /** Its destructor releases the settings documents, after everything that reads them. */
    struct SettingsDocumentsKeeper
    {
        SettingsDocumentsKeeper() = default;
        ~SettingsDocumentsKeeper();
        JUCE_DECLARE_NON_COPYABLE (SettingsDocumentsKeeper)
    };

    std::unique_ptr<juce::Label> statusLabel;
    std::unique_ptr<juce::Label> guideLabel;
    juce::AudioDeviceManager deviceManager;
    juce::AudioSourcePlayer audioSourcePlayer;
    std::unique_ptr<juce::MixerAudioSource> mixer;
    SynthLookAndFeel lookAndFeel;
    MainWindow* mainWindow;
    int moduleType = 0;
    int previousModuleType = 0;
    std::unique_ptr<Module> currentModule;
    std::unique_ptr<SidebarComponent> sidebar;
    std::unique_ptr<HelpVideoWindow> helpVideoWindow;
    std::unique_ptr<SettingsDocumentsKeeper> settingsDocumentsKeeper;
    std::unique_ptr<UserProfile> userProfile;
    std::unique_ptr<OnlineConnector> connector;
    std::unique_ptr<juce::ImageButton> ovButton;
    juce::Font statusFont;
    std::unique_ptr<LessonPackBox> lessonPackBox;

    juce::Image moduleBackground, statusBackground, statusGlass, starFrame, headerStar, guideBackground;
    juce::Image showSidebarImage, showSidebarDownImage, hideSidebarImage, hideSidebarDownImage;

    /** What the last help video was launched to do once it closes. */
    WorkAfterHelpVideo workAfterHelpVideo;
    bool headerStarsShown = false;
    bool sidebarReady = false;
    bool firstRun = false;
    bool loadLastUser = false;
    bool newUser = false;
    bool loadUserRequested = false;
    bool statusMessageShown = false;
    int headerStarCount = 0;
    int windowHeight = 650;
    int windowX = 0;
    juce::String taskLessonName;
    juce::String statusText;

    /** Where an unreadable settings file was kept; reported once start-up runs. */
    juce::File settingsMovedAside;

    /** Runs in place of the feedback window of "Send Feedback" and "Send
        Score" while set (tests that look only at what the commands gather). */
    std::function<void (FeedbackRequest&)> runFeedbackWindow;

private:
    void setToggleImages (bool sidebarShown);

    //==============================================================================
    // The start-up's steps, in the order one update serves them.

    /** Tells the user, once, of a settings file moved aside and of missing content. */
    void reportStartProblems();

    /** An accepted user file becomes the current user: the previous user's
        shutdown event, the file, migration, the devices of the stored set-up,
        the knob notches and the sidebar; the window is shown unless fromMenu. */
    void openAcceptedUser (const juce::File& file, std::unique_ptr<juce::XmlElement> props, bool fromMenu);

    /** Opens the audio device of the settings file's set-up, or the default
        one, recording that set-up when none is stored. */
    void openStoredDevices();

    void setModuleVisible (bool visible);

    /** No settings file yet: it is made, then the first user. */
    void startFirstRun();

    /** The settings' "lastUser" is opened, or, when its file is missing, the
        user is asked whether to load a user or make a new one. */
    void openLastUser();

    /** The main window appears once the current step's dialogs have closed. */
    void showWindowSoon();

    //==============================================================================
    bool hasAudioOutput();
    juce::StringPairArray makeModuleEventParameters (int type, const juce::String& moduleName) const;
    void refuseModule (int type, const juce::String& reason);

    /** A task lesson is finished once its screen is ready: the next lesson unlocked, scores rolled up. */
    void finishTaskLesson();

    bool startProblemsReported = false;
    bool homeAbortPending = false;              // abortToHome has posted its switch, not yet carried out

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopComponent)
};

} // namespace tonequill
