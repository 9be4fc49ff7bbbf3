// The way through a quiz, headless: answer sequences from the first question
// to the end as one table (scores, the retry list, the status line, when
// FINISH shows, the stars and the response), the skips of questions whose
// example files are missing, an empty quiz, the usage events, a corrupt
// document, restarting, and leaving.

#include "QuizTestSupport.h"

namespace tonequill::test
{
namespace
{

// One path through a quiz, played by AnswerSequencesFromTheFirstQuestionToTheStars. The answers
// run straight on from the first pass into the retry pass: in "bbaac" the first three letters
// answer questions 1 to 3 and the last two answer the retried questions 1 and 3.
struct AnswerScenario
{
    const char* name;
    const char* quiz;                       // null: the standard quiz
    const char* answers;                    // in order, each followed by NEXT
    // Scores at the end of the quiz, after the retries: 3 for a question got right in either pass,
    // 0 for one still wrong.
    std::vector<int> scores;
    // Indexes counted from 0, while the status texts count from 1, so { 0, 2 } here goes with
    // "Retry Question 1" and "Retry Question 3".
    std::vector<int> retryListAfterFirstPass;
    std::vector<const char*> statuses;      // the status line, every text in order
    int finishAfterAnswer;                  // 1-based: FINISH shows after this answer, not before
    // The total score shared over the questions as a whole number: 9 over 3 questions gives 3, and
    // 3 over 3 gives 1.
    int stars;
    const char* response;
};

// Four questions, so that a total of 9 does not divide evenly: 9 / 4 is 2.25, and the quiz must
// give 2 stars.
const char* const kFourTextQuestions =
    "<question a=\"x\" b=\"y\" answer=\"a\"/><question a=\"x\" b=\"y\" answer=\"a\"/>"
    "<question a=\"x\" b=\"y\" answer=\"a\"/><question a=\"x\" b=\"y\" answer=\"a\"/>";

// The standard quiz's right answers are a, b, c. In the second row b misses question 1, b hits
// question 2 and a misses question 3, which leaves { 0, 2 }; the retries a and c then lift the
// scores to 3 each. The third row shows that there is just one retry pass: questions missed again
// keep 0 and the quiz still ends.
const AnswerScenario kScenarios[] {
    { "all right", nullptr, "abc", { 3, 3, 3 }, {},
      { "Question 1 of 3", "Correct!", "Question 2 of 3", "Correct!", "Question 3 of 3", "Correct!" },
      3, 3, "Response3Stars.mp3" },
    { "the first and third wrong, then right when retried", nullptr, "bbaac", { 3, 3, 3 }, { 0, 2 },
      { "Question 1 of 3", "Incorrect", "Question 2 of 3", "Correct!", "Question 3 of 3", "Incorrect",
        "Retry Question 1", "Correct!", "Retry Question 3", "Correct!" },
      5, 3, "Response3Stars.mp3" },
    { "the first and third wrong, and wrong again", nullptr, "bbaba", { 0, 3, 0 }, { 0, 2 },
      { "Question 1 of 3", "Incorrect", "Question 2 of 3", "Correct!", "Question 3 of 3", "Incorrect",
        "Retry Question 1", "Incorrect", "Retry Question 3", "Incorrect" },
      5, 1, "Response1Star.mp3" },
    { "four questions with a total of 9", kFourTextQuestions, "aaabb", { 3, 3, 3, 0 }, { 3 },
      { "Question 1 of 4", "Correct!", "Question 2 of 4", "Correct!", "Question 3 of 4", "Correct!",
        "Question 4 of 4", "Incorrect", "Retry Question 4", "Incorrect" },
      5, 2, "Response2Stars.mp3" },
};

class QuizFlowTest : public QuizTest {};

TEST_F (QuizFlowTest, AnswerSequencesFromTheFirstQuestionToTheStars)
{
    for (const auto& s : kScenarios)
    {
        SCOPED_TRACE (s.name);
        writeStandardQuiz();

        // A row with its own questions replaces the standard ones just written.
        if (s.quiz != nullptr)
            writeQuiz (s.quiz);

        // Cleared before the quiz is made, because the start-up itself sends the first text,
        // "Question 1 of 3", which each row lists.
        shell.statusTexts.clear();
        events->clear();
        ASSERT_TRUE (makeQuiz());

        const juce::String answers (s.answers);
        std::vector<int> retryList;

        for (int i = 0; i < answers.length(); ++i)
        {
            EXPECT_FALSE (showsFinish()) << "before answer " << i + 1;
            answer ((char) answers[i]);
            // FINISH depends on the answer just given: after the third answer of "abc" nothing is
            // left to retry, so it shows, but after the third of "bbaac" two retries are still to
            // come.
            EXPECT_EQ (showsFinish(), i + 1 >= s.finishAfterAnswer) << "after answer " << i + 1;

            // The list is copied between the last answer of the first pass and its NEXT, since the
            // retry pass takes questions off it again.
            if (i + 1 == quiz->progress.questionCount)
                retryList.assign (quiz->progress.retryList.begin(), quiz->progress.retryList.end());

            next();
        }

        EXPECT_EQ (std::vector<int> (quiz->progress.scores.begin(), quiz->progress.scores.end()), s.scores);
        EXPECT_EQ (retryList, s.retryListAfterFirstPass);

        juce::StringArray statuses;
        for (const auto* text : s.statuses)
            statuses.add (text);
        // The whole list is compared, so an extra or repeated status text fails as well as a
        // missing one.
        EXPECT_EQ (shell.statusTexts, statuses);

        EXPECT_EQ (lastEvent ("quizEnd").parameters["averageScore"], juce::String (s.stars));
        // The loaded sound is recognised by its length alone, so the response files must differ in
        // length for this to tell them apart.
        EXPECT_EQ (loadedResponseLength(), lengthOf (s.response));
        EXPECT_TRUE (quiz->responsePlayer->isPlaying());
        EXPECT_FALSE (lessonInProgress);
        EXPECT_TRUE (boxes.empty());
        quiz.reset();
        // The end of the quiz cleared this shared flag. Setting it again lets the next row show
        // that its own quiz clears it.
        lessonInProgress = true;
    }
}

TEST_F (QuizFlowTest, EachAnswerIsMarkedAtOnceWithItsSoundAndNextOnlyActsOnceAnswered)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());

