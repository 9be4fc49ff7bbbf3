#pragma once

// A viewport whose content scrolls when it is dragged, as on a touch screen,
// and glides on for a moment after a quick drag is let go. Rows of the
// content hand their mouse presses, drags and releases on to the nearest
// enclosing DraggableViewport. Positions are taken on the screen, so the
// content moving under the mouse does not disturb the drag. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class DraggableViewport : public juce::Viewport,
                          private juce::MultiTimer
{
public:
    explicit DraggableViewport (const juce::String& name = {});
    ~DraggableViewport() override;

    /** Starts a drag (and stops a glide). */
    void mouseDown (const juce::MouseEvent&) override;

    /** Moves the view so that the content follows the mouse. */
    void mouseDrag (const juce::MouseEvent&) override;

    /** Ends the drag; a quick one glides on. */
    void mouseUp (const juce::MouseEvent&) override;

    bool isGliding() const { return isTimerRunning (kGlideTimer); }

private:
    enum TimerIds { kGlideTimer = 1 };

    void timerCallback (int timerId) override;

    juce::Point<int> dragStartMouse;
    juce::Point<int> dragStartView;
    juce::Point<int> lastMouse;
    double lastMoveTime = 0.0;
    juce::Point<float> velocity;        // view pixels per millisecond
    double lastGlideTime = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableViewport)
};

} // namespace tonequill
