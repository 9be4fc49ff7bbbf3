/*
 * Both choosers pack their arguments into a FileDialogRequest for run(), which asks the installed
 * responder first and opens a juce::FileChooser only without one. The responder is a single shared
 * slot, so nested scoped responders must end in the reverse order of their creation, or a stale
 * one is put back.
 */
#include "FileDialogs.h"
#include <utility>

namespace tonequill
{

FileDialogs::Responder& FileDialogs::getResponder()
{
    // Built on the first call, so it exists even when another static object installs a responder
    // during start-up.
    static Responder responder;
    return responder;
}

FileDialogs::Responder FileDialogs::setResponder (Responder responder)
{
    return std::exchange (getResponder(), std::move (responder));
}

juce::File FileDialogs::chooseFileToOpen (const juce::String& title, const juce::File& startFolder,
                                          const juce::String& patterns)
{
    // The overwrite flag is a mere filler here, because run() reads it only for saving.
    return run ({ FileDialogRequest::Kind::openFile, title, startFolder, patterns, false });
}

juce::File FileDialogs::chooseFileToSave (const juce::String& title, const juce::File& start,
                                          const juce::String& patterns, bool warnAboutOverwriting)
{
    return run ({ FileDialogRequest::Kind::saveFile, title, start, patterns, warnAboutOverwriting });
}

juce::File FileDialogs::run (const FileDialogRequest& request)
{
    if (auto& responder = getResponder())
        return responder (request);

    juce::FileChooser chooser (request.title, request.start, request.patterns, true);

    const bool chosen = request.kind == FileDialogRequest::Kind::openFile
                      ? chooser.browseForFileToOpen()
                      : chooser.browseForFileToSave (request.warnAboutOverwriting);

    return chosen ? chooser.getResult() : juce::File();
}

//==============================================================================
ScopedFileDialogResponder::ScopedFileDialogResponder (FileDialogs::Responder responder)
    : previous (FileDialogs::setResponder (std::move (responder)))
{
}

ScopedFileDialogResponder::~ScopedFileDialogResponder()
{
    FileDialogs::setResponder (std::move (previous));
}

} // namespace tonequill
