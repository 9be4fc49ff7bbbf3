/*
 * Gathers the service addresses, the support contact, the tracking key and the time-out from three
 * sources into one plain value. load() walks a table whose rows tie an environment variable and an
 * XML attribute to a member; findValue picks the text of the first source that has one, and the
 * row's kind decides how that text is checked before it is stored. Refused texts are logged. The
 * address getters then only join a stored base and a fixed path, so they read no source again.
 */
#include "ServiceSettings.h"

#include <array>
#include <mutex>
#include "ServiceAddress.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    enum class ValueKind { base, text, milliseconds };

    struct ServiceValue
    {
        const char* environmentName;
        const char* attributeName;
        ValueKind kind;
        juce::String ServiceSettings::* text;   // null for the time-out
    };

    constexpr int kNumServiceValues = 8;

    // load() writes through the member pointer unchecked, so every base or text row must name a
    // member; only the milliseconds branch does without one. One row more than kNumServiceValues
    // would not compile, but one row less would leave an empty row with null names.
    const std::array<ServiceValue, kNumServiceValues> serviceValues { {
        { "TONEQUILL_INFO_BASE",      "infoBase",     ValueKind::base,         &ServiceSettings::infoBase },
        { "TONEQUILL_FEEDBACK_BASE",  "feedbackBase", ValueKind::base,         &ServiceSettings::feedbackBase },
        { "TONEQUILL_STATS_BASE",     "statsBase",    ValueKind::base,         &ServiceSettings::statsBase },
        { "TONEQUILL_SHARE_BASE",     "shareBase",    ValueKind::base,         &ServiceSettings::shareBase },
        { "TONEQUILL_ACCOUNT_PAGE",   "accountPage",  ValueKind::base,         &ServiceSettings::accountPage },
        { "TONEQUILL_SUPPORT_EMAIL",  "supportEmail", ValueKind::text,         &ServiceSettings::supportEmail },
        { "TONEQUILL_TRACKING_KEY",   "trackingKey",  ValueKind::text,         &ServiceSettings::trackingKey },
        { "TONEQUILL_TIMEOUT_MS",     "timeoutMs",    ValueKind::milliseconds, nullptr },
    } };

    // The result points into the tree of root and owns nothing, so the document must outlive it.
    const juce::XmlElement* findServicesElement (const juce::XmlElement* root)
    {
        if (root == nullptr)
            return nullptr;

        // The element may be the root itself, as in the defaults file, or a direct child; deeper
        // levels are not searched.
        if (root->getTagName() == "services")
            return root;

        for (auto* child : root->getChildIterator())
            if (child->getTagName() == "services")
                return child;

        return nullptr;
    }

    /** Names a refused setting in the log, once per name and value. */
    void logRefusedValue (const juce::String& name, const juce::String& value, const juce::String& reason)
    {
        static std::mutex lock;
        static juce::StringArray reported;

        const auto key = name + "=" + value;
        {
            const std::scoped_lock scoped (lock);
            if (reported.contains (key))
                return;
            reported.add (key);
        }

        juce::Logger::writeToLog ("Service setting " + name + " \"" + value + "\" is not used: " + reason);
    }

    /** The first source that gives the value a text. */
    juce::String findValue (const ServiceValue& value, const juce::XmlElement* fromSettings,
                            const juce::XmlElement* fromDefaults)
    {
        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable (value.environmentName, {});
        if (fromEnvironment.trim().isNotEmpty())
            return fromEnvironment;

        // The order of this list is the order of precedence. A blank text is passed over, but a
        // found one is returned untrimmed, so load() has to trim or check it.
        for (auto* element : { fromSettings, fromDefaults })
            if (element != nullptr && element->getStringAttribute (value.attributeName).trim().isNotEmpty())
                return element->getStringAttribute (value.attributeName);

        return {};
    }

    // An empty base must give an empty URL; otherwise the path alone would be taken for an
    // address.
    juce::URL serviceUrl (const juce::String& base, const char* path)
    {
        return base.isEmpty() ? juce::URL() : juce::URL (base + path);
    }
}

juce::File ServiceSettings::getDefaultsFile()
{
    return juce::File (contentFolder + "Services.xml");
}

ServiceSettings ServiceSettings::load()
{
    ServiceSettings settings;

    const auto* fromSettings = findServicesElement (usersMasterXml.get());
    // Keeps the parsed document alive until load() returns, because fromDefaults points into it.
    const auto defaultsDocument = getDefaultsFile().existsAsFile() ? readOutsideXmlFile (getDefaultsFile()).root
                                                                   : nullptr;
    const auto* fromDefaults = findServicesElement (defaultsDocument.get());

    for (const auto& value : serviceValues)
    {
        const auto text = findValue (value, fromSettings, fromDefaults);

        switch (value.kind)
        {
            case ValueKind::base:
            {
                const auto check = checkServiceBase (text);
                if (check.refusal.isNotEmpty())
                    logRefusedValue (value.attributeName, text, check.refusal);
                settings.*value.text = check.base;
                break;
            }

            case ValueKind::text:
                settings.*value.text = text.trim();
                break;

            case ValueKind::milliseconds:
                if (text.isNotEmpty())
                {
                    // Digits only and above zero: "2500" gives 2500, while "0", "-5" and "2.5" are
                    // logged and leave kDefaultServiceTimeoutMs in place.
                    if (text.trim().containsOnly ("0123456789") && text.getIntValue() > 0)
                        settings.timeoutMs = text.getIntValue();
                    else
                        logRefusedValue (value.attributeName, text, "not a number of milliseconds");
                }
                break;
        }
    }

    return settings;
}

juce::URL ServiceSettings::getInfoRetrieverUrl() const    { return serviceUrl (infoBase, "/scripts/app/infoRetriever.php"); }
juce::URL ServiceSettings::getReachabilityUrl() const     { return serviceUrl (infoBase, "/"); }
juce::URL ServiceSettings::getFeedbackUrl() const         { return serviceUrl (feedbackBase, "/sendFeedback.php"); }
juce::URL ServiceSettings::getStatisticsUploadUrl() const { return serviceUrl (statsBase, "/api/uploadUserFile"); }
juce::URL ServiceSettings::getSharePageUrl() const        { return serviceUrl (shareBase, "/scripts/share/share.php"); }

juce::String ServiceSettings::getAccountPageAddress() const
{
    return accountPage.isEmpty() ? juce::String() : accountPage + "/account";
}

juce::String ServiceSettings::getSupportContact() const
{
    return supportEmail.isNotEmpty() ? supportEmail : TRANS ("Tonequill support");
}

} // namespace tonequill
