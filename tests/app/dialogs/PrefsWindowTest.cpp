/*
 * Opens the preferences dialog for a user whose file lies in a temporary folder, works its
 * controls from inside, and checks what it shows, stores and plays. Each test sets up the user and
 * the sound file, then hands runDialog an action that runs while the dialog is open. The action
 * copies what it sees into locals, which are mostly checked once the dialog has gone. Stored
 * values are read back from disk, sound is measured by pulling blocks from the fixture's mixer by
 * hand, and alert boxes are collected in a list instead of waiting for a person.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "ModalDialogDriver.h"
#include "TemporaryDataFolders.h"
#include "../../ui/UiTestHelpers.h"
#include "app/dialogs/PrefsWindow.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "app/settings/UsageEvents.h"
#include "lessons/video/FilmWriter.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/buttons/ChallengeButton.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/sliders/ValueTextSliders.h"
#include "users/UserProfile.h"

using namespace tonequill;

namespace
{
    constexpr double kSampleRate = 44100.0;
    constexpr int kBlockSize = 512;
    constexpr float kSoundLevel = 0.5f;

    // Holds what the dialog borrows: the look, the user and the mixer all outlive each window that
    // runDialog opens. A test can therefore open several dialogs in turn and still ask the mixer
    // or the user file for results afterwards.
    class Preferences : public test::TemporaryDataFolders
    {
    protected:
        SynthLookAndFeel look;
        UserProfile user;
        juce::MixerAudioSource mixer;
        std::vector<MyAlertWindow::Request> boxes;
        // Answers yes to each request after noting it. The list is declared before the responder,
        // so it is built first and destroyed last, and the lambda cannot write to a list that has
        // gone.
        ScopedAlertResponder responder { [this] (const MyAlertWindow::Request& request)
                                         {
                                             boxes.push_back (request);
                                             return MyAlertWindow::Answer::yes;
                                         } };

        void SetUp() override
        {
            TemporaryDataFolders::SetUp();
            juce::LookAndFeel::setDefaultLookAndFeel (&look);
            // A JUCE mixer prepares an input added later with these values, so this has to come
            // before a dialog opens.
            mixer.prepareToPlay (kBlockSize, kSampleRate);
            giveUser ("<props username=\"Ann\"/>");
        }

        void TearDown() override
        {
            mixer.releaseResources();
            // JUCE does not own the default look, so it is taken out before the member it points
            // to is destroyed.
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            TemporaryDataFolders::TearDown();
        }

        // Replaces the user's settings in memory and removes the file on disk. A file found
        // afterwards was therefore written by the dialog, not left by an earlier case.
        void giveUser (const juce::String& propsText)
        {
            user.props = parseOutsideXml (propsText).root;
            user.userFile = root.getChildFile ("Ann.tql");
            user.userFile.deleteFile();
        }

        /** The response sound: a second of a steady sine, as MP3. */
        void installResponseSound()
        {
            // At 44100 Hz a 440 Hz period is about 100 samples, so a 512-sample block holds some
            // five periods and its peak shows the full level of 0.5.
            juce::AudioBuffer<float> sound (2, (int) kSampleRate);
            for (int i = 0; i < sound.getNumSamples(); ++i)
                for (int channel = 0; channel < 2; ++channel)
                    sound.setSample (channel, i, kSoundLevel * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / kSampleRate));

            const auto file = PrefComponent::getResponseSoundFile();
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (FilmWriter::writeMp3 (file, sound, (int) kSampleRate).wasOk());
        }

        /** Opens the dialog, runs the action inside it, and closes it with Escape unless the action did. */
        void runDialog (std::function<void (PrefsWindow&)> action)
        {
            // The driver has to exist before the window, because the line that constructs the
            // window is expected to return only after the dialog has closed.
            test::WhileDialogOpen<PrefsWindow> driver ([action] (PrefsWindow& window)
            {
                action (window);
                if (window.isVisible())
                    test::pressEscape (window);
            });

            PrefsWindow prefs (user, mixer);
            // Catches a dialog that never opened, where the action would not have run and the
            // caller's locals would still hold their starting values.
            EXPECT_TRUE (driver.ran());
        }

        /** The mixer's loudest sample over a few blocks. */
        float pullPeak (int blocks = 4)
        {
            juce::AudioBuffer<float> buffer (2, kBlockSize);
            float peak = 0.0f;

            for (int i = 0; i < blocks; ++i)
            {
                // Each turn overwrites the same buffer, so the peak is taken before the next pull.
                // The default four blocks are 2048 samples, about 46 ms of sound.
                juce::AudioSourceChannelInfo info (&buffer, 0, kBlockSize);
                mixer.getNextAudioBlock (info);
                peak = juce::jmax (peak, buffer.getMagnitude (0, kBlockSize));
            }

            return peak;
        }

        // Parses the file anew on each call, so it shows what has reached the disk and not what
        // user.props holds in memory.
        std::unique_ptr<juce::XmlElement> userFileOnDisk() const { return readOutsideXmlFile (user.userFile).root; }

        // JUCE delivers triggerClick as a message, so a click has no effect until the message loop
        // has run. Call this after a click and before looking at its result.
        static void pump (int milliseconds = 50) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }
    };
}

