/*
 * Adds velocity-coloured keys, a movable octave and flat key drawing to JUCE's on-screen keyboard.
 * Note-ons may arrive on any thread, so the listener only stores a colour per key and the latest
 * velocity in atomics. Drawing later reads the colours, and the next mouse action collects the
 * velocity for the note it plays. The atomics are the only state shared between threads.
 */
#include "MyKeyboardComponent.h"

namespace tonequill
{

namespace
{
    const char* const kNoteKeys = "awsedftgyhujkolp;";    // the base class's map, a semitone apart
    // The same keys as the note map, plus the letters in upper case, so that Shift or Caps Lock
    // does not change what is consumed.
    const char* const kConsumedKeys = "asdfghjkl;wetyuopASDFGHJKLWETYUOP";

    constexpr int kLowestVisibleKey = 29;   // F1
    constexpr int kMiddleCOctave = 4;       // note 60 is C4
    constexpr int kScrollButtonWidth = 12;
    constexpr int kNotesPerOctave = 12;

    const juce::Colour kInvisible { 0x00ffffff };
    const juce::Colour kScrollButtonColour { 0xff454545 };
}

juce::Colour getVelocityColour (float velocity) noexcept
{
    const auto v = juce::jlimit (0.0f, 1.0f, velocity);
    // Red and green fall as velocity rises: 0 gives white, 0.5 gives 127 for both, and 1 gives
    // pure blue. The clamp above keeps the result within a byte.
    const auto c = (juce::uint8) ((int) ((1.0f - v) * 255.0f) % 256);
    return juce::Colour (c, c, (juce::uint8) 255);
}

MyKeyboardComponent::MyKeyboardComponent (juce::MidiKeyboardState& stateToPlay)
    : juce::MidiKeyboardComponent (stateToPlay, juce::KeyboardComponentBase::horizontalKeyboard),
      keyboardState (stateToPlay)
{
    for (auto& colour : keyColours)
        colour.store (kKeyDownColour, std::memory_order_relaxed);

    setColour (mouseOverKeyOverlayColourId, kInvisible);
    setColour (keyDownOverlayColourId, juce::Colour (kKeyDownColour));
    setColour (textLabelColourId, kInvisible);
    setColour (upDownButtonBackgroundColourId, kScrollButtonColour);
    setColour (upDownButtonArrowColourId, kScrollButtonColour);
    setOctaveForMiddleC (kMiddleCOctave);
    setScrollButtonsVisible (true);
    setScrollButtonWidth (kScrollButtonWidth);
    setLowestVisibleKey (kLowestVisibleKey);

    // Registered last, because a note-on may come from another thread at once and must find the
    // colours filled in.
    keyboardState.addListener (&noteOnListener);
}

MyKeyboardComponent::~MyKeyboardComponent()
{
    // The listener is a member of this object, so the state has to let go of it before the members
    // are destroyed.
    keyboardState.removeListener (&noteOnListener);
}

//==============================================================================
void MyKeyboardComponent::NoteOnListener::handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity)
{
    // Any thread: atomics only. The base class's own listener has already
    // asked for the key to be redrawn.
    keyboard.pendingVelocity.store (juce::jlimit (0.0f, 1.0f, velocity), std::memory_order_relaxed);

    // The range check protects the array index. With colouring off, the key keeps the colour it
    // already has.
    if (keyboard.velocityColouring.load (std::memory_order_relaxed) && juce::isPositiveAndBelow (note, kNumKeys))
        keyboard.keyColours[(size_t) note].store (getVelocityColour (velocity).getARGB(), std::memory_order_relaxed);
}

void MyKeyboardComponent::setVelocityColouring (bool on)
{
    // The flag goes down before the colours are reset; the other way round, a note arriving in
    // between could leave its velocity colour behind. Switching on changes no colour until the
    // next note-on.
    velocityColouring.store (on, std::memory_order_relaxed);

    if (! on)
        setAllKeyColours (juce::Colour (kKeyDownColour));
}

void MyKeyboardComponent::setAllKeyColours (juce::Colour colour)
{
    for (auto& key : keyColours)
        key.store (colour.getARGB(), std::memory_order_relaxed);

    repaint();
}

juce::Colour MyKeyboardComponent::getKeyColour (int note) const noexcept
{
    if (! juce::isPositiveAndBelow (note, kNumKeys))
        return juce::Colour (kKeyDownColour);

    return juce::Colour (keyColours[(size_t) note].load (std::memory_order_relaxed));
}

void MyKeyboardComponent::setKeyMappingOctave (int octave)
{
    // The octave is kept here as well as in the base class so that getNoteForKey gives the same
    // notes as the base class plays.
    keyMappingOctave = octave;
    setKeyPressBaseOctave (octave);
}

int MyKeyboardComponent::getNoteForKey (juce::juce_wchar character) const noexcept
{
    const auto position = juce::String (kNoteKeys).indexOfChar (character);
    // In octave 5, "d" is at position 4 and gives 12 * 5 + 4 = 64. Upper-case letters are not in
    // the map and give -1.
    return position < 0 ? -1 : kNotesPerOctave * keyMappingOctave + position;
}

void MyKeyboardComponent::takePendingVelocity()
{
    // Reading also empties the slot: -1 marks it as empty, so one velocity is not applied twice.
    const auto latest = pendingVelocity.exchange (-1.0f, std::memory_order_relaxed);

    if (latest >= 0.0f)
        setVelocity (latest, false);
}

//==============================================================================
void MyKeyboardComponent::mouseDown (const juce::MouseEvent& event)
{
    // Must precede the base call, which starts the note with whatever velocity is set at that
    // moment.
    takePendingVelocity();
    juce::MidiKeyboardComponent::mouseDown (event);
}

void MyKeyboardComponent::mouseDrag (const juce::MouseEvent& event)
{
    takePendingVelocity();
    juce::MidiKeyboardComponent::mouseDrag (event);
}

bool MyKeyboardComponent::keyPressed (const juce::KeyPress& key)
{
    const auto character = key.getTextCharacter();
    // Returning true only keeps these keys from the parents; the base class plays the notes from
    // its key state callback. Digits are not in the list, so they travel on to the octave choice.
    return character != 0 && juce::String (kConsumedKeys).containsChar (character);
}

//==============================================================================
void MyKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                         juce::Colour lineColour, juce::Colour textColour)
{
    // The white background the base class painted first shows through an up key.
    g.setColour (isDown ? getKeyColour (note) : juce::Colours::transparentWhite);
    g.fillRect (area);

    // The base class's separators and note name, over a transparent fill.
    juce::MidiKeyboardComponent::drawWhiteNote (note, g, area, false, false, lineColour, textColour);
}

void MyKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                         juce::Colour noteFillColour)
{
    const auto c = isDown ? getKeyColour (note) : noteFillColour;
    g.setColour (c);
    g.fillRect (area);

    if (isDown)
    {
        g.drawRect (area);
        return;
    }

    // The highlight of an up key: narrowed by an eighth each side, the top 7/8.
    constexpr float kSideIndent = 1.0f / 8.0f;
    constexpr float kTopPart = 7.0f / 8.0f;
    g.setColour (c.brighter());
    // reduced() returns a copy, so taking the top part leaves area itself unchanged. A key 8 wide
    // gets a highlight 6 wide.
    g.fillRect (area.reduced (area.getWidth() * kSideIndent, 0.0f).removeFromTop (area.getHeight() * kTopPart));
}

} // namespace tonequill
