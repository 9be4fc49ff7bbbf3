#pragma once

// Where the program's web services are and how it talks to them. Every value
// comes from outside the source, in this order:
//
//   1. the environment: TONEQUILL_INFO_BASE, TONEQUILL_FEEDBACK_BASE,
//      TONEQUILL_STATS_BASE, TONEQUILL_SHARE_BASE, TONEQUILL_ACCOUNT_PAGE,
//      TONEQUILL_SUPPORT_EMAIL, TONEQUILL_TRACKING_KEY, TONEQUILL_TIMEOUT_MS;
//   2. the element "services" of the settings file, with the attributes
//      infoBase, feedbackBase, statsBase, shareBase, accountPage,
//      supportEmail, trackingKey and timeoutMs;
//   3. the defaults file "Services.xml" in the content folder (root element
//      "services", the same attributes), which the content step installs.
//
// An empty value counts as not given and the next source is asked. The bases
// (and the account page, which is a base too) pass checkServiceBase: a base
// that breaks the rule counts as unset, and the program's logger names it
// once. A service whose base is unset behaves as if there were no
// connection: its address is empty and nothing is opened.
//
// load() reads the settings document, so it runs on the message thread; the
// loaded value is a plain copyable value that any thread may read.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The connection time-out of every request, unless a setting shortens it. */
constexpr int kDefaultServiceTimeoutMs = 10000;

struct ServiceSettings
{
    juce::String infoBase;       // pack catalogue, reachability probe
    juce::String feedbackBase;   // feedback and score reports
    juce::String statsBase;      // usage statistics
    juce::String shareBase;      // the share page of a passed lesson
    juce::String accountPage;    // the maker's account site
    juce::String supportEmail;
    juce::String trackingKey;
    int timeoutMs = kDefaultServiceTimeoutMs;

    /** Reads every value from the environment, the settings document and the
        defaults file. */
    static ServiceSettings load();

    /** The defaults file: contentFolder + "Services.xml". */
    static juce::File getDefaultsFile();

    // The services' addresses; each is empty when its base is unset.
    juce::URL getInfoRetrieverUrl() const;      // infoBase + "/scripts/app/infoRetriever.php"
    juce::URL getReachabilityUrl() const;       // infoBase + "/"
    juce::URL getFeedbackUrl() const;           // feedbackBase + "/sendFeedback.php"
    juce::URL getStatisticsUploadUrl() const;   // statsBase + "/api/uploadUserFile"
    juce::URL getSharePageUrl() const;          // shareBase + "/scripts/share/share.php"
    juce::String getAccountPageAddress() const; // accountPage + "/account"

    /** What "Please contact " is followed by: the support address, or the
        translation of "Tonequill support" while none is set. */
    juce::String getSupportContact() const;
};

} // namespace tonequill