TEST_F (Preferences, ShowTheStoredValuesAndWriteTheVolumeBackOnceOpen)
{
    installResponseSound();

    struct Case { const char* attributes; bool tryAgain; double shownVolume; bool volumeWritten; };
    // Only the exact text "true" turns the switch on; "True" and "yes" leave it off. The volume
    // shows 0.6 when it is absent, is no number, or is stored as 0.7. Showing a value other than 0
    // moves the knob and so writes the file; a stored 0 moves nothing and leaves no file.
    const Case cases[] {
        { "",                                              false, 0.6,  true },
        { "responseVolume=\"0.7\" tryAgainEnabled=\"true\"", true,  0.6,  true },
        { "responseVolume=\"0.25\" tryAgainEnabled=\"True\"", false, 0.25, true },
        { "responseVolume=\"loud\" tryAgainEnabled=\"yes\"",  false, 0.6,  true },
        { "responseVolume=\"0\"",                          false, 0.0,  false },   // the knob starts there
    };

    for (const auto& c : cases)
    {
        const auto what = juce::String (c.attributes);
        giveUser ("<props username=\"Ann\" " + what + "/>");
        // Starts as the opposite of the expected state, so the check cannot pass unless the action
        // has set it.
        bool tryAgainShown = ! c.tryAgain;
        double volumeShown = -1.0;

        runDialog ([&] (PrefsWindow& window)
        {
            tryAgainShown = window.content->tryAgainButton->getToggleState();
            volumeShown = window.content->responseVolumeKnob->getValue();
        });

        EXPECT_EQ (tryAgainShown, c.tryAgain) << what;
        EXPECT_NEAR (volumeShown, c.shownVolume, 1.0e-6) << what;

        const auto onDisk = userFileOnDisk();
        EXPECT_EQ (onDisk != nullptr, c.volumeWritten) << what;
        if (c.volumeWritten && onDisk != nullptr)
        {
            EXPECT_NEAR (onDisk->getDoubleAttribute ("responseVolume", -1.0), c.shownVolume, 1.0e-6) << what;
        }
    }

    EXPECT_TRUE (boxes.empty());
}

