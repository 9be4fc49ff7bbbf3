/*
 * Compares up to three SHA-256 digests for each file: the source's, the destination's and the one
 * recorded at an earlier installation. installContent reads the record first, walks the source
 * files in sorted order, lets the digests choose between copying, replacing and leaving alone, and
 * writes the record back last. The record map is changed in memory only after a copy has succeeded
 * or a match was found. Problems with single files are gathered in the result and do not stop the
 * run, while a missing source folder or a record that cannot be moved aside ends it before any
 * file is copied.
 */
#include "ContentInstaller.h"

#include <map>
#include <juce_cryptography/juce_cryptography.h>
#include "app/settings/OutsideXml.h"

namespace tonequill
{

namespace
{
    using Record = std::map<juce::String, juce::String>;   // relative path -> digest

    const juce::String kRecordTag ("installedContent");
    const juce::String kFileTag ("file");

    juce::String digestOf (const juce::File& file)
    {
        juce::FileInputStream stream (file);
        return stream.openedOk() ? juce::SHA256 (stream).toHexString() : juce::String();
    }

    /** Reads the record; an unreadable one is moved aside (kept) and counts as empty. */
    Record readRecord (const juce::File& file, ContentInstallResult& result)
    {
        Record record;

        // A missing record is the normal state before a first installation, so it gives an empty
        // map and no failure.
        if (! file.existsAsFile())
            return record;

        const auto document = readOutsideXmlFile (file);

        // With the map empty after this, a file that differs from the source matches no known
        // digest and is kept, not replaced.
        if (document.root == nullptr || document.root->getTagName() != kRecordTag)
        {
            auto aside = file.getSiblingFile (file.getFileName() + ".corrupt");
            // An earlier ".corrupt" file is not overwritten; the new one gets a free name with a
            // number.
            if (aside.exists())
                aside = aside.getNonexistentSibling (false);

            if (file.moveFileTo (aside))
                result.recordMovedAside = aside;
            else
                result.failed.add (file.getFullPathName() + ": unreadable and cannot be moved aside");

            return record;
        }

        for (const auto* entry : document.root->getChildIterator())
            if (entry->getTagName() == kFileTag)
                record[entry->getStringAttribute ("path")] = entry->getStringAttribute ("sha256");

        return record;
    }

    bool writeRecord (const juce::File& file, const Record& record)
    {
        juce::XmlElement root (kRecordTag);

        // The map iterates in path order, so the same record is written in the same order each
        // time.
        for (const auto& [path, digest] : record)
        {
            auto* entry = root.createNewChildElement (kFileTag);
            entry->setAttribute ("path", path);
            entry->setAttribute ("sha256", digest);
        }

        return file.getParentDirectory().createDirectory() && root.writeTo (file);
    }

    bool copyThroughTemporary (const juce::File& source, const juce::File& destination, juce::String& problem)
    {
        // The folder has to exist first, because the temporary file is created beside the
        // destination.
        if (const auto made = destination.getParentDirectory().createDirectory(); made.failed())
        {
            problem = made.getErrorMessage();
            return false;
        }

        // A copy that breaks off leaves the destination as it was, and the destructor removes the
        // temporary file.
        juce::TemporaryFile temporary (destination);

        if (! source.copyFileTo (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
        {
            problem = "cannot write";
            return false;
        }

        return true;
    }

    /** A path from our own build tree, but checked all the same: relative and inside. */
    bool isSafeRelativePath (const juce::String& path)
    {
        // Whole path segments are compared, so "a/../b" is refused while "a..b" passes.
        return path.isNotEmpty() && ! juce::File::isAbsolutePath (path)
               && ! juce::StringArray::fromTokens (path, "/", {}).contains ("..");
    }
}

juce::String ContentInstallResult::describe (const juce::File& target) const
{
    juce::String text;
    text << "Content in " << target.getFullPathName() << ": " << installed << " installed, "
         << updated << " updated, " << unchanged << " up to date";

    if (! kept.isEmpty())
        text << ", " << kept.size() << " kept as changed (" << kept.joinIntoString (", ") << ")";

    if (recordMovedAside != juce::File())
        text << "; the unreadable record was kept as " << recordMovedAside.getFullPathName();

    if (! failed.isEmpty())
        text << "; failed: " << failed.joinIntoString ("; ");

    return text;
}

ContentInstallResult installContent (const juce::File& source, const juce::File& target)
{
    ContentInstallResult result;

    if (! source.isDirectory())
    {
        result.failed.add (source.getFullPathName() + ": no such folder");
        return result;
    }

    const auto recordFile = target.getChildFile (kInstalledContentRecord);
    auto record = readRecord (recordFile, result);

    // The only failure possible here is a record that could not be moved aside. Going on would end
    // in writeRecord replacing it.
    if (! result.failed.isEmpty())
        return result;

    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (source, true, "*", juce::File::findFiles))
        if (! entry.getFile().isSymbolicLink())
            files.add (entry.getFile());

    // Sorting makes the order of the kept and failed lists independent of the order in which the
    // system lists folders.
    files.sort();

    for (const auto& file : files)
    {
        const auto path = file.getRelativePathFrom (source);
        const auto destination = target.getChildFile (path);

        // The record's own path is skipped so that a copy of it in the source cannot replace the
        // target's. Skipped files appear in no count.
        if (! isSafeRelativePath (path) || ! destination.isAChildOf (target) || path == kInstalledContentRecord)
            continue;

        const auto digest = digestOf (file);
        juce::String problem;

        // Tested before exists(), which is true for a folder too.
        if (destination.isDirectory())
        {
            result.failed.add (path + ": a folder is in the way");
        }
        else if (! destination.exists())
        {
            if (copyThroughTemporary (file, destination, problem))
            {
                record[path] = digest;
                ++result.installed;
            }
            else
            {
                result.failed.add (path + ": " + problem);
            }
        }
        else if (const auto present = digestOf (destination); present == digest)
        {
            // Also takes in a file that was identical but not recorded, so that a later build may
            // update it.
            record[path] = digest;
            ++result.unchanged;
        }
        else if (const auto known = record.find (path); known != record.end() && known->second == present)
        {
            if (copyThroughTemporary (file, destination, problem))
            {
                record[path] = digest;
                ++result.updated;
            }
            else
            {
                // The old digest stays in the record, so the next run can try the update again.
                result.failed.add (path + ": " + problem);
            }
        }
        else
        {
            // The record entry is left alone: if the file returns to its recorded state, a later
            // run updates it.
            result.kept.add (path);
        }
    }

    // Written even when some files failed, so that those that were copied are remembered.
    if (! writeRecord (recordFile, record))
        result.failed.add (juce::String (kInstalledContentRecord) + ": cannot write");

    return result;
}

} // namespace tonequill
