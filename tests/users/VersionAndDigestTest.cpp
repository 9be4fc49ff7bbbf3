// The version text and SHA-1, against the FIPS 180-1 test vectors.

#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "users/Sha1.h"
#include "users/VersionText.h"

using namespace tonequill;

namespace
{
    // The parameter is a reference to an array of exactly kSha1DigestBytes, so a buffer of another
    // size does not compile. Group size 0 keeps the hex digits unspaced, as the expected texts
    // are.
    juce::String hexOf (const std::uint8_t (&digest)[kSha1DigestBytes])
    {
        return juce::String::toHexString (digest, kSha1DigestBytes, 0);
    }

    // Hashes the bytes as they stand, with no lower-casing, so the sha1Hex tests below can use it
    // for their expected values.
    juce::String digestOf (const std::string& bytes)
    {
        std::uint8_t digest[kSha1DigestBytes];
        computeSha1 (bytes.data(), (int) bytes.size(), digest);
        return hexOf (digest);
    }
}

// The first digit is the major number, the second the minor and the rest the build: 16503 splits
// into 1, 6 and 503. Absent digits leave their part empty but both dots stay, so 12 gives "1.2."
// and 7 gives "7..".
TEST (VersionText, DigitsReadMajorMinorAndBuild)
{
    struct Case { int version; const char* text; };
    for (const auto& c : { Case { 16503, "1.6.503" }, Case { 131, "1.3.1" }, Case { 12, "1.2." },
                           Case { 7, "7.." }, Case { 0, "0.." }, Case { kTonequillVersion, "1.6.503" } })
        EXPECT_EQ (versionToString (c.version), c.text) << c.version;
}

// SHA-1 appends at least nine bytes, a marker and an eight-byte length, and works in blocks of 64.
// 55 bytes plus 9 fill one block exactly; 56 plus 9 make 65 and spill into a second.
TEST (Sha1, FipsVectorsAcrossTheClosingBlocks)
{
    struct Case { std::string bytes; const char* digest; };
    const Case cases[] = {
        { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { std::string (55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a" },   // one closing block
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",            // 56 bytes: two
          "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
        { std::string (64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d" },   // a full block, then two
        { std::string (1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (digestOf (c.bytes), c.digest) << c.bytes.size() << " bytes";
    }

    std::uint8_t digest[kSha1DigestBytes];
    // The digest is still filled in, with the value of the empty message.
    computeSha1 ("abc", -1, digest);
    EXPECT_EQ (hexOf (digest), "da39a3ee5e6b4b0d3255bfef95601890afd80709") << "a negative length hashes nothing";
}

TEST (Sha1, TextsAreHashedLowerCasedAsUtf8)
{
    EXPECT_EQ (sha1Hex ("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ (sha1Hex ("ABC"), sha1Hex ("abc"));
    EXPECT_EQ (sha1Hex (""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // "añ" is three bytes of UTF-8, all of them hashed.
    EXPECT_EQ (sha1Hex (juce::String (juce::CharPointer_UTF8 ("a\xc3\xb1"))), digestOf ("a\xc3\xb1"));

    // Each letter is lower-cased as juce::String::toLowerCase does it.
    for (const auto* utf8 : { "Lesson ONE", "A\xc3\x91o", "\xc3\x89tude 3", "\xce\xa3\xce\xb9" })
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (utf8));
        EXPECT_EQ (sha1Hex (text), digestOf (text.toLowerCase().toStdString())) << utf8;
    }
}

TEST (Sha1, NothingIsAllocatedButTheResultText)
{
    // Text and buffer are made before counting starts, so their own storage is not charged to
    // either call.
    const juce::String text ("Some Lesson Name 27 - THE GROUNDWORK");
    std::uint8_t digest[kSha1DigestBytes];

    std::size_t digestAllocations, hexAllocations;
    {
        test::ScopedAllocationCount count;
        computeSha1 (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), digest);
        digestAllocations = count.getCount();
    }
    {
        test::ScopedAllocationCount count;
        const auto hex = sha1Hex (text);
        hexAllocations = count.getCount();
        EXPECT_EQ (hex.length(), 40);
    }

    EXPECT_EQ (digestAllocations, 0u);
    // One allocation is allowed for the characters of the returned String; any working copy of the
    // text would exceed it.
    EXPECT_LE (hexAllocations, 1u);
}
