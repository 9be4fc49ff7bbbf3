#pragma once

// How an oscillator's pitch becomes its table reading: the increment per
// sample, the key whose table it reads, the next key's table and the
// fraction that cross-fades them. Pitch 0 is MIDI note 21 (key 0), in
// semitones. Evaluated the same way in every lane width (VectorMath.h), so
// that a pitch computed once for a block, per sample in a block, or one
// sample at a time gives the same numbers. Audio thread, allocation-free.

#include "SynthWavetables.h"
#include "VectorMath.h"

namespace tonequill::pitchLaw
{
    constexpr float kMaxIncrement = 200.0f;          // positions per sample; above, silence
    constexpr int kTopKey = SynthWavetables::kNumKeys - 1;

    constexpr float kNote0Hz = 8.1757989156f;          // MIDI note 0
    constexpr float kNoteOffset = 21.0f;               // pitch 0 is MIDI note 21
    constexpr float kExpPerSemitone = 0.057762265f;    // ln(2) / 12
    constexpr float kLog2OfE = 1.44269504f;
    constexpr float kLowestPitch = -256.0f;            // pitches are kept in a range that
    constexpr float kHighestPitch = 256.0f;            // the exponent and the key index survive

    // A pitch is a standing part (transposition, note, tuning, detune,
    // glide, bend) plus a moving part (the modulation routes' semitones). The
    // increment is the standing part's increment times the moving part's
    // factor: 2^(semitones / 12) each, the same as the whole pitch's to
    // float precision, so that oscillators moved by one modulation share its
    // factor.

    constexpr float kPerSemitone = kExpPerSemitone * kLog2OfE;   // 1 / 12 octave

    /** The increment of a standing pitch: 8.1757989156 Hz raised by pitch + 21 semitones, in positions per sample. */
    template <typename V>
    inline V standingIncrement (V standing, float incrementPerHz) noexcept
    {
        return vec::exp2 ((vec::clamp (standing, kLowestPitch, kHighestPitch) + kNoteOffset) * kPerSemitone)
             * (kNote0Hz * incrementPerHz);
    }

    /** What a moving part multiplies the increment by. */
    template <typename V>
    inline V modulationFactor (V semitones) noexcept
    {
        return vec::exp2 (vec::clamp (semitones, kLowestPitch, kHighestPitch) * kPerSemitone);
    }

    /** The table reading of each lane's pitch. */
    template <typename V>
    struct Controls
    {
        using I = vec::IntOf<V>;

        V increment;                    // positions per sample (0 where silent)
        I tableOffset, nextTableOffset; // starts of the key's and the next key's tables in a bank
        V fraction;                     // weight of the next key's table, 0 on a key
        I silent;                       // non-zero: too high to play without aliasing
    };

    /** The reading of standing + moving, with the standing part's increment
        and the moving part's factor already worked out. */
    template <typename V>
    inline Controls<V> controlsOf (V standing, V moving, V increment, V factor) noexcept
    {
        using I = vec::IntOf<V>;
        Controls<V> c;

        c.increment = increment * factor;

        // Too high to play without aliasing: silence.
        c.silent = c.increment > kMaxIncrement;
        c.increment = c.silent ? V {} : c.increment;

        // The key is the pitch truncated toward zero, kept inside the tables
        // (above the top key, the key below it); the fraction stays.
        const V pitch = vec::clamp (standing + moving, kLowestPitch, kHighestPitch);
        const I whole = vec::toInt (pitch);
        I key = pitch > (float) kTopKey ? I {} + (kTopKey - 1) : whole;
        key = pitch < 0.0f ? I {} : key;
        const I nextKey = key + 1 > kTopKey ? I {} + kTopKey : key + 1;

        const V fraction = pitch - vec::toFloat (whole);
        c.fraction = fraction > 0.0f ? fraction : V {};
        static_assert (SynthWavetables::kTableSize == 1024 + 1);
        c.tableOffset = (key << 10) + key;             // key x 1025
        c.nextTableOffset = (nextKey << 10) + nextKey;
        return c;
    }

    /** One pitch's reading (the first lane of four). */
    struct Reading
    {
        float increment;
        int tableOffset, nextTableOffset;
        float fraction;
        bool silent;
    };

    inline Reading readingOf (float standing, float moving, float incrementPerHz) noexcept
    {
        const Float4 s = vec::splat (standing), m = vec::splat (moving);
        const auto c = controlsOf (s, m, standingIncrement (s, incrementPerHz), modulationFactor (m));
        return { c.increment[0], c.tableOffset[0], c.nextTableOffset[0], c.fraction[0], c.silent[0] != 0 };
    }
} // namespace tonequill::pitchLaw
