// Service settings: where each value comes from, and which bases are refused.

#include "OnlineTestSupport.h"
#include "app/settings/SettingsDocuments.h"
#include "online/ServiceAddress.h"
#include "online/ServiceSettings.h"

namespace tonequill::test
{
namespace
{

//==============================================================================
struct BaseCase
{
    const char* text;
    const char* expected;   // the accepted base, or nullptr when refused
};

const BaseCase baseCases[] = {
    { "https://service.test",                    "https://service.test" },
    { "  HTTPS://Service.Test/  ",               "https://service.test" },
    { "https://service.test:8443/api/v2/",       "https://service.test:8443/api/v2" },
    { "http://127.0.0.1:9000",                   "http://127.0.0.1:9000" },
    { "http://localhost/prefix",                 "http://localhost/prefix" },
    { "http://[::1]:9000",                       "http://[::1]:9000" },
    { "https://[2001:db8::1]",                   "https://[2001:db8::1]" },
    { "http://service.test",                     nullptr },   // plain http to a host that is not this machine
    { "http://127.0.0.1.service.test",           nullptr },
    { "http://localhost@service.test",           nullptr },   // the host is service.test
    { "https://user:secret@service.test",        nullptr },
    { "http://localhost:80@service.test",        nullptr },
    { "ftp://service.test",                      nullptr },
    { "service.test",                            nullptr },
    { "javascript:alert(1)",                     nullptr },
    { "https://",                                nullptr },
    { "https://:443",                            nullptr },
    { "https://service.test?key=1",              nullptr },
    { "https://service.test/api?key=1",          nullptr },
    { "https://service.test/api#top",            nullptr },
    { "https://service.test:0",                  nullptr },
    { "https://service.test:65536",              nullptr },
    { "https://service.test:http",               nullptr },
    { "https://service.test:",                   nullptr },
    { "https://[::1",                            nullptr },
    { "https://[::1]x",                          nullptr },
    { "https://service.test/../other",           nullptr },
    { "https://service.test//double",            nullptr },
    { "https://service test",                    nullptr },
    { "https://service.test\\other",             nullptr },
    { "https://servi\xc3\xa7" "e.test",          nullptr },
};

TEST (ServiceBaseTest, AcceptsHttpsAndLoopbackHttpOnly)
{
    for (const auto& c : baseCases)
    {
        const auto check = checkServiceBase (juce::String::fromUTF8 (c.text));
        if (c.expected != nullptr)
        {
            EXPECT_EQ (check.base, c.expected) << c.text;
            EXPECT_TRUE (check.refusal.isEmpty()) << c.text << ": " << check.refusal;
        }
        else
        {
            EXPECT_TRUE (check.base.isEmpty()) << c.text << " gave " << check.base;
            EXPECT_TRUE (check.refusal.isNotEmpty()) << c.text;
        }
    }

    const auto empty = checkServiceBase ("  ");
    EXPECT_TRUE (empty.base.isEmpty() && empty.refusal.isEmpty());
}

TEST (ServiceBaseTest, FullAddressesFollowTheSameRule)
{
    EXPECT_TRUE (isAllowedServiceAddress ("https://service.test/items/a.zip?x=1"));
    EXPECT_TRUE (isAllowedServiceAddress ("http://127.0.0.1:4000/t/x/items/a.zip"));
    EXPECT_FALSE (isAllowedServiceAddress ("http://service.test/items/a.zip"));
    EXPECT_FALSE (isAllowedServiceAddress ("http://localhost@service.test/a.zip"));
    EXPECT_FALSE (isAllowedServiceAddress ("file:///etc/passwd"));
    EXPECT_FALSE (isAllowedServiceAddress (""));
}

//==============================================================================
class ServiceSettingsTest : public OnlineTest
{
protected:
    void TearDown() override
    {
        for (auto* name : { "TONEQUILL_INFO_BASE", "TONEQUILL_FEEDBACK_BASE", "TONEQUILL_STATS_BASE",
                            "TONEQUILL_SHARE_BASE", "TONEQUILL_ACCOUNT_PAGE", "TONEQUILL_SUPPORT_EMAIL",
                            "TONEQUILL_TRACKING_KEY", "TONEQUILL_TIMEOUT_MS" })
            unsetenv (name);
        OnlineTest::TearDown();
    }

