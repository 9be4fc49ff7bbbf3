/*
 * Shows a lesson's result as stars on a plate, with buttons to go on, repeat, leave or share.
 * setScore drives it: the star count picks the button layout, then showResult adds to that, and a
 * better score is stored. passLesson marks the lesson as finished and sets the passed flag, which
 * exitToHome reads and a retry clears. The current lesson moves on only when the user leaves
 * through the next or exit button.
 */
#include "FinishComponent.h"

#include "ui/screens/Module.h"
#include "ShareLink.h"
#include "app/settings/InstallationValue.h"
#include "ui/dialogs/WebBrowser.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/CourseTree.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    // Black at 80 percent opacity (0xcc of 0xff), so what lies behind still shows faintly.
    const juce::Colour kVeil { 0xcc000000 };
    const juce::Colour kTextColour { 0xff434343 };

    constexpr float kScoreFontHeight = 16.0f;
    constexpr float kTextFontHeight = 12.0f;

    constexpr int kPlateY = 107;
    constexpr int kStarRowX = 326, kStarRowY = 142;   // the row's x is relative to the plate
    constexpr int kFirstLitStarX = 349;               // the lit stars' are not

    // The large button in the middle of the lower band, and the small one left of it.
    constexpr int kMiddleButtonX = 248, kMiddleButtonY = 273, kLargeButtonWidth = 107, kLargeButtonHeight = 71;
    constexpr int kLeftButtonX = 90, kSmallButtonY = 285, kSmallButtonWidth = 85, kSmallButtonHeight = 44;
    constexpr int kExitButtonX = 432;
    constexpr int kSmallNextButtonX = 101;   // not moved by xOffset
    constexpr int kShareButtonWidth = 57, kShareButtonHeight = 32, kShareButtonGap = 5;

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
}

FinishComponent::FinishComponent (CourseHost& ownerToUse)
    : owner (ownerToUse)
{
    setName ("FinishComponent");
    // Must be set before setSize below, whose resized call places the children by it.
    xOffset = 25;

    // The pictures stay in members because setScore and showSmallNextLessonButton swap them on the
    // buttons long after construction.
    plate = EmbeddedPictures::get ("finishPlate");
    starRow = EmbeddedPictures::get ("finishStarRow");
    litStar = EmbeddedPictures::get ("finishStar");
    nextLessonImage = EmbeddedPictures::get ("finishNextLesson");
    nextLessonDownImage = EmbeddedPictures::get ("finishNextLessonDown");
    exitImage = EmbeddedPictures::get ("finishExit");
    exitDownImage = EmbeddedPictures::get ("finishExitDown");
    tryAgainSmallImage = EmbeddedPictures::get ("finishTryAgainSmall");
    tryAgainSmallDownImage = EmbeddedPictures::get ("finishTryAgainSmallDown");
    tryAgainBigImage = EmbeddedPictures::get ("finishTryAgainBig");
    tryAgainBigDownImage = EmbeddedPictures::get ("finishTryAgainBigDown");
    facebookImage = EmbeddedPictures::get ("finishShareFirst");
    facebookDownImage = EmbeddedPictures::get ("finishShareFirstDown");
    twitterImage = EmbeddedPictures::get ("finishShareSecond");
    twitterDownImage = EmbeddedPictures::get ("finishShareSecondDown");
    nextSmallImage = EmbeddedPictures::get ("finishNextSmall");
    nextSmallDownImage = EmbeddedPictures::get ("finishNextSmallDown");

    finalScoreLabel = makeLabel ("finalScoreLabel", TRANS ("FINAL SCORE") + ": ", kScoreFontHeight,
                                 juce::Justification::centredRight);
    addAndMakeVisible (*finalScoreLabel);

    commentLabel = makeLabel ("commentLabel", TRANS ("CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!"),
                              kTextFontHeight, juce::Justification::centredTop);
    addAndMakeVisible (*commentLabel);

    shareLabel = makeLabel ("shareLabel", toDisplayUpperCase (TRANS ("SHARE YOUR SUCCESS!")), kTextFontHeight,
                            juce::Justification::centredTop);
    // Added hidden, like the buttons below; setScore decides which of them a result shows.
    addChildComponent (*shareLabel);

    // Gets no pictures or bounds yet, because both depend on the result.
    nextLessonButton = std::make_unique<MyImageButton> ("nextLessonButton");
    nextLessonButton->setButtonText ("Next Lesson");
    addChildComponent (*nextLessonButton);

    exitButton = std::make_unique<MyImageButton> ("exitButton");
    showButtonPictures (*exitButton, exitImage, exitDownImage);
    addChildComponent (*exitButton);

    tryAgainButton = std::make_unique<MyImageButton> ("tryAgainButton");
    tryAgainButton->setButtonText ("Repeat\nLesson");
    addChildComponent (*tryAgainButton);

    facebookButton = std::make_unique<MyImageButton> ("facebookButton");
    showButtonPictures (*facebookButton, facebookImage, facebookDownImage);
    addChildComponent (*facebookButton);

    twitterButton = std::make_unique<MyImageButton> ("twitterButton");
    showButtonPictures (*twitterButton, twitterImage, twitterDownImage);
    addChildComponent (*twitterButton);

    // One listener serves all five; buttonClicked tells them apart by pointer.
    for (auto* button : { nextLessonButton.get(), exitButton.get(), tryAgainButton.get(),
                          facebookButton.get(), twitterButton.get() })
        button->addListener (this);

    // Comes last because the size change calls resized, which dereferences the labels and buttons
    // made above.
    setSize (kWidth, kHeight);
}

