#pragma once

// The "Periph Watcher": while the MIDI and audio settings dialog is open,
// this thread wakes its owner once a second, so that MIDI devices plugged in
// or out meanwhile appear in or vanish from the dialog's list. It touches
// only its running flag and the owner's asynchronous-update trigger, which
// any thread may call; the owner re-reads the devices on the message thread.
//
// Protocol: the message thread constructs and starts it, and to stop it
// clears `running` and wakes it (stop), so that it ends at once instead of
// finishing its second's sleep; the destructor does this and then waits for
// the thread to end.

#include <atomic>
#include <juce_events/juce_events.h>

namespace tonequill
{

class DeviceWatcher : public juce::Thread
{
public:
    /** Message thread. The owner must outlive the watcher. */
    DeviceWatcher (const juce::String& name, juce::AsyncUpdater& owner);

    /** Message thread: stops the thread if it still runs. */
    ~DeviceWatcher() override;

    /** Message thread: asks the thread to end now. */
    void stop();

    /** Watcher thread. */
    void run() override;

    static constexpr int kIntervalMs = 1000;

    std::atomic<bool> running { true };

private:
    juce::AsyncUpdater& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceWatcher)
};

} // namespace tonequill
