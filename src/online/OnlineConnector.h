#pragma once

// Runs one web request at a time in the background and animates a status
// label meanwhile: the label shows baseText, then one more stepText every
// 100 ms, starting again at baseText once the text is longer than the limit
// (counted in characters); afterwards the label's previous text comes back,
// without a change notification, and the reply goes to the listener. The
// content component owns the one connector, with its status line as the
// label and itself as the listener.
//
// A request is a form-encoded POST of the URL's parameters with the
// connection time-out of the service settings. Whatever the status, the
// whole body is the reply; no connection, a transfer that breaks off, or a
// body of exactly "error" make the reply "error", which shows the connection
// alert (with the support address) instead of calling the listener. An
// address that is empty (its service is not set) or that the address rule
// refuses gives "error" at once, without a connection.
//
// connect() while a request runs is ignored: the running request keeps its
// address, name and label, and its reply comes back once.
//
// The request is a juce::WebInputStream that the worker holds under a lock.
// Destroying the connector cancels that stream and then waits for the worker
// for as long as it takes (curl's loop notices within about a second): the
// worker is never killed, which could leave curl's locks held, and the
// listener is never called once the connector is gone.
//
// Message thread, except OnlineConnectorBackgroundThread::run.

#include <memory>
#include <mutex>
#include <juce_gui_basics/juce_gui_basics.h>
#include "OnlineConnectorListener.h"

namespace tonequill
{

class OnlineConnector;

/** The connector's worker, named "onlineConnector". */
class OnlineConnectorBackgroundThread : public juce::Thread
{
public:
    explicit OnlineConnectorBackgroundThread (OnlineConnector& owner);

    /** Cancels the request in hand and waits for the thread, without a limit. */
    ~OnlineConnectorBackgroundThread() override;

    void run() override;

    /** Stops the request in hand at curl's next step, and any request not yet opened. */
    void cancel();

    juce::URL url;                // set by connect while the thread is stopped
    int timeoutMs = 0;

private:
    OnlineConnector& owner;
    std::mutex streamLock;
    std::unique_ptr<juce::WebInputStream> stream;   // guarded by streamLock
    bool cancelled = false;                         // guarded by streamLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlineConnectorBackgroundThread)
};

class OnlineConnector : private juce::Timer
{
public:
    /** label may be null (no animation). */
    OnlineConnector (juce::Label* label, OnlineConnectorListener& listener);
    ~OnlineConnector() override;

    /** Starts a request, or does nothing while one runs. */
    void connect (const juce::URL& url, const juce::String& requestName);

    /** No request is running or waiting to be handed over. */
    bool isIdle() const noexcept { return idle; }

    juce::Label* defaultLabel;
    juce::Label* activeLabel = nullptr;
    bool showErrorAlert = true;
    bool notifyOnError = false;
    int defaultMaxLength = 20;                      // longest animated text, in characters
    int maxLength = 0;
    juce::String requestName;
    juce::String savedLabelText;
    juce::String reply;                             // written by the worker once, before it ends
    juce::String baseText { TRANS ("Connecting") };
    juce::String stepText { ">" };
    OnlineConnectorListener& listener;

    static constexpr int kAnimationStepMs = 100;

private:
    void timerCallback() override;
    void handOver();

    bool idle = true;
    std::unique_ptr<OnlineConnectorBackgroundThread> thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlineConnector)
};

} // namespace tonequill
