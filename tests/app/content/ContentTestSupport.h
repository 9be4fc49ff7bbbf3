#pragma once

// The content component's tests: a screen that answers as the test says,
// recorders of the message boxes and device dialogs a flow shows, and a
// fixture with the program's data folders in a temporary folder, a user
// document in memory and the help films.

#include <vector>
#include <gtest/gtest.h>
#include "../devices/FakeAudioDevices.h"
#include "app/content/TopComponent.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/ProgramFlags.h"
#include "engine/playback/Metronome.h"
#include "lessons/help/HelpVideoWindow.h"
#include "lessons/video/FakeVideoBackend.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/screens/Module.h"
#include "users/UserProfile.h"
#include "TemporaryDataFolders.h"

namespace tonequill::test
{

class FakeModule : public Module
{
public:
    int lessonPart = -1;
    bool finished = false;
    bool resumable = false;
    int notReadyTicks = 0;                  // isReady answers false this many times first
    juce::Array<bool> keyboardFocusWishes;
    juce::StringArray calls;                // the resume steps and pauses, in order
    int focusKeyboardCalls = 0;
    std::function<void()> onReadyCheck;     // runs inside isReady
    std::shared_ptr<bool> deleted = std::make_shared<bool> (false);

    ~FakeModule() override { *deleted = true; }

    bool isFinished() override { return finished; }
    bool canResumeLater() override { return resumable; }
    int getLessonPart() override { return lessonPart; }
    void setKeyboardWantsFocus (bool wants) override { keyboardFocusWishes.add (wants); }
    void focusKeyboard() override { ++focusKeyboardCalls; }
    void pausePlayback() override { calls.add ("pausePlayback"); }
    void startChallenge() override { calls.add ("startChallenge"); }
    void submitPatch() override { calls.add ("submitPatch"); }
    void finishChallenge() override { calls.add ("finishChallenge"); }

    bool isReady() override
    {
        if (onReadyCheck != nullptr)
            onReadyCheck();

        return notReadyTicks-- <= 0;
    }
};

/** Answers every message box as told and keeps what each one asked. */
struct BoxRecorder
{
    MyAlertWindow::Answer answer = MyAlertWindow::Answer::yes;
    std::vector<MyAlertWindow::Request> asked;
    ScopedAlertResponder responder { [this] (const MyAlertWindow::Request& request)
                                     {
                                         asked.push_back (request);
                                         return answer;
                                     } };

    juce::StringArray titles() const
    {
        juce::StringArray result;
        for (const auto& request : asked)
            result.add (request.title);
        return result;
    }
};

/** Stands in for the MIDI and audio settings dialog: counts its openings
    and does what the test says while it is "open". */
struct DeviceDialogRecorder
{
    juce::Array<bool> openings;             // the first-setup flag of each
    std::function<void()> whileOpen;

    void attach (TopComponent& content)
    {
        content.deviceSettingsResponder = [this] (bool firstSetup)
        {
            openings.add (firstSetup);
            if (whileOpen != nullptr)
                whileOpen();
        };
    }
};

class ContentTest : public TemporaryDataFolders
{
protected:
    /** A box that no test expected fails the test instead of waiting for a
        click. Built before the fixtures' own members, whose responders and
        the tests' own then stand in front of it. */
    ScopedAlertResponder unexpectedBoxes { [] (const MyAlertWindow::Request& request)
                                           {
                                               ADD_FAILURE() << "unexpected box: " << request.title;
                                               return MyAlertWindow::Answer::dismissed;
                                           } };

    /** The data folders, with the core pack's folder, which every
        installation has and the lesson-pack box lists. */
    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        ASSERT_TRUE (juce::File (contentFolder + "Challenges/" + kCorePackName).createDirectory());
    }

    void TearDown() override
    {
        sidebarVisible = false;
        moduleLoading = false;
        moduleSwitching = false;
        lessonInProgress = false;
        launchedFromContents = false;
        helpVideoClosed = false;
        helpVideoNextLesson = false;
        TemporaryDataFolders::TearDown();
    }

