#pragma once

// The share page of a passed lesson: the share service's page with, in this
// order, "site", "score", "lessonName", "language" and "identifier".
//
// The identifier tells the service which shares come from one user without
// saying who or which machine: the SHA-1 of the installation's random value
// (as its hexadecimal text) followed directly by the user name, over the
// UTF-8 bytes of that text, not lower-cased. The same user on the same
// installation always gets the same identifier, two users two.
//
// Values are added with juce::URL::withParameter, which percent-encodes all
// but letters, digits and "_-.~": a lesson name read from the user file
// reaches the address, and the browser's shell, only in that form.
//
// Pure functions; any thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** 40 lower-case hexadecimal digits. */
juce::String makeShareIdentifier (const juce::String& installationValue, const juce::String& username);

/** The page with the five parameters; empty when the page is. */
juce::URL makeShareUrl (const juce::URL& sharePage, const juce::String& site, int score,
                        const juce::String& lessonName, const juce::String& identifier);

} // namespace tonequill
