/*
 * Builds and draws the start screen of a course section. The constructor takes its texts from the
 * user profile and the section's XML, and decides there whether the start button appears. Painting
 * layers the pictures of the progress bar, the count box and the name plate beneath the labels,
 * measuring the bar's fill afresh from the same XML. The single button hands control to the course
 * host, which opens the lesson.
 */
#include "HomeComponent.h"

#include "app/settings/ProgramFlags.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kCaptionColour { 0xff5db6d4 };
    const juce::Colour kNameColour    { 0xffd8d8d8 };
    const juce::Colour kCountColour   { 0xffe3e3e3 };

    constexpr float kCaptionFontHeight = 20.0f;
    constexpr float kNextFontHeight = 12.0f;
    constexpr float kNameFontHeight = 15.7f;

    // Where the pictures go (the sizes are the pictures' own, times the scale).
    constexpr int kPlateX = 27, kPlateY = 164;
    constexpr int kBarX = 31, kBarY = 172;
    constexpr int kCountBoxX = 549, kCountBoxY = 172;
    constexpr int kNamePlateX = 95, kNamePlateY = 258;

    // The label belongs to the caller, who must keep the pointer for as long as the label is on
    // screen, because addAndMakeVisible does not take ownership.
    std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text,
                                            float fontHeight, juce::Colour colour)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, colour);
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        return label;
    }

    /** The picture stretched to (x, y, w, h), the size truncated to whole pixels. */
    void drawStretched (juce::Graphics& g, const juce::Image& image, int x, int y, float w, float h)
    {
        g.drawImage (image, x, y, (int) w, (int) h, 0, 0, image.getWidth(), image.getHeight());
    }
}

// With a bar of 500 pixels, 3 of 40 lessons give 37.5, so 37 pixels; 1 of 200 gives 2.5 and is
// raised to 5; 50 of 40 gives 625 and is cut to 500.
int getProgressFillWidth (int lessonsPassed, int totalLessons, int barWidth)
{
    if (totalLessons <= 0)
        return 0;

    // Worked out in double: as integers 3 / 40 would already be 0.
    const auto width = (double) lessonsPassed / (double) totalLessons * (double) barWidth;

    // A bar narrower than 5 pixels caps the raised fill at its own width. A negative count fails
    // the first test and ends up as 0 in the clamp below.
    if (width > 0.0 && width < (double) HomeComponent::kSmallestFill)
        return juce::jmin (HomeComponent::kSmallestFill, barWidth);

    // Clamped before the cast, so that no count of a hand-edited file overflows it.
    return (int) juce::jlimit (0.0, (double) juce::jmax (0, barWidth), width);
}

HomeComponent::HomeComponent (CourseHost& ownerToUse)
    : owner (ownerToUse)
{
    setName ("HomeComponent");

    startImage = EmbeddedPictures::get ("homeStart");
    startDownImage = EmbeddedPictures::get ("homeStartDown");
    progressPlate = EmbeddedPictures::get ("homeProgressPlate");
    barTrack = EmbeddedPictures::get ("homeBarTrack");
    barFill = EmbeddedPictures::get ("homeBarFill");
    barGloss = EmbeddedPictures::get ("homeBarGloss");
    countBox = EmbeddedPictures::get ("homeCountBox");
    countGloss = EmbeddedPictures::get ("homeCountGloss");
    namePlate = EmbeddedPictures::get ("homeNamePlate");

    lessonsComLabel = makeLabel ("lessonsComLabel", toDisplayUpperCase (TRANS ("LESSONS COMPLETED")),
                                 kCaptionFontHeight * scale, kCaptionColour);
    addAndMakeVisible (*lessonsComLabel);

    nextLessonLabel = makeLabel ("nextLessonLabel", TRANS ("NEXT LESSON:"), kNextFontHeight * scale, kCaptionColour);
    addAndMakeVisible (*nextLessonLabel);

    // The profile may have no props; the lesson name is then left blank.
    const auto* props = owner.getUserProfile().props.get();
    auto lessonText = props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String();

    // Only the exact text "true" counts as finished. This has to come before the name label and
    // the button are made, since it replaces the text of the one and clears the flag that shows
    // the other.
    if (currentSectionXml != nullptr && currentSectionXml->getStringAttribute ("finished") == "true")
    {
        lessonText = TRANS ("Congrats! You've finished. Now go forth and program...");
        lessonsRemain = false;
    }

    lessonNameLabel = makeLabel ("lessonNameLabel", lessonText, kNameFontHeight * scale, kNameColour);
    addAndMakeVisible (*lessonNameLabel);

    lessonCountLabel = makeLabel ("lessonCountLabel", {}, kNameFontHeight * scale, kCountColour);
    addAndMakeVisible (*lessonCountLabel);

    startLessonButton = std::make_unique<MyImageButton> ("startLessonButton");
    showButtonPictures (*startLessonButton, startImage, startDownImage);
    addChildComponent (*startLessonButton);
    startLessonButton->setVisible (lessonsRemain);
    startLessonButton->addListener (this);

    // An attribute that is absent reads as 0, so without a section or its counts the label shows
    // "0/0".
    const auto passed = currentSectionXml != nullptr ? currentSectionXml->getIntAttribute ("lessonsPassed") : 0;
    const auto total = currentSectionXml != nullptr ? currentSectionXml->getIntAttribute ("totalLessons") : 0;
    lessonCountLabel->setText (juce::String (passed) + "/" + juce::String (total), juce::dontSendNotification);
}

