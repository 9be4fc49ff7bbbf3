#pragma once

// The result panel a Lesson or a Quiz shows over itself when its challenge or
// quiz ends: a dark veil, a plate with the final score in stars and a
// comment, the buttons to go on, to repeat the lesson or to leave, and after
// a passed lesson two share buttons that open the share page in the browser.
//
// The panel stores the lesson's best score in the user file and rolls the
// scores up; the subclass of each screen (LessonFinishComponent,
// QuizFinishComponent) decides in showResult whether the user may go on,
// finishing the lesson through the course rules, and how to start again in
// retry. "passed" is set by showResult and cleared by TRY AGAIN; it decides
// whether leaving through EXIT moves the user on to the next lesson.
//
// A screen's panel derives from this class, is built with the content
// component (CourseHost) and the screen itself, is added hidden over the
// whole screen, and is shown after setScore when the challenge or quiz ends;
// the screen's isFinished is the panel's visibility and its exitToHome calls
// the panel's. Its showResult gives the verdict on starCount, which setScore
// has already clamped to 0 to 3: where the user may go on it calls
// passLesson (a quiz without a star adds showSmallNextLessonButton), and it
// sets commentLabel's text. Its retry hides the panel and starts the
// challenge or the quiz again, setting lessonInProgress.
//
// The share buttons keep the component names and "site" values the share
// service expects ("facebookButton" "facebook", "twitterButton" "twitter");
// what they show is a neutral share sign and a paper plane. Message thread only.

#include <memory>
#include "CourseHost.h"
#include "ui/buttons/MyImageButton.h"

namespace tonequill
{

class FinishComponent : public juce::Component,
                        public juce::Button::Listener
{
public:
    explicit FinishComponent (CourseHost& owner);
    ~FinishComponent() override;

    /** Shows the result of a final score of 0 to 3 stars; the screen makes
        the panel visible afterwards. At one star or more a better score than
        the stored one is written to the user file and rolled up, and the
        table of contents is rebuilt. */
    void setScore (int stars);

    /** The screen's verdict on starCount: sets passed, the comment and the NEXT LESSON button. */
    virtual void showResult() {}

    /** Starts the lesson's challenge or quiz again. */
    virtual void retry() {}

    /** For showResult, when the user may go on: passed is set, the lesson is
        finished through the course rules (the next one unlocked, saved) and
        NEXT LESSON is shown. */
    void passLesson();

    /** For a showResult that lets the user go on without a star: NEXT LESSON
        takes its small pictures at (101, 285), the size of its normal one. */
    void showSmallNextLessonButton();

    /** Leaves to Home, moving on to the next lesson first when passed. */
    void exitToHome();

    /** Opens the share page for the clicked share button. */
    void openShareLink (juce::Button* button);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    static constexpr int kWidth = 668;
    static constexpr int kHeight = 530;

    CourseHost& owner;
    std::unique_ptr<MyImageButton> nextLessonButton;
    std::unique_ptr<MyImageButton> exitButton;
    std::unique_ptr<MyImageButton> tryAgainButton;
    std::unique_ptr<MyImageButton> facebookButton;
    std::unique_ptr<MyImageButton> twitterButton;
    std::unique_ptr<juce::Label> finalScoreLabel;
    std::unique_ptr<juce::Label> commentLabel;
    std::unique_ptr<juce::Label> shareLabel;

    juce::Image plate, starRow, litStar;
    juce::Image nextLessonImage, nextLessonDownImage;
    juce::Image exitImage, exitDownImage;
    juce::Image tryAgainSmallImage, tryAgainSmallDownImage;
    juce::Image tryAgainBigImage, tryAgainBigDownImage;
    juce::Image facebookImage, facebookDownImage;
    juce::Image twitterImage, twitterDownImage;
    juce::Image nextSmallImage, nextSmallDownImage;

    bool passed = false;   // the user may go on to the next lesson
    int starCount = 0;     // the final score, 0 to 3
    int xOffset = 25;      // left offset of the plate and of most children

private:
    void setShareRowVisible (bool visible);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FinishComponent)
};

} // namespace tonequill