TEST_F (Preferences, EveryChangeIsWrittenAtOnceAndStaysStoredHoweverTheDialogCloses)
{
    installResponseSound();

    struct Case { const char* how; void (*close) (PrefsWindow&); };
    const Case cases[] {
        { "CLOSE",      [] (PrefsWindow& window) { window.content->closeButton->triggerClick(); } },
        { "title bar",  [] (PrefsWindow& window) { window.closeButtonPressed(); } },
        { "Escape",     [] (PrefsWindow& window) { test::pressEscape (window); } },
    };

    for (const auto& c : cases)
    {
        giveUser ("<props username=\"Ann\" responseVolume=\"0.6\"/>");
        juce::StringArray written;

        runDialog ([&] (PrefsWindow& window)
        {
            auto& prefs = *window.content;
            // The switch starts off because the attribute is absent. The three clicks store
            // "true", "false" and "true", so the final value differs from both the start and the
            // last one noted.
            prefs.tryAgainButton->triggerClick();
            pump();
            written.add (userFileOnDisk()->getStringAttribute ("tryAgainEnabled"));

            // The synchronous notification runs the knob's listeners before setValue returns, so
            // the file can be read without pumping.
            prefs.responseVolumeKnob->setValue (0.3, juce::sendNotificationSync);
            written.add (juce::String (userFileOnDisk()->getDoubleAttribute ("responseVolume"), 2));

            prefs.tryAgainButton->triggerClick();
            pump();
            written.add (userFileOnDisk()->getStringAttribute ("tryAgainEnabled"));
            prefs.tryAgainButton->triggerClick();
            pump();

            // The CLOSE case is a posted click, so the window is hidden only after the pump.
            // runDialog then finds it hidden and sends no Escape of its own.
            c.close (window);
            pump();
            EXPECT_FALSE (window.isVisible()) << c.how;
        });

        EXPECT_EQ (written, (juce::StringArray { "true", "0.30", "false" })) << c.how;
        // Read again after the dialog has gone, to show that no way of closing puts the old values
        // back.
        const auto onDisk = userFileOnDisk();
        ASSERT_NE (onDisk, nullptr);
        EXPECT_EQ (onDisk->getStringAttribute ("tryAgainEnabled"), "true") << c.how;
        EXPECT_NEAR (onDisk->getDoubleAttribute ("responseVolume"), 0.3, 1.0e-6) << c.how;
    }
}

TEST_F (Preferences, TestPlaysTheResponseThroughTheMixerAtTheKnobsGainFromTheStart)
{
    installResponseSound();
    float silentPeak = -1.0f, fullPeak = -1.0f, quietPeak = -1.0f, stoppedPeak = -1.0f;
    bool silentButPlaying = false;
    double positionAfterRestart = -1.0;

    runDialog ([&] (PrefsWindow& window)
    {
        auto& prefs = *window.content;
        stoppedPeak = pullPeak();

        prefs.responseVolumeKnob->setValue (0.0, juce::sendNotificationSync);
        // The first block after a gain change is pulled and dropped, as it may still carry some of
        // the old gain and would raise the measured peak.
        pullPeak (1);
        prefs.testButton->triggerClick();
        pump();
        silentPeak = pullPeak();
        // Tells a silent player from a stopped one: with the knob at 0 the peak is 0 either way.
        silentButPlaying = prefs.responsePlayer.isPlaying();

        prefs.responseVolumeKnob->setValue (0.6, juce::sendNotificationSync);
        pullPeak (1);
        fullPeak = pullPeak();

        prefs.responseVolumeKnob->setValue (0.15, juce::sendNotificationSync);
        pullPeak (1);
        quietPeak = pullPeak();

        // A second press while it plays starts it again.
        pullPeak (20);
        // By now 34 blocks have been pulled since the first press, 17408 samples or about 0.39 s.
        // That is inside the one-second sound, so it is still playing, and far above the 0.05 s
        // allowed after a restart.
        prefs.testButton->triggerClick();
        pump();
        positionAfterRestart = prefs.responsePlayer.getCurrentPosition();

        test::saveScreenshot (test::render (prefs), "Preferences");
    });

    EXPECT_EQ (stoppedPeak, 0.0f);
    EXPECT_TRUE (silentButPlaying);
    EXPECT_EQ (silentPeak, 0.0f);
    // Expected peaks are 0.6 * 0.5 = 0.30 and 0.15 * 0.5 = 0.075. The tolerances leave room for
    // the lossy MP3 and are narrow enough that the two ranges do not meet.
    EXPECT_NEAR (fullPeak, 0.6f * kSoundLevel, 0.05f);
    EXPECT_NEAR (quietPeak, 0.15f * kSoundLevel, 0.02f);
    EXPECT_LT (positionAfterRestart, 0.05);

    // Gone with the dialog: the mixer plays nothing of it any more.
    EXPECT_EQ (pullPeak(), 0.0f);
}

