#pragma once

// Reading a user file before it becomes the current user: the one check that
// every way of opening a user goes through (the last user at start-up, a file
// chosen to load), so that a damaged or foreign file is refused before
// anything is changed. A refused file is never written to, and the user who
// was open stays open with their own file.
//
// A file is a user file when
//   - it reads whole, through the outside-document reader (which also refuses
//     a file cut off before its root is closed, anything after the root, and
//     NUL bytes), and parses;
//   - its root tag is exactly "props";
//   - the root has a course child "master" (spelled in any case, as older
//     files were).
//
// Older versions wrote the lists of an interrupted challenge with bare
// numbers as attribute names ("0", "1", ...) inside "progress" elements. The
// parser reads them; the repair renames each such attribute that is not an
// XML name to "p" + its name, after parsing, so no user text elsewhere is
// touched. The repaired document reaches the disk with the next save.
//
// Message thread only.

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

class UserProfile;

/** A user file's document, or why it was refused. */
struct UserFileReading
{
    std::unique_ptr<juce::XmlElement> props;   // null when refused
    juce::String refusal;                      // empty when accepted; for logs and tests
};

/** Reads, checks and repairs a user file. Nothing is written. */
UserFileReading readUserFile (const juce::File& file);

/** Renames the attributes of every "progress" element whose names are not
    XML names to "p" + name, keeping their order and values. */
void repairProgressAttributeNames (juce::XmlElement& root);

/** Makes an accepted document the profile's user: the file becomes its
    userFile, the document is installed and brought up to date (with a dated
    backup first when migration is due), and the current section is found. */
void installUserFile (UserProfile& profile, const juce::File& file, std::unique_ptr<juce::XmlElement> props);

} // namespace tonequill
