/*
 * Returns the stored value when it has the right form, and otherwise draws 16 random bytes, turns
 * them into hexadecimal text and stores that in the shared settings document. The bytes come from
 * getrandom, with the random device tried only after it fails. drawInstallationValue stores
 * nothing itself; getInstallationValue does.
 */
#include "InstallationValue.h"

#include <cerrno>
#include <sys/random.h>
#include "ProgramValues.h"
#include "SettingsDocuments.h"

namespace tonequill
{

namespace
{
    constexpr int kValueBytes = 16;   // 128 bits

    /** Fills the buffer from getrandom, which blocks only until the kernel's
        pool is first seeded; false when the call is not there or fails. */
    bool fillFromGetrandom (std::uint8_t* bytes, size_t count)
    {
        size_t filled = 0;

        // getrandom may deliver fewer bytes than asked for: after 10 of 16, the next round asks
        // for the remaining 6.
        while (filled < count)
        {
            const auto got = getrandom (bytes + filled, count - filled, 0);

            if (got < 0)
            {
                // A signal interrupted the call before it delivered anything, so it is simply
                // repeated.
                if (errno == EINTR)
                    continue;
                return false;
            }

            filled += (size_t) got;
        }

        return true;
    }

    bool fillFromDevice (std::uint8_t* bytes, size_t count)
    {
        juce::FileInputStream device (juce::File ("/dev/urandom"));
        // A short read counts as failure, so a partly filled buffer is never accepted.
        return device.openedOk() && device.read (bytes, (int) count) == (int) count;
    }
}

const juce::String kInstallationValueAttribute ("installationId");

bool isInstallationValue (const juce::String& text)
{
    return text.length() == 2 * kValueBytes && text.containsOnly ("0123456789abcdef");
}

juce::String drawInstallationValue()
{
    std::uint8_t bytes[kValueBytes] {};

    // The device read starts again at the first byte, replacing whatever getrandom had filled in.
    if (! fillFromGetrandom (bytes, sizeof (bytes)) && ! fillFromDevice (bytes, sizeof (bytes)))
    {
        juce::Logger::writeToLog ("Tonequill: the system gave no random bytes for the installation value");
        return {};
    }

    // Group size 0 leaves out the spaces. With one after each byte the text would have 47
    // characters, not 32, and isInstallationValue would refuse it on the next call.
    return juce::String::toHexString (bytes, kValueBytes, 0);
}

juce::String getInstallationValue()
{
    if (usersMasterXml != nullptr)
    {
        const auto stored = usersMasterXml->getStringAttribute (kInstallationValueAttribute);
        if (isInstallationValue (stored))
            return stored;
    }

    // Without a settings document this is reached on every call, so each call returns a different
    // value.
    const auto value = drawInstallationValue();

    if (value.isNotEmpty() && usersMasterXml != nullptr)
    {
        usersMasterXml->setAttribute (kInstallationValueAttribute, value);
        writeSettingsFile();
    }

    return value;
}

} // namespace tonequill
