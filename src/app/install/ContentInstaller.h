#pragma once

// Installs the content the build makes (sounds, presets, course files), laid
// out as the system data folder, into the system data folder itself, so that
// the program finds it without any setting: Tonequill/... becomes the content
// folder and Vireon/Presets/... the factory presets.
//
// A file is copied when it is missing, and replaced only while it is still
// exactly as an earlier installation left it. The record of what was
// installed, with each file's SHA-256 digest, is kept in the system data
// folder (kInstalledContentRecord). So a file the user changed, and anything
// the download manager or the user put there, is never overwritten. Every
// file is written through a temporary file and a rename. Any thread; not two
// installations into one folder at once.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The record of installed files, relative to the system data folder. */
constexpr const char* kInstalledContentRecord = "Tonequill/InstalledContent.xml";

struct ContentInstallResult
{
    int installed = 0;          // copied where nothing was
    int updated = 0;            // replaced: still as installed, and the build's copy differs
    int unchanged = 0;          // already the same as the build's copy
    juce::StringArray kept;     // differ from the build's copy but not as installed: left alone
    juce::StringArray failed;   // could not be written (with the reason)
    juce::File recordMovedAside;    // an unreadable record, kept here; the files were then only added

    bool succeeded() const noexcept { return failed.isEmpty(); }

    /** One line for people: what was done, and where. */
    juce::String describe (const juce::File& target) const;
};

/** Installs every file under source into target. */
ContentInstallResult installContent (const juce::File& source, const juce::File& target);

} // namespace tonequill
