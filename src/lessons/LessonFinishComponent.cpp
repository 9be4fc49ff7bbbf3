/*
 * Settles what happens when a lesson's challenge is over and puts that challenge back to its start
 * for another go. showResult reads the star count: from one star up it passes the lesson, below
 * that it changes nothing but the text. retry works directly on the challenge's own progress and
 * buttons.
 */
#include "LessonFinishComponent.h"

#include <algorithm>
#include "app/settings/ProgramFlags.h"
#include "LessonComponent.h"

namespace tonequill
{

LessonFinishComponent::LessonFinishComponent (CourseHost& shell, LessonComponent& lesson)
    : FinishComponent (shell),
      owner (lesson)
{
}

void LessonFinishComponent::showResult()
{
    if (starCount >= 1)
    {
        passLesson();
        commentLabel->setText (TRANS ("CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!"), juce::dontSendNotification);
        return;
    }

    commentLabel->setText (TRANS ("SORRY. YOU NEED TO AVERAGE AT LEAST 1 STAR TO UNLOCK THE NEXT LESSON. \nTRY AGAIN."),
                           juce::dontSendNotification);
}

void LessonFinishComponent::retry()
{
    setVisible (false);

    auto& challenge = *owner.challenge;
    challenge.responsePlayer->stopPlaying();

    auto& progress = challenge.progress;
    progress.presetIndex = 0;
    progress.retries.clear();
    std::shuffle (challenge.randInts.begin(), challenge.randInts.end(), challenge.shuffleRandom);

    // The second bound keeps the writes to scores that exist: with presetCount 5 and 3 scores,
    // entries 0 to 2 are cleared.
    for (int i = 0; i < progress.presetCount && i < progress.scores.size(); ++i)
        progress.scores.set (i, 0.0f);

    challenge.submitState = 0;

    for (auto* button : std::initializer_list<juce::Button*> { challenge.nextButton.get(), challenge.playButton.get(),
                                                               challenge.LoopButton.get() })
        button->setEnabled (true);

    lessonInProgress = true;
    // The click is posted and handled after retry returns; a disabled button would ignore it,
    // hence the loop above.
    challenge.nextButton->triggerClick();
}

} // namespace tonequill
