/*
 * Unpacks an accepted archive into a staging folder and then renames the result into the
 * destination, keeping a list of steps so that a failure can be reversed. installCheckedArchive
 * drives it: unpack fills the staging folder, and a TreeMove makes the destination, merges the
 * tree into it and ends with either commit or undo. Errors travel as text, where an empty string
 * means success, and each stage runs only if the one before left none. The list of unpacked files
 * in the result has the form that copyInstalledFiles takes for the second copy.
 */
#include "ItemInstaller.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>
#include "DownloadFolders.h"

namespace tonequill
{

namespace
{
    // One buffer of this size is made in unpack and reused for each entry.
    constexpr size_t kCopyBlockBytes = 256 * 1024;

    // exists() follows a link, so a link whose target is gone would look like a free name; the
    // second test catches it.
    bool isPresent (const juce::File& f)   { return f.exists() || f.isSymbolicLink(); }
    // A link to a folder does not count, so merge replaces the link itself instead of writing into
    // the folder it points to.
    bool isRealFolder (const juce::File& f) { return f.isDirectory() && ! f.isSymbolicLink(); }

    /** rename(2), which neither copies nor deletes what is in the way: 0, or its errno. */
    int renamePath (const juce::File& from, const juce::File& to)
    {
        // The temporary strings live until the end of the whole expression, so both pointers stay
        // valid during the call and errno is read before they are freed.
        return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0 ? 0 : errno;
    }

    juce::String describe (int error)
    {
        return std::generic_category().message (error);
    }

    // A free name in the same folder as the place, so that a rename between the two stays on one
    // file system. For "Drums" and the role "old" it is ".tonequill-old-Drums", with a number
    // added if that is taken.
    juce::File hiddenSibling (const juce::File& place, const char* role)
    {
        return place.getParentDirectory().getNonexistentChildFile (".tonequill-" + juce::String (role) + "-"
                                                                       + place.getFileName(), {}, false);
    }

    // Copies a file, or a folder with all it holds, by calling itself for each child. It stops at
    // the first failure and leaves what it has copied so far; replace deletes that remainder.
    bool copyTree (const juce::File& from, const juce::File& to)
    {
        if (! from.isDirectory())
            return from.copyFileTo (to);

        if (to.createDirectory().failed())
            return false;

        for (const auto& child : from.findChildFiles (juce::File::findFilesAndDirectories, false))
            if (! copyTree (child, to.getChildFile (child.getFileName())))
                return false;

        return true;
    }

    //==============================================================================
    juce::String unpackEntry (juce::ZipFile& zip, const ArchiveEntry& entry, const juce::File& target,
                              std::vector<char>& block)
    {
        // Folder entries matter for folders that hold no file. A file does not depend on them,
        // since its parents are made below, so the order of entries in the archive is free.
        if (entry.isFolder)
            return target.createDirectory().wasOk() ? juce::String() : "cannot make the folder " + entry.path;

        if (const auto made = target.getParentDirectory().createDirectory(); made.failed())
            return made.getErrorMessage();

        const std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (entry.index));
        if (in == nullptr)
            return "cannot read the entry " + entry.path;

        juce::int64 written = 0;
        {
            // JUCE opens an existing file at its end. Going back to 0 and truncating makes a
            // second entry with the same path replace the first instead of being appended to it.
            juce::FileOutputStream out (target);
            if (out.failedToOpen() || ! out.setPosition (0) || out.truncate().failed())
                return "cannot write " + target.getFullPathName();

            // One byte past the entry's size tells a long entry from a right one.
            while (written <= entry.size)
            {
                // With a block of 262144 bytes, an entry of 300000 may arrive as 262144 and 37856;
                // the loop then reads once more and gets 0. If that read brings bytes, written
                // passes the size and the loop ends, so an overlong entry writes at most one block
                // too many.
                const auto got = in->read (block.data(), (int) block.size());
                if (got <= 0)
                    break;
                if (! out.write (block.data(), (size_t) got))
                    return "cannot write " + target.getFullPathName();
                written += got;
            }

            // Writes are buffered, so a full disk may show only when the last bytes are flushed;
            // the status is therefore read after this.
            out.flush();
            if (out.getStatus().failed())
                return "cannot write " + target.getFullPathName() + ": " + out.getStatus().getErrorMessage();
        }

        if (written != entry.size)
            return entry.path + " unpacks to " + juce::String (written) + " bytes, not the "
                   + juce::String (entry.size) + " of its entry";

