/*
 * Steps a quiz through a first pass and a retry pass, with QuizProgress as the one state that the
 * functions work on. The calls alternate: presentNextQuestion counts a question as shown, then
 * scoreAnswer or skipQuestion records the outcome and calls decideRetryPass, whose flag the next
 * presentation reads.
 */
#include "QuizProgress.h"

namespace tonequill
{

namespace
{
    bool isInRetryPass (const QuizProgress& progress)
    {
        return progress.questionNumber > progress.questionCount;
    }

    /** After the last first-pass question, the questions answered wrong come back. */
    void decideRetryPass (QuizProgress& progress)
    {
        // Equality already counts, because this runs after the last first-pass question and before
        // the next one is counted; isInRetryPass turns true only with that next presentation. With
        // two questions and the first wrong, the second answer gives 2 >= 2 and a list of {0}, so
        // the third presentation returns 0.
        progress.retryPass = progress.questionNumber >= progress.questionCount && ! progress.retryList.isEmpty();
    }
}

QuizProgress makeQuizProgress (int questionCount)
{
    QuizProgress progress;
    progress.questionCount = juce::jmax (0, questionCount);
    progress.scores.insertMultiple (0, 0, progress.questionCount);
    return progress;
}

void restartQuizProgress (QuizProgress& progress)
{
    progress = makeQuizProgress (progress.questionCount);
}

int presentNextQuestion (QuizProgress& progress)
{
    const auto presented = progress.questionNumber++;

    if (progress.retryPass && ! progress.retryList.isEmpty())
        return progress.retryList.getFirst();

    return presented < progress.questionCount ? presented : -1;
}

int getCurrentQuestionIndex (const QuizProgress& progress)
{
    if (isInRetryPass (progress))
        return progress.retryList.isEmpty() ? -1 : progress.retryList.getFirst();

    return progress.questionNumber - 1;
}

bool isRetryingQuestion (const QuizProgress& progress)
{
    return isInRetryPass (progress) && ! progress.retryList.isEmpty();
}

int scoreAnswer (QuizProgress& progress, bool right)
{
    const auto points = right ? kRightAnswerPoints : 0;
    // Taken first: in the retry pass it is the head of the list, which is removed further down.
    const auto index = getCurrentQuestionIndex (progress);

    if (! isInRetryPass (progress))
        progress.scores.set (index, points);
    else if (points > progress.scores[index])
        progress.scores.set (index, points);     // the better score stays

    // The head leaves whether the retry was right or wrong, so no question comes back twice.
    if (isInRetryPass (progress) && progress.retryPass)
        progress.retryList.remove (0);

    if (! right && ! progress.retryPass)
        progress.retryList.add (progress.questionNumber - 1);

    decideRetryPass (progress);
    return points;
}

void skipQuestion (QuizProgress& progress)
{
    const auto index = getCurrentQuestionIndex (progress);

    if (index < 0)
        return;

    progress.scores.set (index, kRightAnswerPoints);

    if (isInRetryPass (progress))
        progress.retryList.remove (0);

    decideRetryPass (progress);
}

bool isLastAnswer (const QuizProgress& progress)
{
    return progress.retryList.isEmpty() && progress.questionNumber >= progress.questionCount;
}

int getTotalScore (const QuizProgress& progress)
{
    int total = 0;

    for (const auto score : progress.scores)
        total += score;

    return total;
}

int getQuizStars (const QuizProgress& progress)
{
    // A quiz without questions has nothing to average: it earns no stars.
    return progress.questionCount > 0 ? getTotalScore (progress) / progress.questionCount : 0;
}

} // namespace tonequill
