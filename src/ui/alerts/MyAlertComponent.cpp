/*
 * Lays out the message box and turns a press on one of its picture buttons into the caller's
 * answer. The constructor loads the keyword pictures, sets up the buttons from them, and its final
 * setSize runs resized(), which places the labels and buttons. A press arrives in buttonClicked,
 * which looks up the enclosing MyAlertWindow, writes its result flag and hides it. Pictures and
 * button tops are chosen once from the keywords, so changing a keyword member later does not
 * update them.
 */
#include "MyAlertComponent.h"
#include "MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

namespace
{
    struct KeywordPictures
    {
        const char* keyword;
        const char* picture;
        const char* pressedPicture;
    };

    // The row order fixes the indices in keywordImages: row i fills entries 2i and 2i + 1. "yes"
    // is row 3, so its pictures are entries 6 and 7.
    const KeywordPictures kKeywordPictures[] {
        { "close",   "alertClose",   "alertClosePressed" },
        { "reset",   "alertReset",   "alertResetPressed" },
        { "new",     "alertNew",     "alertNewPressed" },
        { "yes",     "alertYes",     "alertYesPressed" },
        { "no",      "alertNo",      "alertNoPressed" },
        { "cancel",  "alertCancel",  "alertCancelPressed" },
        { "stay",    "alertStay",    "alertStayPressed" },
        { "go back", "alertGoBack",  "alertGoBackPressed" },
        { "load",    "alertLoad",    "alertLoadPressed" },
        { "resume",  "alertResume",  "alertResumePressed" },
        { "restart", "alertRestart", "alertRestartPressed" },
        { "find",    "alertFind",    "alertFindPressed" },
        { "switch",  "alertSwitch",  "alertSwitchPressed" },
        { "import",  "alertImport",  "alertImportPressed" },
        { "choose",  "alertChoose",  "alertChoosePressed" },
    };

    // The constructor writes two images per row into an array sized by kNumKeywords, so a row
    // added without raising that count would write past its end.
    static_assert (std::size (kKeywordPictures) == MyAlertComponent::kNumKeywords,
                   "every keyword has its picture pair");

    const juce::String kPressedSuffix ("P");
    constexpr int kButtonTop = 136;
    constexpr int kChooseButtonTop = 134;       // the "choose" picture sits two pixels higher
    constexpr int kButtonHeight = 32;
    constexpr int kWideButtonWidth = 62;
    constexpr int kButtonWidth = 57;
    constexpr int kYesX = 237, kNoX = 317;      // two buttons
    constexpr int kSingleX = 269;               // one button

    const juce::Rectangle<int> kTitleBounds { 84, 40, 440, 26 };
    const juce::Rectangle<int> kMessageBounds { 112, 70, 392, 44 };
    constexpr float kTitleFontHeight = 18.0f;
    constexpr float kMessageFontHeight = 14.0f;
    const juce::Colour kMessageColour { 0xff434343 };
}

MyAlertComponent::MyAlertComponent (bool hasTwoButtons, const juce::String& title, const juce::String& yes,
                                    const juce::String& message, const juce::String& no)
    : twoButtons (hasTwoButtons),
      yesButtonY (kButtonTop),
      noButtonY (kButtonTop),
      yesKeyword (yes),
      noKeyword (no),
      titleLabel ("titleLabel", title),
      messageLabel ("messageLabel", message),
      yesButton ("yesButton"),
      noButton ("noButton")
{
    background = EmbeddedPictures::get ("alertBackground");

    // Has to run before setUpButton, which looks its pictures up in keywordImages and would find
    // empty images there.
    for (size_t i = 0; i < std::size (kKeywordPictures); ++i)
    {
        keywordImages[2 * i] = EmbeddedPictures::get (kKeywordPictures[i].picture);
        keywordImages[2 * i + 1] = EmbeddedPictures::get (kKeywordPictures[i].pressedPicture);
    }

    setUpButton (yesButton, yesKeyword, yesButtonY);
    setUpButton (noButton, noKeyword, noButtonY);

    addAndMakeVisible (titleLabel);
    titleLabel.setFont (juce::Font ("Arial Rounded MT Bold", kTitleFontHeight, juce::Font::plain));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setEditable (false, false, false);

    addAndMakeVisible (messageLabel);
    messageLabel.setFont (juce::Font ("Arial", kMessageFontHeight, juce::Font::plain));
    messageLabel.setJustificationType (juce::Justification::centredTop);
    messageLabel.setEditable (false, false, false);
    messageLabel.setColour (juce::Label::textColourId, kMessageColour);

    // Comes last because it triggers resized(), which reads the button tops that setUpButton may
    // have changed.
    setSize (kBoxWidth, kBoxHeight);
}

