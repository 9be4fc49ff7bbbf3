/*
 * Picks the verdict text from the star count once the lesson is passed, and hands a retry back to
 * the quiz.
 */
#include "QuizFinishComponent.h"

#include "QuizComponent.h"

namespace tonequill
{

namespace
{
    // TRANS looks translations up by these exact texts, so rewording one loses its translation.
    const char* const kPassComment = "GREAT JOB! GO ON TO THE NEXT LESSON!";
    const char* const kNoStarComment =
        "YOU CAN MOVE ON TO THE NEXT LESSON, \nBUT YOU SHOULD TRY TO SCORE AT LEAST ONE STAR BEFORE DOING SO.";
}

// Only a reference is kept, so the quiz must outlive the panel.
QuizFinishComponent::QuizFinishComponent (CourseHost& host, QuizComponent& quizToRestart)
    : FinishComponent (host),
      quiz (quizToRestart)
{
}

void QuizFinishComponent::showResult()
{
    passLesson();

    // A single star already gets the praise below.
    if (starCount <= 0)
    {
        commentLabel->setText (TRANS (kNoStarComment), juce::dontSendNotification);
        showSmallNextLessonButton();
    }
    else
    {
        commentLabel->setText (TRANS (kPassComment), juce::dontSendNotification);
    }
}

void QuizFinishComponent::retry()
{
    quiz.restartQuiz();
    setVisible (false);
}

} // namespace tonequill
