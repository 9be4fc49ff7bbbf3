#pragma once

// Helpers of the widget tests: synthetic mouse events, rendering a component
// into an image, solid test pictures, and saving renders as PNG files under
// the test's working folder ("screenshots/") to look at.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill::test
{

inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                        juce::Point<float> downPosition = {}, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, dragged ? downPosition : position, now, 1, dragged);
}

/** A press at the point, a drag to the point moved by (dx, dy), and a release there. */
inline void dragBy (juce::Component& component, juce::Point<float> from, float dx, float dy)
{
    const auto to = from.translated (dx, dy);
    component.mouseDown (makeMouseEvent (component, from));
    component.mouseDrag (makeMouseEvent (component, to, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), from, true));
    component.mouseUp (makeMouseEvent (component, to, {}, from, true));
}

inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

inline juce::Image solidPicture (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics (image).fillAll (colour);
    return image;
}

/** A colour that names a frame number in its red channel. */
inline juce::Colour frameColour (int frame)
{
    return juce::Colour ((juce::uint8) frame, (juce::uint8) 90, (juce::uint8) 200);
}

inline juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

} // namespace tonequill::test
