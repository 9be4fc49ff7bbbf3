/*
 * Cuts an integer's decimal text by position, so 20012 becomes "2.0.012".
 */
#include "VersionText.h"

namespace tonequill
{

juce::String versionToString (int version)
{
    const juce::String digits (version);
    return digits.substring (0, 1) + "." + digits.substring (1, 2) + "." + digits.substring (2);
}

} // namespace tonequill
