#pragma once

// The Challenge screen in tests: a shell with a device manager and a mixer of
// its own that records the status and guide lines, the header's stars, Send
// Score, the help videos asked for and the aborts, a user whose current
// lesson is "Level/Lesson/" of the core pack, a challenge folder the test
// writes there, message boxes answered and recorded, and the screen built and
// set up as the Lesson screen would.

#include <gtest/gtest.h>
#include "SynthTestRig.h"
#include "TemporaryDataFolders.h"
#include "app/settings/ProgramFlags.h"
#include "challenge/screen/ChallengeComponent.h"
#include "challenge/screen/ChallengeLessonHost.h"
#include "engine/midi/MidiLearn.h"
#include "synthpanel/PresetDocument.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill::test
{

struct RecordingShell : ChallengeShell,
                        SynthHostOwner
{
    /** A help video the challenge asked for: its key, its flag and the work after it closes. */
    struct HelpVideo
    {
        juce::String key, watchedFlag;
        bool goOnWithStartUp, startChallenge, submitPatch, finishChallenge;
    };

    juce::AudioDeviceManager deviceManager;
    juce::MixerAudioSource mixer;
    UserProfile profile;
    juce::String statusText;
    juce::StringArray statusTexts;      // every text set, in order
    juce::StringArray guideTexts;
    juce::StringArray aborts;
    juce::StringArray leaveQuestions;
    juce::Array<int> switches;          // the kinds asked for, in order
    int headerStars = -1;               // -1: none shown
    bool sendScoreEnabled = false;
    std::vector<HelpVideo> helpVideos;

    SynthHostOwner& getSynthHostOwner() override { return *this; }
    bool confirmLeaveModule (const juce::String& question, bool, bool) override { leaveQuestions.add (question); return false; }
    void setModule (int type, bool) override { switches.add (type); }
    UserProfile& getUserProfile() override { return profile; }
    juce::String getStatusText() override { return statusText; }
    void abortToHome (const juce::String& message) override { aborts.add (message); }
    void setGuideText (const juce::String& text) override { guideTexts.add (text); }
    void showHeaderStars (int stars) override { headerStars = stars; }
    void clearHeaderStars() override { headerStars = -1; }
    void setSendScoreEnabled (bool enabled) override { sendScoreEnabled = enabled; }

    void autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag, bool goOnWithStartUp,
                              bool startChallenge, bool submitPatch, bool finishChallenge) override
    {
        if (profile.autoLaunchHelpVids)
            helpVideos.push_back ({ key, watchedFlag, goOnWithStartUp, startChallenge, submitPatch, finishChallenge });
    }

    void setStatusText (const juce::String& text, juce::NotificationType) override
    {
        statusText = text;
        statusTexts.add (text);
    }

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::MixerAudioSource& getMixer() override { return mixer; }
    void clearStatusMessage() override {}
};

/** A lesson screen that records what the challenge asks of it. */
struct RecordingLessonHost : juce::Component,
                             ChallengeLessonHost
{
    juce::StringArray demonstrationGuides, challengeGuides;
    juce::Array<int> results;

    void setDemonstrationGuideText (const juce::String& text) override { demonstrationGuides.add (text); }
    void setChallengeGuideText (const juce::String& text) override { challengeGuides.add (text); }
    void showResult (int finalStars) override { results.add (finalStars); }
};

class ChallengeTest : public TemporaryDataFolders
{
public:
    SynthLookAndFeel lookAndFeel;
    RecordingShell shell;
    std::unique_ptr<ChallengeComponent> screen;
    std::vector<MyAlertWindow::Request> boxes;
    std::unique_ptr<ScopedAlertResponder> responder;
    juce::File folder;

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        clearMidiControllerMap();
        moduleSwitching = false;

        responder = std::make_unique<ScopedAlertResponder> ([this] (const MyAlertWindow::Request& request) {
            boxes.push_back (request);
            return MyAlertWindow::Answer::yes;
        });

        shell.profile.autoLaunchHelpVids = false;
        shell.profile.props = std::make_unique<juce::XmlElement> ("props");
        shell.profile.props->setAttribute ("currentLesson", "Test Lesson");
        shell.profile.lessonFolder = "Level/Lesson/";
        folder = juce::File (contentFolder).getChildFile ("Challenges/The Groundwork/Level/Lesson");
        ASSERT_TRUE (folder.createDirectory());

        writePatch (juce::File (contentFolder).getChildFile ("Challenges/Reset"), plainPatch());
    }

    void TearDown() override
    {
        screen.reset();
        responder.reset();
        moduleSwitching = false;
        clearMidiControllerMap();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        TemporaryDataFolders::TearDown();
    }

    static void pump (int milliseconds = 40)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    //==============================================================================
    // The challenge folder.

    void writeIndex (const juce::String& xml) { ASSERT_TRUE (folder.getChildFile ("Index.xml").replaceWithText (xml)); }

    static void writePatch (const juce::File& file, const std::array<float, kNumParameters>& patch)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (writePresetFile (file, makeNumberFormAttributes (patch)));
    }

    void writeHiddenPatch (const juce::String& name, const std::array<float, kNumParameters>& patch)
    {
        writePatch (folder.getChildFile ("Presets").getChildFile (name), patch);
    }

    /** A preset document whose root has another tag. */
    void writePatchWithRoot (const juce::String& name, const juce::String& rootTag)
    {
        const auto text = writePresetText (makeNumberFormAttributes (plainPatch()))
                              .replace ("<" + juce::String (kPresetRootTag) + " ", "<" + rootTag + " ");
        const auto file = folder.getChildFile ("Presets").getChildFile (name);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    /** A sequence of one note; its tempo tells which file the engine took. */
    void writeMidi (const juce::String& name, double beatsPerMinute)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60.0e6 / beatsPerMinute)), 0.0);
        track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 480.0);
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (track);

        const auto file = folder.getChildFile ("Midi").getChildFile (name + ".mid");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.deleteFile());    // the stream would append to an older file
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && midi.writeTo (out));
    }

    //==============================================================================
    /** Builds the screen and lets timer 0 set it up: true once the challenge
        is loaded, false once it was found corrupt (or never got there). */
    bool makeScreen (unsigned int seed = 1)
    {
        screen = std::make_unique<ChallengeComponent> (shell);
        screen->shuffleRandom.seed (seed);

        for (int tries = 0; tries < 250 && ! screen->challengeLoaded && shell.aborts.isEmpty(); ++tries)
            pump (20);

        pump (20);   // the asynchronous selections and clicks of the set-up
        return screen->challengeLoaded;
    }

    SynthComponent& panel() { return *screen->synthHost->panel; }
    SynthAudioSource& engine() { return *screen->synthHost->engine; }

    /** The play order as the file lists the patches, for tests that name them. */
    void playInFileOrder()
    {
        screen->randInts.clear();

        for (int i = 0; i < screen->presetNames.size(); ++i)
            screen->randInts.add (i);
    }

    juce::StringArray boxTitles() const
    {
        juce::StringArray titles;

        for (const auto& box : boxes)
            titles.add (box.title);

        return titles;
    }
};

} // namespace tonequill::test