FinishComponent::~FinishComponent() = default;

//==============================================================================
void FinishComponent::resized()
{
    const auto x = xOffset;

    finalScoreLabel->setBounds (x + 175, 139, 150, 26);
    commentLabel->setBounds (x + 19, 172, 554, 62);
    shareLabel->setBounds (x + 150, 200, 150, 13);
    // Half the label's height above its top, taken in fractions and truncated: 193.
    facebookButton->setBounds (shareLabel->getRight(), (int) ((double) shareLabel->getY() - shareLabel->getHeight() / 2.0),
                               kShareButtonWidth, kShareButtonHeight);
    // With xOffset at 25 the label ends at 325, the first button spans 325 to 382 and this one
    // starts at 387.
    twitterButton->setBounds (facebookButton->getRight() + kShareButtonGap, facebookButton->getY(),
                              kShareButtonWidth, kShareButtonHeight);
    // The next and try again buttons are not placed here: their size and position change with the
    // result, so setScore sets them together with the pictures.
    exitButton->setBounds (x + kExitButtonX, kSmallButtonY, kSmallButtonWidth, kSmallButtonHeight);
}

void FinishComponent::paint (juce::Graphics& g)
{
    g.fillAll (kVeil);
    g.drawImageAt (plate, xOffset, kPlateY);
    g.drawImageAt (starRow, xOffset + kStarRowX, kStarRowY);

    // Each star starts one pixel less than its width after the previous one, so neighbours overlap
    // by a pixel: a picture 30 wide would be drawn at 349, 378 and 407.
    for (int i = 0; i < juce::jmin (starCount, kMaxLessonStars); ++i)
        g.drawImageAt (litStar, kFirstLitStarX + i * (litStar.getWidth() - 1), kStarRowY);
}

