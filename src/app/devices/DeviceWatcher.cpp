#include "DeviceWatcher.h"

namespace tonequill
{

namespace
{
    // Woken, the thread ends within microseconds; this only bounds a wait
    // that should never be needed.
    constexpr int kStopTimeoutMs = 100;
}

DeviceWatcher::DeviceWatcher (const juce::String& name, juce::AsyncUpdater& ownerToWake)
    : juce::Thread (name),
      owner (ownerToWake)
{
}

DeviceWatcher::~DeviceWatcher()
{
    stop();
    stopThread (kStopTimeoutMs);
}

void DeviceWatcher::stop()
{
    running = false;
    notify();
}

void DeviceWatcher::run()
{
    while (running && ! threadShouldExit())
    {
        wait (kIntervalMs);

        if (running && ! threadShouldExit())
            owner.triggerAsyncUpdate();
    }
}

} // namespace tonequill
