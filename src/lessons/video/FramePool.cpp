/*
 * Moves a fixed set of frames between the free list, the ready list and the shown slot. The
 * decoding thread takes a free frame, fills it and puts it in the ready list; showDue() picks the
 * one to show and returns the previous one and those passed over to the free list. The lists hold
 * pointers into one vector, so it must not be resized while they are in use.
 */
#include "lessons/video/FramePool.h"

namespace tonequill
{

void FramePool::allocate (int count, int width, int height)
{
    release();
    frames.resize ((size_t) count);
    // Each list can hold every frame, so later moves do not allocate under the lock.
    freeFrames.reserve ((size_t) count);
    readyFrames.reserve ((size_t) count);

    for (auto& frame : frames)
    {
        frame.image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Image::BitmapData bitmap (frame.image, juce::Image::BitmapData::writeOnly);
        frame.pixels = bitmap.data;
        frame.lineStride = bitmap.lineStride;
        freeFrames.push_back (&frame);
    }
}

void FramePool::release()
{
    const std::lock_guard<std::mutex> guard (lock);
    shown = newest = nullptr;
    freeFrames.clear();
    readyFrames.clear();
    frames.clear();
}

FilmFrame* FramePool::takeFree()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (freeFrames.empty())
        return nullptr;

    auto* frame = freeFrames.back();
    freeFrames.pop_back();
    return frame;
}

void FramePool::putReady (FilmFrame& frame, int generation)
{
    const std::lock_guard<std::mutex> guard (lock);
    frame.generation = generation;
    frame.last = false;
    readyFrames.push_back (&frame);
    newest = &frame;
}

void FramePool::discardReady()
{
    const std::lock_guard<std::mutex> guard (lock);
    freeFrames.insert (freeFrames.end(), readyFrames.begin(), readyFrames.end());
    readyFrames.clear();
    // Keeps markLast() from marking a frame that a seek has thrown away.
    newest = nullptr;
}

void FramePool::markLast (int generation)
{
    const std::lock_guard<std::mutex> guard (lock);
    // The newest frame may already be shown; it is marked all the same.
    if (newest != nullptr && newest->generation == generation)
        newest->last = true;
}

bool FramePool::showDue (double position, int generation)
{
    const std::lock_guard<std::mutex> guard (lock);

    // Frames of an earlier seek are never shown.
    size_t kept = 0;
    for (auto* frame : readyFrames)
    {
        // Compacts in place: kept never passes the frame being read.
        if (frame->generation == generation)
            readyFrames[kept++] = frame;
        else
            freeFrames.push_back (frame);
    }
    readyFrames.resize (kept);

    if (readyFrames.empty())
        return false;

    // The newest frame whose time has come; right after a seek the first
    // frame is shown even when it starts after the position.
    size_t due = readyFrames.size();
    // With starts of 0.1, 0.2 and 0.3 and a position of 0.25, due ends at 1: 0.1 is freed, 0.2
    // shown and 0.3 kept.
    for (size_t i = 0; i < readyFrames.size() && readyFrames[i]->start <= position + kFrameTimeTolerance; ++i)
        due = i;

    const bool afterSeek = shown == nullptr || shown->generation != generation;
    if (due == readyFrames.size())
    {
        if (! afterSeek)
            return false;
        due = 0;
    }

    if (shown != nullptr)
        freeFrames.push_back (shown);

    freeFrames.insert (freeFrames.end(), readyFrames.begin(), readyFrames.begin() + (std::ptrdiff_t) due);
    shown = readyFrames[due];
    readyFrames.erase (readyFrames.begin(), readyFrames.begin() + (std::ptrdiff_t) due + 1);
    return true;
}

bool FramePool::showsFrameFor (double position, int generation) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // The start is not tested, since the first frame after a seek may begin later than the
    // position.
    return shown != nullptr && shown->generation == generation && (position + kFrameTimeTolerance < shown->end || shown->last);
}

int FramePool::getNumFree() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) freeFrames.size();
}

} // namespace tonequill
