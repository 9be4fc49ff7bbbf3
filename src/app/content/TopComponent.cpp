#include "TopComponent.h"

#include <utility>
#include "ContentCheck.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "app/settings/UsageEvents.h"
#include "app/window/MainWindow.h"
#include "lessons/SidebarComponent.h"
#include "online/LessonPackBox.h"
#include "online/OnlineConnector.h"
#include "online/ServiceSettings.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    constexpr float kStatusFontHeight = 30.0f;
    constexpr float kStatusKerning = 0.15f;
    constexpr float kGuideFontHeight = 12.0f;
    const juce::Colour kStatusTextColour { 0xff6dd4f8 };
    const juce::Colour kGuideTextColour { 0xffd8d8d8 };

    /** A child whose tag is exactly that name (JUCE's own lookup ignores case). */
    const juce::XmlElement* findChildTagged (const juce::XmlElement* parent, const juce::String& tag)
    {
        if (parent != nullptr)
            for (const auto* child : parent->getChildIterator())
                if (child->getTagName() == tag)
                    return child;

        return nullptr;
    }

    juce::Image picture (const char* name)
    {
        return EmbeddedPictures::get (name);
    }

    void makeLabelReadOnly (juce::Label& label)
    {
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    }
}

TopComponent::SettingsDocumentsKeeper::~SettingsDocumentsKeeper()
{
    releaseSettingsDocuments();
}

//==============================================================================
TopComponent::TopComponent (MainWindow* window)
    : mainWindow (window)
{
    setName ("top");

    // A machine without a screen reports no displays: the size is then 0.
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    const auto mainDisplay = displays.isEmpty() ? juce::Rectangle<int>() : displays.getReference (0).totalArea;
    mainDisplayWidth = mainDisplay.getWidth();
    mainDisplayHeight = mainDisplay.getHeight();

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    initialiseProgramFolders();

    moduleBackground = picture ("moduleBackground");
    statusBackground = picture ("statusBackground");
    statusGlass = picture ("statusGlass");
    starFrame = picture ("starFrame");
    headerStar = picture ("headerStar");
    guideBackground = picture ("guideBackground");
    showSidebarImage = picture ("showSidebar");
    showSidebarDownImage = picture ("showSidebarDown");
    hideSidebarImage = picture ("hideSidebar");
    hideSidebarDownImage = picture ("hideSidebarDown");

    statusFont = juce::Font (EmbeddedTypefaces::getSegments()).withHeight (kStatusFontHeight)
                     .withExtraKerningFactor (kStatusKerning);

    statusLabel = std::make_unique<juce::Label> ("statusLabel", juce::String());
    addAndMakeVisible (*statusLabel);
    statusLabel->setFont (statusFont);
    statusLabel->setJustificationType (juce::Justification::left);
    makeLabelReadOnly (*statusLabel);
    statusLabel->setColour (juce::Label::textColourId, kStatusTextColour);
    statusLabel->setColour (juce::TextEditor::textColourId, kStatusTextColour);

    guideLabel = std::make_unique<juce::Label> ("guideLabel", juce::String());
    addAndMakeVisible (*guideLabel);
    guideLabel->setFont (juce::Font ("Arial", kGuideFontHeight, juce::Font::plain));
    guideLabel->setJustificationType (juce::Justification::centredLeft);
    makeLabelReadOnly (*guideLabel);
    guideLabel->setColour (juce::Label::textColourId, kGuideTextColour);
    guideLabel->setColour (juce::TextEditor::textColourId, juce::Colours::black);

    ovButton = std::make_unique<juce::ImageButton> ("ovButton");
    addAndMakeVisible (*ovButton);
    setToggleImages (false);
    ovButton->addListener (this);
    ovButton->setMouseClickGrabsKeyboardFocus (false);

    mixer = std::make_unique<juce::MixerAudioSource>();
    audioSourcePlayer.setSource (mixer.get());
    deviceManager.addAudioCallback (&audioSourcePlayer);

    knownMidiInputs.clear();
    for (const auto& input : juce::MidiInput::getAvailableDevices())
        knownMidiInputs.add (input.name);

    setWantsKeyboardFocus (false);

    userProfile = std::make_unique<UserProfile> (this);
    connector = std::make_unique<OnlineConnector> (statusLabel.get(), *this);

    // An unreadable settings file is moved aside, kept, and reported once the
    // start runs; the start is then a first run.
    settingsMovedAside = readSettingsDocuments().movedAside;
    settingsDocumentsKeeper = std::make_unique<SettingsDocumentsKeeper>();
    supportEmailAddress = ServiceSettings::load().getSupportContact();

    if (const auto* title = findChildTagged (adjustmentsXml.get(), "windowTitle"); title != nullptr && mainWindow != nullptr)
        mainWindow->setName (title->getStringAttribute ("name"));

    if (usersMasterXml == nullptr)
        firstRun = true;
    else if (usersMasterXml->getStringAttribute ("lastUser").isNotEmpty())
        loadLastUser = true;
    else
        newUser = true;

    triggerAsyncUpdate();
}