//==============================================================================
void FinishComponent::setScore (int stars)
{
    const auto x = xOffset;
    // Clamped once here, as the count is later drawn, stored as the score and put into the share
    // link.
    starCount = juce::jlimit (0, kMaxLessonStars, stars);
    repaint();

    exitButton->setVisible (true);

    // One star is enough to pass: the large middle place goes to the next button and try again
    // moves to the small place on the left.
    if (starCount >= 1)
    {
        showButtonPictures (*nextLessonButton, nextLessonImage, nextLessonDownImage);
        nextLessonButton->setBounds (x + kMiddleButtonX, kMiddleButtonY, kLargeButtonWidth, kLargeButtonHeight);
        nextLessonButton->setVisible (true);

        showButtonPictures (*tryAgainButton, tryAgainSmallImage, tryAgainSmallDownImage);
        tryAgainButton->setBounds (x + kLeftButtonX, kSmallButtonY, kSmallButtonWidth, kSmallButtonHeight);
        tryAgainButton->setVisible (true);

        setShareRowVisible (true);

        // Called after the standard layout, so that whatever it changes on the buttons is not
        // overwritten.
        showResult();

        // The stored score only ever rises here: with 2 stored, a repeat that earns 1 leaves it at
        // 2. A lesson without the attribute reads as 0, so its first star is saved.
        if (currentLessonXml != nullptr && currentLessonXml->getIntAttribute ("score") < starCount)
        {
            auto& user = owner.getUserProfile();
            currentLessonXml->setAttribute ("score", starCount);
            user.save();
            user.updateScores();
        }

        // Follows the storing of the score because the rows are built from the user's progress.
        owner.refreshSidebar();
        return;
    }

    // NEXT LESSON may still show from a pass before a retry; the large TRY
    // AGAIN takes its place, and a quiz's showResult brings back a small one.
    nextLessonButton->setVisible (false);

    showButtonPictures (*tryAgainButton, tryAgainBigImage, tryAgainBigDownImage);
    tryAgainButton->setBounds (x + kMiddleButtonX, kMiddleButtonY, kLargeButtonWidth, kLargeButtonHeight);
    tryAgainButton->setVisible (true);

    setShareRowVisible (false);

    // A result without stars stores no score and leaves the table of contents as it was.
    showResult();
}

void FinishComponent::setShareRowVisible (bool visible)
{
    shareLabel->setVisible (visible);
    facebookButton->setVisible (visible);
    twitterButton->setVisible (visible);
}

void FinishComponent::passLesson()
{
    // Remembered for exitToHome, since finishing the lesson here does not yet call for the next
    // one; the user may still repeat it.
    passed = true;
    owner.getUserProfile().finishCurrentLesson();
    nextLessonButton->setVisible (true);
}

void FinishComponent::showSmallNextLessonButton()
{
    // Changes only picture and place, not visibility. The size comes from the picture itself,
    // unlike the fixed sizes used in setScore.
    showButtonPictures (*nextLessonButton, nextSmallImage, nextSmallDownImage);
    nextLessonButton->setBounds (kSmallNextButtonX, kSmallButtonY, nextSmallImage.getWidth(), nextSmallImage.getHeight());
}

void FinishComponent::exitToHome()
{
    // Leaving after a pass advances just as the next button does; leaving after a failed or
    // abandoned repeat keeps the current lesson.
    if (passed)
        owner.getUserProfile().advanceToNextLesson();

    // Stays the last statement: the switch deletes the screen shown now before it returns, so no
    // member may be used afterwards.
    owner.setModule (homeModule, true);
}

void FinishComponent::openShareLink (juce::Button* button)
{
    const auto& user = owner.getUserProfile();
    const auto site = button == facebookButton.get() ? "facebook" : "twitter";
    const auto lessonName = user.props != nullptr ? user.props->getStringAttribute ("currentLesson") : juce::String();
    const auto identifier = makeShareIdentifier (getInstallationValue(), user.username);
    // Shares the stars of the result on display, which can be fewer than the best score stored for
    // the lesson.
    const auto address = makeShareUrl (owner.getSharePageUrl(), site, starCount, lessonName, identifier);

    // With an empty address the click does nothing.
    if (! address.isEmpty())
        WebBrowser::open (address);
}

void FinishComponent::buttonClicked (juce::Button* button)
{
    if (button == nextLessonButton.get())
    {
        // Advancing comes first because startCurrentLesson opens whichever lesson is current by
        // then, and it deletes the shown screen before returning.
        owner.getUserProfile().advanceToNextLesson();
        owner.startCurrentLesson();
    }
    else if (button == exitButton.get())
    {
        exitToHome();
    }
    else if (button == tryAgainButton.get())
    {
        // Cleared before the new attempt starts; otherwise a user who passed, chose to repeat and
        // then left midway would still be moved to the next lesson.
        passed = false;
        retry();
    }
    else if (button == facebookButton.get() || button == twitterButton.get())
    {
        openShareLink (button);
    }
}

} // namespace tonequill
