/*
 * Lays out the feedback form, passes what the user typed to an EmailSender and shows how the send
 * ended. submit() fills in the sender and starts its thread, timerCallback() polls `finished`, and
 * showResult() turns the outcome into the status line. The `sending` flag spans that whole path
 * and keeps a second submit out. The worker never calls into the form; the form reads the sender's
 * results only after `finished` is set. FeedbackWindow wraps the form in a modal dialog that ends
 * by being hidden.
 */
#include "FeedbackWindow.h"

#include "EmailSender.h"
#include "ServiceSettings.h"
#include "app/settings/CrashReports.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/fields/MyTextEditor.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

namespace
{
    const juce::Colour kWindowColour { 0xffd3d3d3 };
    const juce::Colour kLabelTextColour { 0xff434343 };
    const juce::Colour kHintColour { 0x63000000 };
    constexpr float kLabelFontHeight = 15.0f;
    constexpr float kEditorFontHeight = 14.0f;
    constexpr int kLoggedReplyLength = 200;     // enough of an error page to tell what answered

    // The positions are pixels within the form's fixed 500 x 303 area; the buttons have only a
    // corner here, as their size comes from their pictures.
    const juce::Rectangle<int> kMessageLabel { 16, 4, 520, 48 };
    const juce::Rectangle<int> kLoadLabel { 112, 252, 304, 32 };
    const juce::Rectangle<int> kEmailText { 19, 50, 250, 23 };
    const juce::Rectangle<int> kTextBox { 19, 80, 459, 158 };
    const juce::Point<int> kSubmitButton { 19, 250 };
    const juce::Point<int> kCloseButton { 422, 255 };

