/*
 * Switches a button between picture pairs on request; neither class follows playback by itself.
 * PlayButton holds a play and a stop pair, while LetterButton adds a letter pair and uses icons in
 * place of the other two. Because showPlayImages is virtual, setPlaying called through a
 * PlayButton reference reaches the icon version too. The pictures are loaded in the constructors,
 * and later calls just swap them.
 */
#include "PlayButton.h"
#include "MyImageButton.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

namespace
{
    struct LetterPictures
    {
        const char* letter;
        const char* picture;
        const char* pressedPicture;
    };

    const LetterPictures kLetterPictures[] {
        { "a", "letterAImage", "letterAPressedImage" },
        { "b", "letterBImage", "letterBPressedImage" },
        { "c", "letterCImage", "letterCPressedImage" },
        { "d", "letterDImage", "letterDPressedImage" },
    };
}

PlayButton::PlayButton (const juce::String& name, bool loadPictures)
    : juce::ImageButton (name)
{
    // LetterButton passes false because it loads its own icons; the four play and stop images then
    // stay empty.
    if (! loadPictures)
        return;

    playImage = EmbeddedPictures::get ("playImage");
    playPressedImage = EmbeddedPictures::get ("playPressedImage");
    stopImage = EmbeddedPictures::get ("stopImage");
    stopPressedImage = EmbeddedPictures::get ("stopPressedImage");
    showButtonPictures (*this, playImage, playPressedImage);
}

PlayButton::~PlayButton() = default;

void PlayButton::showPlayImages (bool showPlay)
{
    if (showPlay)
        showButtonPictures (*this, playImage, playPressedImage);
    else
        showButtonPictures (*this, stopImage, stopPressedImage);
}

//==============================================================================
LetterButton::LetterButton (const juce::String& name, const juce::String& answerLetter)
    : PlayButton (name, false),
      letter (answerLetter)
{
    // The match is exact: "c" takes the third row, while "C" or "e" matches none and leaves both
    // letter images empty.
    for (const auto& pictures : kLetterPictures)
    {
        if (letter == pictures.letter)
        {
            letterImage = EmbeddedPictures::get (pictures.picture);
            letterPressedImage = EmbeddedPictures::get (pictures.pressedPicture);
        }
    }

    playIcon = EmbeddedPictures::get ("playIconImage");
    playIconPressed = EmbeddedPictures::get ("playIconPressedImage");
    stopIcon = EmbeddedPictures::get ("stopIconImage");
    stopIconPressed = EmbeddedPictures::get ("stopIconPressedImage");
    showIdleImages();
}

LetterButton::~LetterButton() = default;

// Measures letterImage whatever is showing, so the icons are fitted into the letter's bounds. A
// letter without a picture gives 0 x 0.
void LetterButton::setBoundsFromImage (int y)
{
    setBounds (getBoundsFromPicture (kX, y, letterImage));
}

void LetterButton::showIdleImages()
{
    showButtonPictures (*this, letterImage, letterPressedImage);
}

void LetterButton::showPlayImages (bool showPlay)
{
    if (showPlay)
        showButtonPictures (*this, playIcon, playIconPressed);
    else
        showButtonPictures (*this, stopIcon, stopIconPressed);
}

} // namespace tonequill
