#pragma once

// Flags that the screens, the table of contents, the help-video window and
// the download window share with the content component. They live here, below
// every other folder, because the lower folders read and write them as much
// as the shell does. Message thread only.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The table of contents is shown (the window is 992 wide, else 665). */
extern bool sidebarVisible;

/** A new screen is built but not yet shown; the close button does nothing meanwhile. */
extern bool moduleLoading;

/** Set over the same span as moduleLoading (the Lesson screen may clear it
    sooner); the table of contents ignores its go buttons meanwhile. */
extern bool moduleSwitching;

/** A Lesson, Quiz or Task screen is open on a lesson not yet finished: set
    when such a screen opens and again by a result panel's retry; cleared when
    Home is shown and when a challenge, quiz or task ends. Dialogs and help
    videos pause the screen while it is set. */
extern bool lessonInProgress;

/** The current lesson was started from the table of contents; cleared by the
    Home screen's start button. Home then does not scroll the table to it. */
extern bool launchedFromContents;

/** Raised by the help-video window when it is closed, for the content
    component's next asynchronous update. */
extern bool helpVideoClosed;

/** Raised by the help-video player's next-lesson action, likewise. */
extern bool helpVideoNextLesson;

/** The pack whose "Launch" item a download row has received; read and cleared
    by the download window when it closes. */
extern juce::String lastDownloadedPack;

} // namespace tonequill
