#pragma once

// The content component of the main window, alive for the whole run. It owns
// what outlives a single screen: the audio device manager and the mixer
// through which every sound plays, the program's default look-and-feel, the
// header (status line, guide line, sidebar toggle, challenge stars), the user
// profile, the online connector, the table of contents and the screen shown
// now (a "module"). Screens and dialogs reach these members directly.
//
// Its work is split over its source files: TopComponent.cpp builds and
// releases it, requests the start-up and answers the leave question;
// TopComponentHeader.cpp paints the header, lays out the children, runs the
// timers, toggles the sidebar and fits the window to it;
// TopComponentCommands.cpp carries out the menu commands;
// TopComponentHelpVideos.cpp launches the help videos and does the work
// that waits for their closing.
//
// Message thread only; the device manager's callback thread drives only the
// audio source player and the mixer (under JUCE's own locking).

#include <functional>
#include <memory>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "FeedbackRequest.h"
#include "lessons/Module.h"
#include "online/OnlineConnectorListener.h"
#include "synthpanel/SynthHostOwner.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "users/UserProfile.h"

namespace tonequill
{

class LessonPackBox;
class MainWindow;
class OnlineConnector;
class SidebarComponent;

class TopComponent : public juce::Component,
                     public juce::Button::Listener,
                     public juce::AsyncUpdater,
                     public juce::MultiTimer,
                     public OnlineConnectorListener,
                     public SynthHostOwner,
                     public UserProfile::Owner
{
public:
    /** Builds everything and requests the start-up; the window stays hidden
        until fitWindowToSidebar. The window may be null (tests, benchmarks):
        then nothing is done to a window. */
    explicit TopComponent (MainWindow* window);
    ~TopComponent() override;

    //==============================================================================
    // The start-up sequence, served by one asynchronous update.
    void handleAsyncUpdate() override;

    /** Carries out a command of the main window and repaints; false for an
        id it does not carry out, with nothing done. */
    bool performCommand (int commandID);

    /** Whether the shown module may be left, asking the user when there is
        something to lose. The question is translated here. */
    bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter);

    //==============================================================================
    // Help videos (TopComponentHelpVideos.cpp).

    /** Pauses the shown screen, shows the help video of the key, sets its
        watched flag and saves the user file, and keeps the four kinds of work
        to do once the video's window closes: going on with the start-up, or
        the screen's startChallenge, submitPatch or finishChallenge. */
    void launchHelpVideo (const juce::String& key, const juce::String& watchedFlag, bool goOnWithStartUp,
                          bool startChallenge, bool submitPatch, bool finishChallenge);

    /** launchHelpVideo, only while the user wants help videos to start by themselves. */
    void autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag, bool goOnWithStartUp,
                              bool startChallenge, bool submitPatch, bool finishChallenge);

    /** Once a help video has closed (helpVideoClosed): the work it was
        launched with, then the window goes. Part of handleAsyncUpdate. */
    void finishClosedHelpVideo();

    /** Deletes the help-video window and enables the help-video commands again. */
    void closeHelpVideoWindow();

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
    void clearHeaderStars();
    void restoreStatusText();

    /** One step of the "Loading" animation: appends ">" to the status line.
        Returns true when the line has reached kLoadingTextLimit characters. */
    bool stepLoadingAnimation();

    static constexpr int kLoadingTextLimit = 24;

    //==============================================================================
    void onlineConnectorFinished (const juce::String& requestName, const juce::String& reply) override;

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
    std::unique_ptr<juce::DocumentWindow> helpVideoWindow;
    std::unique_ptr<SettingsDocumentsKeeper> settingsDocumentsKeeper;
    std::unique_ptr<UserProfile> userProfile;
    std::unique_ptr<OnlineConnector> connector;
    std::unique_ptr<juce::ImageButton> ovButton;
    juce::Font statusFont;
    std::unique_ptr<LessonPackBox> lessonPackBox;

    juce::Image moduleBackground, statusBackground, statusGlass, starFrame, headerStar, guideBackground;
    juce::Image showSidebarImage, showSidebarDownImage, hideSidebarImage, hideSidebarDownImage;

    bool restartTimer0AfterHelp = false;
    bool resumeChallengeAfterHelp = false;
    bool submitPatchAfterHelp = false;
    bool finishChallengeAfterHelp = false;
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

    /** Runs the feedback window for "Send Feedback" and "Send Score", modally.
        The feedback form and its sender come with the online services; while
        none is set, the two commands gather what they would send and open
        nothing. */
    std::function<void (FeedbackRequest&)> runFeedbackWindow;

private:
    void setToggleImages (bool sidebarShown);

    /** Tells the user, once, of a settings file moved aside and of missing content. */
    void reportStartProblems();

    bool startProblemsReported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopComponent)
};

} // namespace tonequill
