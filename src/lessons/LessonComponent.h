#pragma once

// The screen of an ordinary lesson (ModuleType lessonModule). Two tabs at the
// top switch between its two parts: the Demonstration, a film with its sound
// track in the demonstration player (or a short text when the lesson has
// none), and the Challenge, in which the user matches hidden patches on the
// synth panel. When the challenge ends, the lesson's result panel covers the
// screen with the final stars.
//
// The screen is built hidden with the challenge and the player inside; it is
// ready once the challenge has loaded its folder, and then starts in the
// Demonstration part, where the synth hears no MIDI at all (from the moment
// its engine first renders). Entering the Challenge gives the synth its MIDI
// and the challenge its keyboard shortcuts (Space PLAY, right arrow NEXT, "c"
// LOOP); leaving it takes them away and keeps the status line to show again
// on the way back. The first visit of each part may offer its help video.
//
// The screen is the challenge's lesson host: the challenge sets the guide
// texts of both parts through it and ends on its result panel. After a help
// video that interrupted a step, the shell comes back through submitPatch or
// finishChallenge, which hand on to the challenge.
//
// Message thread only.

#include <memory>
#include "challenge/screen/ChallengeComponent.h"
#include "challenge/screen/ChallengeLessonHost.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/screens/Module.h"
#include "LessonFinishComponent.h"
#include "LessonShell.h"
#include "MyVideoComponent.h"

namespace tonequill
{

/** The tab and close pictures, each pair normal then pressed. */
struct LessonPictures
{
    LessonPictures();

    juce::Image demonstrationOff, demonstrationOffPressed;  // 108 x 35, grey lamp
    juce::Image demonstrationOn, demonstrationOnPressed;    // green lamp
    juce::Image challengeOff, challengeOffPressed;
    juce::Image challengeOn, challengeOnPressed;
    juce::Image close, closePressed;                        // 30 x 31
};

class LessonComponent : public Module,
                        public juce::Button::Listener,
                        public ChallengeLessonHost
{
public:
    /** The demonstration and the challenge of the owner's current lesson. */
    explicit LessonComponent (LessonShell& owner);
    ~LessonComponent() override;

    //==============================================================================
    // The challenge's lesson host.
    void setDemonstrationGuideText (const juce::String& text) override;
    void setChallengeGuideText (const juce::String& text) override;
    void showResult (int finalStars) override;

    /** From the part shown to the other one. */
    void switchLessonPart();

    //==============================================================================
    // Module
    void start() override;
    void pausePlayback() override;
    bool isFinished() override;
    bool isReady() override;
    void exitToHome() override;
    void setKeyboardWantsFocus (bool wants) override;
    void focusKeyboard() override;
    void refreshSynth() override;
    void startChallenge() override;
    void submitPatch() override;
    void finishChallenge() override;
    int getLessonPart() override { return lessonPart; }
    void loadPresetFile() override;
    void getScoreReport (juce::String& hiddenPatchFile, juce::String& userPatchFile, float& percent) override;
    void closeVideo (const juce::String& key) override;
    bool canResumeLater() override;
    void emptyHook() override {}

    void buttonClicked (juce::Button*) override;
    void resized() override;

    //==============================================================================
    LessonShell& owner;
    std::unique_ptr<MyVideoComponent> video;
    std::unique_ptr<ChallengeComponent> challenge;
    std::unique_ptr<LessonFinishComponent> finishPanel;     // from start on
    std::unique_ptr<juce::Label> lessonLabel;
    std::unique_ptr<MyImageButton> vidButton, chalButton, xButton;
    std::unique_ptr<juce::Label> noVidLabel;
    LessonPictures pictures;
    bool hasDemonstration = true;           // the Demonstration is a film
    bool canStart = true;                   // false: the film is missing although the lesson has one
    juce::String challengeStatusText;       // the status line to show again in the Challenge part
    juce::String demonstrationGuideText;
    juce::String challengeGuideText;
    juce::String demonstrationFile;
    juce::String failureReason;             // for the shell, when the screen cannot start
    int lessonPart = 0;                     // 0 Demonstration, 1 Challenge

    static constexpr int kDemonstrationPart = 0;
    static constexpr int kChallengePart = 1;

private:
    /** The challenge engine's synth hears MIDI or not. */
    void setSynthHearsMidi (bool hears);

    void showTabs (bool demonstrationShown);
    void setStatus (const juce::String& text);
    void repaintShell();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonComponent)
};

} // namespace tonequill
