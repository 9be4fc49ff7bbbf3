/*
 * Builds the content component and takes it down again. The constructor makes the header's
 * children, chains mixer, audio source player and device manager, reads the settings documents,
 * sets one of three start flags from them and posts the asynchronous update that runs the start.
 * The destructor undoes this in a fixed order, because the mixer and the look-and-feel it owns are
 * used by other objects. Two small methods pass requests on to the sidebar and the status line.
 */
#include "TopComponent.h"

#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "app/window/MainWindow.h"
#include "lessons/SidebarComponent.h"
#include "lessons/help/HelpVideoWindow.h"
#include "online/LessonPackBox.h"
#include "online/OnlineConnector.h"
#include "online/ServiceSettings.h"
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
        // A null parent gives null, so a document that does not exist can be passed straight in;
        // of several matching children the first wins.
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

// Members are destroyed in reverse order of declaration, after the body of ~TopComponent.
// userProfile and connector are declared below the keeper, so both are gone before the documents
// are released.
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

    // JUCE does not take ownership of the default look-and-feel. It is a member here, so the
    // destructor has to withdraw it before the member goes.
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

    // The kerning is a share of the font height: 0.15 of 30 adds 4.5 to the space between
    // characters.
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
    // The device callback pulls from the player, which pulls from the mixer. The player does not
    // own the mixer, so the two must be detached before the mixer is deleted.
    audioSourcePlayer.setSource (mixer.get());
    deviceManager.addAudioCallback (&audioSourcePlayer);

    knownMidiInputs.clear();
    for (const auto& input : juce::MidiInput::getAvailableDevices())
        knownMidiInputs.add (input.name);

    setWantsKeyboardFocus (false);

    userProfile = std::make_unique<UserProfile> (this);
    // The connector is given the label's raw pointer, so statusLabel has to exist by now.
    connector = std::make_unique<OnlineConnector> (statusLabel.get(), *this);

    // An unreadable settings file is moved aside, kept, and reported once the
    // start runs; the start is then a first run.
    settingsMovedAside = readSettingsDocuments().movedAside;
    settingsDocumentsKeeper = std::make_unique<SettingsDocumentsKeeper>();
    supportEmailAddress = ServiceSettings::load().getSupportContact();

    if (const auto* title = findChildTagged (adjustmentsXml.get(), "windowTitle"); title != nullptr && mainWindow != nullptr)
        mainWindow->setName (title->getStringAttribute ("name"));

    // One flag is set for the update to act on: no users document means a first run, a filled
    // "lastUser" reopens that user, and an empty or absent one asks for a new user.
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
    // These go while the mixer still exists, because getMixer dereferences it without a check.
    sidebar.reset();
    helpVideoWindow.reset();
    currentModule.reset();

    // With the callback removed first, the audio thread no longer runs the player when its source
    // is taken away and the mixer deleted.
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
void TopComponent::showCurrentLesson()
{
    if (sidebar != nullptr)
        sidebar->showCurrentLesson();
}

void TopComponent::clearStatusMessage()
{
    // The message flag is cleared only on a lesson screen; the status text is restored whatever
    // screen is shown.
    if (moduleType == lessonModule)
    {
        statusMessageShown = false;
        repaint();
    }

    restoreStatusText();
}

} // namespace tonequill