    // NEXT does nothing before an answer.
    quiz->buttonClicked (quiz->nextButton.get());
    // The click went straight to the handler, past the hidden button, so it is the handler itself
    // that must ignore NEXT until there is an answer.
    EXPECT_EQ (quiz->progress.questionNumber, 1);
    EXPECT_FALSE (quiz->nextButton->isVisible());

    answer ('c');
    // A wrong choice sets both marks, one for the right row and one for the chosen row; a right
    // choice, as with b below, sets showCorrect alone.
    EXPECT_TRUE (quiz->showCorrect && quiz->showWrong);
    EXPECT_EQ (quiz->correctAnswer, "a");
    EXPECT_EQ (quiz->chosenLetter, "c");
    EXPECT_TRUE (quiz->nextButton->isVisible());
    EXPECT_EQ (loadedResponseLength(), lengthOf ("Incorrect.mp3"));
    EXPECT_TRUE (quiz->responsePlayer->isPlaying());

    // Played at 5/6 of the user's response volume: about 0.5 for the default 0.6.
    EXPECT_NEAR (quiz->responsePlayer->getGain(), 0.5f, 1.0e-5f);

    // NEXT must also stop the response sound and take away the marks, or they would carry over to
    // the next question.
    next();
    EXPECT_FALSE (quiz->showCorrect || quiz->showWrong);
    EXPECT_FALSE (quiz->nextButton->isVisible());
    EXPECT_FALSE (quiz->responsePlayer->isPlaying());