HomeComponent::~HomeComponent() = default;

// Three labels span the full width so that their centred text sits mid-screen. The scale changes
// label heights and the count's width; positions and the button's size are fixed.
void HomeComponent::resized()
{
    const auto w = getWidth();
    const auto s = scale;

    lessonsComLabel->setBounds (0, 138, w, (int) (26.0f * s));
    nextLessonLabel->setBounds (0, 263, w, (int) (16.0f * s));
    lessonNameLabel->setBounds (0, 286, w, (int) (22.0f * s));
    lessonCountLabel->setBounds (552, 176, (int) (64.0f * s), (int) (26.0f * s));
    startLessonButton->setBounds (249, 362, 147, 64);
}

// The order is the layering: track over plate, fill over track, gloss over fill. JUCE paints the
// child labels and the button after this, on top.
void HomeComponent::paint (juce::Graphics& g)
{
    const auto x = xOffset;
    const auto s = scale;
    const auto barHeight = (float) barTrack.getHeight() * s;

    drawStretched (g, progressPlate, x + kPlateX, kPlateY, (float) progressPlate.getWidth() * s,
                   (float) progressPlate.getHeight() * s);
    drawStretched (g, barTrack, x + kBarX, kBarY, (float) barTrack.getWidth() * s, barHeight);

    if (currentSectionXml != nullptr)
    {
        const auto fill = getProgressFillWidth (currentSectionXml->getIntAttribute ("lessonsPassed"),
                                                currentSectionXml->getIntAttribute ("totalLessons"),
                                                barFill.getWidth());
        // Source and target have the same width, so the fill picture is cropped and not squeezed:
        // a fill of 37 shows its left 37 columns.
        if (fill > 0)
            g.drawImage (barFill, x + kBarX, kBarY, fill, (int) barHeight, 0, 0, fill, barFill.getHeight());
    }

    drawStretched (g, barGloss, x + kBarX, kBarY, (float) barGloss.getWidth() * s, barHeight);
    drawStretched (g, countBox, kCountBoxX, kCountBoxY, (float) countBox.getWidth() * s, (float) countBox.getHeight() * s);
    drawStretched (g, countGloss, kCountBoxX, kCountBoxY, (float) countGloss.getWidth() * s, (float) countGloss.getHeight() * s);
    drawStretched (g, namePlate, kNamePlateX, kNamePlateY, (float) namePlate.getWidth() * s, (float) namePlate.getHeight() * s);
}

void HomeComponent::buttonClicked (juce::Button* button)
{
    if (button != startLessonButton.get())
        return;

    // Cleared first, so the flag is already false while the host starts the lesson.
    launchedFromContents = false;
    owner.startCurrentLesson();
}

} // namespace tonequill
