#pragma once

// A random value drawn once for this installation and kept in the settings
// file (the root's "installationId": 32 lower-case hexadecimal digits, 128
// bits). The share link hashes it with the user name, so the web service can
// tell one user's shares from another's without learning anything about the
// machine. It comes from the system's random source (getrandom, else
// /dev/urandom); no hardware address is read. Message thread only (it reads
// and writes usersMasterXml).

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The attribute of the settings root that holds the value. */
extern const juce::String kInstallationValueAttribute;

/** Whether a text is a value of the kind this installation keeps. */
bool isInstallationValue (const juce::String& text);

/** 16 bytes from the system's random source as 32 lower-case hex digits, or
    an empty text when the system gives none. */
juce::String drawInstallationValue();

/** The installation's value: the one the settings document holds, else a new
    one, stored there and written to the settings file at once. A stored
    text that is not such a value (a hand-edited file) is replaced. Without
    a settings document the new value is not kept; with no random source at
    all the result is empty and nothing is stored. */
juce::String getInstallationValue();

} // namespace tonequill
