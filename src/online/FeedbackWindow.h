#pragma once

// The feedback dialog of "Send Feedback" and "Send Score": an explanation,
// the user's e-mail address (filled in from the settings file when it holds
// one), the message, SUBMIT and CLOSE, and a status line. SUBMIT hands the
// texts to the form's EmailSender and starts it; while it runs the status
// line grows a row of ">" every 30 ms (never longer than 40, then it starts
// again), and once it has finished the line says "Sent!" or that the
// connection failed, with the support address. A feedback send that arrived
// records its crash reports as sent, so they are offered only once.
//
// SUBMIT is ignored while a send runs, so the texts the worker reads never
// change under it; without an e-mail address it asks for one and sends
// nothing. Closing the dialog (CLOSE, the title bar, Escape) during a send
// cancels the request: the form stops polling first, so nothing is written
// into a closed dialog, and the sender waits for its thread.
//
// The command builds the window on its stack, with the form and its sender,
// and runs it:
//
//     FeedbackWindow window (TRANS ("Send Feedback"),
//                            new FeedbackComponent (&files, true, explanation, {}, {},
//                                                   std::make_unique<EmailSender> (email, {}, &files, 0.0f, false)));
//     window.showModal();      // returns once it has been closed
//
// Message thread.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class EmailSender;
class MyImageButton;
class MyTextEditor;

class FeedbackComponent : public juce::Component,
                          public juce::Button::Listener,
                          public juce::Timer
{
public:
    static constexpr int componentWidth = 500;
    static constexpr int componentHeight = 303;
    static constexpr int kPollMs = 30;
    static constexpr int kLongestProgressRow = 40;

    /** The attachment list (may be null) must outlive the component. An
        empty hint keeps "Message" in the empty message box. The e-mail field
        starts with the sender's address. */
    FeedbackComponent (const juce::Array<juce::File>* attachedFiles, bool recordCrashReports,
                       const juce::String& messageText, const juce::String& emptyMessageHint,
                       juce::Colour emptyMessageHintColour, std::unique_ptr<EmailSender> sender);
    ~FeedbackComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    /** Whether a send has started and its result is not shown yet. */
    bool isSending() const noexcept { return sending; }

    //==============================================================================
    std::unique_ptr<EmailSender> sender;

    // The pictures, declared before the controls that point at them.
    juce::Image background, textBoxImage, submitImage, submitDownImage, closeImage, closeDownImage;

    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<MyTextEditor> emailText;
    std::unique_ptr<MyTextEditor> textBox;
    std::unique_ptr<MyImageButton> submitButton;
    std::unique_ptr<juce::Label> loadLabel;
    std::unique_ptr<MyImageButton> closeButton;

    const juce::Array<juce::File>* attachedFiles;   // the caller's list; may be null
    bool recordCrashReports;

private:
    void submit();
    void showResult();

    bool sending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeedbackComponent)
};

class FeedbackWindow : public juce::DialogWindow
{
public:
    /** Light grey, closed by Escape too; takes the form as its content. */
    FeedbackWindow (const juce::String& title, FeedbackComponent* form);
    ~FeedbackWindow() override;

    /** Centred at 500 x 303, not resizable, modal, in front; returns when hidden. */
    void showModal();

    /** Hides the window, which ends its modal loop. */
    void closeButtonPressed() override;

    FeedbackComponent* content = nullptr;   // owned by the window as its content

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeedbackWindow)
};

} // namespace tonequill
