// The examples of the Quiz screen, headless: the play button plays the right
// answer's patch; once answered each letter plays its own preset (and its own
// MIDI file when the question has one per answer), the same letter again
// stops it and clears the tails, another letter switches without a stop; an
// example that ends by itself gives every button its play pictures back;
// the metronome per question; a MIDI file that cannot be read plays nothing.
// The engine is rendered offline where the sound itself is the check.

#include "QuizTestSupport.h"

namespace tonequill::test
{
namespace
{

class QuizExamplesTest : public QuizTest
{
public:
    static constexpr int kBlock = 512;
    juce::AudioBuffer<float> block { 2, kBlock };
    bool prepared = false;

    /** The engine's output for that many blocks, as a device would pull it. */
    float renderPeak (int blocks)
    {
        if (! std::exchange (prepared, true))
            engine().prepareToPlay (kBlock, 44100.0);

        float peak = 0.0f;

        for (int i = 0; i < blocks; ++i)
        {
            block.clear();
            engine().getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            peak = juce::jmax (peak, block.getMagnitude (0, kBlock));
        }

        return peak;
    }

    /** To question 3, whose answers each have their own MIDI file. */
    void goToTheWaveQuestion()
    {
        answer ('a');
        next();
        answer ('b');
        next();
        ASSERT_EQ (quiz->progress.questionNumber, 3);
    }

    bool showsStop (LetterButton& button) const { return button.getNormalImage() == button.stopIcon; }
    bool showsPlay (LetterButton& button) const { return button.getNormalImage() == button.playIcon; }
};

TEST_F (QuizExamplesTest, ThePlayButtonPlaysTheRightAnswersPatchByItself)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());

    EXPECT_TRUE (quiz->playButton->isVisible());
    EXPECT_TRUE (engine().playing.load());
    EXPECT_TRUE (engine().restartRequest.load());
    EXPECT_FLOAT_EQ (panelCutoff(), 0.2f);              // Dark, the answer
    EXPECT_DOUBLE_EQ (engine().getTempo(), 100.0);
    EXPECT_EQ (quiz->exampleButton, quiz->playButton.get());
    EXPECT_EQ (quiz->playButton->getNormalImage(), quiz->playButton->stopImage);

    // The play button again stops it.
    quiz->buttonClicked (quiz->playButton.get());
    EXPECT_FALSE (engine().playing.load());
    EXPECT_EQ (quiz->playButton->getNormalImage(), quiz->playButton->playImage);

    // Answering while it sounds stops it.
    quiz->buttonClicked (quiz->playButton.get());
    ASSERT_TRUE (engine().playing.load());
    answer ('a');
    EXPECT_FALSE (engine().playing.load());
}

TEST_F (QuizExamplesTest, AfterAnsweringEachLetterPlaysItsOwnPresetAndMidiFile)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());
    goToTheWaveQuestion();
    EXPECT_FLOAT_EQ (panelCutoff(), 0.6f);              // Sine, the answer, on its own file
    EXPECT_DOUBLE_EQ (engine().getTempo(), 150.0);

    answer ('a');
    for (auto& letter : quiz->letterButtons)
        EXPECT_TRUE (showsPlay (*letter)) << letter->letter;

    engine().restartRequest = false;
    answer ('b');
    EXPECT_TRUE (engine().playing.load());
    EXPECT_TRUE (engine().restartRequest.load());
    EXPECT_FLOAT_EQ (panelCutoff(), 0.4f);              // "Square/Pulse" is "Square Pulse.xml"
    EXPECT_DOUBLE_EQ (engine().getTempo(), 120.0);
    EXPECT_EQ (quiz->presetFile, folder.getChildFile ("Presets/Square Pulse.xml"));
    EXPECT_TRUE (showsStop (letterButton ('b')));

    // Another letter switches without a stop: its own patch and file, restarted.
    engine().restartRequest = false;
    answer ('c');
    EXPECT_TRUE (engine().playing.load());
    EXPECT_TRUE (engine().restartRequest.load());
    EXPECT_FLOAT_EQ (panelCutoff(), 0.6f);
    EXPECT_DOUBLE_EQ (engine().getTempo(), 150.0);
    EXPECT_TRUE (showsPlay (letterButton ('b')));
    EXPECT_TRUE (showsStop (letterButton ('c')));

    // The same letter again stops it.
    answer ('c');
    EXPECT_FALSE (engine().playing.load());
    EXPECT_TRUE (showsPlay (letterButton ('c')));
    EXPECT_EQ (quiz->exampleButton, nullptr);
    EXPECT_TRUE (boxes.empty());
}

TEST_F (QuizExamplesTest, WithOneMidiFileEveryLetterPlaysItOnItsOwnPreset)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());
    answer ('c');

    answer ('b');
    EXPECT_TRUE (engine().playing.load());
    EXPECT_FLOAT_EQ (panelCutoff(), 0.9f);              // Bright
    EXPECT_DOUBLE_EQ (engine().getTempo(), 100.0);
}

