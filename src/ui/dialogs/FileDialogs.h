#pragma once

// Every file chooser of the program runs through here: open one existing
// file, or choose where to save one. Each shows the platform's chooser
// (juce::FileChooser with its native dialog where there is one) and runs a
// modal loop until the user has chosen or cancelled, so the result can be
// read on the next line:
//
//     const auto file = FileDialogs::chooseFileToOpen (TRANS ("Open..."), folder);
//     if (file == juce::File()) ...   // cancelled
//
// Tests install a responder in the manner of ScopedAlertResponder: while one
// is set, no chooser opens and the responder answers each request, giving
// juce::File() for "cancelled". Message thread.

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

struct FileDialogRequest
{
    enum class Kind { openFile, saveFile };

    Kind kind;
    juce::String title;
    juce::File start;           // the folder (or, for saving, the proposed file) the chooser starts at
    juce::String patterns;      // e.g. "*.mid;*.midi"; empty for every file
    bool warnAboutOverwriting;  // saving: ask before an existing file is replaced
};

class FileDialogs
{
public:
    /** An existing file, or juce::File() when the user cancelled. */
    static juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder,
                                        const juce::String& patterns = {});

    /** Where to save, or juce::File() when the user cancelled. */
    static juce::File chooseFileToSave (const juce::String& title, const juce::File& start,
                                        const juce::String& patterns = {}, bool warnAboutOverwriting = true);

    using Responder = std::function<juce::File (const FileDialogRequest&)>;

    /** Answers every request from now on in place of the user; an empty
        function restores the real chooser. Returns the responder it replaces. */
    static Responder setResponder (Responder responder);

private:
    static juce::File run (const FileDialogRequest& request);
    static Responder& getResponder();
};

/** Installs a file-dialog responder for as long as it lives, then restores the one before. */
class ScopedFileDialogResponder
{
public:
    explicit ScopedFileDialogResponder (FileDialogs::Responder responder);
    ~ScopedFileDialogResponder();

private:
    FileDialogs::Responder previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileDialogResponder)
};

} // namespace tonequill
