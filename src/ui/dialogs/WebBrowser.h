#pragma once

// Every web page the program shows opens through here, in the user's default
// browser. Nothing is waited for and no reply is read.
//
// On Linux JUCE hands the address to "/bin/sh -c" inside double quotes
// ("xdg-open \"<address>\" || ..."), where '"', '$', '`' and '\' still mean
// something to the shell. Addresses built with juce::URL::withParameter have
// their values percent-encoded, so none of those characters comes through
// from a value; open() refuses, and logs, any address that holds one anyway,
// or white space or a control character, so that no text of a setting or a
// file can reach the shell as a command.
//
// Tests install a responder in the manner of ScopedAlertResponder: while one
// is set, no browser starts and the responder sees each address that passed
// the check. Message thread.

#include <functional>
#include <juce_core/juce_core.h>

namespace tonequill
{

class WebBrowser
{
public:
    /** Whether the address may be handed to the shell that starts the browser. */
    static bool isSafeToOpen (const juce::String& address);

    /** Opens the address; false when it was refused or no browser started. */
    static bool open (const juce::URL& address);

    using Responder = std::function<void (const juce::URL&)>;

    /** Receives every address from now on in place of the browser; an empty
        function restores the real one. Returns the responder it replaces. */
    static Responder setResponder (Responder responder);

private:
    static Responder& getResponder();
};

/** Records the addresses opened while it lives, then restores the responder before. */
class ScopedBrowserRecorder
{
public:
    ScopedBrowserRecorder();
    ~ScopedBrowserRecorder();

    juce::Array<juce::URL> opened;

private:
    WebBrowser::Responder previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedBrowserRecorder)
};

} // namespace tonequill
