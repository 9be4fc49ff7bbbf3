/*
 * Checks service addresses as plain text, without opening a connection. Both public functions rest
 * on checkOrigin, which splits off scheme, host and port and gives either an origin with the rest
 * or the reason for refusal. checkServiceBase also tidies the path into a prefix, while
 * isAllowedServiceAddress only answers yes or no.
 */
#include "ServiceAddress.h"

namespace tonequill
{

namespace
{
    constexpr int kHighestPort = 65535;

    bool isLoopbackHost (const juce::String& host)
    {
        return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
    }

    bool isHostCharacter (juce::juce_wchar c)
    {
        // The limit of 128 is needed because isLetterOrDigit also accepts letters outside ASCII,
        // such as accented ones.
        return juce::CharacterFunctions::isLetterOrDigit (c) && c < 128;
    }

    /** Why a host name or bracketed IPv6 literal is refused, or empty. */
    juce::String checkHost (const juce::String& host)
    {
        if (host.isEmpty())
            return "no host";

        if (host.startsWithChar ('['))
        {
            // Three characters are the least, so "[]" is refused. Lower-case hex digits are
            // enough, as checkOrigin lowers the text first.
            if (! host.endsWithChar (']') || host.length() < 3
                || ! host.substring (1, host.length() - 1).containsOnly ("0123456789abcdef:."))
                return "a malformed IPv6 host";
            return {};
        }

        for (auto c : host)
            if (! isHostCharacter (c) && c != '-' && c != '.')
                return "a host name with the character '" + juce::String::charToString (c) + "'";

        return {};
    }

    juce::String checkPort (const juce::String& port)
    {
        // The length is tested before the value, so getIntValue cannot overflow. 65536 has five
        // digits but fails the range, and a bare ":" gives an empty port, which is refused.
        if (port.isEmpty() || port.length() > 5 || ! port.containsOnly ("0123456789")
            || port.getIntValue() < 1 || port.getIntValue() > kHighestPort)
            return "a port that is not a number from 1 to 65535";
        return {};
    }

    /** Checks "scheme://authority" and splits off what follows. */
    struct Origin
    {
        juce::String origin, rest, refusal;
    };

    Origin checkOrigin (const juce::String& address)
    {
        const auto lower = address.toLowerCase();
        const bool secure = lower.startsWith ("https://");

        if (! secure && ! lower.startsWith ("http://"))
            return { {}, {}, "not an http or https address" };

        const auto scheme = secure ? juce::String ("https") : juce::String ("http");
        const auto afterScheme = lower.fromFirstOccurrenceOf ("://", false, false);
        const auto authority = afterScheme.upToFirstOccurrenceOf ("/", false, false);
        const auto rest = address.fromFirstOccurrenceOf ("://", false, false).substring (authority.length());

        if (authority.containsChar ('@'))
            return { {}, {}, "a user name before the host" };

        if (authority.containsAnyOf ("?#"))
            return { {}, {}, "a query or fragment in the host" };

        // The host ends at the port's ':', or after the ']' of an IPv6 literal.
        const auto hostEnd = authority.startsWithChar ('[') ? authority.indexOfChar (']') + 1
                                                             : authority.indexOfChar (':');
        // For "[::1]:8080" hostEnd is 5, leaving ":8080" as the port part. Without a port it is
        // -1, and for a missing "]" or a leading ":" it is 0; the whole authority is then the
        // host, and checkHost refuses the last two.
        const auto host = hostEnd > 0 ? authority.substring (0, hostEnd) : authority;
        const auto afterHost = authority.substring (host.length());

        if (auto refusal = checkHost (host); refusal.isNotEmpty())
            return { {}, {}, refusal };

        if (afterHost.isNotEmpty())
        {
            if (! afterHost.startsWithChar (':'))
                return { {}, {}, "text after the host" };
            if (auto refusal = checkPort (afterHost.substring (1)); refusal.isNotEmpty())
                return { {}, {}, refusal };
        }

        if (! secure && ! isLoopbackHost (host))
            return { {}, {}, "plain http to a host that is not this machine" };

        return { scheme + "://" + authority, rest, {} };
    }

    bool hasUnsafeCharacter (const juce::String& text)
    {
        // A back-slash counts because some URL readers take it for a slash, which would end the
        // host at another place.
        for (auto c : text)
            if (c <= ' ' || c == 0x7f || c == '\\')
                return true;
        return false;
    }
}

ServiceBaseCheck checkServiceBase (const juce::String& text)
{
    const auto trimmed = text.trim();
    // An empty text yields neither an address nor a refusal, so it can be told from a bad one.
    if (trimmed.isEmpty())
        return {};

    if (hasUnsafeCharacter (trimmed))
        return { {}, "white space, a control character or a back-slash" };

    auto origin = checkOrigin (trimmed);
    if (origin.refusal.isNotEmpty())
        return { {}, origin.refusal };

    if (origin.rest.containsAnyOf ("?#"))
        return { {}, "a query or fragment after the path" };

    auto prefix = origin.rest;
    // Drops all closing slashes, so "/api//" becomes "/api" and "/" becomes empty. An empty part
    // further in, as in "/a//b", is refused below.
    while (prefix.endsWithChar ('/'))
        prefix = prefix.dropLastCharacters (1);

    for (const auto& segment : juce::StringArray::fromTokens (prefix.substring (1), "/", {}))
        if (segment == "." || segment == ".." || (segment.isEmpty() && prefix.isNotEmpty()))
            return { {}, "a path prefix with an empty, \".\" or \"..\" part" };

    // The result has a lower-case origin and no closing slash, so a path beginning with "/" can be
    // appended directly.
    return { origin.origin + prefix, {} };
}

bool isAllowedServiceAddress (const juce::String& address)
{
    // Nothing is trimmed here, so a space at either end refuses the address; an empty one fails
    // for lack of a scheme.
    return ! hasUnsafeCharacter (address) && checkOrigin (address).refusal.isEmpty();
}

} // namespace tonequill
