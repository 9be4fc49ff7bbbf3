#pragma once

// The free space of a disk, as the download manager checks it before it
// writes: the bytes free on the volume that holds a folder, or its nearest
// parent that exists when the folder is not there yet.
//
// Tests answer in place of the disks with a ScopedFreeSpace, in the manner
// of ScopedAlertResponder. Any thread.

#include <functional>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** Bytes free on the volume of the folder. */
juce::int64 getFreeBytes (const juce::File& folder);

/** While one lives, getFreeBytes asks its function instead of the disk. */
class ScopedFreeSpace
{
public:
    using Answer = std::function<juce::int64 (const juce::File& folder)>;

    explicit ScopedFreeSpace (Answer answer);
    ~ScopedFreeSpace();

private:
    Answer previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedFreeSpace)
};

} // namespace tonequill
