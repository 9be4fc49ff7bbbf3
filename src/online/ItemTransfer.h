#pragma once

// The download thread's requests: the reachability probe and the transfer
// of an item's archive into its part file. Each is a juce::WebInputStream
// held under a lock, so that cancel() from the message thread stops it at
// curl's next step (within about a second), and no stream is opened once the
// thread has been asked to stop.
//
// fetch():
//   - A part file that a paused run left, shorter than the total announced
//     beside it, is resumed: the GET carries "Range: bytes=<part length>-".
//     A 206 whose Content-Range starts at that length and gives the same
//     total is appended to the part; a 200 starts the item again from zero;
//     any other answer is a failure. Without a part the status must be 2xx
//     (not 206, which would be a piece of the archive).
//   - The body is read in chunks into the part file, and shouldStop is asked
//     between chunks; each chunk is reported to the progress function.
//   - What arrived must be exactly the announced length. A reply without a
//     length fails before its body is read, since it could never pass.
//   - A stop keeps the part file; the caller deletes it after a failure or
//     an install.
// Every line the downloader's log holds about a transfer is written here.
//
// Download thread, except cancel (any thread).

#include <functional>
#include <memory>
#include <mutex>
#include <juce_core/juce_core.h>
#include "DownloadFolders.h"

namespace tonequill
{

class ItemTransfer
{
public:
    using Log = std::function<void (const juce::String& line)>;
    using ShouldStop = std::function<bool()>;

    /** Bytes of the whole archive received so far (a resumed part included),
        and its announced length. */
    using Progress = std::function<void (juce::int64 received, juce::int64 length)>;

    struct Request
    {
        juce::String itemName;
        juce::URL url;
        PartFiles part;
        int timeoutMs = 0;
        int maxRedirects = 0;
    };

    enum class Outcome { complete, noStream, stopped, failed };

    ItemTransfer() = default;

    /** A POST without parameters; true when a stream came back. */
    bool probe (const juce::URL& url, int timeoutMs, const ShouldStop& shouldStop);

    Outcome fetch (const Request& request, const Log& log, const Progress& progress, const ShouldStop& shouldStop);

    /** Stops the request in hand, if there is one. */
    void cancel();

    static constexpr int kChunkBytes = 64 * 1024;

private:
    /** The new stream, or null once a stop is requested. */
    juce::WebInputStream* open (const juce::URL& url, bool post, int timeoutMs, int maxRedirects,
                                const juce::String& headers, const ShouldStop& shouldStop);
    void release();

    std::mutex streamLock;
    std::unique_ptr<juce::WebInputStream> stream;   // replaced by the download thread only, under streamLock

    JUCE_DECLARE_NON_COPYABLE (ItemTransfer)
};

/** "bytes <first>-<last>/<total>" read into its numbers; false for any other text. */
bool parseContentRange (const juce::String& text, juce::int64& first, juce::int64& last, juce::int64& total);

} // namespace tonequill