MyAlertComponent::~MyAlertComponent() = default;

// top refers to yesButtonY or noButtonY, so a "choose" button moves its own member from 136 to 134
// for the two-button layout.
void MyAlertComponent::setUpButton (MyImageButton& button, const juce::String& keyword, int& top)
{
    addAndMakeVisible (button);
    showButtonPictures (button, getImageForKeyword (keyword), getImageForKeyword (keyword + kPressedSuffix));

    if (keyword == "choose")
        top = kChooseButtonTop;

    button.addListener (this);
}

// Searches the table row by row, testing the plain keyword and then the one with the suffix:
// "restartP" matches at row 10 and gives entry 21.
juce::Image MyAlertComponent::getImageForKeyword (const juce::String& keyword) const
{
    for (size_t i = 0; i < std::size (kKeywordPictures); ++i)
    {
        const juce::String name (kKeywordPictures[i].keyword);

        if (keyword == name)
            return keywordImages[2 * i];

        if (keyword == name + kPressedSuffix)
            return keywordImages[2 * i + 1];
    }

    // A button with an unknown keyword ends up here for both pictures; it shows nothing but still
    // gets its normal bounds.
    return {};
}

int MyAlertComponent::buttonWidthForKeyword (const juce::String& keyword)
{
    return keyword == "go back" || keyword == "restart" ? kWideButtonWidth : kButtonWidth;
}

void MyAlertComponent::paint (juce::Graphics& g)
{
    // A background smaller than the box is centred at its own size; a larger one is shrunk to fit.
    g.drawImageWithin (background, 0, 0, kBoxWidth, kBoxHeight,
                       juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void MyAlertComponent::resized()
{
    titleLabel.setBounds (kTitleBounds);
    messageLabel.setBounds (kMessageBounds);

    if (twoButtons)
    {
        yesButton.setBounds (kYesX, yesButtonY, buttonWidthForKeyword (yesKeyword), kButtonHeight);
        noButton.setBounds (kNoX, noButtonY, buttonWidthForKeyword (noKeyword), kButtonHeight);
    }
    else
    {
        // The no button gets no bounds in this branch and stays 0 x 0, which keeps it unseen
        // although setUpButton made it visible.
        yesButton.setBounds (kSingleX, kButtonTop, buttonWidthForKeyword (yesKeyword), kButtonHeight);
    }

    // The window gives its content a border's worth less room: the box
    // keeps its size and covers the whole window.
    if (getParentComponent() != nullptr)
        centreWithSize (kBoxWidth, kBoxHeight);
}

void MyAlertComponent::buttonClicked (juce::Button* button)
{
    auto* window = findParentComponentOfClass<MyAlertWindow>();

    if (window == nullptr)
        return;

    // Written before the window is hidden, because the caller reads the flag once the modal loop
    // has returned. A null flag means the caller wants no answer.
    if (window->result != nullptr)
        *window->result = button == &yesButton;

    // Hides rather than deletes: the window is still inside its constructor, running the modal
    // loop, and hiding it is what lets that loop return.
    window->setVisible (false);
}

} // namespace tonequill
