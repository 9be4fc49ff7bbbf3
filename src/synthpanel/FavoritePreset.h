#pragma once

// Keeping the sound on a synth panel as a favourite: a preset document in the
// user's Favorites folder, which the standalone synth's preset menu lists.
// The document is the reset patch with every control that is not locked to
// the hidden target overwritten by its value on the panel, so a favourite
// made during a challenge never gives the target away: controls locked to it
// keep their reset values.
//
// The name the user types becomes the file name exactly (no extension, no
// trimming), so it is checked to stay a plain name inside the folder. An
// existing file or folder of that name is never replaced.
//
// Message thread (it reads the panel's controls).

#include <juce_core/juce_core.h>
#include "PresetDocument.h"

namespace tonequill
{

class SynthComponent;

/** What became of a save, in the order the checks are made. */
enum class FavoriteResult
{
    saved,
    emptyName,              // nothing typed
    notAPlainName,          // a separator in it, or "." or ".."
    resetFileMissing,
    resetFileUnreadable,    // not a preset document
    nameTaken,              // a file or folder of that name exists
    writeFailed
};

/** Whether a typed name can be a favourite's file name: not empty, without
    "/" or "\", and not "." or "..". Spaces, also only spaces, are fine. */
FavoriteResult checkFavoriteName (const juce::String& name);

/** The favourite's attributes: the reset patch's own, in its order, each
    control that is not locked to the target (lock state other than 2)
    overwritten by its panel value in the document's form (sliders in the
    number form, combo boxes as their item id, toggles as 1 or 0); a control
    the reset patch lacks is added after its own attributes. */
PresetAttributes makeFavoriteAttributes (const SynthComponent& panel, const juce::XmlElement& resetPatch);

/** Checks the name, reads the reset patch (again at every call) and writes
    folder/name through a temporary file, making the folder when it is
    missing. Nothing is written unless the result is saved. */
FavoriteResult saveFavorite (const SynthComponent& panel, const juce::String& resetFilePath,
                             const juce::File& folder, const juce::String& name);

} // namespace tonequill