    std::unique_ptr<juce::Label> makeLabel (const juce::String& name)
    {
        auto label = std::make_unique<juce::Label> (name, juce::String());
        label->setFont (juce::Font ("Arial", kLabelFontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, kLabelTextColour);
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        return label;
    }

    juce::Font editorFont() { return { "Arial", kEditorFontHeight, juce::Font::plain }; }
}

FeedbackComponent::FeedbackComponent (const juce::Array<juce::File>* files, bool recordReports,
                                      const juce::String& messageText, const juce::String& emptyMessageHint,
                                      juce::Colour emptyMessageHintColour, std::unique_ptr<EmailSender> senderToOwn)
    : sender (std::move (senderToOwn)),
      background (EmbeddedPictures::get ("feedbackBackground")),
      textBoxImage (EmbeddedPictures::get ("feedbackTextBox")),
      submitImage (EmbeddedPictures::get ("feedbackSubmit")),
      submitDownImage (EmbeddedPictures::get ("feedbackSubmitPressed")),
      closeImage (EmbeddedPictures::get ("feedbackClose")),
      closeDownImage (EmbeddedPictures::get ("feedbackClosePressed")),
      attachedFiles (files),
      recordCrashReports (recordReports)
{
    messageLabel = makeLabel ("messageLabel");
    addAndMakeVisible (*messageLabel);

    loadLabel = makeLabel ("loadLabel");
    addAndMakeVisible (*loadLabel);

    // Made before the two text editors, because both are handed its pointer.
    submitButton = std::make_unique<MyImageButton> ("submitButton");
    addAndMakeVisible (*submitButton);
    showButtonPictures (*submitButton, submitImage, submitDownImage);
    submitButton->addListener (this);

    textBox = std::make_unique<MyTextEditor> (submitButton.get(), "textBox");
    addAndMakeVisible (*textBox);
    textBox->backgroundImage = textBoxImage;
    textBox->returnClicksButton = false;
    textBox->setMultiLine (true, true);
    textBox->setReturnKeyStartsNewLine (true);
    textBox->setScrollbarsShown (true);     // a long message scrolls within the box
    textBox->setFont (editorFont());
    textBox->setTextToShowWhenEmpty (TRANS ("Message"), kHintColour);
    textBox->setEscapeAndReturnKeysConsumed (false);    // Escape closes the dialog from here too

    emailText = std::make_unique<MyTextEditor> (submitButton.get(), "emailText");
    addAndMakeVisible (*emailText);
    emailText->setTextToShowWhenEmpty (TRANS ("Your Email"), kHintColour);
    emailText->setFont (editorFont());
    // Set without a change notification, since this is the starting value and not the user's
    // typing.
    emailText->setText (sender->email, false);
    emailText->setEscapeAndReturnKeysConsumed (false);

    closeButton = std::make_unique<MyImageButton> ("closeButton");
    addAndMakeVisible (*closeButton);
    showButtonPictures (*closeButton, closeImage, closeDownImage);
    closeButton->addListener (this);

    messageLabel->setText (messageText, juce::dontSendNotification);
    // Replaces the "Message" hint set above, so it has to come after it.
    if (emptyMessageHint.isNotEmpty())
        textBox->setTextToShowWhenEmpty (emptyMessageHint, emptyMessageHintColour);

    // Comes last because it triggers resized(), which places every control and would meet null
    // pointers if one were not made yet.
    setSize (componentWidth, componentHeight);
}

FeedbackComponent::~FeedbackComponent()
{
    // Nothing is shown once the dialog goes; the sender then cancels and waits.
    stopTimer();
    // The sender is the first member declared and would otherwise be destroyed last, after the
    // controls. Resetting it here ends the worker while the rest of the form still exists.
    sender.reset();
}

//==============================================================================
void FeedbackComponent::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void FeedbackComponent::resized()
{
    messageLabel->setBounds (kMessageLabel);
    loadLabel->setBounds (kLoadLabel);
    emailText->setBounds (kEmailText);
    textBox->setBounds (kTextBox);
    submitButton->setBounds (getBoundsFromPicture (kSubmitButton.x, kSubmitButton.y, submitImage));
    closeButton->setBounds (getBoundsFromPicture (kCloseButton.x, kCloseButton.y, closeImage));
}

void FeedbackComponent::buttonClicked (juce::Button* button)
{
    if (button == submitButton.get())
    {
        submit();
    }
    else if (button == closeButton.get())
    {
        // The form does not know its window, so it looks it up among its parents; outside a
        // DialogWindow the button does nothing.
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
    }
}

void FeedbackComponent::submit()
{
    if (sending)
        return;

    // Only an empty field is turned away; the address is not checked for its form.
    if (emailText->getText().isEmpty())
    {
        MyAlertWindow box (0, TRANS ("Please fill in your email so we can respond"), "close", {}, nullptr, {});
        return;
    }

    // A finished send's thread may still be on its way out.
    sender->waitForThreadToExit (-1);

    // The wait above has ended any earlier worker, so these fields can be written without a lock.
    sender->email = emailText->getText();
    sender->message = textBox->getText();
    // Clears the last result, so that the row of ">" starts from nothing and not behind an old
    // message.
    loadLabel->setText ({}, juce::dontSendNotification);
    sending = true;

    if (sender->endpoint.isEmpty())
    {
        // No service to reach: the failure shows at once, and nothing is opened.
        sender->finished = true;
        sender->delivered = false;
        showResult();
        return;
    }

    // Cleared before the timer starts: after an earlier send it is still true, and a tick that
    // came before run() cleared it would show the old result as the new one.
    sender->finished = false;
    startTimer (kPollMs);
    sender->startThread();
}

void FeedbackComponent::timerCallback()
{
    if (! sender->finished)
    {
        // At 40 characters the next ">" makes 41, which is over the limit, so the line is emptied.
        // One round is 41 ticks of 30 ms, about 1.2 seconds.
        auto text = loadLabel->getText() + ">";
        if (text.length() > kLongestProgressRow)
            text.clear();
        loadLabel->setText (text, juce::dontSendNotification);
        return;
    }

    // Stopped before the result is shown, so that one send is reported once.
    stopTimer();
    showResult();
}

void FeedbackComponent::showResult()
{
    // Released on success and failure alike, so the user can press SUBMIT again with the texts
    // still in place.
    sending = false;

    if (! sender->delivered)
    {
        // The log gets at most the first 200 characters of the reply, while the user sees only the
        // general message with the support contact.
        juce::Logger::writeToLog ("Feedback was not delivered: " + sender->reply.substring (0, kLoggedReplyLength));
        loadLabel->setText (TRANS ("Connection failed. Please email your message to ")
                                + ServiceSettings::load().getSupportContact() + ".",
                            juce::dontSendNotification);
        return;
    }

    loadLabel->setText (TRANS ("Sent!"), juce::dontSendNotification);

    // Reached only after a delivered send: reports from a failed one stay unrecorded. A form built
    // with recordCrashReports false records nothing, even with files attached.
    if (recordCrashReports && attachedFiles != nullptr && ! attachedFiles->isEmpty())
        recordSentCrashReports (*attachedFiles);
}

//==============================================================================
FeedbackWindow::FeedbackWindow (const juce::String& title, FeedbackComponent* form)
    : juce::DialogWindow (title, kWindowColour, true, true),
      content (form)
{
    // The window takes ownership and deletes the form with itself; `content` is only a plain
    // pointer to it. The false keeps the window from resizing itself to fit the form.
    setContentOwned (content, false);
}

FeedbackWindow::~FeedbackWindow() = default;

void FeedbackWindow::showModal()
{
    runModalDialog (*this, content, FeedbackComponent::componentWidth, FeedbackComponent::componentHeight);
}

void FeedbackWindow::closeButtonPressed()
{
    // Only hides, because the window belongs to the caller's stack; the form and its sender go
    // when the caller's scope ends.
    setVisible (false);
}

} // namespace tonequill
