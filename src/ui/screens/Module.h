#pragma once

// The base of every screen the content component shows in its main area (a
// "module"), and the kinds of screen. The content component builds one module
// at a time, keeps it hidden until isReady answers true, then places and
// shows it, and drives it through the operations below: pausing before
// dialogs and help videos, the keyboard focus, the challenge steps a help
// video interrupted, the leave question, loading a preset and the score
// report. A screen overrides what it does; the bodies here are what a screen
// that does not must do. A screen reaches the content component back through
// ModuleHost, given to its constructor. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

/** The kinds of screen, as the content component records them (0 before the first). */
enum ModuleType : int
{
    homeModule = 1,
    lessonModule = 2,
    quizModule = 3,
    taskModule = 4,
    standaloneModule = 5
};

class Module : public juce::Component
{
public:
    ~Module() override = default;

    /** Called by the screen itself from isReady when it first becomes ready. */
    virtual void start() {}

    /** Pauses whatever the screen plays (a film, the hidden patches). */
    virtual void pausePlayback() {}

    /** The screen's work is done; nothing is lost by leaving it. */
    virtual bool isFinished() { return false; }

    /** Polled every 60 ms after the screen is built; it is shown at the first true. */
    virtual bool isReady() { return true; }

    virtual void exitToHome() {}

    /** Lets the on-screen keyboard take the keyboard focus, or not (around dialogs). */
    virtual void setKeyboardWantsFocus (bool) {}

    /** Gives the on-screen keyboard the focus. */
    virtual void focusKeyboard() {}

    /** Re-attaches the screen's synth to the current audio and MIDI set-up. */
    virtual void refreshSynth() {}

    virtual void startChallenge() {}
    virtual void submitPatch() {}
    virtual void finishChallenge() {}

    /** 0 while a Lesson shows its Demonstration, 1 its Challenge; -1 for screens without parts. */
    virtual int getLessonPart() { return -1; }

    /** Opens a preset file chooser where the screen has a synth to load into. */
    virtual void loadPresetFile() {}

    /** Fills the hidden and the user's patch files and the score in percent;
        screens without a score leave all three untouched. */
    virtual void getScoreReport (juce::String& /*hiddenPatchFile*/, juce::String& /*userPatchFile*/,
                                 float& /*percent*/) {}

    virtual void closeVideo (const juce::String& /*key*/) {}

    /** There is progress that a later visit can resume. */
    virtual bool canResumeLater() { return false; }

    virtual void emptyHook() {}
};

} // namespace tonequill
