// The real program, started as a separate process the way scripts/run starts
// it (the content step, then the program, in a fresh home folder with no
// Tonequill variables set), driven through xdotool as a user would drive it.
// It runs on an X display of its own, so that the windows other tests open
// meanwhile neither cover it nor take the keyboard focus from its menus.

#include "ProgramDriver.h"

using namespace tonequill::test;

TEST_F (ProgramTest, StartedAsScriptsRunStartsItTheFirstUserIsMadeAndALaterStartOpensThem)
{
    // A machine without any audio output: no JACK server answers this name.
    auto machine = freshMachine (home);
    machine["JACK_DEFAULT_SERVER"] = "tonequill-no-server-here";

    // The content step, as scripts/run runs it.
    auto contentStep = start (TONEQUILL_CONTENT_STEP, machine, { TONEQUILL_BUILT_CONTENT });
    ASSERT_EQ (contentStep->waitForExit (10000), 0) << contentStep->errorText();
    EXPECT_TRUE (home.getChildFile (".local/share/Tonequill/Audio/Woodblock.wav").existsAsFile());

    // The first run starts with the new-user dialog, and the user is saved
    // in Documents/Tonequill.
    auto program = start (TONEQUILL_PROGRAM, machine);
    const auto dialog = waitForWindow (*program, "", 15000);
    ASSERT_TRUE (dialog.isNotEmpty()) << program->errorText();
    EXPECT_EQ (geometryOf (dialog).getWidth(), 587);
    EXPECT_EQ (geometryOf (dialog).getHeight(), 332);
    EXPECT_TRUE (waitForWindow (*program, "Tonequill", 100).isEmpty()) << "the main window waits for a user";
    ASSERT_TRUE (createFirstUser (*program, "Anna", 1000));
    const auto userFile = home.getChildFile ("Documents/Tonequill/Anna.tql");
    const auto settings = home.getChildFile (".config/Tonequill/UsersMaster.xml");
    const auto recorded = [&] { return settings.loadFileAsString().contains ("lastUser=\"" + userFile.getFullPathName() + "\""); };
    for (int waited = 0; waited < 5000 && ! recorded(); waited += 100)
        juce::Thread::sleep (100);
    EXPECT_TRUE (userFile.existsAsFile());
    EXPECT_TRUE (recorded()) << settings.loadFileAsString();

    // Then the devices; without an output the introduction is refused with
    // the message and the device settings once more. The start ends on Home,
    // which needs no output.
    ASSERT_TRUE (dismissWithEscape (*program, "MIDI and Audio Preferences", 15000)) << program->errorText();
    ASSERT_TRUE (dismissWithEscape (*program, "", 5000)) << "the introduction: the no-output box";
    ASSERT_TRUE (dismissWithEscape (*program, "MIDI and Audio Preferences", 5000)) << "the introduction";
    const auto window = waitForWindow (*program, "Tonequill", 15000);
    ASSERT_TRUE (window.isNotEmpty()) << program->errorText();
    EXPECT_FALSE (program->errorText().contains ("content missing")) << program->errorText();
    EXPECT_TRUE (waitForWindow (*program, "", 1500).isEmpty()) << "nothing more asks at the start";

    // The content, 665 x 650 with the sidebar hidden, under the menu bar.
    const auto bounds = geometryOf (window);
    EXPECT_EQ (bounds.getWidth(), 665);
    EXPECT_EQ (bounds.getHeight(), 650 + 24);

    const auto screenshots = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    screenshots.createDirectory();
    run ("import -window " + window + " '" + screenshots.getChildFile ("ProgramStarted.png").getFullPathName() + "'");

    // Options > Launch Standalone Synth: without an output the synth is
    // refused with the message and the device settings once more.
    ASSERT_TRUE (launchStandaloneSynth (*program, window));
    ASSERT_TRUE (dismissWithEscape (*program, "", 5000)) << "the synth: the no-output box";
    ASSERT_TRUE (dismissWithEscape (*program, "MIDI and Audio Preferences", 5000)) << "the synth";

    // A second start for the same user is refused and leaves the first alone.
    auto second = start (TONEQUILL_PROGRAM, machine);
    EXPECT_EQ (second->waitForExit (10000), 1);
    EXPECT_TRUE (second->errorText().contains ("already running")) << second->errorText();
    EXPECT_TRUE (program->running());

    // A renamed lock lets another copy start beside it (as tests do beside a
    // user's copy). It is a later start: it opens the last user, Anna,
    // without a new-user dialog.
    auto renamed = machine;
    renamed["TONEQUILL_INSTANCE_NAME"] = "second";
    auto beside = start (TONEQUILL_PROGRAM, renamed);
    const auto told = waitForWindow (*beside, "", 15000);
    ASSERT_TRUE (told.isNotEmpty()) << beside->errorText();
    EXPECT_EQ (geometryOf (told).getHeight(), 216) << "a message box, not the new-user dialog";

    // Anna has seen the introduction: her Home offers the details video,
    // which without an output is told so before the window first appears.
    EXPECT_TRUE (waitForWindow (*beside, "Tonequill", 100).isEmpty()) << "the window waits for the box";
    ASSERT_TRUE (dismissWithEscape (*beside, "", 5000)) << "the details video: the no-output box";
    ASSERT_TRUE (dismissWithEscape (*beside, "MIDI and Audio Preferences", 5000)) << "the details video";
    const auto besideWindow = waitForWindow (*beside, "Tonequill", 15000);
    ASSERT_TRUE (besideWindow.isNotEmpty()) << beside->errorText();

    // Quit the second copy, then the first, both from the menu.
    ASSERT_TRUE (chooseFileQuit (*beside, besideWindow));
    EXPECT_EQ (beside->waitForExit (5000), 0);

    ASSERT_TRUE (chooseFileQuit (*program, window));
    EXPECT_EQ (program->waitForExit (5000), 0) << "File > Quit ends the program cleanly";
}

TEST_F (ProgramTest, WithoutItsContentTheProgramSaysWhatIsMissing)
{
    auto program = start (TONEQUILL_PROGRAM, freshMachine (home));

    juce::String errors;
    for (int waited = 0; waited < 15000 && ! errors.contains ("content missing"); waited += 100)
    {
        juce::Thread::sleep (100);
        errors = program->errorText();
    }

    EXPECT_TRUE (errors.contains ("content missing")) << errors;
    EXPECT_TRUE (errors.contains (home.getChildFile (".local/share/Tonequill/Audio/Woodblock.wav").getFullPathName())) << errors;
    EXPECT_TRUE (program->running()) << "the box waits for the user";
    EXPECT_TRUE (waitForWindow (*program, "Tonequill", 500).isEmpty()) << "the main window waits behind the box";
}
