/*
 * Turns one feedback or score form into an HTTP request and posts it from a worker thread, leaving
 * the outcome in `reply`, `delivered` and `finished`. The caller fills in the texts before it
 * starts the thread; run() then builds the request with makeRequest(), connects and reads the
 * whole answer. The stream and the cancel flag are shared under streamLock, so that cancel() can
 * break in from another thread.
 */
#include "EmailSender.h"

#include <sstream>
#include "ServiceSettings.h"
#include "users/VersionText.h"

namespace tonequill
{

namespace
{
    const juce::String kFailedReply ("Connection failed");
    constexpr const char* kAttachmentType = "text/xml";
    constexpr int kFirstSuccessStatus = 200;
    constexpr int kFirstRedirectStatus = 300;
}

juce::String formatFeedbackScore (double score)
{
    std::ostringstream text;
    text << score;
    return text.str();
}

juce::String toOneLine (const juce::String& text)
{
    return text.removeCharacters ("\r\n");
}

bool isFeedbackDelivered (int statusCode, const juce::String& reply)
{
    // A 200 with the reply "Connection failed\n" is cut to the bare failure text here and so
    // counts as not delivered.
    auto text = reply;
    while (text.endsWithChar ('\n'))
        text = text.dropLastCharacters (1);

    return statusCode >= kFirstSuccessStatus && statusCode < kFirstRedirectStatus && text != kFailedReply;
}

//==============================================================================
EmailSender::EmailSender (const juce::String& emailText, const juce::String& lesson,
                          const juce::Array<juce::File>* filesToSend, float scoreToSend, bool scoreMode)
    : juce::Thread ("Email Sender"),
      email (emailText),
      levelLesson (lesson),
      files (filesToSend),
      score (scoreToSend),
      sendScore (scoreMode)
{
    const auto services = ServiceSettings::load();
    endpoint = services.getFeedbackUrl();
    timeoutMs = services.timeoutMs;
}

EmailSender::~EmailSender()
{
    // The cancel comes first, so that a thread blocked in the transfer returns and the unlimited
    // wait can end; the thread uses the members until then.
    cancel();
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

juce::URL EmailSender::makeRequest() const
{
    const auto numFiles = files != nullptr ? files->size() : 0;

    auto request = endpoint.withParameter ("blank", "blank")
                           .withParameter ("email", toOneLine (email))
                           .withParameter ("message", message)
                           .withParameter ("language", "english")
                           .withParameter ("version", versionToString (kTonequillVersion))
                           .withParameter ("numOfFiles", juce::String (numFiles));

    if (sendScore)
        request = request.withParameter ("levelLesson", levelLesson)
                         .withParameter ("score", formatFeedbackScore ((double) score));

    // Field names count from 0: two files go out as file0 and file1, with numOfFiles at 2.
    for (int i = 0; i < numFiles; ++i)
        request = request.withFileToUpload ("file" + juce::String (i), (*files)[i], kAttachmentType);

    return request;
}

void EmailSender::cancel()
{
    const std::scoped_lock lock (streamLock);
    // The flag is not cleared again, so a cancelled sender opens no later request either.
    cancelled = true;

    if (stream != nullptr)
        stream->cancel();
}

void EmailSender::run()
{
    finished = false;
    reply.clear();
    delivered = false;

    {
        const std::scoped_lock lock (streamLock);
        // Checking the flag and creating the stream under one lock leaves cancel() no gap: it
        // either sets the flag before this check or finds the stream to stop.
        if (cancelled || endpoint.isEmpty())
        {
            reply = kFailedReply;
            finished = true;
            return;
        }

        stream = std::make_unique<juce::WebInputStream> (makeRequest(), true);
        stream->withConnectionTimeout (timeoutMs);
    }

    // Only this thread replaces the stream, so it may use it outside the
    // lock; cancel() only stops it.
    juce::String body;
    int status = 0;
    const bool opened = stream->connect (nullptr) && ! stream->isError();

    if (opened)
    {
        status = stream->getStatusCode();
        body = stream->readEntireStreamAsString();
    }

    // The second error check catches a transfer that failed while the body was read, so a partial
    // reply is not taken for an answer.
    const bool complete = opened && ! stream->isError();
    {
        // Under the lock, so that cancel() cannot reach a stream that is being destroyed.
        const std::scoped_lock lock (streamLock);
        stream.reset();
    }

    reply = complete ? body : kFailedReply;
    delivered = complete && isFeedbackDelivered (status, body);
    finished = true;
}

} // namespace tonequill
