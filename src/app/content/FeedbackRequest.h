#pragma once

// What "Send Feedback" and "Send Score" ask of the feedback window: its
// title and texts, the files to attach and what its sender reports with them.
// The commands fill it; the window (with its form and its sender thread)
// runs it modally. Message thread.

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace tonequill
{

struct FeedbackRequest
{
    juce::String title;                     // translated "Send Feedback" or "Send Score"
    juce::String messageLabelText;          // the form's message label, translated
    juce::String emptyMessageHint;          // shown in the empty message box (score only)
    juce::Colour emptyMessageHintColour;
    juce::Array<juce::File> attachments;    // unsent crash reports, or the two patch files of a score

    /** After a successful send the attached files are recorded as sent
        crash reports (recordSentCrashReports). */
    bool crashReportMode = false;

    // For the sender.
    juce::String email;                     // the settings file's "email", empty when absent
    juce::String lessonReference;           // the current lesson folder (score only)
    float score = 0.0f;                     // the challenge's score in percent (score only)
    bool scoreMode = false;
};

} // namespace tonequill
