/*
 * The timer callback keeps the level that paint draws, so the manager is read in one place and
 * painting works from a steady value.
 */
#include "SimpleDeviceManagerInputLevelMeter.h"
#include <cmath>

namespace tonequill
{

namespace
{
    constexpr int kIntervalMs = 50;
    constexpr float kLeastVisibleChange = 0.005f;
}

SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager)
    : inputLevel (manager.getInputLevelGetter())
{
    startTimer (kIntervalMs);
}

SimpleDeviceManagerInputLevelMeter::~SimpleDeviceManagerInputLevelMeter() = default;

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (! isShowing())
    {
        level = 0.0f;
        return;
    }

    const auto newLevel = (float) inputLevel->getCurrentLevel();

    // The comparison is with the kept level, so slow drift adds up: after 0.100, a reading of
    // 0.104 is skipped and 0.106 repaints.
    if (std::abs (level - newLevel) > kLeastVisibleChange)
    {
        level = newLevel;
        repaint();
    }
}

void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // A cube root lifts quiet input into view.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), std::cbrt (level));
}

} // namespace tonequill
