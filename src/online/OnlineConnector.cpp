/*
 * Sends a request on a worker thread and brings its reply back to the message thread by polling.
 * connect() hands the worker its address and time-out, then starts it and a timer; the worker
 * stores the reply as its last act, and the timer, once it sees the thread stopped, calls
 * handOver. The text "error" is the one mark of failure, whether it comes from the worker or from
 * connect() refusing an address.
 */
#include "OnlineConnector.h"

#include "ServiceAddress.h"
#include "ServiceSettings.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill
{

namespace
{
    const juce::String errorReply ("error");
}

//==============================================================================
OnlineConnectorBackgroundThread::OnlineConnectorBackgroundThread (OnlineConnector& connector)
    : juce::Thread ("onlineConnector"), owner (connector)
{
}

OnlineConnectorBackgroundThread::~OnlineConnectorBackgroundThread()
{
    // Comes first because run() does not look at the exit flag: cancelling the stream is what ends
    // a blocking connect or read.
    cancel();
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

// Flag and stream change under one lock, so no request slips through: either run() has yet to make
// its stream and sees the flag, or the stream exists and is stopped here. The flag is never
// cleared, so the worker is of no use afterwards.
void OnlineConnectorBackgroundThread::cancel()
{
    const std::scoped_lock lock (streamLock);
    cancelled = true;
    if (stream != nullptr)
        stream->cancel();
}

void OnlineConnectorBackgroundThread::run()
{
    {
        const std::scoped_lock lock (streamLock);
        if (cancelled)
        {
            owner.reply = errorReply;
            return;
        }

        // Parameters as a form-encoded body, with the JUCE headers that go
        // with it (Content-Type and Content-Length) and no others.
        stream = std::make_unique<juce::WebInputStream> (url, true);
        stream->withConnectionTimeout (timeoutMs);
    }

    // Only this thread ever replaces the stream, so it may use it outside the
    // lock; cancel() from the message thread only stops it.
    juce::String body;
    const bool opened = stream->connect (nullptr) && ! stream->isError();
    if (opened)
        body = stream->readEntireStreamAsString();
    // Asked again after reading, because a transfer that breaks off still leaves the part of the
    // body that had arrived.
    const bool complete = opened && ! stream->isError();

    bool wasCancelled = false;
    {
        const std::scoped_lock lock (streamLock);
        // Released under the lock so that cancel() cannot reach a stream that is being deleted.
        stream.reset();
        wasCancelled = cancelled;
    }

    owner.reply = complete && ! wasCancelled ? body : errorReply;
}

//==============================================================================
OnlineConnector::OnlineConnector (juce::Label* label, OnlineConnectorListener& replyListener)
    : defaultLabel (label),
      listener (replyListener),
      thread (std::make_unique<OnlineConnectorBackgroundThread> (*this))
{
}

OnlineConnector::~OnlineConnector()
{
    stopTimer();
    // Waits for the worker, which writes to reply, while that member still exists.
    thread.reset();
}

void OnlineConnector::connect (const juce::URL& url, const juce::String& nameOfRequest)
{
    if (! idle)
    {
        juce::Logger::writeToLog ("The request " + nameOfRequest + " is ignored while " + requestName + " runs");
        return;
    }

    idle = false;
    // The label, the length limit and showErrorAlert go back to their defaults with each request,
    // so a change to them holds for one request only; notifyOnError is not reset.
    activeLabel = defaultLabel;
    maxLength = defaultMaxLength;
    if (activeLabel != nullptr)
    {
        savedLabelText = activeLabel->getText();
        activeLabel->setText (baseText, juce::dontSendNotification);
    }
    showErrorAlert = true;
    requestName = nameOfRequest;

    const auto address = url.toString (false);
    if (address.isEmpty() || ! isAllowedServiceAddress (address))
    {
        if (address.isNotEmpty())
            juce::Logger::writeToLog ("The request " + requestName + " to " + address + " is refused: not a service address");
        // A refused address is answered within this call: the alert, and the listener if
        // notifyOnError is set, run before connect() returns.
        reply = errorReply;
        handOver();
        return;
    }

    thread->url = url;
    thread->timeoutMs = ServiceSettings::load().timeoutMs;
    thread->startThread();
    startTimer (kAnimationStepMs);
}

void OnlineConnector::timerCallback()
{
    if (thread->isThreadRunning())
    {
        if (activeLabel != nullptr)
        {
            // With the English "Connecting" (10 characters) and a limit of 20, ten steps fill the
            // text to 20; the next would make 21 and starts over.
            auto text = activeLabel->getText() + stepText;
            if (text.length() > maxLength)
                text = baseText;
            activeLabel->setText (text, juce::dontSendNotification);
        }
        return;
    }

    // Stopped before the hand-over, since the listener may connect anew there and a later stop
    // would end the new request's timer.
    stopTimer();
    handOver();
}

void OnlineConnector::handOver()
{
    if (activeLabel != nullptr)
        activeLabel->setText (savedLabelText, juce::dontSendNotification);

    // The connector is free again before anyone hears of the reply, so that
    // the listener (or whatever runs while the alert is up) may connect anew.
    const auto name = requestName;
    // Copied because a new connect() may overwrite both members while the alert or the listener
    // runs.
    const auto text = reply;
    idle = true;

    if (text != errorReply)
    {
        listener.onlineConnectorFinished (name, text);
        return;
    }

    if (showErrorAlert)
        MyAlertWindow alert (0, TRANS ("There was a problem connecting online"), "close",
                             TRANS ("Please try again. If it continues to fail,") + "\n" + TRANS ("contact ")
                                 + ServiceSettings::load().getSupportContact() + ".",
                             nullptr, "stay");

    if (notifyOnError)
        listener.onlineConnectorFinished (name, text);
}

} // namespace tonequill