    /** Gives the profile a user document, saved to a file in the temporary folder. */
    void giveUser (TopComponent& content, const juce::String& propsText)
    {
        auto& user = *content.userProfile;
        user.props = juce::parseXML (propsText);
        user.userFile = root.getChildFile ("Ann.tql");
    }

    /** Drops the start requests, so that only what the test does happens. */
    static void skipStart (TopComponent& content)
    {
        content.cancelPendingUpdate();
        content.firstRun = content.loadLastUser = content.newUser = false;
    }

    /** The content the start looks for, so that it reports nothing missing. */
    static void installWoodblock()
    {
        const auto woodblock = getWoodblockFile();
        ASSERT_TRUE (woodblock.getParentDirectory().createDirectory());
        ASSERT_TRUE (woodblock.replaceWithText ("RIFF"));
    }

    /** Every help video's film and sound track, as the content step installs
        them. Names only: a film that cannot be decoded shows black and a sound
        track that cannot be read leaves it silent, which the tests of the
        shell's side need no more than. */
    static void installHelpFilms()
    {
        for (const auto& video : kHelpVideos)
            for (const auto* extension : { ".mp4", ".mp3" })
                touch (contentFolder + "Help Videos/" + video.key + extension);
    }

    /** A small file at the path, with its folders. */
    static void touch (const juce::String& path)
    {
        const juce::File file (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("x"));
    }

    /** The help-video window's films play on a FakeVideoBackend of that length. */
    static void useFakeFilms (TopComponent& content, double seconds = 4.0)
    {
        content.createHelpVideoBackend = [seconds]
        {
            auto backend = std::make_unique<FakeVideoBackend>();
            backend->setDuration (seconds);
            return backend;
        };
    }

    /** Closes the open help-video window by its close button and lets the
        update that follows run; false when no window was open. */
    static bool closeHelpVideo (TopComponent& content)
    {
        if (content.helpVideoWindow == nullptr)
            return false;

        content.helpVideoWindow->closeButtonPressed();
        return pumpUntil ([&content] { return content.helpVideoWindow == nullptr && ! helpVideoClosed; });
    }

    /** The content's device manager gets one stereo output device and opens it. */
    static void giveAudioOutput (TopComponent& content)
    {
        useFakeType (content.deviceManager, { { "Stereo Out", 2 } });
        ASSERT_TRUE (initialiseDeviceManager (content.deviceManager, nullptr));
    }

    /** A user in the pack "Pack" with three lessons of level "L1", the second current. */
    void giveCourseUser (TopComponent& content, const juce::String& extraProps = {})
    {
        giveUser (content, "<props username=\"Ann\" currentSection=\"Pack\" currentLevel=\"L1\" currentLesson=\"Two\" "
                               + extraProps + ">"
                           "<master><section name=\"Pack\"><level name=\"L1\" path=\"Level1\">"
                           "<lesson name=\"One\" path=\"One\" type=\"\" finished=\"true\" ul=\"true\"/>"
                           "<lesson name=\"Two\" path=\"Two\" type=\"quiz\" finished=\"false\"/>"
                           "<lesson name=\"Three\" path=\"Three\" type=\"task\" finished=\"false\"/>"
                           "</level></section></master></props>");
        auto& user = *content.userProfile;
        user.installDocument (std::move (user.props));
        user.locateCurrentSection();
        user.locateCurrentLesson();
    }

    /** Shows a fake screen of that kind, as the module switch leaves it. */
    static FakeModule& showModule (TopComponent& content, int kind)
    {
        auto module = std::make_unique<FakeModule>();
        auto& fake = *module;
        content.currentModule = std::move (module);
        content.addAndMakeVisible (fake);
        content.moduleType = kind;
        return fake;
    }

    /** Runs the message loop until the condition holds, for at most five seconds. */
    template <typename Condition>
    static bool pumpUntil (Condition condition)
    {
        for (int waited = 0; waited < 5000 && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }

    static void pumpFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
};

} // namespace tonequill::test
