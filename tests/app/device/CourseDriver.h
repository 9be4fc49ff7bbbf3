#pragma once

// Playing the course in the real program as its user does, for the run
// through the whole demo course: clicks given to a window's peer at a
// control's centre (refused when another window is modal or another
// component lies on top there), waits that run the message loop, watching a
// film until its frames change and its sound has reached the device, and a
// hidden patch entered on the panel control by control. Message thread.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "ListeningPlayer.h"
#include "lessons/video/VideoView.h"
#include "synthpanel/SynthComponent.h"

namespace tonequill::test
{

/** Runs the message loop until the condition holds or the time is up. */
template <typename Condition>
bool waitUntil (Condition condition, int milliseconds)
{
    for (int waited = 0; waited < milliseconds && ! condition(); waited += 20)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    return condition();
}

inline void waitFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A press and a release at the centre of the control, given to its window's
    peer as the mouse gives them. Fails, without clicking, when the control
    is not showing, when another window's modal loop would swallow the click
    or when another component is on top at that point. */
inline bool click (juce::Component& target)
{
    auto* top = target.getTopLevelComponent();
    auto* peer = target.getPeer();

    if (peer == nullptr || ! target.isShowing())
    {
        ADD_FAILURE() << "\"" << target.getName() << "\" is not on the screen";
        return false;
    }

    if (target.isCurrentlyBlockedByAnotherModalComponent())
    {
        ADD_FAILURE() << "\"" << target.getName() << "\" is behind a modal window";
        return false;
    }

    const auto centre = top->getLocalPoint (&target, target.getLocalBounds().getCentre());
    auto* hit = top->getComponentAt (centre);

    if (hit != &target && ! target.isParentOf (hit))
    {
        ADD_FAILURE() << "\"" << target.getName() << "\" is covered by \""
                      << (hit != nullptr ? hit->getName() : juce::String ("nothing")) << "\"";
        return false;
    }

    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(),
                            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(), juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
    waitFor (40);
    return true;
}

/** Whether two renders of a view differ anywhere (every second pixel of every second row). */
inline bool differ (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return true;

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); y += 2)
        for (int x = 0; x < a.getWidth(); x += 2)
            if (first.getPixelColour (x, y) != second.getPixelColour (x, y))
                return true;

    return false;
}

/** Whether a render of a view shows anything but black along its middle row. */
inline bool showsAPicture (const juce::Image& image)
{
    for (int x = 0; x < image.getWidth(); x += 4)
        if (image.getPixelAt (x, image.getHeight() / 2).getBrightness() > 0.05f)
            return true;

    return false;
}

/** What watching a film showed: whether its picture changed on the screen,
    how many of the device's blocks were loud meanwhile, how far it got, and
    a render from its first second. */
struct FilmWatch
{
    bool framesChanged = false;
    int loudBlocks = 0;
    double reached = 0.0;
    juce::Image still;
};

/** Watches the film from its first picture on the screen until the picture
    has changed and its sound has been heard in more than minimumLoudBlocks
    of the device's blocks, or until it ends. The view's renders are what the
    screen shows. */
inline FilmWatch watchFilm (VideoView& film, ListeningPlayer& listener, int minimumLoudBlocks = 5)
{
    FilmWatch watch;
    const auto render = [&film]
    {
        juce::Image image (juce::Image::RGB, juce::jmax (1, film.getWidth()), juce::jmax (1, film.getHeight()), true);
        juce::Graphics g (image);
        film.paintEntireComponent (g, true);
        return image;
    };

    // The first frame on the screen, once the film plays and shows one.
    juce::Image first;
    if (! waitUntil ([&] { return film.isPlaying() && showsAPicture (first = render()); }, 5000))
        return watch;

    const auto loudAtStart = listener.loudBlocks.load();
    const auto limit = film.getVideoDuration() + 1.0;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    while (film.isPlaying() && (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0 < limit)
    {
        waitFor (100);
        watch.reached = film.getPlayPosition();
        watch.loudBlocks = listener.loudBlocks.load() - loudAtStart;

        if (! watch.framesChanged)
            watch.framesChanged = differ (first, render());

        if (watch.still.isNull() && watch.reached > 0.5)
            watch.still = render();

        if (watch.framesChanged && watch.loudBlocks > minimumLoudBlocks && watch.reached > 0.5)
            break;
    }

    if (watch.still.isNull())
        watch.still = render();

    return watch;
}

/** Turns every free control on the panel (shown, locked neither to the
    hidden patch nor disabled for this step) to the hidden patch's value:
    the toggles clicked, then the boxes chosen (a voice mode changes the
    voice count's items), then the knobs and faders turned. The user's own
    patch must be on the panel. */
inline void enterHiddenPatch (SynthComponent& panel)
{
    ASSERT_EQ (panel.showingTarget, 0) << "the user's patch is on the panel";
    const auto isFree = [] (juce::Component& control, int lockState) { return lockState == 0 && control.isShowing(); };
    const auto target = [&panel] (int index) { return panel.targetValues[(size_t) index]; };

    for (auto* toggle : panel.toggleButtons)
    {
        const auto on = target (toggle->parameterIndex) > 0.5f;

        if (isFree (*toggle, toggle->lockState.load()) && toggle->getToggleState() != on)
        {
            click (*toggle);
            EXPECT_EQ (toggle->getToggleState(), on) << toggle->getName();
        }
    }

    for (auto* box : panel.comboBoxes)
        if (isFree (*box, box->lockState.load()))
            box->setSelectedId (juce::roundToInt (target (box->parameterIndex)), juce::sendNotificationSync);

    for (auto* slider : panel.sliders)
        if (isFree (*slider, slider->lockState.load()))
            slider->setValue ((double) target (slider->parameterIndex), juce::sendNotificationSync);
}

/** The first component of that class inside the parent, searched depth first. */
template <typename Wanted>
Wanted* findInside (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*> (child))
            return wanted;

        if (auto* inside = findInside<Wanted> (*child))
            return inside;
    }

    return nullptr;
}

} // namespace tonequill::test
