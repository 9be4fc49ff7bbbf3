#pragma once

// What a film's player shows to the world: position, duration, rate, whether
// it plays, whether it has reached its end. The message thread writes these
// while it loads, seeks, plays and closes; any thread may read them at any
// time (the players' end checks and time updaters do). A reader that must
// outlive the player keeps the status through a shared pointer.

#include <atomic>

namespace tonequill
{

struct VideoStatus
{
    std::atomic<bool> open { false };
    std::atomic<bool> playing { false };
    std::atomic<bool> atEnd { false };
    std::atomic<double> position { 0.0 };   // seconds from the film's start
    std::atomic<double> duration { 0.0 };   // seconds; 0 while no film is known
    std::atomic<double> rate { 1.0 };
    std::atomic<float> volume { 1.0f };     // gain of the film's own sound
    std::atomic<int> width { 0 };           // the film's own picture size
    std::atomic<int> height { 0 };
};

} // namespace tonequill
