/*
 * Carries out one web request at a time, either a short probe or the transfer of an archive into a
 * part file that can be continued later. open makes the stream and release destroys it, both under
 * the lock that cancel takes; in between, the download thread uses the plain pointer without the
 * lock. fetch first decides from the part file whether to resume, then lets the reply's status and
 * headers settle the start offset and total, and only then writes. Each path out of fetch releases
 * the stream.
 */
#include "ItemTransfer.h"

#include <vector>

namespace tonequill
{

namespace
{
    constexpr int kPartialContent = 206;

    bool isWholeSuccess (int statusCode)
    {
        return statusCode >= 200 && statusCode < 300 && statusCode != kPartialContent;
    }

    // Digits only, so a sign, a space or the "*" of an unknown total is refused. Eighteen digits
    // always fit in 64 bits, whereas nineteen might not. number is left alone on failure.
    bool readNumber (const juce::String& text, juce::int64& number)
    {
        if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 18)
            return false;
        number = text.getLargeIntValue();
        return true;
    }
}

bool parseContentRange (const juce::String& text, juce::int64& first, juce::int64& last, juce::int64& total)
{
    const auto trimmed = text.trim();
    if (! trimmed.startsWith ("bytes "))
        return false;

    // "bytes 500-999/1000" gives 500, 999 and 1000. "bytes 500-1000/1000" fails, because last is
    // an offset and must be below the total. After a false result some of the numbers may already
    // be set.
    const auto range = trimmed.substring (6).trim();
    return readNumber (range.upToFirstOccurrenceOf ("-", false, false), first)
           && readNumber (range.fromFirstOccurrenceOf ("-", false, false).upToFirstOccurrenceOf ("/", false, false), last)
           && readNumber (range.fromFirstOccurrenceOf ("/", false, false), total)
           && first <= last && last < total;
}

//==============================================================================
juce::WebInputStream* ItemTransfer::open (const juce::URL& url, bool post, int timeoutMs, int maxRedirects,
                                          const juce::String& headers, const ShouldStop& shouldStop)
{
    // A stop request is signalled before cancel() takes the lock, so either
    // it is seen here or the stream made here is there for cancel() to stop.
    const std::scoped_lock lock (streamLock);
    if (shouldStop())
        return nullptr;

    stream = std::make_unique<juce::WebInputStream> (url, post);
    stream->withConnectionTimeout (timeoutMs).withNumRedirectsToFollow (maxRedirects);
    if (headers.isNotEmpty())
        stream->withExtraHeaders (headers);
    // Valid until release or the next open, both of which run on the calling thread.
    return stream.get();
}

void ItemTransfer::release()
{
    // Without the lock, cancel could be using the stream while it is destroyed.
    const std::scoped_lock lock (streamLock);
    stream.reset();
}

void ItemTransfer::cancel()
{
    // The stream is stopped but not destroyed, since the download thread may still be reading from
    // it.
    const std::scoped_lock lock (streamLock);
    if (stream != nullptr)
        stream->cancel();
}

bool ItemTransfer::probe (const juce::URL& url, int timeoutMs, const ShouldStop& shouldStop)
{
    if (url.isEmpty())
        return false;

    // Only this thread replaces the stream, so it may use it outside the lock.
    auto* probeStream = open (url, true, timeoutMs, 0, {}, shouldStop);
    // The status code is not looked at, so any reply without a stream error counts as an answer.
    const bool answered = probeStream != nullptr && probeStream->connect (nullptr) && ! probeStream->isError();
    release();
    return answered;
}

