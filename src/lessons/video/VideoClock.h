#pragma once

// The steady clock a film runs on when its own sound does not drive it.
// A seam: tests give the player a ManualVideoClock and move time by hand.

#include <atomic>
#include <juce_core/juce_core.h>

namespace tonequill
{

class VideoClock
{
public:
    virtual ~VideoClock() = default;

    /** Any thread: seconds since an arbitrary, fixed origin. */
    virtual double getSeconds() const = 0;
};

class SteadyVideoClock final : public VideoClock
{
public:
    double getSeconds() const override { return juce::Time::getMillisecondCounterHiRes() * 0.001; }
};

class ManualVideoClock final : public VideoClock
{
public:
    double getSeconds() const override { return now.load(); }

    /** Any thread. */
    void advance (double seconds) { now.store (now.load() + seconds); }

private:
    std::atomic<double> now { 0.0 };
};

} // namespace tonequill