        // Set once the stream above is closed, as a later write would change the time again.
        target.setLastModificationTime (entry.time);
        return {};
    }

    // Writes the entries in archive order and adds the path of each file, not of folders, to
    // files. After an error the list holds what came before it; installCheckedArchive clears it
    // then.
    juce::String unpack (const ArchiveCheck& check, const juce::File& unpacked, juce::StringArray& files)
    {
        if (const auto made = unpacked.createDirectory(); made.failed())
            return made.getErrorMessage();

        std::vector<char> block (kCopyBlockBytes);
        for (const auto& entry : check.entries)
        {
            // getChildFile resolves ".." and takes an absolute path as it stands, so the resolved
            // place is what gets tested: "../x" would land beside the unpacked folder and is
            // refused.
            const auto target = unpacked.getChildFile (entry.path);
            if (! target.isAChildOf (unpacked))
                return "the entry " + entry.path + " lies outside its folder";

            if (auto error = unpackEntry (*check.zip, entry, target, block); error.isNotEmpty())
                return error;

            // Two entries with one path leave one file on disk, so the path is listed once.
            if (! entry.isFolder)
                files.addIfNotAlreadyThere (entry.path);
        }
        return {};
    }

    //==============================================================================
    /** The moves that put a staged tree in place, remembered so that they can
        be undone. */
    class TreeMove
    {
    public:
        // The folder must exist before merge is called, because old items are renamed into it.
        explicit TreeMove (juce::File folderForOldOnes) : asideFolder (std::move (folderForOldOnes)) {}

        /** Makes the folder and the parents it lacks. */
        juce::String makeFolder (const juce::File& folder)
        {
            juce::Array<juce::File> missing;
            auto existing = folder;
            // Climbs to the nearest name that exists, putting each missing folder in front. If
            // only /lib exists and /lib/a/b is wanted, the list becomes /lib/a, /lib/a/b, which is
            // the order to make them in. The second condition ends the climb at the file system's
            // root.
            while (! isPresent (existing) && existing.getParentDirectory() != existing)
            {
                missing.insert (0, existing);
                existing = existing.getParentDirectory();
            }

            if (! existing.isDirectory())
                return existing.getFullPathName() + " is not a folder";

            for (const auto& f : missing)
            {
                if (const auto made = f.createDirectory(); made.failed())
                    return "cannot make " + f.getFullPathName() + ": " + made.getErrorMessage();
                // Recorded only once the folder is made, so undo removes no folder that was there
                // before.
                steps.push_back ({ f, {}, false, true });
            }
            return {};
        }

        /** Puts everything in stagedFolder into placeFolder, a real folder. */
        juce::String merge (const juce::File& stagedFolder, const juce::File& placeFolder)
        {
            auto children = stagedFolder.findChildFiles (juce::File::findFilesAndDirectories, false);
            std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
            {
                // When just one of the two is a folder, a comes first exactly if b is the folder,
                // which puts files ahead of folders.
                const bool aFolder = a.isDirectory(), bFolder = b.isDirectory();
                return aFolder != bFolder ? bFolder : a.getFileName() < b.getFileName();
            });

            for (const auto& child : children)
            {
                const auto target = placeFolder.getChildFile (child.getFileName());
                // Only a folder meeting a real folder is entered. In every other case the whole
                // item changes places: a staged file named like an existing folder sends that
                // folder aside with its contents.
                auto error = child.isDirectory() && isRealFolder (target) ? merge (child, target)
                                                                           : replace (child, target);
                if (error.isNotEmpty())
                    return error;
            }
            return {};
        }

        /** Takes every step back, last first; says what could not be put back. */
        juce::String undo()
        {
            juce::String problems;
            // The order must be reversed: a folder made for the item can be removed only after
            // what was moved into it has gone.
            for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            {
                // The new item has to leave first to free the name for the old one. If the new one
                // never arrived, movedIn is false and only the old one is put back.
                if (step->movedIn)
                    step->place.deleteRecursively();
                if (step->aside != juce::File())
                    if (const auto error = renamePath (step->aside, step->place); error != 0)
                        problems << "; " << step->place.getFullPathName() << " could not be put back: " << describe (error);
                // deleteFile removes a folder only when it is empty, so anything else that has
                // appeared in it keeps it in place.
                if (step->madeFolder)
                    step->place.deleteFile();
            }
            steps.clear();
            return problems;
        }

        /** The item is in: the old ones go. */
        void commit()
        {
            // Old items in the staging folder would go with it, but those kept under a hidden name
            // beside their place are deleted only here.
            for (const auto& step : steps)
                if (step.aside != juce::File())
                    step.aside.deleteRecursively();
            steps.clear();
        }

