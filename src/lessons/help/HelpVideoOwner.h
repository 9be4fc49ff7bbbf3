#pragma once

// What the help-video window needs of the content component that opens it:
// the mixer its sound track plays through, the course rule that hides the
// next-lesson button on the last lesson, and a way to hand the closed window
// back. Closing raises helpVideoClosed (or helpVideoNextLesson) first; the
// owner's asynchronous update then does the work that waited for the film
// and deletes the window. Message thread only.

#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

class HelpVideoOwner
{
public:
    virtual ~HelpVideoOwner() = default;

    /** Where the sound track plays; the window adds its transport once and
        removes it before it goes. */
    virtual juce::MixerAudioSource& getMixer() = 0;

    /** Whether the named lesson ends the current course. */
    virtual bool isLastLesson (const juce::String& lessonName) const = 0;

    /** Posts the owner's asynchronous update, which finds the flag the window raised. */
    virtual void handBackHelpVideoWindow() = 0;
};

} // namespace tonequill
