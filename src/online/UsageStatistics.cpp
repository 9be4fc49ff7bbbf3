/*
 * Turns the user's consent into a running or a stopped stream of usage events. The stored consent
 * is the gate, and the analytics singleton owns the one destination that uploads. Starting
 * therefore stores consent before it creates the destination, and withdrawing closes the gate
 * before it removes the destination and the stored events.
 */
#include "UsageStatistics.h"

#include "AnalyticsEventStore.h"
#include "ServiceSettings.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "app/settings/UsageEvents.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    constexpr const char* kConsentAttribute = "analyticsOK";

    /** What the service is told of the platform the program runs on. */
    constexpr const char* kPlatformName = "LINUX";

    // Without a settings document nothing is stored or written, and the consent stays as it was.
    void storeConsent (bool allowed)
    {
        if (usersMasterXml == nullptr)
            return;

        usersMasterXml->setAttribute (kConsentAttribute, allowed ? "true" : "false");
        writeSettingsFile();
    }
}

void logShutdownEvent (bool analyticsStarted)
{
    if (analyticsStarted)
        logUsageEvent ("shutdown");
}

// The singleton keeps ownership; the pointer dangles once the destination is removed or the
// singleton is deleted.
TonequillAnalyticsDestination* findStatisticsDestination()
{
    for (auto* destination : juce::Analytics::getInstance()->getDestinations())
        if (auto* ours = dynamic_cast<TonequillAnalyticsDestination*> (destination))
            return ours;

    return nullptr;
}

TonequillAnalyticsDestination::Options makeStatisticsOptions()
{
    const auto services = ServiceSettings::load();

    TonequillAnalyticsDestination::Options options;
    options.uploadUrl = services.getStatisticsUploadUrl();
    options.trackingKey = services.trackingKey;
    options.timeoutMs = services.timeoutMs;
    options.storeFile = getAnalyticsEventStoreFile();
    return options;
}

void UserProfile::startAnalytics()
{
    if (! isUsageStatisticsAllowed())
        return;

    // Set even when no service is configured, so it tells that logging began, not that a
    // destination exists.
    analyticsStarted = true;
    const auto userId = username;
    auto& analytics = *juce::Analytics::getInstance();

    // A later user of the same run shares the existing destination, which keeps the options it was
    // made with.
    if (findStatisticsDestination() == nullptr)
    {
        auto options = makeStatisticsOptions();

        // Without a service the events have nowhere to go and are dropped.
        if (! options.uploadUrl.isEmpty())
            analytics.addDestination (new TonequillAnalyticsDestination (std::move (options)));
    }

    // The id and properties are set before "startup" is logged, so that the event belongs to this
    // user.
    analytics.setUserId (userId);

    juce::StringPairArray properties;
    properties.set ("userName", username);
    properties.set ("platform", kPlatformName);
    analytics.setUserProperties (properties);

    juce::StringPairArray parameters;
    parameters.set ("language", "English");
    logUsageEvent ("startup", parameters);
}

void allowUsageStatistics (UserProfile& user)
{
    storeConsent (true);
    // startAnalytics returns early without consent, so it has to come after storeConsent.
    user.startAnalytics();
    logUsageEvent ("startAnalytics");
}

void withdrawUsageStatistics (UserProfile& user)
{
    // The gate closes first: what follows is recorded but never sent.
    storeConsent (false);
    logUsageEvent ("stopAnalytics");
    logShutdownEvent (user.analyticsStarted);
    user.analyticsStarted = false;

    if (auto* destination = findStatisticsDestination())
    {
        // Must precede the removal: removeObject deletes the destination, whose destructor would
        // otherwise wait and save the queue.
        destination->withdraw();
        juce::Analytics::getInstance()->getDestinations().removeObject (destination);
    }

    getAnalyticsEventStoreFile().deleteFile();
}

void endUsageStatistics()
{
    juce::Analytics::deleteInstance();
}

} // namespace tonequill
