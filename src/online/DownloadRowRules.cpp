/*
 * Turns a pack's index element and record entry into what its row shows and may do, without
 * changing either of them. describePack gives the captions and bar of a row at rest, and
 * checkStart decides whether a run may begin. During a run, the result of getRemainingMegabytes is
 * a figure that describeProgress reads, and planRemoval lists what a removal is to delete. Sizes
 * are floats in megabytes of 1000000 bytes, and groups are matched by the record's own rule, so
 * both files agree on what is installed.
 */
#include "DownloadRowRules.h"

#include <cmath>
#include <cstdio>
#include "FreeSpace.h"
#include "InstallPlaces.h"
#include "app/settings/ProgramValues.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/VersionText.h"

namespace tonequill
{

namespace
{
    constexpr double kBytesPerMegabyte = 1000000.0;
    constexpr double kInstalledProgress = 0.9999;
    // JUCE's progress bar takes a value outside 0 to 1 as busy and shows no proportion.
    constexpr double kBusyProgress = 1.1;
    constexpr const char* kLegacyPathPart = "Application Support/Resources/";

    /** The value with its fraction dropped. */
    int wholePart (double value) { return (int) value; }

    juce::String whole (double value) { return juce::String (wholePart (value)); }

    bool isTagged (const juce::XmlElement& element, const char* tag) { return element.getTagName() == tag; }

    /** The index group a recorded group belongs to, or null. */
    const juce::XmlElement* findIndexGroup (const juce::XmlElement& indexPack, const juce::XmlElement& recorded)
    {
        for (auto* group : indexPack.getChildIterator())
            if (recordedGroupMatches (recorded, group->getStringAttribute ("dir"), group->getStringAttribute ("path")))
                return group;
        return nullptr;
    }

