#include "QuizFinishComponent.h"

#include "QuizComponent.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/screens/Module.h"
#include "users/CourseTree.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kVeil { 0xcc000000 };
    const juce::Colour kTextColour { 0xff434343 };

    constexpr float kScoreFontHeight = 16.0f;
    constexpr float kTextFontHeight = 12.0f;

    constexpr int kPlateY = 107;
    constexpr int kStarRowX = 326, kStarRowY = 142;   // the row's x is relative to the plate
    constexpr int kFirstLitStarX = 349;               // the lit stars' are not

    // The large button in the middle of the plate's lower band, the small
    // one left of it, EXIT at the right; the small NEXT LESSON of a quiz
    // without stars sits at a place of its own.
    constexpr int kMiddleButtonX = 248, kMiddleButtonY = 273, kLargeButtonWidth = 107, kLargeButtonHeight = 71;
    constexpr int kLeftButtonX = 90, kSmallButtonY = 285, kSmallButtonWidth = 85, kSmallButtonHeight = 44;
    constexpr int kExitButtonX = 432;
    constexpr int kSmallNextX = 101, kSmallNextY = 285;

    const char* const kPassComment = "GREAT JOB! GO ON TO THE NEXT LESSON!";
    const char* const kNoStarComment =
        "YOU CAN MOVE ON TO THE NEXT LESSON, \nBUT YOU SHOULD TRY TO SCORE AT LEAST ONE STAR BEFORE DOING SO.";

    std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text,
                                            float fontHeight, juce::Justification justification)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, kTextColour);
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        return label;
    }

    /** The screen a lesson opens in, by its "type", as the content component starts it. */
    int getModuleForLesson (const juce::XmlElement* lesson)
    {
        const auto type = lesson != nullptr ? lesson->getStringAttribute ("type") : juce::String();
        return type == "quiz" ? quizModule : type == "task" ? taskModule : lessonModule;
    }
}

//==============================================================================
QuizFinishComponent::QuizFinishComponent (ChallengeShell& shell, QuizComponent& quizToRestart)
    : owner (shell),
      quiz (quizToRestart),
      plate (EmbeddedPictures::get ("quizResultPlate")),
      starRow (EmbeddedPictures::get ("quizResultStarRow")),
      litStar (EmbeddedPictures::get ("quizResultStar")),
      nextLessonImage (EmbeddedPictures::get ("quizResultNextLesson")),
      nextLessonDownImage (EmbeddedPictures::get ("quizResultNextLessonDown")),
      nextSmallImage (EmbeddedPictures::get ("quizResultNextSmall")),
      nextSmallDownImage (EmbeddedPictures::get ("quizResultNextSmallDown")),
      exitImage (EmbeddedPictures::get ("quizResultExit")),
      exitDownImage (EmbeddedPictures::get ("quizResultExitDown")),
      tryAgainSmallImage (EmbeddedPictures::get ("quizResultTryAgain")),
      tryAgainSmallDownImage (EmbeddedPictures::get ("quizResultTryAgainDown")),
      tryAgainBigImage (EmbeddedPictures::get ("quizResultTryAgainBig")),
      tryAgainBigDownImage (EmbeddedPictures::get ("quizResultTryAgainBigDown"))
{
    setName ("FinishComponent");

    finalScoreLabel = makeLabel ("finalScoreLabel", TRANS ("FINAL SCORE") + ": ", kScoreFontHeight,
                                 juce::Justification::centredRight);
    addAndMakeVisible (*finalScoreLabel);

    commentLabel = makeLabel ("commentLabel", TRANS ("CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!"),
                              kTextFontHeight, juce::Justification::centredTop);
    addAndMakeVisible (*commentLabel);

    nextLessonButton = std::make_unique<MyImageButton> ("nextLessonButton");
    nextLessonButton->setButtonText ("Next Lesson");
    addChildComponent (*nextLessonButton);

    exitButton = std::make_unique<MyImageButton> ("exitButton");
    showButtonPictures (*exitButton, exitImage, exitDownImage);
    addChildComponent (*exitButton);

    tryAgainButton = std::make_unique<MyImageButton> ("tryAgainButton");
    tryAgainButton->setButtonText ("Repeat\nLesson");
    addChildComponent (*tryAgainButton);

    for (auto* button : { nextLessonButton.get(), exitButton.get(), tryAgainButton.get() })
        button->addListener (this);

    setSize (kWidth, kHeight);
}

