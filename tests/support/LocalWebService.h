#pragma once

// The test suite's local web service (tests/support/web-service), as the
// tests reach it: its ports, the base address of the running test's own
// prefix with option segments, and that prefix's request log.
//
//     const auto base = LocalWebService::get().base ("index=error");
//     // http://127.0.0.1:<port>/t/<Suite.Test>/index=error
//     ... requests to base + "/scripts/app/infoRetriever.php" ...
//     const auto log = LocalWebService::get().readLog();
//
// Every test has its own prefix, named after it and the process, so tests
// that run at the same time, or one test run again, never share a log or a
// fault counter; a tag tells apart the prefixes of the cases of one test. The service runs for the "web" fixture
// of CTest. Message thread.

#include <unistd.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace tonequill::test
{

class LocalWebService
{
public:
    static const LocalWebService& get()
    {
        static const LocalWebService service;
        return service;
    }

    int httpPort = 0, httpsPort = 0, closedPort = 0;

    bool isRunning() const { return httpPort != 0; }

    /** Why no test can use the service, or empty when it runs. */
    juce::String whyNotRunning() const
    {
        return isRunning() ? juce::String()
                           : "the local web service is not running (no " + getPortsFile().getFullPathName()
                                 + "): run the tests through CTest, or start it with tests/support/web-service";
    }

    /** The running test's prefix on the plain port, with the options given as
        "key=value" segments joined by "/"; no "/" at the end. */
    juce::String base (const juce::String& options = {}, const juce::String& tag = {}) const
    {
        return address ("http", httpPort, options, tag);
    }

    /** The same prefix on the TLS port, whose certificate nobody signed. */
    juce::String secureBase (const juce::String& options = {}, const juce::String& tag = {}) const
    {
        return address ("https", httpsPort, options, tag);
    }

    /** The same prefix on a loopback port where nothing listens. */
    juce::String closedBase (const juce::String& options = {}, const juce::String& tag = {}) const
    {
        return address ("http", closedPort, options, tag);
    }

    /** The requests the service saw for the running test's prefix (an array of
        objects: method, path, headers, range, body, bodyBase64, form, parts). */
    juce::var readLog (const juce::String& tag = {}) const
    {
        const auto text = juce::URL (base ({}, tag) + "/__log").readEntireTextStream (false);
        return juce::JSON::parse (text);
    }

    static juce::File getPortsFile() { return juce::File (TONEQUILL_WEB_STATE).getChildFile ("ports.json"); }

private:
    LocalWebService()
    {
        const auto ports = juce::JSON::parse (getPortsFile());
        httpPort = ports["http"];
        httpsPort = ports["https"];
        closedPort = ports["closed"];
    }

    static juce::String testName (const juce::String& tag)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        juce::String name = info != nullptr ? juce::String (info->test_suite_name()) + "." + info->name()
                                            : juce::String ("outside-a-test");
        name << "-" << (int) getpid();
        if (tag.isNotEmpty())
            name << "." << tag;
        return juce::URL::addEscapeChars (name.replaceCharacters ("/=", "__"), true);
    }

    static juce::String address (const char* scheme, int port, const juce::String& options, const juce::String& tag)
    {
        auto text = juce::String (scheme) + "://127.0.0.1:" + juce::String (port) + "/t/" + testName (tag);
        if (options.isNotEmpty())
            text << "/" << options;
        return text;
    }
};

} // namespace tonequill::test
