#pragma once

// An attack-decay-sustain-release envelope of a voice: the amp, filter or
// modulation envelope. Each segment is an exponential curve with a fixed
// curve constant c: the attack rises as a x ((a + 1) / a)^(t / N) - a from 0
// to 1 (a = 2), the decay falls from 1 to the sustain level and the release
// from the level at note-off to 0 along (c + 1) x (c / (c + 1))^(t / N) - c
// (c = 0.01, or the gentler 1.0 for releases of 700 samples or less). The
// modulation envelope has no sustain (0) and releases with its decay time.
// A quick release (voice stealing, all sound off) falls from the current
// level to exactly 0 in 700 samples.
//
// Threads: setSampleRate on the loader thread; everything else on the audio
// thread, allocation-free.

#include "DspBlock.h"
#include "ParameterRamp.h"

namespace tonequill
{

class SynthEnvelope
{
public:
    enum Kind { amp = 0, filter = 1, modulation = 2 };
    enum Stage { attackStage = 0, decayStage = 1, sustainStage = 2, releaseStage = 3 };

    static constexpr double kMaxSegmentSamples = 441000.0;  // attack and decay, velocity included
    static constexpr double kMinReleaseSamples = 100.0;     // a release set from a time
    static constexpr double kGentleReleaseSamples = 700.0;  // at or below: the gentler curve
    static constexpr int kQuickReleaseSamples = 700;

    explicit SynthEnvelope (Kind kind);

    /** Recomputes the segment lengths from their times; 0 counts as 44,100 Hz. */
    void setSampleRate (double sampleRate) noexcept;

    /** Audio thread: the segments' times in milliseconds and the sustain
        level (0 to 1); ramped: the sustain glides over 1,000 samples. */
    void setAttackTime (double milliseconds) noexcept;
    void setDecayTime (double milliseconds) noexcept;
    void setReleaseTime (double milliseconds) noexcept;
    void setSustain (float level, bool ramped) noexcept;

    /** Velocity stretches (x above 0) or shortens (x below 0) the attack or
        decay: x = velocity x velocity amount. stage: attackStage or decayStage. */
    void setVelocityTimeOffset (Stage stage, float x) noexcept;
    void clearVelocityTimeOffsets() noexcept;

    void noteOn() noexcept;
    void noteOff() noexcept;
    void quickRelease() noexcept;

    /** The release curve constant goes back to 0.01 (the voice has ended). */
    void resetReleaseCurve() noexcept { releaseCurve = kCurve; }

    /** Renders numSamples levels; returns true while the envelope has not
        finished. The amp envelope never finishes (its voice ends on level);
        the others finish at the end of their decay and of their release. */
    bool render (float* output, int numSamples) noexcept;

    Stage getStage() const noexcept            { return stage; }
    bool isFinished() const noexcept           { return finished; }
    bool isQuickReleasing() const noexcept     { return quickReleased; }
    bool isHoldingSustain() const noexcept     { return stage == sustainStage; }
    bool hasRenderedSinceNoteOn() const noexcept { return rendered; }
    float getLastOutput() const noexcept       { return (float) lastOutput; }
    float getSustain() const noexcept          { return (float) sustain; }
    double getAttackSamples() const noexcept   { return attackSamples; }
    double getDecaySamples() const noexcept    { return decaySamples; }
    double getReleaseSamples() const noexcept  { return releaseSamples; }
    double getReleaseCurve() const noexcept    { return releaseCurve; }

private:
    static constexpr double kAttackCurve = 2.0;
    static constexpr double kCurve = 0.01;
    static constexpr double kGentleCurve = 1.0;

    double toSamples (double milliseconds) const noexcept;
    double withVelocity (double baseSamples, bool offset) const noexcept;
    void enterDecay() noexcept;
    float renderSample() noexcept;

    const Kind kind;
    Stage stage = releaseStage;    // silent until the first note
    int samplesLeft = 0;
    bool quickReleased = false;
    bool attackByVelocity = false;
    bool decayByVelocity = false;
    bool finished = false;
    bool rendered = false;

    double velocityOffset = 0.0;   // samples
    double releaseCurve = kCurve;
    double state = 0.0;

    double attackMilliseconds = 0.0, attackBase = 0.0, attackSamples = 0.0;
    double decayMilliseconds = 0.0, decayBase = 0.0, decaySamples = 0.0;
    double releaseMilliseconds = 0.0, releaseBase = kMinReleaseSamples, releaseSamples = kMinReleaseSamples;
    double sustain = 0.0;

    double attackMultiplier = 1.0;
    double decayMultiplier = 0.0;
    double decaySpan = 1.0;
    double releaseMultiplier = 0.0;
    double releaseStartLevel = 0.0;
    double lastOutput = 0.0;
    double sampleRate = kFallbackSampleRate;

    ParameterRamp sustainRamp;
};

} // namespace tonequill