QuizFinishComponent::~QuizFinishComponent() = default;

//==============================================================================
void QuizFinishComponent::resized()
{
    finalScoreLabel->setBounds (xOffset + 175, 139, 150, 26);
    commentLabel->setBounds (xOffset + 19, 172, 554, 62);
    exitButton->setBounds (xOffset + kExitButtonX, kSmallButtonY, kSmallButtonWidth, kSmallButtonHeight);
}

void QuizFinishComponent::paint (juce::Graphics& g)
{
    g.fillAll (kVeil);
    g.drawImageAt (plate, xOffset, kPlateY);
    g.drawImageAt (starRow, xOffset + kStarRowX, kStarRowY);

    for (int i = 0; i < starCount; ++i)
        g.drawImageAt (litStar, kFirstLitStarX + i * (litStar.getWidth() - 1), kStarRowY);
}

//==============================================================================
void QuizFinishComponent::setScore (int stars)
{
    starCount = juce::jlimit (0, kMaxLessonStars, stars);
    repaint();
    exitButton->setVisible (true);

    if (starCount >= 1)
    {
        showButtonPictures (*nextLessonButton, nextLessonImage, nextLessonDownImage);
        nextLessonButton->setBounds (xOffset + kMiddleButtonX, kMiddleButtonY, kLargeButtonWidth, kLargeButtonHeight);

        showButtonPictures (*tryAgainButton, tryAgainSmallImage, tryAgainSmallDownImage);
        tryAgainButton->setBounds (xOffset + kLeftButtonX, kSmallButtonY, kSmallButtonWidth, kSmallButtonHeight);
        tryAgainButton->setVisible (true);

        showResult();

        // Only a better result than the stored one is written.
        if (currentLessonXml != nullptr && currentLessonXml->getIntAttribute ("score") < starCount)
        {
            auto& user = owner.getUserProfile();
            currentLessonXml->setAttribute ("score", starCount);
            user.save();
            user.updateScores();
        }

        return;
    }

    showButtonPictures (*tryAgainButton, tryAgainBigImage, tryAgainBigDownImage);
    tryAgainButton->setBounds (xOffset + kMiddleButtonX, kMiddleButtonY, kLargeButtonWidth, kLargeButtonHeight);
    tryAgainButton->setVisible (true);

    showResult();
}

void QuizFinishComponent::showResult()
{
    passed = true;
    owner.getUserProfile().finishCurrentLesson();
    nextLessonButton->setVisible (true);

    if (starCount <= 0)
    {
        commentLabel->setText (TRANS (kNoStarComment), juce::dontSendNotification);
        showButtonPictures (*nextLessonButton, nextSmallImage, nextSmallDownImage);
        nextLessonButton->setBounds (getBoundsFromPicture (kSmallNextX, kSmallNextY, nextSmallImage));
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

void QuizFinishComponent::exitToHome()
{
    if (passed)
        owner.getUserProfile().advanceToNextLesson();

    owner.setModule (homeModule, true);
}

void QuizFinishComponent::buttonClicked (juce::Button* button)
{
    if (button == nextLessonButton.get())
    {
        auto& user = owner.getUserProfile();
        user.advanceToNextLesson();
        owner.setModule (getModuleForLesson (currentLessonXml), true);
    }
    else if (button == exitButton.get())
    {
        exitToHome();
    }
    else if (button == tryAgainButton.get())
    {
        passed = false;
        retry();
    }
}

} // namespace tonequill
