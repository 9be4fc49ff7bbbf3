/*
 * Answers how many bytes are free for a folder, either from the volume or from a replacement
 * function that a ScopedFreeSpace has put in place under a shared lock.
 */
#include "FreeSpace.h"

#include <mutex>
#include <utility>

namespace tonequill
{

namespace
{
    std::mutex answerLock;

    ScopedFreeSpace::Answer& getAnswer()
    {
        static ScopedFreeSpace::Answer answer;
        return answer;
    }

    juce::File nearestExisting (juce::File folder)
    {
        // The parent of a root is the root itself, which ends the climb even when nothing on the
        // path exists.
        while (! folder.exists() && folder.getParentDirectory() != folder)
            folder = folder.getParentDirectory();
        return folder;
    }
}

juce::int64 getFreeBytes (const juce::File& folder)
{
    {
        const std::scoped_lock lock (answerLock);
        // Called with the lock held, so the function must not call getFreeBytes itself.
        if (auto& answer = getAnswer())
            return answer (folder);
    }

    return nearestExisting (folder).getBytesFreeOnVolume();
}

ScopedFreeSpace::ScopedFreeSpace (Answer answer)
{
    const std::scoped_lock lock (answerLock);
    // Keeping the previous answer lets scopes nest, provided they end in reverse order.
    previous = std::exchange (getAnswer(), std::move (answer));
}

ScopedFreeSpace::~ScopedFreeSpace()
{
    const std::scoped_lock lock (answerLock);
    getAnswer() = std::move (previous);
}

} // namespace tonequill
