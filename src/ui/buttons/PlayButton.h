#pragma once

// The play/stop button of the challenge and quiz screens, and the quiz's
// round answer buttons built on it. A screen that hosts one shows the play
// pictures while nothing plays (pressing starts playback) and the stop
// pictures while an example plays; the engine reaches the button through the
// screen's play-button host. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class PlayButton : public juce::ImageButton
{
public:
    /** With loadPictures, loads the PLAY and STOP pictures and shows PLAY. */
    PlayButton (const juce::String& name, bool loadPictures);
    ~PlayButton() override;

    /** True shows the play pictures (nothing plays), false the stop pictures. */
    virtual void showPlayImages (bool showPlay);

    /** The name the course screens call showPlayImages by. */
    void setPlaying (bool showPlay) { showPlayImages (showPlay); }

    //==============================================================================
    juce::Image playImage, playPressedImage, stopImage, stopPressedImage;   // 105 x 44 each

    /** Kept for the hosting screen, which sets it through its play-button
        host (true while an example plays) and reads it back. */
    bool playButtonFlag = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButton)
};

/** A quiz answer button: its letter while no example plays, then the play
    and stop icons once the answers' examples may be played. */
class LetterButton : public PlayButton
{
public:
    /** Letters "a" to "d" have pictures; any other letter shows none. */
    LetterButton (const juce::String& name, const juce::String& letter);
    ~LetterButton() override;

    /** Bounds at (kX, y) with the size of the letter picture. */
    void setBoundsFromImage (int y);

    /** The answer letter. */
    void showIdleImages();

    /** True shows the play icon, false the stop icon. */
    void showPlayImages (bool showPlay) override;

    //==============================================================================
    static constexpr int kX = 19;   // every letter button sits at this x in its column

    juce::String letter;
    juce::Image letterImage, letterPressedImage;    // 31 x 31 each
    juce::Image playIcon, playIconPressed, stopIcon, stopIconPressed;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LetterButton)
};

} // namespace tonequill