TEST_F (QuizExamplesTest, StoppingAnExampleClearsTheDelayAndReverbTails)
{
    writeStandardQuiz();
    auto echoing = plainPatch();
    echoing[Param::cutoff] = 0.9f;
    echoing[Param::delayFeed] = 0.9f;
    echoing[Param::delayMix] = 1.0f;
    echoing[Param::reverbSize] = 1.0f;
    echoing[Param::reverbMix] = 1.0f;
    writeHiddenPatch ("Bright", echoing);
    ASSERT_TRUE (makeQuiz());
    answer ('c');

    // A bare stop leaves the echoes ringing after the voices are cut...
    answer ('b');
    ASSERT_GT (renderPeak (40), 0.01f);
    engine().togglePlayback (false, false);
    renderPeak (1);
    EXPECT_GT (renderPeak (4), 0.001f);

    // ... the quiz's stop takes them away.
    answer ('b');   // b's example again
    ASSERT_TRUE (engine().playing.load());
    ASSERT_GT (renderPeak (40), 0.01f);
    answer ('b');   // b again: stop
    renderPeak (1);
    EXPECT_LT (renderPeak (4), 1.0e-4f);
}

TEST_F (QuizExamplesTest, AnExampleThatEndsByItselfGivesTheButtonsTheirPlayPicturesBack)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());
    answer ('c');
    answer ('b');
    ASSERT_TRUE (showsStop (letterButton ('b')));

    // One note of a quarter at 100 bpm: well within a second.
    renderPeak (100);
    pump (100);

    EXPECT_FALSE (engine().playing.load());
    for (auto& letter : quiz->letterButtons)
        EXPECT_TRUE (showsPlay (*letter)) << letter->letter;
    EXPECT_EQ (quiz->playButton->getNormalImage(), quiz->playButton->playImage);
    EXPECT_FALSE (quiz->playButton->playButtonFlag);
}

TEST_F (QuizExamplesTest, ATextQuestionHasNoPlayButtonAndItsLettersNeverPlay)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());
    answer ('a');
    next();

    EXPECT_FALSE (quiz->playButton->isVisible());
    EXPECT_FALSE (engine().playing.load());
    answer ('b');
    answer ('a');
    EXPECT_FALSE (engine().playing.load());
    EXPECT_EQ (letterButton ('a').getNormalImage(), letterButton ('a').letterImage);

    // An empty answer has no button to press.
    EXPECT_FALSE (letterButton ('d').isVisible());
}

TEST_F (QuizExamplesTest, TheMetronomePlaysAlongWithTheQuestionsThatAskForIt)
{
    writeStandardQuiz();
    writeQuiz ("<question type=\"audio\" metro=\"true\" a=\"Dark\" answer=\"a\"/>"
               "<question type=\"audio\" metro=\"yes\" metroVol=\"0.5\" a=\"Dark\" answer=\"a\"/>"
               "<question type=\"audio\" metro=\"1\" metroVol=\"7\" a=\"Dark\" answer=\"a\"/>"
               "<question type=\"audio\" a=\"Dark\" answer=\"a\"/>");
    ASSERT_TRUE (makeQuiz());

    const std::pair<bool, float> expected[] { { true, 0.0f }, { true, 0.5f }, { true, 1.0f }, { false, 1.0f } };

    for (const auto& [on, gain] : expected)
    {
        SCOPED_TRACE (quiz->progress.questionNumber);
        EXPECT_EQ (engine().metronomeOn.load(), on);
        EXPECT_FLOAT_EQ (engine().getPlayback().metronome.getClickGain(), gain);
        answer ('a');
        next();
    }
}

TEST_F (QuizExamplesTest, AMidiFileThatIsNotMidiPlaysNothingAndIsNotTold)
{
    writeStandardQuiz();
    writeQuiz ("<question type=\"audio\" a=\"Dark\" answer=\"a\"/>"
               "<question type=\"audio\" mSuffix=\"2\" a=\"Bright\" answer=\"a\"/>");
    ASSERT_TRUE (folder.getChildFile ("Midi/Midi2.mid").replaceWithText ("not a MIDI file"));
    ASSERT_TRUE (makeQuiz());
    ASSERT_DOUBLE_EQ (engine().getTempo(), 100.0);

    answer ('a');
    next();

    EXPECT_TRUE (boxes.empty());
    EXPECT_FLOAT_EQ (panelCutoff(), 0.9f);
    EXPECT_DOUBLE_EQ (engine().getTempo(), 120.0);      // no longer the first question's sequence
    EXPECT_LT (renderPeak (40), 1.0e-6f);
}

} // namespace
} // namespace tonequill::test
