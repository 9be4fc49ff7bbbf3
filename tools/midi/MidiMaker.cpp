// Build-time maker of the course's MIDI files: reads a note list (see
// NoteList.h) and writes it as a standard MIDI file, through a temporary file
// and a rename.
//
// Usage: tonequill_midi_maker <note list> <MIDI file>

#include <iostream>
#include "NoteList.h"

int main (int argc, char** argv)
{
    using namespace tonequill;

    const auto fail = [] (const juce::String& message)
    {
        std::cerr << "tonequill_midi_maker: " << message << std::endl;
        return 1;
    };

    if (argc != 3)
        return fail ("usage: tonequill_midi_maker <note list> <MIDI file>");

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto source = here.getChildFile (argv[1]);
    const auto target = here.getChildFile (argv[2]);

    if (! source.existsAsFile())
        return fail ("no note list at " + source.getFullPathName());

    NoteList list;
    if (auto result = parseNoteList (source.loadFileAsString(), list); result.failed())
        return fail (source.getFileName() + ", " + result.getErrorMessage());
    if (list.notes.empty())
        return fail (source.getFileName() + " has no notes");

    if (! target.getParentDirectory().createDirectory())
        return fail ("cannot make " + target.getParentDirectory().getFullPathName());

    juce::TemporaryFile temporary (target);
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr || ! makeMidiFile (list).writeTo (*stream, 1))
            return fail ("cannot write " + target.getFullPathName());

        stream->flush();
        if (stream->getStatus().failed())
            return fail ("cannot write " + target.getFullPathName() + ": " + stream->getStatus().getErrorMessage());
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("cannot move the new file to " + target.getFullPathName());

    return 0;
}
