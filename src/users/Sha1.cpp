/*
 * Hashes with SHA-1 as the bytes arrive, so the message never has to be held in a padded copy.
 * Both public hashing functions feed a Sha1Blocks on their own stack and then call finish once. It
 * gathers 64-byte blocks and hands each full one to sha1Transform, which folds it into the five
 * chaining words that finally become the digest.
 */
#include "Sha1.h"

namespace tonequill
{

namespace
{
    constexpr std::uint32_t kInitialState[5] = { 0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u, 0xc3d2e1f0u };
    constexpr int kBlockBytes = 64;
    constexpr int kLengthFieldBytes = 8;

    constexpr std::uint32_t rotateLeft (std::uint32_t x, int bits) noexcept
    {
        // bits must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a
        // 32-bit value.
        return (x << bits) | (x >> (32 - bits));
    }

    /** Bytes in, blocks out: the data, then the closing 0x80 marker, zeros
        and the message length in bits. */
    class Sha1Blocks
    {
    public:
        void add (std::uint8_t byte) noexcept
        {
            buffer[used++] = byte;
            ++totalBytes;

            // Folding a block in as soon as it fills keeps used at 0 to 63 between calls, so the
            // next write stays inside the buffer.
            if (used == kBlockBytes)
                transformBuffer();
        }

        void add (const std::uint8_t* bytes, int count) noexcept
        {
            for (int i = 0; i < count; ++i)
                add (bytes[i]);
        }

        void finish (std::uint8_t digest[kSha1DigestBytes]) noexcept
        {
            // Taken before the padding, because the length field counts message bits only; the
            // padding below bypasses add and leaves totalBytes alone.
            const auto bits = totalBytes * 8;

            buffer[used++] = 0x80;
            // With 55 message bytes in the block, used is now 56 and the length still fits. With
            // 56 it is 57, so this block is zero-filled and hashed, and the length goes into a
            // further one.
            if (used > kBlockBytes - kLengthFieldBytes)
            {
                while (used < kBlockBytes)
                    buffer[used++] = 0;
                transformBuffer();
            }

            while (used < kBlockBytes - kLengthFieldBytes)
                buffer[used++] = 0;

            // Most significant byte first: a 3-byte message has 24 bits, so the block ends in
            // seven zero bytes and 0x18.
            for (int i = kLengthFieldBytes; --i >= 0;)
                buffer[used++] = (std::uint8_t) (bits >> (8 * i));

            transformBuffer();

            for (int word = 0; word < 5; ++word)
                for (int i = 0; i < 4; ++i)
                    digest[4 * word + i] = (std::uint8_t) (state[word] >> (24 - 8 * i));
        }

    private:
        void transformBuffer() noexcept
        {
            // Built by shifts, so the words come out the same whatever the machine's byte order.
            std::uint32_t words[16];
            for (int i = 0; i < 16; ++i)
                words[i] = (std::uint32_t) buffer[4 * i] << 24 | (std::uint32_t) buffer[4 * i + 1] << 16
                         | (std::uint32_t) buffer[4 * i + 2] << 8 | (std::uint32_t) buffer[4 * i + 3];

            sha1Transform (state, words);
            used = 0;
        }

        std::uint32_t state[5] = { kInitialState[0], kInitialState[1], kInitialState[2], kInitialState[3], kInitialState[4] };
        std::uint8_t buffer[kBlockBytes] {};
        int used = 0;
        std::uint64_t totalBytes = 0;
    };
}

void sha1Transform (std::uint32_t state[5], const std::uint32_t block[16]) noexcept
{
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = block[t];
    for (int t = 16; t < 80; ++t)
        w[t] = rotateLeft (w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    auto a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

    for (int t = 0; t < 80; ++t)
    {
        std::uint32_t f, k;
        if (t < 20)      { f = (b & c) | (~b & d);          k = 0x5a827999u; }
        else if (t < 40) { f = b ^ c ^ d;                   k = 0x6ed9eba1u; }
        else if (t < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8f1bbcdcu; }
        else             { f = b ^ c ^ d;                   k = 0xca62c1d6u; }

        const auto temp = rotateLeft (a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = rotateLeft (b, 30);
        b = a;
        a = temp;
    }

    // Added rather than assigned, since the state carries the result of the earlier blocks.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void computeSha1 (const void* data, int length, std::uint8_t digest[kSha1DigestBytes]) noexcept
{
    Sha1Blocks blocks;
    // Null or empty input adds nothing, and finish then gives the digest of the empty message.
    if (data != nullptr && length > 0)
        blocks.add (static_cast<const std::uint8_t*> (data), length);
    blocks.finish (digest);
}

juce::String sha1Hex (const juce::String& text)
{
    // Lower-cased and encoded one character at a time, so that no copy of
    // the text is made.
    Sha1Blocks blocks;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        // A UTF-8 character takes at most four bytes, so eight are enough.
        char utf8[8];
        juce::CharPointer_UTF8 out (utf8);
        out.write (juce::CharacterFunctions::toLowerCase (p.getAndAdvance()));
        blocks.add (reinterpret_cast<const std::uint8_t*> (utf8), (int) (out.getAddress() - utf8));
    }

    std::uint8_t digest[kSha1DigestBytes];
    blocks.finish (digest);

    constexpr const char* kHexDigits = "0123456789abcdef";
    char hex[2 * kSha1DigestBytes];
    for (int i = 0; i < kSha1DigestBytes; ++i)
    {
        hex[2 * i] = kHexDigits[digest[i] >> 4];
        hex[2 * i + 1] = kHexDigits[digest[i] & 0x0f];
    }

    // hex has no terminating null, so its length must be passed.
    return juce::String (hex, (size_t) (2 * kSha1DigestBytes));
}

} // namespace tonequill
