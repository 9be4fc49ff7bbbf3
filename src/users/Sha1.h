#pragma once

// SHA-1 (FIPS 180-1) of short texts: the share identifier of a lesson result
// and the checks of downloaded items. JUCE 7 has no SHA-1 of its own.
//
// The message length is written as the standard's full 64-bit count of bits,
// so every length that fits the 32-bit byte count is hashed correctly.
// Nothing allocates except sha1Hex's result text: the block buffer, the
// message schedule and the digest live on the stack. Any thread; no state.

#include <cstdint>
#include <juce_core/juce_core.h>

namespace tonequill
{

constexpr int kSha1DigestBytes = 20;

/** The 80-step compression of one 64-byte block, given as sixteen
    big-endian words, into the five chaining words. */
void sha1Transform (std::uint32_t state[5], const std::uint32_t block[16]) noexcept;

/** The digest of `length` bytes (a negative length counts as none). */
void computeSha1 (const void* data, int length, std::uint8_t digest[kSha1DigestBytes]) noexcept;

/** 40 lower-case hexadecimal digits of the SHA-1 of the text lower-cased
    (character by character, as juce::String::toLowerCase does) and encoded as UTF-8. */
juce::String sha1Hex (const juce::String& text);

} // namespace tonequill
