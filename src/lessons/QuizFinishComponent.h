#pragma once

// The result panel the Quiz screen shows over itself when the quiz ends: a
// dark veil, a plate with the final score in stars and a comment, and the
// buttons to go on (NEXT LESSON), to take the quiz again (TRY AGAIN) and to
// leave (EXIT). A quiz always lets the user go on: showing any result
// finishes the lesson through the course rules and unlocks the next one; a
// result of one star or more is stored as the lesson's "score" when it beats
// the stored one, and the course's scores are rolled up.
//
// At 0 stars the panel says the user may go on but should try for a star,
// TRY AGAIN is the large button in the middle and a small NEXT LESSON sits
// at the left; otherwise NEXT LESSON is the large button and TRY AGAIN the
// small one. "passed" is set by every result and cleared by TRY AGAIN; it
// decides whether EXIT moves the user on to the next lesson first.
//
// Message thread only. The buttons that switch screens (NEXT LESSON, EXIT)
// delete the quiz and this panel with it: they are the last thing done.

#include <memory>
#include "challenge/screen/ChallengeShell.h"
#include "ui/buttons/MyImageButton.h"

namespace tonequill
{

class QuizComponent;

class QuizFinishComponent : public juce::Component,
                            public juce::Button::Listener
{
public:
    /** Built hidden by the quiz, which it starts again on TRY AGAIN; the
        shell is the quiz's own. */
    QuizFinishComponent (ChallengeShell& shell, QuizComponent& quiz);
    ~QuizFinishComponent() override;

    /** Shows the result of a final score of 0 to 3 stars (held to that
        range); the quiz makes the panel visible afterwards. */
    void setScore (int stars);

    /** The verdict on starCount: passed, the lesson finished, the comment
        and the NEXT LESSON button. */
    void showResult();

    /** TRY AGAIN: the quiz from its first question with every score 0, then
        the panel hides. */
    void retry();

    /** Leaves to Home, moving on to the next lesson first when passed. */
    void exitToHome();

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    static constexpr int kWidth = 668;
    static constexpr int kHeight = 530;

    ChallengeShell& owner;
    QuizComponent& quiz;

    // The pictures, before the buttons that show them.
    juce::Image plate, starRow, litStar;
    juce::Image nextLessonImage, nextLessonDownImage, nextSmallImage, nextSmallDownImage;
    juce::Image exitImage, exitDownImage;
    juce::Image tryAgainSmallImage, tryAgainSmallDownImage, tryAgainBigImage, tryAgainBigDownImage;

    std::unique_ptr<juce::Label> finalScoreLabel, commentLabel;
    std::unique_ptr<MyImageButton> nextLessonButton, exitButton, tryAgainButton;

    bool passed = false;   // the user may go on to the next lesson
    int starCount = 0;     // the final score, 0 to 3
    int xOffset = 25;      // left offset of the plate and of most children

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuizFinishComponent)
};

} // namespace tonequill
