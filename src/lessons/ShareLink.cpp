/*
 * Builds the share link of a lesson result in two independent steps: hashing a user into an
 * identifier, and adding that identifier with the result to the page's address.
 */
#include "ShareLink.h"

#include "users/Sha1.h"

namespace tonequill
{

juce::String makeShareIdentifier (const juce::String& installationValue, const juce::String& username)
{
    const auto text = installationValue + username;
    std::uint8_t digest[kSha1DigestBytes];
    // The byte count leaves out the terminating zero, so only the text itself is hashed.
    computeSha1 (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), digest);
    // Group size 0 puts no spaces between the bytes: 20 bytes give 40 digits.
    return juce::String::toHexString (digest, kSha1DigestBytes, 0);
}

juce::URL makeShareUrl (const juce::URL& sharePage, const juce::String& site, int score,
                        const juce::String& lessonName, const juce::String& identifier)
{
    if (sharePage.isEmpty())
        return {};

    return sharePage.withParameter ("site", site)
                    .withParameter ("score", juce::String (score))
                    .withParameter ("lessonName", lessonName)
                    .withParameter ("language", "english")
                    .withParameter ("identifier", identifier);
}

} // namespace tonequill
