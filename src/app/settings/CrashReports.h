#pragma once

// The program's crash reports, which "Send Feedback" attaches: the files of
// the crash-report folder whose names start with "Tonequill", less those the
// settings file lists under "crashReports" as already sent. A send that
// succeeded adds the names it attached to that list. Message thread only
// (they read and write usersMasterXml).
//
//     <users ...>
//       <crashReports>
//         <report name="Tonequill_2026-03-01-101500.crash"/>
//       </crashReports>
//     </users>

#include <juce_core/juce_core.h>

namespace tonequill
{

/** <user data>/Tonequill/Logs/DiagnosticReports */
juce::File getCrashReportFolder();

/** The folder's plain files named "Tonequill*" (not its sub-folders, not
    searched further down, no symbolic links) that no child of the settings
    document's "crashReports" names exactly, in the folder's name order.

    With reports present and no "crashReports" child, the child is made and
    the settings file written at once, and every report is unsent. Without
    reports (or without a readable folder) the settings document is not
    touched. Without a settings document every report counts as unsent. */
juce::Array<juce::File> collectUnsentCrashReports (const juce::File& folder);

/** After a successful send: one "report" child per file under
    "crashReports" (made when missing), then the settings file is written.
    Returns whether it was; false also without a settings document. */
bool recordSentCrashReports (const juce::Array<juce::File>& sent);

} // namespace tonequill
