// The real program on a machine whose one output is the dummy JACK server,
// started the way scripts/run starts it: the first run's new user and device
// settings end on Home; then the standalone synth, opened from the Options
// menu, whose on-screen keyboard, clicked, is heard at the program's JACK
// outputs.

#include "../program/ProgramDriver.h"
#include <juce_audio_formats/juce_audio_formats.h>

using namespace tonequill::test;

namespace
{
    /** The program's own JACK output ports (JUCE names its client "JUCEJack"). */
    juce::StringArray findProgramOutputs()
    {
        juce::StringArray outputs;
        for (const auto& port : juce::StringArray::fromLines (run ("jack_lsp 2>/dev/null")))
            if (port.startsWith ("JUCEJack") && port.contains (":out_"))
                outputs.add (port.trim());
        return outputs;
    }

    /** The loudest sample of a recording. */
    float peakOf (const juce::File& wav)
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));
        if (reader == nullptr)
            return -1.0f;

        juce::Range<float> range;
        reader->readMaxLevels (0, reader->lengthInSamples, &range, 1);
        return juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));
    }
}

TEST_F (ProgramTest, StartedAsScriptsRunStartsItOnAJackOnlyMachineOnHomeThenTheSynthOpensAndAClickedKeySounds)
{
    ASSERT_NE (std::getenv ("JACK_DEFAULT_SERVER"), nullptr) << "runs with the dummy JACK server up";
    const auto machine = freshMachine (home);

    auto contentStep = start (TONEQUILL_CONTENT_STEP, machine, { TONEQUILL_BUILT_CONTENT });
    ASSERT_EQ (contentStep->waitForExit (10000), 0) << contentStep->errorText();

    // The first run's new user, without help videos, and the device
    // settings, closed as they come; nothing else asks.
    auto program = start (TONEQUILL_PROGRAM, machine);
    ASSERT_TRUE (createFirstUser (*program, "Anna", 15000, false)) << program->errorText();
    ASSERT_TRUE (dismissWithEscape (*program, "MIDI and Audio Preferences", 15000)) << program->errorText();
    const auto window = waitForWindow (*program, "Tonequill", 15000);
    ASSERT_TRUE (window.isNotEmpty()) << program->errorText();
    EXPECT_TRUE (waitForWindow (*program, "", 1500).isEmpty()) << "no message box";

    juce::StringArray outputs;
    for (int waited = 0; waited < 5000 && outputs.isEmpty(); waited += 100)
    {
        juce::Thread::sleep (100);
        outputs = findProgramOutputs();
    }
    ASSERT_FALSE (outputs.isEmpty()) << run ("jack_lsp 2>&1");

    // The start ends on Home; the synth is opened from the menu, and given
    // its moment to be built and shown.
    juce::Thread::sleep (1000);
    const auto screenshots = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    screenshots.createDirectory();
    run ("import -window " + window + " '" + screenshots.getChildFile ("ProgramHomeOnJack.png").getFullPathName() + "'");

    ASSERT_TRUE (launchStandaloneSynth (*program, window));
    EXPECT_TRUE (waitForWindow (*program, "", 1500).isEmpty()) << "Home is left without a question";
    juce::Thread::sleep (1500);
    run ("import -window " + window + " '" + screenshots.getChildFile ("ProgramStandaloneOnJack.png").getFullPathName() + "'");

    // Record the program's outputs while a key of the on-screen keyboard is
    // held: the module at (8, 53) under the 24-pixel menu bar, the host at
    // (4, 37) in it, the keyboard at (96, 388) in the host.
    const auto silent = folder.getFile().getChildFile ("silent.wav");
    const auto played = folder.getFile().getChildFile ("played.wav");
    const auto record = [&] (const juce::File& wav, bool pressKey)
    {
        juce::StringArray command { "/usr/bin/jack_rec", "-f", wav.getFullPathName(), "-d", "2" };
        command.addArray (outputs);
        auto recorder = start (command[0], machine, [&] { auto rest = command; rest.remove (0); return rest; }());
        juce::Thread::sleep (400);

        if (pressKey)
        {
            run ("xdotool mousemove --window " + window + " 308 557 mousedown 1");
            juce::Thread::sleep (1000);
            run ("xdotool mouseup 1");
        }

        EXPECT_EQ (recorder->waitForExit (8000), 0) << recorder->errorText();
    };

    record (silent, false);
    record (played, true);

    EXPECT_GE (peakOf (silent), 0.0f) << "the recording was made";
    EXPECT_LT (peakOf (silent), 0.001f);
    EXPECT_GT (peakOf (played), 0.01f) << "the note reached the device";

    // The synth asks before it is left. On a busy machine the menu can miss
    // the click on its item; the menu is then simply chosen again.
    juce::String question;
    for (int attempt = 0; attempt < 2 && question.isEmpty(); ++attempt)
    {
        if (attempt > 0)
            run ("xdotool key Escape");     // a menu left open

        ASSERT_TRUE (chooseFileQuit (*program, window));
        question = waitForWindow (*program, "", 5000);
    }
    ASSERT_TRUE (question.isNotEmpty());

    // Its YES button, the left of two.
    juce::Thread::sleep (300);
    run ("xdotool mousemove --window " + question + " 265 152");
    juce::Thread::sleep (300);
    run ("xdotool click 1");
    EXPECT_EQ (program->waitForExit (5000), 0) << "the program ends after the question";
}
