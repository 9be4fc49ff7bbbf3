// The way through a quiz: presenting each question, answering it, NEXT, the
// end with its stars, and starting again from the result panel; with the
// status line and the usage events of every step. Message thread.

#include "QuizComponent.h"

#include "QuizDocument.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/UsageEvents.h"
#include "challenge/screen/ChallengeRules.h"

namespace tonequill
{

namespace
{
    juce::String boolText (bool value)
    {
        return value ? "true" : "false";
    }
}

//==============================================================================
void QuizComponent::nextQuestion()
{
    // Presenting also counts, so this runs once per question shown. A retried question comes back
    // with the index it had in the first pass, and a negative index means that both passes are
    // done.
    const auto index = presentNextQuestion (progress);

    if (index < 0)
    {
        endQuiz();
        return;
    }

    currentQuestionIndex = index;
    currentQuestion = getQuizQuestion (*quizRoot, index);
    auto& question = *currentQuestion;

    // Before its files are read: a skip on the way counts it as unanswered.
    answered = false;

    questionText->setText (juce::translate (question.getStringAttribute ("question")), false);

    for (size_t i = 0; i < kLetters.size(); ++i)
    {
        answerLabels[i]->setText (juce::translate (question.getStringAttribute (kLetters[i])),
                                  juce::dontSendNotification);
        // A letter whose attribute is missing or empty has no text and loses its button, so a
        // question with two answers shows two.
        letterButtons[i]->setVisible (answerLabels[i]->getText().isNotEmpty());
    }

    repaint();

    if (isAudioQuestion (question))
    {
        playButton->setVisible (true);
        const auto answer = question.getStringAttribute ("answer");

        // A missing file has skipped this question: the next one is shown already.
        if (! loadQuestionMidi (question.getBoolAttribute ("addLetterToMidiPath") ? answer : juce::String())
            || ! loadQuestionPreset (answer))
            return;

        auto& engine = *synthHost->engine;

        if (question.getBoolAttribute ("metro"))
        {
            engine.metronomeOn = true;
            engine.getPlayback().metronome.setClickGain (getQuestionMetronomeGain (question));
        }
        else
        {
            // Set in both branches, since the engine keeps the value from the question before.
            engine.metronomeOn = false;
        }

        // Handled later, like the user's own click: the example starts by itself.
        playButton->triggerClick();
    }
    else
    {
        playButton->setVisible (false);
    }

    if (progress.retryPass)
        owner.setStatusText (TRANS ("Retry Question ") + getShownQuestionNumber(), juce::dontSendNotification);
    else
        owner.setStatusText (TRANS ("Question ") + juce::String (progress.questionNumber) + TRANS (" of ")
                                 + juce::String (progress.questionCount),
                             juce::dontSendNotification);

    logQuestionEvent();

    for (auto& letter : letterButtons)
        letter->showIdleImages();
}

//==============================================================================
void QuizComponent::answerQuestion (LetterButton& button)
{
    if (currentQuestion == nullptr)
        return;

    const auto audio = isAudioQuestion (*currentQuestion);

    // Only the first click scores. After it, the letters of an audio question go to toggleExample,
    // and those of any other question do nothing.
    if (answered)
    {
        if (audio)
            toggleExample (button, button.letter);

        return;
    }

    // The question's own example stops at once.
    stopExample();

    // Set before scoring, so a second click takes the branch above and cannot score the question
    // again.
    answered = true;

    if (audio)
        for (auto& letter : letterButtons)
            letter->setPlaying (true);

    correctAnswer = currentQuestion->getStringAttribute ("answer");
    showCorrect = true;

    // Compared exactly: an "answer" of "B" matches no button.
    const auto right = button.letter == correctAnswer;

    if (! right)
    {
        showWrong = true;
        chosenLetter = button.letter;
        owner.setStatusText (TRANS ("Incorrect"), juce::dontSendNotification);
    }
    else
    {
        owner.setStatusText (TRANS ("Correct!"), juce::dontSendNotification);
    }

    loadResponseFile (juce::File (audioFolder + (right ? "Correct.aif" : "Incorrect.mp3")));
    repaint();
    responsePlayer->playFromStart();
    nextButton->setVisible (true);

    // Scoring has to come before the test for the last answer, because it changes the retry list:
    // a wrong answer to the final first-pass question queues it, so NEXT keeps its pictures, while
    // the last retry empties the list and brings FINISH.
    logScoreEvent (scoreAnswer (progress, right));

    if (isLastAnswer (progress))
        showButtonPictures (*nextButton, finishImage, finishDownImage);
}

void QuizComponent::goToNextQuestion()
{
    // The old answer is cleared first: nextQuestion may end the quiz, which starts a response
    // sound on the same player, and clearing afterwards would stop it.
    clearAnswer();
    nextQuestion();
}

void QuizComponent::clearAnswer()
{
    responsePlayer->stopPlaying();
    stopExample();
    // Only the flags are reset; correctAnswer and chosenLetter keep their old letters until an
    // answer overwrites them.
    showCorrect = showWrong = false;
    repaint();
    nextButton->setVisible (false);
}

//==============================================================================
void QuizComponent::endQuiz()
{
    const auto total = getTotalScore (progress);
    // Between 0 and 3, as the scores are 0 or 3: right, right, wrong gives 6 / 3 = 2. The same
    // number picks the sound and fills the panel.
    const auto stars = getQuizStars (progress);

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("totalScore", juce::String (total));
    parameters.set ("averageScore", juce::String (stars));
    logUsageEvent ("quizEnd", parameters);

    loadResponseFile (juce::File (audioFolder + getResponseFileName (stars)));
    finishPanel->setScore (stars);
    finishPanel->setVisible (true);
    finishPanel->toFront (false);
    responsePlayer->playFromStart();
    // The sidebar's isActiveLesson reads this flag, so from here no row counts as the active
    // lesson.
    lessonInProgress = false;
}

void QuizComponent::restartQuiz()
{
    restartQuizProgress (progress);
    // Both stay empty when no question can be presented, as in a quiz without questions, where
    // nextQuestion goes straight to endQuiz and answerQuestion then returns at its null test.
    currentQuestion = nullptr;
    currentQuestionIndex = -1;
    responsePlayer->stopPlaying();
    lessonInProgress = true;
    // The last answer may have left the FINISH pictures on the button.
    showButtonPictures (*nextButton, nextImage, nextDownImage);
    nextQuestion();
}

//==============================================================================
void QuizComponent::logQuestionEvent()
{
    // Read after the presentation and before the answer, so the flag belongs to the question on
    // screen: scoring the last retry would already have set it to false.
    const auto retrying = progress.retryPass;

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("numberOfQuestions", juce::String (progress.questionCount));
    parameters.set ("currentQuestion", getShownQuestionNumber());
    parameters.set ("retry", boolText (retrying));
    logUsageEvent ("quizQuestion", parameters);
}

void QuizComponent::logScoreEvent (int points)
{
    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("questionScore", juce::String (points));
    logUsageEvent ("quizScore", parameters);
}

} // namespace tonequill