    answer ('b');
    EXPECT_TRUE (quiz->showCorrect);
    EXPECT_FALSE (quiz->showWrong);
    EXPECT_EQ (loadedResponseLength(), lengthOf ("Correct.aif"));
}

TEST_F (QuizFlowTest, AnAnswerIsComparedExactly)
{
    // The button gives a small b and the document holds a capital B, so the choice counts as
    // wrong.
    writeQuiz ("<question a=\"x\" b=\"y\" answer=\"B\"/>");
    ASSERT_TRUE (makeQuiz());

    answer ('b');
    EXPECT_EQ (quiz->progress.scores[0], 0);
    // Text 0 is the question line from the start-up; text 1 is the verdict.
    EXPECT_EQ (shell.statusTexts[1], "Incorrect");
}

//==============================================================================
TEST_F (QuizFlowTest, AMissingMidiFileInTheFirstPassAndAMissingPresetInTheRetryPassAreSkipped)
{
    writeStandardQuiz();
    // Gone before the quiz is made, yet no box comes until question 3 is reached.
    folder.getChildFile ("Midi/Midi c3.mid").deleteFile();
    ASSERT_TRUE (makeQuiz());

    answer ('b');                                   // wrong: question 1 comes back
    // Deleted only after question 1 has been asked and answered, so that the preset is first
    // missed when the question comes back.
    folder.getChildFile ("Presets/Dark").deleteFile();
    next();
    answer ('b');

    // Question 3's MIDI file is missing: one box, 3 points, and the retry
    // pass still follows though the first pass ended with the skip.
    next();
    // One NEXT passes both gaps: question 3 is skipped, the retry pass begins, question 1 is
    // skipped too and the quiz ends. The assertion also guards the indexing below.
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].title, "MIDI file for question #3 is missing");
    EXPECT_EQ (boxes[0].yesKeyword, "close");
    EXPECT_EQ (boxes[0].message, "We'll have to skip to the next question. Please contact " + supportEmailAddress + ".");

    // Question 1 retried has lost its preset: the box names it by its own
    // number, the retried question scores 3 and leaves the retry list, and
    // the quiz ends.
    EXPECT_EQ (boxes[1].title, "One of the presets for question #1 is corrupt or missing");
    EXPECT_EQ (std::vector<int> (quiz->progress.scores.begin(), quiz->progress.scores.end()), std::vector<int> ({ 3, 3, 3 }));
    EXPECT_TRUE (quiz->progress.retryList.isEmpty());
    EXPECT_EQ (lastEvent ("quizEnd").parameters["averageScore"], "3");
    // indexOf finds the first quizEnd, so finding it in last place also proves that the quiz ended
    // just once.
    EXPECT_EQ (events->getNames().indexOf ("quizEnd"), events->getNames().size() - 1);
    EXPECT_FALSE (engine().playing.load());
}

TEST_F (QuizFlowTest, TwoQuestionsInARowWithMissingFilesEachAlertOnceAndTheQuizEnds)
{
    writeStandardQuiz();
    // Question 2 names a preset that does not exist. Question 3 has its preset, but its suffix
    // leads to no MIDI file, so each question fails for a different reason.
    writeQuiz ("<question a=\"x\" b=\"y\" answer=\"a\"/>"
               "<question type=\"audio\" a=\"Gone\" answer=\"a\"/>"
               "<question type=\"audio\" mSuffix=\"9\" a=\"Dark\" answer=\"a\"/>");
    ASSERT_TRUE (makeQuiz());

    answer ('b');
    next();

    EXPECT_EQ (boxTitles(), juce::StringArray ({ "One of the presets for question #2 is corrupt or missing",
                                                  "MIDI file for question #3 is missing" }));
    // Skipped questions get the full 3 points and stay off the retry list; only question 1,
    // answered wrong, has 0.
    EXPECT_EQ (std::vector<int> (quiz->progress.scores.begin(), quiz->progress.scores.end()), std::vector<int> ({ 0, 3, 3 }));

    // The first question, answered wrong, is retried after the skips.
    EXPECT_EQ (shell.statusTexts[shell.statusTexts.size() - 1], "Retry Question 1");
    answer ('a');
    EXPECT_TRUE (showsFinish());
    next();
    EXPECT_EQ (lastEvent ("quizEnd").parameters["averageScore"], "3");
    // Still the two boxes from the first pass: the skipped questions are not visited again.
    EXPECT_EQ (boxes.size(), 2u);
}