TEST_F (Preferences, AMissingOrUnreadableSoundIsToldAndTheDialogStillStoresTheVolume)
{
    struct Case { const char* what; const char* fileText; const char* title; };
    const Case cases[] {
        { "missing",    nullptr,        "The audio response file is missing" },
        { "unreadable", "not an mp3",   "The audio response file cannot be read" },
    };

    for (const auto& c : cases)
    {
        const auto file = PrefComponent::getResponseSoundFile();
        // Removes what the previous case left, so the "missing" case really has no file.
        file.deleteFile();
        if (c.fileText != nullptr)
        {
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (c.fileText));
        }

        // The responder lives as long as the test, so the list is emptied to count this case's
        // boxes alone.
        boxes.clear();
        giveUser ("<props username=\"Ann\" responseVolume=\"0.6\"/>");
        bool playing = true;

        runDialog ([&] (PrefsWindow& window)
        {
            auto& prefs = *window.content;
            prefs.responseVolumeKnob->setValue (0.2, juce::sendNotificationSync);
            prefs.testButton->triggerClick();
            pump();
            playing = prefs.responsePlayer.isPlaying();
        });

        // Stops the test here when the count is wrong, because the next lines index the first box.
        ASSERT_EQ (boxes.size(), 1u) << c.what;
        EXPECT_EQ (boxes[0].title, c.title) << c.what;
        EXPECT_EQ (boxes[0].message, "Please contact " + supportEmailAddress) << c.what;
        EXPECT_EQ (boxes[0].yesKeyword, "close") << c.what;
        EXPECT_FALSE (boxes[0].twoButtons) << c.what;
        EXPECT_FALSE (playing) << c.what;
        EXPECT_NEAR (userFileOnDisk()->getDoubleAttribute ("responseVolume"), 0.2, 1.0e-6) << c.what;
    }
}

TEST_F (Preferences, TheStatisticsSwitchShowsTheConsentAndGivesOrWithdrawsIt)
{
    installResponseSound();

    struct Case
    {
        const char* stored;      // "analyticsOK"; empty: absent
        bool shownOn;
    };

    const Case cases[] { { "", false }, { "false", false }, { "True", false }, { "true", true } };

    for (const auto& c : cases)
    {
        // Consent is kept in the shared settings file, not in the user's own, so each case starts
        // from a newly created one and inherits nothing from the clicks before.
        releaseSettingsDocuments();
        ASSERT_TRUE (createSettingsFile());
        if (juce::String (c.stored).isNotEmpty())
            usersMasterXml->setAttribute ("analyticsOK", c.stored);
        // Set to agree with the stored consent, so that the first click is a real change in both.
        user.analyticsStarted = c.shownOn;

        ScopedUsageEventRecorder events;
        juce::StringArray written;

        runDialog ([&] (PrefsWindow& window)
        {
            auto& prefs = *window.content;
            auto& button = *prefs.statisticsButton;
            EXPECT_TRUE (button.isVisible()) << c.stored;
            EXPECT_EQ (button.getName(), "analyticsButton");
            EXPECT_EQ (button.getPosition(), juce::Point<int> (356, 127));
            EXPECT_EQ (prefs.statisticsLabel->getText(), "Allow Tonequill to collect usage information:");
            EXPECT_EQ (button.getToggleState(), c.shownOn) << c.stored;

            for (int click = 0; click < 2; ++click)
            {
                button.triggerClick();
                pump();
                // Read from disk after each click, so a value stored only on closing would fail.
                written.add (readOutsideXmlFile (usersMasterFile).root->getStringAttribute ("analyticsOK"));
            }
        });

        // On then off, or off then on; the events of a withdrawal are never sent (no consent by then).
        const juce::StringArray onOff { "true", "false" }, offOn { "false", "true" };
        const juce::StringArray startThenStop { "startup", "startAnalytics", "stopAnalytics", "shutdown" };
        const juce::StringArray stopThenStart { "stopAnalytics", "shutdown", "startup", "startAnalytics" };
        // For a stored "true" the clicks write "false" then "true", and the stop events come
        // before the start events. The other three cases begin off and run the opposite way.
        EXPECT_EQ (written, c.shownOn ? offOn : onOff) << c.stored;
        EXPECT_EQ (events.getNames(), c.shownOn ? stopThenStart : startThenStop) << c.stored;
        EXPECT_EQ (user.analyticsStarted, c.shownOn) << c.stored;     // two clicks: back where it began
        EXPECT_EQ (isUsageStatisticsAllowed(), c.shownOn) << c.stored;
    }
}
