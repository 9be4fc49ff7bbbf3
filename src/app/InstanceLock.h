#pragma once

// The lock that keeps a second copy of the program from starting for the same
// user: a lock file in the user's own data folder, held with an advisory
// write lock for as long as the program runs and released by the system when
// the process ends, however it ends. The environment variable
// TONEQUILL_INSTANCE_NAME renames the lock, so that tests can start the
// program while the user's own copy runs. Message thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

class InstanceLock
{
public:
    /** Tries to take the lock named by the environment (or "Tonequill"). */
    InstanceLock();

    /** Tries to take the lock of that name in that folder. */
    InstanceLock (const juce::File& folder, const juce::String& instanceName);

    ~InstanceLock();

    /** True unless another process holds the lock. A lock that cannot be made
        (a read-only folder) does not stop the program: it counts as held. */
    bool isHeld() const noexcept { return held; }

    juce::File getLockFile() const { return lockFile; }

    /** The lock's name from TONEQUILL_INSTANCE_NAME, made safe as a file
        name (no separators, no ".."); "Tonequill" when unset or unusable. */
    static juce::String getInstanceName();

private:
    juce::File lockFile;
    int handle = -1;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (InstanceLock)
};

} // namespace tonequill
