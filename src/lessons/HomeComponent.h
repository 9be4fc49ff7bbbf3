#pragma once

// The Home screen (module kind 1): how many lessons of the current section
// (the lesson pack being studied) the user has passed, as a bar and as a
// count, the name of the next lesson and a START LESSON button that opens it.
// A finished section shows a closing sentence in place of the lesson's name
// and no button. The content component shows it after start-up, after every
// lesson and whenever the user leaves a screen, and writes "Hey" and the
// user's name in the status line itself.
//
// Its texts, the count among them, are read once when it is built; the bar
// reads the section's counts again at every paint. Ready at once, it keeps
// every other default of Module. Message thread only.

#include <memory>
#include "CourseHost.h"
#include "ui/screens/Module.h"
#include "ui/buttons/MyImageButton.h"

namespace tonequill
{

/** How many pixels of the bar's fill show a share of passed lessons:
    passed / total x barWidth, 0 when the total is 0 or less; a share above 0
    and below 5 pixels shows as 5, any other is truncated. Counts come from
    the user file, so the result is kept within 0 and barWidth. */
int getProgressFillWidth (int lessonsPassed, int totalLessons, int barWidth);

class HomeComponent : public Module,
                      public juce::Button::Listener
{
public:
    explicit HomeComponent (CourseHost& owner);
    ~HomeComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** START LESSON: the table of contents follows the current lesson again
        from the next visit of Home, and the current lesson opens. */
    void buttonClicked (juce::Button*) override;

    /** The smallest fill that a share above none shows. */
    static constexpr int kSmallestFill = 5;

    CourseHost& owner;
    std::unique_ptr<juce::Label> lessonsComLabel;
    std::unique_ptr<juce::Label> nextLessonLabel;
    std::unique_ptr<juce::Label> lessonNameLabel;
    std::unique_ptr<juce::Label> lessonCountLabel;
    std::unique_ptr<MyImageButton> startLessonButton;

    juce::Image startImage, startDownImage, progressPlate, barTrack, barFill, barGloss,
                countBox, countGloss, namePlate;

    int xOffset = 0;           // left offset of the progress row
    float scale = 1.0f;        // size factor of the fonts and of most pictures
    bool lessonsRemain = true; // the section is not finished; START LESSON is shown

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HomeComponent)
};

} // namespace tonequill
