#pragma once

// The synth panel's sliders that show their value in its unit: decibels,
// milliseconds, cents, a 0-to-1 fraction of the range, a dry/wet or
// oscillator balance, a pulse-width name, a tempo division, or semitones with
// their interval. Each replaces only the value text of FixedSlider; snapping,
// bubble, pictures and the MIDI menu are inherited. Message thread.

#include "FixedSlider.h"

namespace tonequill
{

/** "-82.00 dB": the value with two decimals. */
class DBSlider : public FixedSlider
{
public:
    DBSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~DBSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** "1500 ms": whole milliseconds, truncated. */
class TimeSlider : public FixedSlider
{
public:
    TimeSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~TimeSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** "-30 Cents" */
class FineSlider : public FixedSlider
{
public:
    FineSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~FineSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** The value as a fraction of the range's maximum, two decimals: "0.50". */
class ZeroToOneSlider : public FixedSlider
{
public:
    ZeroToOneSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~ZeroToOneSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** "Dry 70% - Wet 30%" */
class MixSlider : public FixedSlider
{
public:
    MixSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~MixSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** "Osc 1 50% - Osc 2 50%" */
class OscMixSlider : public FixedSlider
{
public:
    OscMixSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~OscMixSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** "Thin", "Medium" or "Square", else nothing; with snapping off the number comes first. */
class PWSlider : public FixedSlider
{
public:
    PWSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~PWSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** A tempo division: "1 Bar", "1/2" ... "1/32". */
class RhythmSlider : public FixedSlider
{
public:
    RhythmSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~RhythmSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

/** Semitones with their interval: "7 (5th)", "19 (1 Oct & 5th)". */
class SemiSlider : public FixedSlider
{
public:
    SemiSlider (const juce::String& name, const juce::Array<float>& notches)
        : FixedSlider (name, notches) {}

    ~SemiSlider() override = default;

    juce::String getTextFromValue (double value) override;
};

} // namespace tonequill