    private:
        // Either a folder that was made (madeFolder set, no aside) or a replacement, where aside
        // is a default File if the name was free.
        struct Step
        {
            juce::File place, aside;
            bool movedIn = false, madeFolder = false;
        };

        juce::String replace (const juce::File& staged, const juce::File& place)
        {
            Step step { place, {}, false, false };
            if (isPresent (place))
            {
                // Numbers keep equal names from different folders apart: a/readme.txt and
                // b/readme.txt become "0" and "1".
                step.aside = asideFolder.getChildFile (juce::String (asideCount++));
                auto error = renamePath (place, step.aside);
                // A rename cannot cross file systems and then fails with EXDEV, having changed
                // nothing, so a second try beside the place is possible.
                if (error == EXDEV)
                {
                    step.aside = hiddenSibling (place, "old");
                    error = renamePath (place, step.aside);
                }
                if (error != 0)
                    return "cannot move " + place.getFullPathName() + " aside: " + describe (error);
            }
            // Recorded before the new item moves in. If that move fails, undo still finds the old
            // one and brings it back.
            steps.push_back (step);

            auto error = renamePath (staged, place);
            if (error == EXDEV)
            {
                const auto incoming = hiddenSibling (place, "new");
                // The slow copy happens under the hidden name, so the real name appears only with
                // complete contents. copyTree gives no errno, hence the general EIO.
                error = copyTree (staged, incoming) ? renamePath (incoming, place) : EIO;
                // The hidden copy is in no step, so undo would not find it.
                if (error != 0)
                    incoming.deleteRecursively();
            }
            if (error != 0)
                return "cannot move " + place.getFullPathName() + " into place: " + describe (error);

            steps.back().movedIn = true;
            return {};
        }

        juce::File asideFolder;
        int asideCount = 0;
        std::vector<Step> steps;
    };
}

InstallResult installCheckedArchive (const ArchiveCheck& check, const juce::File& destination,
                                     const juce::File& downloadsFolder)
{
    InstallResult result;
    // Checked in debug builds only; the caller must pass an accepted check.
    jassert (check.isAccepted());

    const auto staging = createStagingFolder (downloadsFolder);
    if (staging == juce::File())
    {
        result.error = "cannot make a staging folder in " + downloadsFolder.getFullPathName();
        return result;
    }

    // The whole archive is unpacked before the destination is touched, so a damaged one fails
    // without any move to undo.
    result.error = unpack (check, staging.getChildFile ("unpacked"), result.files);

    if (result.error.isEmpty())
    {
        const auto aside = staging.getChildFile ("old");
        TreeMove move (aside);
        // merge needs both folders: the one for old items and the destination itself.
        result.error = aside.createDirectory().wasOk() ? move.makeFolder (destination)
                                                       : "cannot make " + aside.getFullPathName();
        if (result.error.isEmpty())
            result.error = move.merge (staging.getChildFile ("unpacked"), destination);

        if (result.error.isEmpty())
            move.commit();
        else
            result.error << move.undo();
    }

    // Must follow commit or undo, since the old items wait in this folder until then.
    staging.deleteRecursively();
    if (! result.isInstalled())
        result.files.clear();
    return result;
}

// A file that fails does not stop the rest; the reasons are collected and joined with "; ".
juce::String copyInstalledFiles (const juce::StringArray& files, const juce::File& destination,
                                 const juce::File& copyRoot)
{
    juce::String problems;
    const auto note = [&problems] (const juce::String& problem)
    {
        problems << (problems.isEmpty() ? "" : "; ") << problem;
    };

    for (const auto& relative : files)
    {
        const auto from = destination.getChildFile (relative);
        const auto to = copyRoot.getChildFile (relative);
        if (! to.isAChildOf (copyRoot))
        {
            note (relative + " lies outside " + copyRoot.getFullPathName());
            continue;
        }

        if (const auto made = to.getParentDirectory().createDirectory(); made.failed())
        {
            note ("cannot make " + to.getParentDirectory().getFullPathName());
            continue;
        }

        // The temporary file lies beside the target and takes its name only after a full copy, so
        // a failed copy leaves the earlier target as it was.
        juce::TemporaryFile temporary (to);
        if (! from.copyFileTo (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
            note ("cannot copy " + from.getFullPathName() + " to " + to.getFullPathName());
    }
    return problems;
}

} // namespace tonequill
