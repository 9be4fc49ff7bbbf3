#include "DraggableViewport.h"

namespace tonequill
{

namespace
{
    constexpr int kGlideIntervalMs = 16;
    constexpr float kVelocitySmoothing = 0.6f;      // weight of the newest drag step
    constexpr float kGlideDecayPerMs = 0.995f;      // the glide loses 0.5 % of its speed per millisecond
    constexpr float kSlowestGlide = 0.05f;          // pixels per millisecond below which it stops
    constexpr double kLongestPauseMs = 80.0;        // a drag that rested this long before release does not glide

    double now()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }
}

DraggableViewport::DraggableViewport (const juce::String& name)
    : juce::Viewport (name)
{
}

DraggableViewport::~DraggableViewport()
{
    stopTimer (kGlideTimer);
}

void DraggableViewport::mouseDown (const juce::MouseEvent& event)
{
    stopTimer (kGlideTimer);
    dragStartMouse = event.getScreenPosition();
    dragStartView = getViewPosition();
    lastMouse = dragStartMouse;
    lastMoveTime = now();
    velocity = {};
}

void DraggableViewport::mouseDrag (const juce::MouseEvent& event)
{
    const auto mouse = event.getScreenPosition();
    setViewPosition (dragStartView - (mouse - dragStartMouse));

    const auto time = now();
    const auto elapsed = (float) juce::jmax (1.0, time - lastMoveTime);
    const auto step = (lastMouse - mouse).toFloat() / elapsed;
    velocity = step * kVelocitySmoothing + velocity * (1.0f - kVelocitySmoothing);
    lastMouse = mouse;
    lastMoveTime = time;
}

void DraggableViewport::mouseUp (const juce::MouseEvent&)
{
    const auto rested = now() - lastMoveTime > kLongestPauseMs;

    if (rested || velocity.getDistanceFromOrigin() < kSlowestGlide)
        return;

    lastGlideTime = now();
    startTimer (kGlideTimer, kGlideIntervalMs);
}

void DraggableViewport::timerCallback (int timerId)
{
    if (timerId != kGlideTimer)
        return;

    const auto time = now();
    const auto elapsed = (float) (time - lastGlideTime);
    lastGlideTime = time;

    const auto before = getViewPosition();
    setViewPosition (before + (velocity * elapsed).roundToInt());
    velocity *= std::pow (kGlideDecayPerMs, elapsed);

    // Stop once slow, or at the end of the content.
    if (velocity.getDistanceFromOrigin() < kSlowestGlide || getViewPosition() == before)
        stopTimer (kGlideTimer);
}

} // namespace tonequill
