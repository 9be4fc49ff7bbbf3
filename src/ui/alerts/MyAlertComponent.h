#pragma once

// The content of the program's message box: a fixed 587 x 216 layout of a
// background picture, a title line, a message of up to about three lines and
// one or two picture buttons named by keywords ("close", "yes", "cancel",
// "resume", "restart", ...). A button press tells the enclosing MyAlertWindow
// the answer and closes it. Message thread.

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/buttons/MyImageButton.h"

namespace tonequill
{

class MyAlertComponent : public juce::Component,
                         public juce::Button::Listener
{
public:
    static constexpr int kNumKeywords = 15;
    static constexpr int kBoxWidth = 587;
    static constexpr int kBoxHeight = 216;

    /** Builds the buttons from the keywords and the two labels; the no
        button is built also for a one-button box, which never shows it. */
    MyAlertComponent (bool twoButtons, const juce::String& title, const juce::String& yesKeyword,
                      const juce::String& message, const juce::String& noKeyword);
    ~MyAlertComponent() override;

    /** The picture of a keyword, or its pressed picture for the keyword
        followed by "P"; compared exactly, case and all. Any other text gives
        an empty image. */
    juce::Image getImageForKeyword (const juce::String& keyword) const;

    /** The width a keyword's button is laid out at: 62 for "go back" and
        "restart", 57 for every other keyword. */
    static int buttonWidthForKeyword (const juce::String& keyword);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Writes whether the yes button was pressed to the window's result flag
        (when it has one) and hides the window, which ends its modal loop. */
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    bool twoButtons;
    int yesButtonY, noButtonY;
    int boxWidth = kBoxWidth, boxHeight = kBoxHeight;
    juce::String yesKeyword, noKeyword;
    juce::Image background;
    juce::Label titleLabel, messageLabel;
    std::array<juce::Image, 2 * kNumKeywords> keywordImages;    // per keyword its picture, then its pressed picture
    MyImageButton yesButton, noButton;

private:
    void setUpButton (MyImageButton& button, const juce::String& keyword, int& top);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAlertComponent)
};

} // namespace tonequill
