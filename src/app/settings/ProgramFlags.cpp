/*
 * Defines the shared flags once; they start out false, and the pack name starts empty.
 */
#include "ProgramFlags.h"

namespace tonequill
{

bool sidebarVisible = false;
bool moduleLoading = false;
bool moduleSwitching = false;
bool lessonInProgress = false;
bool launchedFromContents = false;
bool helpVideoClosed = false;
bool helpVideoNextLesson = false;
juce::String lastDownloadedPack;

} // namespace tonequill