    void writeDefaults (const juce::String& attribute, const juce::String& value)
    {
        juce::XmlElement services ("services");
        if (value.isNotEmpty())
            services.setAttribute (attribute, value);
        ASSERT_TRUE (ServiceSettings::getDefaultsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (services.writeTo (ServiceSettings::getDefaultsFile()));
    }

    void setSettingsElement (const juce::String& attribute, const juce::String& value)
    {
        ASSERT_TRUE (createSettingsFile());
        if (value.isNotEmpty())
            usersMasterXml->createNewChildElement ("services")->setAttribute (attribute, value);
    }

    static juce::String valueOf (const ServiceSettings& settings, const juce::String& attribute)
    {
        if (attribute == "infoBase")     return settings.infoBase;
        if (attribute == "feedbackBase") return settings.feedbackBase;
        if (attribute == "statsBase")    return settings.statsBase;
        if (attribute == "shareBase")    return settings.shareBase;
        if (attribute == "accountPage")  return settings.accountPage;
        if (attribute == "supportEmail") return settings.supportEmail;
        if (attribute == "trackingKey")  return settings.trackingKey;
        if (attribute == "timeoutMs")    return juce::String (settings.timeoutMs);
        return "unknown attribute";
    }
};

struct SourceCase
{
    const char* environmentName;
    const char* attribute;
    const char* fromEnvironment;   // "" for not set
    const char* fromSettings;
    const char* fromDefaults;
    const char* expected;
};

const SourceCase sourceCases[] = {
    { "TONEQUILL_INFO_BASE",     "infoBase",     "https://env.test",   "https://settings.test", "https://defaults.test", "https://env.test" },
    { "TONEQUILL_INFO_BASE",     "infoBase",     "",                   "https://settings.test", "https://defaults.test", "https://settings.test" },
    { "TONEQUILL_INFO_BASE",     "infoBase",     "",                   "",                      "https://defaults.test", "https://defaults.test" },
    { "TONEQUILL_INFO_BASE",     "infoBase",     "",                   "",                      "",                      "" },
    { "TONEQUILL_INFO_BASE",     "infoBase",     "   ",                "https://settings.test", "",                      "https://settings.test" },
    // A refused base counts as unset: it does not fall back to the next source.
    { "TONEQUILL_INFO_BASE",     "infoBase",     "http://env.test",    "",                      "https://defaults.test", "" },
    { "TONEQUILL_FEEDBACK_BASE", "feedbackBase", "",                   "https://f.test/base/",  "",                      "https://f.test/base" },
    { "TONEQUILL_STATS_BASE",    "statsBase",    "http://127.0.0.1:1", "",                      "",                      "http://127.0.0.1:1" },
    { "TONEQUILL_SHARE_BASE",    "shareBase",    "",                   "",                      "https://share.test",    "https://share.test" },
    { "TONEQUILL_ACCOUNT_PAGE",  "accountPage",  "https://my.test",    "",                      "",                      "https://my.test" },
    { "TONEQUILL_SUPPORT_EMAIL", "supportEmail", "",                   "help@settings.test",    "help@defaults.test",    "help@settings.test" },
    { "TONEQUILL_TRACKING_KEY",  "trackingKey",  "",                   "",                      "0123456789abcdef0123456789abcdef/ab1", "0123456789abcdef0123456789abcdef/ab1" },
    { "TONEQUILL_TIMEOUT_MS",    "timeoutMs",    "2500",               "4000",                  "",                      "2500" },
    { "TONEQUILL_TIMEOUT_MS",    "timeoutMs",    "",                   "",                      "",                      "10000" },
    { "TONEQUILL_TIMEOUT_MS",    "timeoutMs",    "soon",               "",                      "",                      "10000" },
    { "TONEQUILL_TIMEOUT_MS",    "timeoutMs",    "",                   "-5",                    "",                      "10000" },
};

TEST_F (ServiceSettingsTest, EachValueComesFromTheEnvironmentThenTheSettingsThenTheDefaults)
{
    for (const auto& c : sourceCases)
    {
        const juce::String label = juce::String (c.attribute) + " env=\"" + c.fromEnvironment + "\" settings=\""
                                   + c.fromSettings + "\" defaults=\"" + c.fromDefaults + "\"";
        if (juce::String (c.fromEnvironment).isNotEmpty())
            setenv (c.environmentName, c.fromEnvironment, 1);
        else
            unsetenv (c.environmentName);
        setSettingsElement (c.attribute, c.fromSettings);
        writeDefaults (c.attribute, c.fromDefaults);

        EXPECT_EQ (valueOf (ServiceSettings::load(), c.attribute), c.expected) << label;

        unsetenv (c.environmentName);
        releaseSettingsDocuments();
    }
}

TEST_F (ServiceSettingsTest, AddressesAppendTheServicesPathsAndStayEmptyWhileUnset)
{
    setenv ("TONEQUILL_INFO_BASE", "https://info.test/app", 1);
    setenv ("TONEQUILL_ACCOUNT_PAGE", "https://my.test", 1);
    const auto settings = ServiceSettings::load();

    EXPECT_EQ (settings.getInfoRetrieverUrl().toString (true), "https://info.test/app/scripts/app/infoRetriever.php");
    EXPECT_EQ (settings.getReachabilityUrl().toString (true), "https://info.test/app/");
    EXPECT_EQ (settings.getAccountPageAddress(), "https://my.test/account");
    EXPECT_TRUE (settings.getFeedbackUrl().isEmpty());
    EXPECT_TRUE (settings.getStatisticsUploadUrl().isEmpty());
    EXPECT_TRUE (settings.getSharePageUrl().isEmpty());
    EXPECT_EQ (settings.getSupportContact(), "Tonequill support");
}

TEST_F (ServiceSettingsTest, ARefusedBaseIsNamedInTheLogOnce)
{
    setenv ("TONEQUILL_STATS_BASE", "http://stats.test/upload", 1);

    EXPECT_TRUE (ServiceSettings::load().statsBase.isEmpty());
    EXPECT_TRUE (ServiceSettings::load().statsBase.isEmpty());

    EXPECT_EQ (log->countContaining ("http://stats.test/upload"), 1) << log->lines.joinIntoString ("\n");
    EXPECT_EQ (log->countContaining ("statsBase"), 1);
}

TEST_F (ServiceSettingsTest, TheInstalledDefaultsHoldNoHostButATrackingKey)
{
    const auto installed = juce::File (TONEQUILL_CONTENT_DIR).getChildFile ("Tonequill/Services.xml");
    ASSERT_TRUE (installed.existsAsFile());
    ASSERT_TRUE (juce::File (contentFolder).createDirectory());
    ASSERT_TRUE (installed.copyFileTo (ServiceSettings::getDefaultsFile()));

    const auto settings = ServiceSettings::load();
    // The key's form: 32 lower-case hexadecimal digits, "/", two letters and a digit.
    const auto& key = settings.trackingKey;
    EXPECT_EQ (key.length(), 36) << key;
    EXPECT_TRUE (key.substring (0, 32).containsOnly ("0123456789abcdef")) << key;
    EXPECT_EQ (key[32], '/');
    EXPECT_TRUE (key.substring (33, 35).containsOnly ("abcdefghijklmnopqrstuvwxyz")
                 && key.substring (35).containsOnly ("0123456789")) << key;
    EXPECT_EQ (settings.timeoutMs, 10000);
    for (const auto& base : { settings.infoBase, settings.feedbackBase, settings.statsBase, settings.shareBase,
                              settings.accountPage })
        EXPECT_TRUE (base.isEmpty()) << base;
    EXPECT_TRUE (log->lines.isEmpty()) << log->lines.joinIntoString ("\n");
}

} // namespace
} // namespace tonequill::test
