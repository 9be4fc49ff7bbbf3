// The file-chooser seam: what the callers ask reaches the responder, its
// answer comes back, and scoped responders nest.

#include <gtest/gtest.h>
#include "ui/dialogs/FileDialogs.h"

namespace tonequill::test
{
namespace
{

TEST (FileDialogs, TheResponderSeesEachRequestAndGivesTheAnswer)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto chosen = folder.getChildFile ("Bass");
    std::vector<FileDialogRequest> requests;

    // The lambda holds references to requests and chosen, so both are declared before the
    // responder and outlive it.
    const ScopedFileDialogResponder responder ([&] (const FileDialogRequest& request)
    {
        requests.push_back (request);
        // Opening yields a file and saving an empty one, so the two calls below also show that
        // each answer returns to its own caller.
        return request.kind == FileDialogRequest::Kind::openFile ? chosen : juce::File();
    });

    EXPECT_EQ (FileDialogs::chooseFileToOpen ("Open...", folder), chosen);
    EXPECT_EQ (FileDialogs::chooseFileToSave ("Save...", chosen, "*.mid", false), juce::File());

    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].kind, FileDialogRequest::Kind::openFile);
    EXPECT_EQ (requests[0].title, "Open...");
    EXPECT_EQ (requests[0].start, folder);
    EXPECT_TRUE (requests[0].patterns.isEmpty());
    EXPECT_EQ (requests[1].kind, FileDialogRequest::Kind::saveFile);
    EXPECT_EQ (requests[1].start, chosen);
    EXPECT_EQ (requests[1].patterns, "*.mid");
    EXPECT_FALSE (requests[1].warnAboutOverwriting);
}

// The inner responder answers while its scope lasts. When it ends, the outer one must answer
// again; a destructor that merely cleared the responder would fail the last check.
TEST (FileDialogs, ScopedRespondersRestoreTheOneBefore)
{
    const juce::File outer ("/outer"), inner ("/inner");
    const ScopedFileDialogResponder first ([&] (const FileDialogRequest&) { return outer; });

    {
        const ScopedFileDialogResponder second ([&] (const FileDialogRequest&) { return inner; });
        EXPECT_EQ (FileDialogs::chooseFileToOpen ("Open...", {}), inner);
    }

    EXPECT_EQ (FileDialogs::chooseFileToOpen ("Open...", {}), outer);
}

} // namespace
} // namespace tonequill::test
