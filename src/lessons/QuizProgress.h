#pragma once

// A quiz's way through its questions, as the Quiz screen keeps it. Every
// question is asked once in document order and scores 3 points when answered
// right, 0 when wrong; after the last one each question answered wrong comes
// back once, in the order of the first pass (the retry pass), where the
// better score stays. A question whose example file is missing is skipped
// and counts as right. The stars are the average score in integer division.
//
// questionNumber counts the questions presented, on through the retry pass:
// it is at most questionCount in the first pass and above it in the retry
// pass, whose question is the head of retryList.
//
// Pure functions; the screen calls them on the message thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The points of a right answer (and of a skipped question). */
constexpr int kRightAnswerPoints = 3;

struct QuizProgress
{
    int questionCount = 0;
    int questionNumber = 0;         // questions presented so far
    juce::Array<int> scores;        // per question in document order, 0 or 3
    juce::Array<int> retryList;     // 0-based questions answered wrong in the first pass; the head is retried
    bool retryPass = false;
};

/** A progress at the start of a quiz of that many questions: every score 0. */
QuizProgress makeQuizProgress (int questionCount);

/** Back to the first question with every score 0, the retry list empty. */
void restartQuizProgress (QuizProgress& progress);

/** Counts the next question as presented and returns its 0-based index: the
    head of the retry list in the retry pass, else the next in document
    order; -1 when no question is left (the quiz ends). */
int presentNextQuestion (QuizProgress& progress);

/** The 0-based index of the question presented now: the head of the retry
    list in the retry pass, else questionNumber - 1; -1 before the first. */
int getCurrentQuestionIndex (const QuizProgress& progress);

/** Whether the question presented now is being retried. */
bool isRetryingQuestion (const QuizProgress& progress);

/** Scores the answer to the question presented now: stored in the first
    pass, kept when better in the retry pass, where the question then leaves
    the retry list; a wrong first-pass answer queues the question. Returns
    the points (3 or 0). */
int scoreAnswer (QuizProgress& progress, bool right);

/** A question skipped before it was answered counts as right: in the first
    pass its score becomes 3; in the retry pass the retried question scores 3
    and leaves the retry list. Either way, whether the retry pass is due is
    decided again, so that a skip at the end of a pass neither loses nor
    repeats it. */
void skipQuestion (QuizProgress& progress);

/** The last answer has been given: the next click ends the quiz (FINISH). */
bool isLastAnswer (const QuizProgress& progress);

/** The sum of the scores. */
int getTotalScore (const QuizProgress& progress);

/** The total divided by the number of questions, in integer division; 0 for
    a quiz without questions. */
int getQuizStars (const QuizProgress& progress);

} // namespace tonequill