TEST_F (QuizFlowTest, AMissingExampleAfterAnsweringKeepsTheAnswersScoreAndMovesOn)
{
    writeStandardQuiz();
    folder.getChildFile ("Presets/Bright").deleteFile();
    ASSERT_TRUE (makeQuiz());

    answer ('c');
    // Once a question is answered, a letter no longer scores but plays that answer's example.
    answer ('b');   // b's example: its preset is gone

    EXPECT_EQ (boxTitles(), juce::StringArray ({ "One of the presets for question #1 is corrupt or missing" }));
    // A question skipped before it was answered would get 3 points. This one was already answered
    // wrong, so it keeps its 0 and its place on the retry list, and question 2 follows without
    // NEXT.
    EXPECT_EQ (quiz->progress.scores[0], 0);
    EXPECT_EQ (quiz->progress.retryList, juce::Array<int> ({ 0 }));
    EXPECT_EQ (quiz->progress.questionNumber, 2);
    EXPECT_FALSE (quiz->showCorrect || quiz->showWrong);
    EXPECT_FALSE (quiz->nextButton->isVisible());
    EXPECT_FALSE (quiz->answered);
}

TEST_F (QuizFlowTest, AMissingExampleOfARetriedQuestionNamesItByItsOwnNumber)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());

    for (const auto letter : { 'b', 'b', 'c' })    // the first wrong
    {
        answer (letter);
        next();
    }

    // With the list empty, the number in the box below cannot be read from it; the quiz has to
    // know the retried question by other means.
    answer ('a');                                   // right when retried: the retry list is empty
    folder.getChildFile ("Presets/Bright").deleteFile();
    answer ('b');

    EXPECT_EQ (boxTitles(), juce::StringArray ({ "One of the presets for question #1 is corrupt or missing" }));
    // The skip has no question left to go to, so it ends the quiz, and the 3 points from the retry
    // stand.
    EXPECT_EQ (lastEvent ("quizEnd").parameters["averageScore"], "3");
}

TEST_F (QuizFlowTest, AQuizWithoutQuestionsEndsAtOnceWithNoStars)
{
    writeQuiz ({});
    ASSERT_TRUE (makeQuiz());

    // The start-up alone reaches the end, with no answer or NEXT. The average must come out as 0
    // although there are no questions to divide by.
    const auto end = lastEvent ("quizEnd");
    EXPECT_EQ (end.parameters["totalScore"], "0");
    EXPECT_EQ (end.parameters["averageScore"], "0");
    EXPECT_EQ (loadedResponseLength(), lengthOf ("Response0Stars.mp3"));
    EXPECT_FALSE (lessonInProgress);
    EXPECT_TRUE (boxes.empty());

    // Its panel lets the user on, with the text of a quiz without stars.
    EXPECT_TRUE (quiz->isFinished());
    EXPECT_EQ (quiz->finishPanel->starCount, 0);
    EXPECT_TRUE (quiz->finishPanel->passed);
    EXPECT_TRUE (quiz->finishPanel->commentLabel->getText().startsWith ("YOU CAN MOVE ON"));
}

