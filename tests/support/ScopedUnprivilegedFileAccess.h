#pragma once

// For as long as it lives, this thread's file access is checked as an
// unprivileged user's, so that permissions hold for root too (the tests may
// run as root, who reads and writes whatever the permissions say). For any
// other user it changes nothing.

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <juce_core/juce_core.h>

namespace tonequill::test
{

class ScopedUnprivilegedFileAccess
{
public:
    static constexpr uid_t kNobody = 65534;

    ScopedUnprivilegedFileAccess() : previous ((uid_t) setfsuid (kNobody)) {}
    ~ScopedUnprivilegedFileAccess() { setfsuid (previous); }

    /** Sets a file's or folder's permission bits. */
    static void setMode (const juce::File& file, mode_t mode) { chmod (file.getFullPathName().toRawUTF8(), mode); }

private:
    uid_t previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedUnprivilegedFileAccess)
};

} // namespace tonequill::test
