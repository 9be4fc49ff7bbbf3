#pragma once

// The rule every web-service address of the program passes before it is used.
//
// A service base is a scheme and a host, with an optional port and path
// prefix: "https://host", "https://host:8443/prefix". The program appends the
// services' own paths to it ("/scripts/app/infoRetriever.php", ...). Bases must
// use https; plain http is accepted only for a loopback host (127.0.0.1, ::1,
// localhost), which is what the test suite's local service listens on. Nothing
// else is taken: user names before the host ("https://a@b" names host b, an
// old trick to make an address look like another), queries, fragments, white
// space and back-slashes are refused, so the text a setting holds is the
// address the program reaches and no more.
//
// Pure functions; any thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

struct ServiceBaseCheck
{
    juce::String base;      // the accepted base without a trailing "/"; empty when refused
    juce::String refusal;   // why it was refused, for the log; empty when accepted
};

/** Checks a base address as a setting holds it (surrounding white space is
    ignored). An empty text is neither accepted nor refused: both fields stay
    empty. */
ServiceBaseCheck checkServiceBase (const juce::String& text);

/** Whether a full address (a base with a path, and maybe a query) may be
    reached: its scheme, host and port pass the base rule. Used for addresses
    that do not come from the settings, such as the items of a pack index. */
bool isAllowedServiceAddress (const juce::String& address);

} // namespace tonequill
