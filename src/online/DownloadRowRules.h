#pragma once

// The rules of a download row, apart from its components, so that each one
// is a table of cases in the tests:
//
//   describePack       the row's state from the record, with its captions, its
//                      bar text and the bar's value;
//   describeProgress   the bar text and value of a progress tick: megabytes
//                      received against the run's, and the time left at the
//                      rate since the start;
//   checkStart         whether a start may go ahead: the program's version,
//                      and the disk space on every volume the pack's
//                      remaining items write to;
//   isLaunchReached    whether the pack can be opened once the window closes;
//   isNothingInstalled whether a pause leaves an entry with nothing in it;
//   planRemoval        exactly the files and folders a pack's items put in
//                      place, as the resolver places them.
//
// Sizes are megabytes as the list counts them (PackIndex.h): P is the pack's,
// with its 1.04 margin, I the installed items' (the record's job sizes), and
// R the larger of 1 and P - I, all truncated to tenths.
//
// Pure functions, except that checkStart reads the free space through
// FreeSpace.h and planRemoval reads the program's folders. Message thread.

#include <juce_core/juce_core.h>
#include "DownloadRecord.h"

namespace tonequill
{

/** The status words of the bar: translated, then upper-cased for display. */
juce::String getStatusWord (const char* word);

/** The framework's general number form: up to 6 significant digits, no trailing zeros. */
juce::String formatDecimal (double value);

//==============================================================================
/** What the status rules make of a pack and its record entry. */
struct PackPresentation
{
    PackState state = PackState::notDownloaded;
    juce::String primaryCaption, secondaryCaption;   // "download", "continue", "remove", or empty
    juce::String barText;
    double progress = 0.0;
    float alreadyMegabytes = 0.0f;                   // I, for a partial pack; else 0
};

PackPresentation describePack (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry);

//==============================================================================
/** One progress tick's figures. */
struct ProgressFigures
{
    float runMegabytes = 0.0f;       // P - I when the run started
    float alreadyMegabytes = 0.0f;   // I of a partial row when it started
    bool partial = false;
    float remainingMegabytes = 0.0f; // M: the bytes still to come and the later jobs' sizes
    double elapsedMs = 0.0;          // since the run started
    bool finishing = false;          // the last item is being installed
};

struct ProgressDisplay
{
    bool textShown = false;          // false: the bar keeps its text
    bool progressShown = false;      // false: the bar keeps its value
    juce::String barText;
    double progress = 0.0;
};

ProgressDisplay describeProgress (const ProgressFigures& figures);

/** M from the downloader's snapshot; negative when there is no transfer to count. */
float getRemainingMegabytes (bool transferring, juce::int64 totalLength, juce::int64 bytesReceived,
                             float laterMegabytes);

//==============================================================================
/** Why a start is refused, for its message box and its "failedDownload" event. */
struct StartCheck
{
    bool refused = false;
    juce::String title, message;   // translated
    juce::String reason;           // "disk space" or "invalid version"
};

/** The bytes a start needs on each volume: what is left to fetch (P - I, at
    1,000,000 bytes a megabyte), plus the largest remaining archive, which is
    held as a part file while it unpacks beside its place. */
juce::int64 getBytesNeededToStart (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry);

/** The disk space first, then the version. The volumes are the install roots
    of the items not yet recorded, and the content folder, which holds the
    downloads folder. */
StartCheck checkStart (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry);

//==============================================================================
/** The item named "Launch" has arrived: it was the item at the previous tick
    and the downloader has gone on (the rule as the rows have always had it),
    or the downloader marks it installed in this run (which also catches a
    small film fetched between two ticks). Never for the core pack. */
bool isLaunchReached (const juce::String& previousItemName, const juce::String& currentItemName,
                      bool launchInstalled, const juce::String& packName);

/** A pause drops the pack's entry only when it holds no "installItem": a
    small item that really arrived keeps the entry. */
bool isNothingInstalled (const juce::XmlElement* recordEntry);

//==============================================================================
/** What removing a pack deletes: the expected location of each recorded
    item of each recorded group, as the resolver places it (with `makeDir`
    and `fileExtension` from the index when the item is still listed there),
    and nothing else: never an install root, never a folder that holds one
    of the pack's group folders. Items the resolver refuses are left alone. */
juce::Array<juce::File> planRemoval (const juce::XmlElement& indexPack, const juce::XmlElement& recordEntry);

} // namespace tonequill