//==============================================================================
TEST_F (QuizFlowTest, TheUsageEventsCarryTheirParametersInOrder)
{
    writeStandardQuiz();
    writeQuiz ("<question a=\"x\" b=\"y\" answer=\"a\"/>");
    // Set before the quiz is made, because the first event is sent during the start-up and carries
    // this folder as its "section".
    shell.profile.lessonFolder = "Level/Lesson/";
    ASSERT_TRUE (makeQuiz());
    answer ('b');
    next();
    answer ('a');
    next();

    EXPECT_EQ (events->getNames(), juce::StringArray ({ "quizQuestion", "quizScore", "quizQuestion", "quizScore", "quizEnd" }));
    const auto all = events->getEvents();
    const juce::StringArray common { "pack", "name", "section", "type" };
    const juce::StringArray lesson { "The Groundwork", "Bright or Dark?", "Level/Lesson/", "quiz" };

    // Only what each event adds after the four common parameters. The retry reports
    // currentQuestion 1 again, the question's own number, and is told apart by "retry" alone.
    const struct { size_t event; juce::StringArray keys, values; } expected[] {
        { 0, { "numberOfQuestions", "currentQuestion", "retry" }, { "1", "1", "false" } },
        { 1, { "questionScore" }, { "0" } },
        { 2, { "numberOfQuestions", "currentQuestion", "retry" }, { "1", "1", "true" } },
        { 3, { "questionScore" }, { "3" } },
        { 4, { "totalScore", "averageScore" }, { "3", "3" } },
    };

    for (const auto& e : expected)
    {
        auto keys = common;
        keys.addArray (e.keys);
        auto values = lesson;
        values.addArray (e.values);
        // Keys and values are compared as ordered lists, so parameters sent in another order fail
        // too.
        EXPECT_EQ (all[e.event].parameters.getAllKeys(), keys) << all[e.event].name;
        EXPECT_EQ (all[e.event].parameters.getAllValues(), values) << all[e.event].name;
    }
}

TEST_F (QuizFlowTest, ACorruptDocumentGoesHomeOnceTheEngineIsBuilt)
{
    // The first text is well-formed XML whose root differs from "quiz" in its capital letter; the
    // second is not well formed. Both must end in the same single abort.
    for (const auto* text : { "<Quiz><question/></Quiz>", "<quiz><question>" })
    {
        SCOPED_TRACE (text);
        writeIndex (text);
        shell.aborts.clear();

        EXPECT_FALSE (makeQuiz());
        EXPECT_EQ (shell.aborts, juce::StringArray ({ "The quiz file is corrupt" }));
        EXPECT_EQ (quiz->synthHost->panel, nullptr);
        EXPECT_TRUE (events->getNames().isEmpty());
    }
}

TEST_F (QuizFlowTest, ARestartAsksTheQuestionsAgainFromTheFirstWithEveryScoreZero)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());

    for (const auto letter : { 'a', 'b', 'c' })
    {
        answer (letter);
        next();
    }

    ASSERT_FALSE (lessonInProgress);
    // Leaves only the texts that the restart itself sends.
    shell.statusTexts.clear();
    quiz->restartQuiz();

    EXPECT_TRUE (lessonInProgress);
    EXPECT_EQ (std::vector<int> (quiz->progress.scores.begin(), quiz->progress.scores.end()), std::vector<int> ({ 0, 0, 0 }));
    EXPECT_TRUE (quiz->progress.retryList.isEmpty());
    EXPECT_EQ (shell.statusTexts, juce::StringArray ({ "Question 1 of 3" }));
    // The same element of the document already loaded, compared by pointer.
    EXPECT_EQ (quiz->currentQuestion, quiz->quizRoot->getChildElement (0));
    EXPECT_FALSE (showsFinish());
    EXPECT_FALSE (quiz->responsePlayer->isPlaying());
}

TEST_F (QuizFlowTest, TheCloseButtonAsksToLeaveForHome)
{
    writeStandardQuiz();
    ASSERT_TRUE (makeQuiz());

    quiz->buttonClicked (quiz->xButton.get());
    // The click only puts the question; leaving waits for the answer to it.
    EXPECT_EQ (shell.leaveQuestions, juce::StringArray ({ "Are you sure you want to exit the current quiz?" }));
}

} // namespace
} // namespace tonequill::test
