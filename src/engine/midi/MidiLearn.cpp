/*
 * Bindings live in an atomic table that either thread can change at once, while the settings
 * document follows later. A completed learn updates the table and, when asked to save, pushes its
 * changes into a small lock-free ring. Draining that ring passes each entry to
 * saveMidiAssignment(), which rewrites the file. Removal from the menu skips the ring and changes
 * table and document directly.
 */
#include "MidiLearn.h"

#include <juce_core/juce_core.h>
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

std::array<std::atomic<int>, kNumMidiControllers> midiControllerMap;

std::atomic<bool> midiLearnArmed { false };
std::atomic<int> midiLearnParameter { -1 };

namespace
{
    // The table starts with no bindings, before anything can read it.
    [[maybe_unused]] const bool tableStartsEmpty = [] {
        // Zero is a valid parameter index, so a zeroed table would bind every controller to
        // parameter 0.
        for (auto& entry : midiControllerMap)
            entry.store (-1);
        return true;
    }();

    // Stores queued by the audio thread for the message thread: a fixed ring
    // with one producer (the audio thread) and one consumer (the message thread).
    // A learn queues at most two stores; a user cannot outrun 32 of them.
    struct PendingStore { int parameterIndex; int controllerNumber; };
    constexpr int kPendingCapacity = 32;

    std::array<PendingStore, kPendingCapacity> pendingStores;
    std::atomic<int> pendingWrite { 0 }, pendingRead { 0 };

    void queueStore (int parameterIndex, int controllerNumber) noexcept
    {
        const int write = pendingWrite.load (std::memory_order_relaxed);
        const int next = (write + 1) % kPendingCapacity;

        // One slot stays empty to tell full from empty: with read at 0 and write at 31, next wraps
        // to 0 and the entry is dropped, so 31 fit.
        if (next == pendingRead.load (std::memory_order_acquire))
            return; // full: the table itself is already right, only the file lags

        pendingStores[(size_t) write] = { parameterIndex, controllerNumber };
        // The release pairs with the consumer's acquire: the slot's contents are visible before
        // the new write position is.
        pendingWrite.store (next, std::memory_order_release);
    }
}

void clearMidiControllerMap()
{
    for (auto& entry : midiControllerMap)
        entry.store (-1);

    midiLearnArmed = false;
    midiLearnParameter = -1;
}

int findControllerForParameter (int parameterIndex)
{
    for (int c = 0; c < kNumMidiControllers; ++c)
        if (midiControllerMap[(size_t) c].load() == parameterIndex)
            return c;

    return -1;
}

void completeMidiLearn (int controllerNumber, bool save)
{
    // An out-of-range number leaves the learn armed.
    if (controllerNumber < 0 || controllerNumber >= kNumMidiControllers)
        return;

    const int parameter = midiLearnParameter.load();
    const int old = midiControllerMap[(size_t) controllerNumber].load();

    if (old >= 0)
    {
        const int previous = findControllerForParameter (old);
        if (previous >= 0)
            midiControllerMap[(size_t) previous].store (-1);

        // The removal is queued before the new binding, so relearning the same parameter ends
        // bound. If controller 7 moves from parameter 12 to 20, the queue gets (12, -1), then (20,
        // 7).
        if (save)
            queueStore (old, -1);
    }

    midiControllerMap[(size_t) controllerNumber].store (parameter);

    if (save)
        queueStore (parameter, controllerNumber);

    midiLearnArmed = false;
}

void saveMidiAssignment (int parameterIndex, int controllerNumber)
{
    if (usersMasterXml == nullptr || parameterIndex < 0 || parameterIndex >= kNumParameters)
        return;

    auto* assignments = usersMasterXml->getChildByName (kMidiAssignmentsTag);
    if (assignments == nullptr)
        assignments = usersMasterXml->createNewChildElement (kMidiAssignmentsTag);

    // Attributes are keyed by parameter, so each parameter keeps one stored controller and a later
    // store replaces it.
    const auto* identifier = parameterIds[(size_t) parameterIndex];

    if (controllerNumber < 0)
        assignments->removeAttribute (identifier);
    else
        assignments->setAttribute (identifier, controllerNumber);

    writeSettingsFile();
}

void removeMidiAssignment (int parameterIndex)
{
    const int controller = findControllerForParameter (parameterIndex);
    if (controller >= 0)
        midiControllerMap[(size_t) controller].store (-1);

    saveMidiAssignment (parameterIndex, -1);
}

bool flushPendingMidiAssignments()
{
    bool any = false;
    int read = pendingRead.load (std::memory_order_relaxed);

    while (read != pendingWrite.load (std::memory_order_acquire))
    {
        // Copied out before the read position moves on, since the producer may then reuse the slot
        // during the file write.
        const auto store = pendingStores[(size_t) read];
        read = (read + 1) % kPendingCapacity;
        pendingRead.store (read, std::memory_order_release);
        saveMidiAssignment (store.parameterIndex, store.controllerNumber);
        any = true;
    }

    return any;
}

} // namespace tonequill