TopComponent::~TopComponent()
{
    sidebar.reset();
    helpVideoWindow.reset();
    currentModule.reset();

    deviceManager.removeAudioCallback (&audioSourcePlayer);
    audioSourcePlayer.setSource (nullptr);
    mixer.reset();

    // Children still hold the look-and-feel until they go; none is left after this.
    lessonPackBox.reset();
    ovButton.reset();
    guideLabel.reset();
    statusLabel.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
void TopComponent::handleAsyncUpdate()
{
    finishClosedHelpVideo();
    reportStartProblems();

    // Users are not created or opened by the program yet, so every start
    // request ends as a first run does once its dialogs have closed: timer 0
    // lays out the sidebar and shows the window.
    const auto starting = std::exchange (firstRun, false);
    const auto lastUser = std::exchange (loadLastUser, false);
    const auto fresh = std::exchange (newUser, false);

    if (starting || lastUser || fresh)
        startTimer (0, 300);
}

void TopComponent::reportStartProblems()
{
    if (std::exchange (startProblemsReported, true))
        return;

    if (settingsMovedAside != juce::File())
    {
        juce::Logger::writeToLog ("Tonequill: the settings file could not be read; kept as "
                                  + settingsMovedAside.getFullPathName());
        MyAlertWindow box (0, TRANS ("Your settings could not be read"), "close",
                           TRANS ("The settings file is damaged. It has been kept as") + "\n"
                               + settingsMovedAside.getFullPathName() + "\n"
                               + TRANS ("and Tonequill starts with new settings."),
                           nullptr, {});
    }

    const auto missing = findMissingContent();

    if (! missing.isEmpty())
    {
        juce::StringArray paths;
        for (const auto& file : missing)
            paths.add (file.getFullPathName());

        juce::Logger::writeToLog ("Tonequill: content missing: " + paths.joinIntoString (", "));
        MyAlertWindow box (0, TRANS ("Tonequill's content is missing"), "close",
                           TRANS ("These files were not found:") + "\n" + paths.joinIntoString ("\n") + "\n"
                               + TRANS ("Install Tonequill's content (scripts/run does), or set TONEQUILL_SYSTEM_DATA to the folder that holds it."),
                           nullptr, {});
    }
}

bool TopComponent::confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter)
{
    // Only the quit question asks today, and it neither goes Home nor starts a
    // help video afterwards.
    jassert (! goHomeAfter && ! launchHelpVideoAfter);
    juce::ignoreUnused (goHomeAfter, launchHelpVideoAfter);

    if (currentModule == nullptr)
        return true;

    if (moduleType == homeModule)
    {
        if (mainWindow != nullptr)
            mainWindow->setSendScoreEnabled (false);

        return true;
    }

    if (moduleType != taskModule)
    {
        juce::String message;
        bool ask = false;

        if (moduleType == standaloneModule)
        {
            ask = true;
            message = "You will lose any unsaved settings";
        }
        else if (moduleType == lessonModule)
        {
            ask = ! currentModule->isFinished() && currentModule->canResumeLater();
            message = "Your progress will be saved and you can resume later.";
        }
        else
        {
            ask = ! currentModule->isFinished();
            message = "You haven't finished so you'll have to start over.";
        }

        if (ask)
        {
            bool leave = false;
            currentModule->setKeyboardWantsFocus (false);
            MyAlertWindow box (1, TRANS (question), "yes", TRANS (message), &leave, "cancel");
            currentModule->setKeyboardWantsFocus (true);

            if (! leave)
                return false;
        }
    }

    const auto* props = userProfile->props.get();
    juce::StringPairArray parameters;
    parameters.set ("moduleType", juce::String (moduleType));
    parameters.set ("moduleName", currentModule->getName());
    parameters.set ("pack", getCurrentSection (props));
    parameters.set ("type", currentLessonXml != nullptr ? currentLessonXml->getStringAttribute ("type") : juce::String());
    parameters.set ("section", userProfile->lessonFolder);
    parameters.set ("name", props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String());
    parameters.set ("moduleStarted", currentModule->canResumeLater() ? "true" : "false");
    parameters.set ("moduleFinished", currentModule->isFinished() ? "true" : "false");
    logUsageEvent (moduleType == standaloneModule ? "leaveSynth" : "leaveLesson", parameters);

    if (mainWindow != nullptr)
        mainWindow->setSendScoreEnabled (false);

    return true;
}

//==============================================================================
void TopComponent::onlineConnectorFinished (const juce::String&, const juce::String&)
{
    // The connector makes no request yet, so no reply arrives.
}

void TopComponent::showCurrentLesson()
{
    if (sidebar != nullptr)
        sidebar->showCurrentLesson();
}

void TopComponent::clearStatusMessage()
{
    if (moduleType == lessonModule)
    {
        statusMessageShown = false;
        repaint();
    }

    restoreStatusText();
}

} // namespace tonequill
