#pragma once

// The fixed-wave modulator of the chorus and the phaser: a table reader with
// linear interpolation over a 1024-point cycle, the same reading the synth's
// LFO uses for its table waves, without wheel, random or amount ramps (the
// effects only ever change its rate). The tables are built once, on the first
// construction (loader thread). Audio thread from prepare() on.

#include <array>

namespace tonequill
{

class EffectLfo
{
public:
    /** Table length of one cycle; the tables hold one entry more (a copy of entry 0). */
    static constexpr int kTableLength = 1024;

    enum class Wave { sine, triangle };

    /** startPhase in table positions (0 to kTableLength). */
    EffectLfo (Wave wave, float depth, float rateHz, float startPhase);

    /** Loader or message thread: the rate in hertz stays, the increment follows the sample rate. */
    void prepare (double sampleRate) noexcept;

    /** Audio thread. */
    void setRate (float newRateHz) noexcept;

    /** Audio thread: numSamples values of the wave times the depth. */
    void render (float* output, int numSamples) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    using Table = std::array<float, kTableLength + 1>;
    static const Table& getTable (Wave wave);
    void updateIncrement() noexcept;

    const float* table;
    float depth;
    float rate;
    float incrementPerHz = (float) kTableLength / 44100.0f;
    float increment = 0.0f;
    float phase;
};

} // namespace tonequill
