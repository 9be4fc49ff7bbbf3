/*
 * Builds a lesson screen around a film player and lets the owner drive it. The constructor looks
 * up the film and makes the child components; isReady() counts polls and then calls start(), which
 * either shows the player and loads the film or aborts to Home. Both buttons move the user profile
 * on to the next lesson before the owner changes screens. resized() and setVisible() use the
 * children without null checks, so they may run only once the constructor has made them.
 */
#include "TaskComponent.h"

#include "app/settings/ProgramFlags.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/ContentPaths.h"

namespace tonequill
{

namespace
{
    const juce::Rectangle<int> kVideoBounds { 4, 37, 645, 551 };
    const juce::Rectangle<int> kLessonLabelBounds { 42, 4, 376, 28 };
    const juce::Rectangle<int> kXButtonBounds { 5, 2, 30, 31 };
    const juce::Point<int> kNextLessonButtonPlace { 523, 4 };
    const juce::Rectangle<int> kNextLessonLabelBounds { 576, 4, 74, 28 };

    constexpr int kVideoTop = 1;
    constexpr juce::uint32 kLabelTextColour = 0xffd8d8d8;
    constexpr float kLessonFontHeight = 14.0f;
    constexpr float kNextLessonFontHeight = 10.0f;

    std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text, float fontHeight)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (kLabelTextColour));
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        return label;
    }
}

TaskComponent::TaskComponent (LessonShell& ownerToUse)
    : owner (ownerToUse),
      closeImage (EmbeddedPictures::get ("lessonCloseImage")),
      closePressedImage (EmbeddedPictures::get ("lessonClosePressedImage")),
      launchImage (EmbeddedPictures::get ("taskLaunchImage")),
      launchPressedImage (EmbeddedPictures::get ("taskLaunchPressedImage"))
{
    auto& profile = owner.getUserProfile();
    // Without loaded properties the name stays empty, and that empty name also goes to the
    // last-lesson test below.
    const auto lessonName = profile.props != nullptr ? profile.props->getStringAttribute ("currentLesson") : juce::String();

    lessonLabel = makeLabel ("lessonLabel", toDisplayUpperCase (lessonName), kLessonFontHeight);
    addAndMakeVisible (*lessonLabel);

    nextLessonLabel = makeLabel ("nextLessonLabel", toDisplayUpperCase (TRANS ("Next Lesson")), kNextLessonFontHeight);
    // Added hidden, like the button it belongs to; the two are shown together once the last-lesson
    // test has passed.
    addChildComponent (*nextLessonLabel);

    xButton = std::make_unique<MyImageButton> ("xButton");
    showButtonPictures (*xButton, closeImage, closePressedImage);
    xButton->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*xButton);

    nextLessonButton = std::make_unique<MyImageButton> ("nextLessonButton");
    showButtonPictures (*nextLessonButton, launchImage, launchPressedImage);
    nextLessonButton->setMouseClickGrabsKeyboardFocus (false);
    addChildComponent (*nextLessonButton);

    for (auto* button : { xButton.get(), nextLessonButton.get() })
        button->addListener (this);

    if (! profile.isLastLesson (lessonName))
    {
        nextLessonButton->setVisible (true);
        nextLessonLabel->setVisible (true);
    }

    // The path and its check are settled once, here; start() relies on hasVideo and does not look
    // at the disk again.
    demonstrationFile = getDemonstrationFile (profile, true);
    hasVideo = juce::File::isAbsolutePath (demonstrationFile) && juce::File (demonstrationFile).existsAsFile();

    video = std::make_unique<MyVideoComponent> (owner, kVideoTop);
    addChildComponent (*video);

    resized();
}

TaskComponent::~TaskComponent() = default;

void TaskComponent::resized()
{
    video->setBounds (kVideoBounds);
    lessonLabel->setBounds (kLessonLabelBounds);
    xButton->setBounds (kXButtonBounds);
    nextLessonButton->setBoundsFromImage (kNextLessonButtonPlace.x, kNextLessonButtonPlace.y);
    nextLessonLabel->setBounds (kNextLessonLabelBounds);
}

// The player has a visible flag of its own and was added hidden, so showing the screen alone would
// leave it invisible.
void TaskComponent::setVisible (bool shouldBeVisible)
{
    video->setVisible (shouldBeVisible);
    Module::setVisible (shouldBeVisible);
}

bool TaskComponent::isReady()
{
    // The old count is compared: the first 23 calls see 0 to 22 and answer false, the next sees 23
    // and starts. The count is not reset, so a further call would run start() again.
    if (readyTicks++ < kPollsBeforeReady)
        return false;

    start();
    return true;
}

void TaskComponent::start()
{
    // The shell goes Home once this readiness check has returned.
    if (! hasVideo)
    {
        owner.abortToHome ("Demonstration is missing");
        return;
    }

    setVisible (true);
    video->playButton->addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));
    video->loadVideo (demonstrationFile);

    // triggerClick() posts a message, so the click is handled after start() has returned. A film
    // that is already playing gets no click.
    if (! video->video->isPlaying())
        video->playButton->triggerClick();
}

void TaskComponent::buttonClicked (juce::Button* button)
{
    auto& profile = owner.getUserProfile();

    if (button == xButton.get())
    {
        lessonInProgress = false;
        profile.advanceToNextLesson();
        owner.setModule (homeModule, true);
    }
    else if (button == nextLessonButton.get())
    {
        // startCurrentLesson() is given no lesson, so the profile has to be moved on before the
        // call.
        profile.advanceToNextLesson();
        owner.startCurrentLesson();
    }
}

} // namespace tonequill