    // A null group is accepted and finds nothing, which planRemoval relies on for recorded groups
    // that the index does not have.
    const juce::XmlElement* findItemNamed (const juce::XmlElement* group, const juce::String& name)
    {
        if (group != nullptr)
            for (auto* item : group->getChildIterator())
                if (item->getStringAttribute ("name") == name)
                    return item;
        return nullptr;
    }
}

juce::String getStatusWord (const char* word)
{
    return toDisplayUpperCase (juce::translate (word));
}

juce::String formatDecimal (double value)
{
    char text[32];
    // Six significant digits hide the error of a widened float: 12.3f becomes about 12.30000019
    // and still prints as "12.3".
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

//==============================================================================
PackPresentation describePack (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry)
{
    PackPresentation shown;
    shown.state = getPackState (indexPack, recordEntry);

    const auto packMegabytes = getPackMegabytes (indexPack);
    const auto installed = getInstalledMegabytes (recordEntry);
    const auto left = truncateToTenths (packMegabytes - installed);
    // At least 1 megabyte counts as still to come, so a partial pack's total stays above its
    // installed size even when the recorded sizes already add up to the pack's.
    const auto rest = juce::jmax (1.0f, left);

    switch (shown.state)
    {
        case PackState::partial:
            shown.primaryCaption = "continue";
            shown.secondaryCaption = "remove";
            // With a pack of 120 and 45 installed, rest is 75: the text begins "45 / 120 mb" and
            // the bar stands at 0.375.
            shown.barText = whole (installed) + " / " + whole (installed + rest) + " mb (" + getStatusWord ("PAUSED") + ")";
            shown.progress = (double) installed / (double) (installed + rest);
            shown.alreadyMegabytes = installed;
            break;

        case PackState::installed:
        case PackState::updateAvailable:
            shown.primaryCaption = "remove";
            shown.barText = whole (installed) + " mb (" + getStatusWord ("INSTALLED") + ")";
            shown.progress = kInstalledProgress;
            break;

        case PackState::notDownloaded:
            shown.primaryCaption = "download";
            shown.barText = whole (left) + " mb";
            shown.progress = 0.0;
            break;
    }

    return shown;
}

//==============================================================================
float getRemainingMegabytes (bool transferring, juce::int64 totalLength, juce::int64 bytesReceived,
                             float laterMegabytes)
{
    // The negative value tells describeProgress that there are no figures to show.
    if (! transferring)
        return -1.0f;

    // With 5000000 bytes in total, 2000000 received and 10 megabytes of later items, 3 + 10 gives
    // 13.
    return (float) ((double) (totalLength - bytesReceived) / kBytesPerMegabyte) + laterMegabytes;
}

ProgressDisplay describeProgress (const ProgressFigures& f)
{
    ProgressDisplay shown;
    const auto got = truncateToTenths (f.runMegabytes - f.remainingMegabytes);

    // got must be above zero because the rate is made from it, and the time left is divided by
    // that rate.
    if (f.remainingMegabytes >= 0.0f && got > 0.0f)
    {
        juce::String done;
        int total = 0;
        if (f.partial)
        {
            // The text drops the fraction of the earlier megabytes, the bar does not. With 45.7
            // already there, 12.5 got and a run of 75, the text reads 57.5 / 120, while the bar is
            // at 58.2 / 120.7, about 0.48.
            done = formatDecimal ((double) ((float) wholePart (f.alreadyMegabytes) + got));
            total = wholePart (f.alreadyMegabytes) + wholePart (f.runMegabytes);
        }
        else
        {
            done = formatDecimal ((double) got);
            total = wholePart (f.runMegabytes);
        }
        // "%g" prints no zero fraction, so "12" becomes "12.0" and the figure keeps its decimal
        // from tick to tick.
        if (! done.containsChar ('.'))
            done << ".0";

        shown.textShown = shown.progressShown = true;
        if (f.runMegabytes - got < 0.0f)
        {
            shown.progress = kBusyProgress;
            shown.barText = getStatusWord ("FINISHING");
        }
        else
        {
            const auto already = f.partial ? f.alreadyMegabytes : 0.0f;
            shown.progress = (double) (already + got) / (double) (f.runMegabytes + already);

            // The rate since the start, in megabytes a millisecond; a tick at
            // the very start counts as no time left.
            const auto rate = (double) got / juce::jmax (1.0, f.elapsedMs);
            // For 12.5 got in 12500 ms and 62.5 remaining, the quotient is about 62500 ms, so 62
            // seconds, shown as "2 Min". From 60 seconds on, one is added to the whole minutes: 60
            // gives 2 and 120 gives 3.
            const auto seconds = wholePart ((double) wholePart ((double) f.remainingMegabytes / rate) / 1000.0);
            const auto time = seconds > 59 ? juce::String (seconds / 60 + 1) + " Min" : juce::String (seconds) + " Sec";
            shown.barText = done + " / " + juce::String (total) + " mb (" + time + ")";
        }
    }

    // Comes last so that it replaces the megabyte text. It leaves the progress fields as the
    // branch above set them.
    if (f.finishing)
    {
        shown.textShown = true;
        shown.barText = getStatusWord ("FINISHING");
    }
    return shown;
}

//==============================================================================
juce::int64 getBytesNeededToStart (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry)
{
    const auto left = truncateToTenths (getPackMegabytes (indexPack) - getInstalledMegabytes (recordEntry));

    float largest = 0.0f;
    for (auto* group : indexPack.getChildIterator())
        for (auto* item : group->getChildIterator())
            if (! isItemRecorded (recordEntry, group->getStringAttribute ("dir"), group->getStringAttribute ("path"),
                                  item->getStringAttribute ("name")))
                largest = juce::jmax (largest, getItemSize (*item) * kDownloadSizeMargin);

    // With 75 megabytes left and a largest missing item of 20 after the margin, 95000000 bytes are
    // needed. A negative remainder counts as 0, so it cannot reduce the room asked for that item.
    return (juce::int64) std::llround ((double) juce::jmax (0.0f, left) * kBytesPerMegabyte)
           + (juce::int64) std::llround ((double) largest * kBytesPerMegabyte);
}

StartCheck checkStart (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry)
{
    StartCheck check;
    const auto needed = getBytesNeededToStart (indexPack, recordEntry);

    // The content folder is checked in every case, an install root only while an item under it is
    // still missing. Each location must have the full amount free, not a share of it.
    juce::Array<juce::File> volumes { juce::File (contentFolder) };
    for (auto* group : indexPack.getChildIterator())
    {
        const auto root = getInstallRoot (group->getStringAttribute ("dir"));
        if (root == juce::File())
            continue;
        for (auto* item : group->getChildIterator())
            if (! isItemRecorded (recordEntry, group->getStringAttribute ("dir"), group->getStringAttribute ("path"),
                                  item->getStringAttribute ("name")))
                volumes.addIfNotAlreadyThere (root);
    }

    for (const auto& volume : volumes)
    {
        if (getFreeBytes (volume) < needed)
        {
            check.refused = true;
            check.title = TRANS ("You don't have enough disk space");
            check.reason = "disk space";
            // Returning here skips the version check, so a start that fails both shows the disk
            // message alone.
            return check;
        }
    }

    // A missing attribute reads as 0, and a version equal to the minimum passes.
    const auto minimumVersion = indexPack.getIntAttribute ("minimumTonequillVersion", 0);
    if (minimumVersion > kTonequillVersion)
    {
        check.refused = true;
        check.title = TRANS ("Please update Tonequill");
        check.message = TRANS ("You must be running version ") + versionToString (minimumVersion)
                        + TRANS (" or later to start this download");
        check.reason = "invalid version";
    }
    return check;
}

//==============================================================================
bool isLaunchReached (const juce::String& previousItemName, const juce::String& currentItemName,
                      bool launchInstalled, const juce::String& packName)
{
    if (packName == "The Groundwork")
        return false;

    // The step away from "Launch" is what counts: "Launch" then "Song" gives true, "Launch" then
    // "Launch" gives false. With launchInstalled set, the names do not matter.
    return launchInstalled || (previousItemName == "Launch" && currentItemName != "Launch");
}

bool isNothingInstalled (const juce::XmlElement* recordEntry)
{
    if (recordEntry != nullptr)
        for (auto* group : recordEntry->getChildIterator())
            if (isTagged (*group, "installGroup"))
                for (auto* item : group->getChildIterator())
                    if (isTagged (*item, "installItem"))
                        return false;
    return true;
}

//==============================================================================
juce::Array<juce::File> planRemoval (const juce::XmlElement& indexPack, const juce::XmlElement& recordEntry)
{
    // Folders that must stay whatever the record says: the install roots and
    // every group folder of the pack, with the folders that hold them.
    juce::Array<juce::File> kept;
    const auto keepGroupFolder = [&kept] (const juce::String& dir, const juce::String& path)
    {
        const auto root = getInstallRoot (dir);
        if (root == juce::File())
            return;
        kept.addIfNotAlreadyThere (root);
        // getChildFile resolves ".." and accepts absolute paths, so a path that is not plain could
        // name a folder outside the root and is not added.
        if (isPlainRelativePath (path))
            kept.addIfNotAlreadyThere (root.getChildFile (path));
    };

    for (auto* group : indexPack.getChildIterator())
        keepGroupFolder (group->getStringAttribute ("dir"), group->getStringAttribute ("path"));
    for (auto* group : recordEntry.getChildIterator())
        if (isTagged (*group, "installGroup"))
            keepGroupFolder (group->getStringAttribute ("dir"),
                             group->getStringAttribute ("path").replace (kLegacyPathPart, ""));

    // Folders above a kept one are held back too. With a group folder root/Lessons/A, both it and
    // root/Lessons stay, while root/Lessons/A/song may go.
    const auto isKept = [&kept] (const juce::File& location)
    {
        for (const auto& folder : kept)
            if (location == folder || folder.isAChildOf (location))
                return true;
        return false;
    };

    juce::Array<juce::File> locations;
    for (auto* group : recordEntry.getChildIterator())
    {
        if (! isTagged (*group, "installGroup"))
            continue;

        const auto* indexGroup = findIndexGroup (indexPack, *group);
        for (auto* recorded : group->getChildIterator())
        {
            if (! isTagged (*recorded, "installItem"))
                continue;

            const auto name = recorded->getStringAttribute ("name");
            ItemAddress address;
            // The index item decides the place if the index has one of that name. Failing that,
            // the recorded name is looked for in the index group's folder, and without an index
            // group in the recorded folder, its older path part removed.
            if (const auto* item = findItemNamed (indexGroup, name); item != nullptr)
                address = ItemAddress::of (*indexGroup, *item);
            else if (indexGroup != nullptr)
                address = { indexGroup->getStringAttribute ("dir"), indexGroup->getStringAttribute ("path"), {}, name, {}, {} };
            else
                address = { group->getStringAttribute ("dir"),
                            group->getStringAttribute ("path").replace (kLegacyPathPart, ""), {}, name, {}, {} };

            // Where the item was copied on is not the item's own place.
            address.copyTo = {};
            const auto place = resolveItemPlace (address);
            // A refused or kept place is left out of the plan, and two recorded items with the
            // same place yield one location.
            if (place.isAccepted() && ! isKept (place.location))
                locations.addIfNotAlreadyThere (place.location);
        }
    }
    return locations;
}

} // namespace tonequill
