#pragma once

// The worker that posts one feedback or score form to the maker's feedback
// service, {feedback base}/sendFeedback.php, and keeps the answer. The form,
// in this order:
//
//     blank=blank, email, message, language=english, version=1.6.503,
//     numOfFiles, then for a score only levelLesson and score, then
//     file0, file1, ... (each under its own file name, as "text/xml")
//
// multipart when a file is attached, URL-encoded otherwise, posted by
// juce::URL: what the user typed goes into the form and nowhere else. The
// e-mail address goes out as one line (without CR and LF), so that a pasted
// text cannot add lines to the mail the service writes from it.
//
// The send has arrived when the service answered with a 2xx status and its
// reply (less trailing line feeds) is anything but "Connection failed"; an
// empty 2xx reply counts. Anything else (no connection, an error page, the
// service's own "Connection failed") is a failure.
//
// The feedback form copies the texts in, starts the thread, and reads
// `delivered` once `finished` is set. Destroying the sender cancels a request
// in progress and waits for the thread, which ends by itself within curl's
// next step; it is never killed.
//
// Message thread, except run() on the thread "Email Sender".

#include <atomic>
#include <memory>
#include <mutex>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** The score as a standard output stream writes a double by default: six
    significant digits, no decimal point for a whole number ("85", "85.5",
    "33.3333"). */
juce::String formatFeedbackScore (double score);

/** The text without its carriage returns and line feeds. */
juce::String toOneLine (const juce::String& text);

/** Whether an answer means the form arrived (see above). */
bool isFeedbackDelivered (int statusCode, const juce::String& reply);

class EmailSender : public juce::Thread
{
public:
    /** files may be null (nothing attached); the list must outlive the sender. */
    EmailSender (const juce::String& email, const juce::String& levelLesson, const juce::Array<juce::File>* files,
                 float score, bool sendScore);
    ~EmailSender() override;

    /** The request as it is posted to the endpoint. */
    juce::URL makeRequest() const;

    void run() override;

    /** Stops a request in progress at curl's next step, and any not yet opened. */
    void cancel();

    //==============================================================================
    juce::URL endpoint;                     // from the service settings; empty while unset
    int timeoutMs;
    juce::String email;                     // set before the thread starts
    juce::String message;
    juce::String levelLesson;
    const juce::Array<juce::File>* files;
    float score;
    bool sendScore;

    // Written by the worker: reply and delivered first, then finished.
    juce::String reply;
    bool delivered = false;
    std::atomic<bool> finished { false };

private:
    std::mutex streamLock;
    std::unique_ptr<juce::WebInputStream> stream;   // guarded by streamLock
    bool cancelled = false;                         // guarded by streamLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmailSender)
};

} // namespace tonequill