ItemTransfer::Outcome ItemTransfer::fetch (const Request& request, const Log& log, const Progress& progress,
                                           const ShouldStop& shouldStop)
{
    const auto fail = [this, &log, &request] (const juce::String& why)
    {
        release();
        log ("DOWNLOAD FAIL FOR " + request.itemName + ": " + why);
        return Outcome::failed;
    };

    const auto& part = request.part;
    const auto knownTotal = part.readTotal();
    const auto partLength = part.bytes.existsAsFile() ? part.bytes.getSize() : juce::int64 (0);
    // A part of 400 bytes with a total of 1000 resumes at 400. A part as long as its total, or
    // longer, leaves nothing to ask for and starts again from 0.
    const auto resumeFrom = partLength > 0 && knownTotal > partLength ? partLength : juce::int64 (0);
    // Removes old bytes and their total, so that they cannot be mixed with the new transfer.
    if (resumeFrom == 0)
        part.remove();

    juce::String headers;
    if (resumeFrom > 0)
    {
        // Offsets count from 0, so with 400 bytes in hand the next one wanted is number 400; the
        // open end asks for all the rest.
        headers = "Range: bytes=" + juce::String (resumeFrom) + "-";
        log ("resume from " + juce::String (resumeFrom));
    }

    auto* transfer = open (request.url, false, request.timeoutMs, request.maxRedirects, headers, shouldStop);
    const bool connected = transfer != nullptr && transfer->connect (nullptr) && ! transfer->isError();
    const int statusCode = transfer != nullptr ? transfer->getStatusCode() : 0;

    log ("statusCode: " + juce::String (statusCode));
    if (transfer != nullptr)
    {
        const auto replyHeaders = transfer->getResponseHeaders();
        for (int i = 0; i < replyHeaders.size(); ++i)
            log (replyHeaders.getAllKeys()[i] + " -> " + replyHeaders.getAllValues()[i]);
    }

    if (! connected)
    {
        release();
        // A cancelled connection fails like any other, so only this question tells a stop from a
        // server that gave no stream.
        if (shouldStop())
        {
            log ("break 2");
            return Outcome::stopped;
        }
        log ("DOWNLOAD FAIL: no inputstream for " + request.itemName);
        return Outcome::noStream;
    }

    log ("inputstream valid");

    juce::int64 start = 0, length = -1;
    if (resumeFrom > 0 && statusCode == kPartialContent)
    {
        const auto range = transfer->getResponseHeaders()["Content-Range"];
        juce::int64 first = 0, last = 0, total = 0;
        // With 400 of 1000 bytes in hand only "bytes 400-999/1000" is accepted; anything else
        // would leave a gap, an overlap or a piece of a different archive.
        if (! parseContentRange (range, first, last, total) || first != resumeFrom || total != knownTotal
            || last != total - 1)
            return fail ("the range \"" + range + "\" does not continue the " + juce::String (resumeFrom)
                         + " bytes of " + juce::String (knownTotal) + " received");
        start = resumeFrom;
        length = knownTotal;
    }
    else if (isWholeSuccess (statusCode))
    {
        // Also reached when a range was asked for but the server sends everything. start is still
        // 0 then, so the part is overwritten from the beginning.
        length = transfer->getTotalLength();
    }
    else
    {
        return fail ("status code " + juce::String (statusCode));
    }

    if (length < 0)
        return fail ("streamSize is " + juce::String (length) + " download size is 0");

    // The total goes to disk before the first byte of the body, because a later run can resume
    // only if it finds it. A resumed part already has it.
    if (start == 0 && ! part.writeTotal (length))
        return fail ("the part file cannot be written in " + part.bytes.getParentDirectory().getFullPathName());

    auto received = start;
    bool written = true;
    {
        juce::FileOutputStream out (part.bytes);
        // The stream opens at the end of an existing file, which is right for a resume; a fresh
        // start goes back to 0 and truncates. The position check fails if the file's length is not
        // the one the range was asked for.
        written = out.openedOk() && (start > 0 || (out.setPosition (0) && out.truncate().wasOk()))
                  && out.getPosition() == start;

        std::vector<char> chunk (kChunkBytes);
        progress (received, length);

        // Never more than one chunk past the announced length.
        while (written && received <= length && ! shouldStop())
        {
            // Zero or less means the end, an error or a cancel; the checks after the loop tell
            // them apart.
            const auto got = transfer->read (chunk.data(), (int) chunk.size());
            if (got <= 0)
                break;

            written = out.write (chunk.data(), (size_t) got);
            received += got;
            progress (received, length);
        }

        // Runs after a stop too, so the bytes counted on are in the file when it is resumed.
        out.flush();
        written = written && out.getStatus().wasOk();
    }
    release();

    // Asked before the length is compared: a stopped transfer is usually short and would otherwise
    // be reported as failed.
    if (shouldStop())
    {
        log ("break 1");
        return Outcome::stopped;
    }

    if (! written)
        return fail ("the part file " + part.bytes.getFullPathName() + " cannot be written");

    if (received != length)
        return fail ("streamSize is " + juce::String (length) + " download size is " + juce::String (received));

    log ("streamSize: " + juce::String (length));
    return Outcome::complete;
}

} // namespace tonequill
