#pragma once

// What MIDI-file playback and the metronome drive outside themselves: the
// synthesiser (MySynth) and the synth host. Implemented by the audio source,
// which forwards to them; while the engine is still being built either may be
// missing, and then the call does nothing (getPlayButtonHost returns null).

namespace tonequill
{

class PlayButtonHost;

class PlaybackCallbacks
{
public:
    virtual ~PlaybackCallbacks() = default;

    /** Message thread, when playback stops: every voice off at once, without release. */
    virtual void allSoundOff() = 0;

    /** Audio thread, at the start of the first block after playback has been
        started: the global LFO's phase back to its start. */
    virtual void restartGlobalLfo() = 0;

    /** Audio thread, while the metronome renders its first click after a
        restart (under the metronome's lock; the LFOs belong to the audio
        thread, so no other lock is needed): whether the synth's LFO sync
        (lfoSync) is on. */
    virtual bool isLfoSyncOn() = 0;

    /** Audio thread, right after isLfoSyncOn returned true: the global LFO's and
        every voice LFO's phase back to their start. */
    virtual void restartAllLfos() = 0;

    /** Message thread, when playback stops: the host's pitch wheel back to 8192
        and its modulation wheel to 0. */
    virtual void resetWheels() = 0;

    /** Message thread: the screen's play button, or null when it has none. */
    virtual PlayButtonHost* getPlayButtonHost() = 0;
};

} // namespace tonequill
