#include "InstanceLock.h"

#include <fcntl.h>
#include <unistd.h>
#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    const juce::String kDefaultName ("Tonequill");
    constexpr int kMaxNameLength = 64;
}

juce::String InstanceLock::getInstanceName()
{
    const auto wanted = juce::SystemStats::getEnvironmentVariable ("TONEQUILL_INSTANCE_NAME", {});

    // Only letters, digits, '-', '_' and '.', and never a name made of dots alone.
    const auto safe = wanted.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.")
                          .substring (0, kMaxNameLength);

    if (safe != wanted || safe.isEmpty() || safe.containsOnly ("."))
        return kDefaultName;

    return safe;
}

InstanceLock::InstanceLock()
    : InstanceLock (getUserDataFolder().getChildFile ("Tonequill"), getInstanceName())
{
}

InstanceLock::InstanceLock (const juce::File& folder, const juce::String& instanceName)
    : lockFile (folder.getChildFile (instanceName + ".lock"))
{
    if (! folder.createDirectory())
    {
        held = true;
        return;
    }

    handle = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (handle < 0)
    {
        held = true;
        return;
    }

    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;

    while (::fcntl (handle, F_SETLK, &lock) < 0)
    {
        if (errno == EINTR)
            continue;

        // EACCES or EAGAIN: another process holds it. Anything else: the file
        // system cannot lock, which must not keep the program from starting.
        held = errno != EACCES && errno != EAGAIN;
        ::close (handle);
        handle = -1;
        return;
    }

    held = true;
}

InstanceLock::~InstanceLock()
{
    if (handle >= 0)
        ::close (handle);   // closing releases the lock
}

} // namespace tonequill
