/*
 * Runs one lesson as two parts that share a screen, a film first and then an interactive
 * challenge. Construction finds the film and builds both parts hidden; isReady then starts the
 * lesson as soon as the challenge has loaded. From there switchLessonPart moves between the parts,
 * changing visibility, tabs, status and guide texts, shortcuts and the synth's MIDI input
 * together. The finish panel is made at the end of start, so showResult, isFinished and exitToHome
 * allow for its absence.
 */
#include "LessonComponent.h"

#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/UsageEvents.h"
#include "challenge/screen/ChallengeIndex.h"
#include "challenge/screen/ChallengeRules.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/ContentPaths.h"

namespace tonequill
{

namespace
{
    const juce::Rectangle<int> kNoVidLabelBounds { 130, 155, 400, 200 };
    const juce::Rectangle<int> kLessonLabelBounds { 42, 4, 376, 28 };
    const juce::Rectangle<int> kChalButtonBounds { 539, 3, 108, 35 };
    const juce::Rectangle<int> kVidButtonBounds { 427, 3, 108, 35 };
    const juce::Rectangle<int> kXButtonBounds { 5, 2, 30, 31 };
    const juce::Rectangle<int> kPartBounds { 4, 36, 645, 527 };    // the challenge and the player

    constexpr juce::uint32 kLabelTextColour = 0xffd8d8d8;
    constexpr float kNoVidFontHeight = 20.0f;
    constexpr float kLessonFontHeight = 14.0f;

    /** The film's y inside the player when the challenge file gives none. */
    constexpr int kDefaultVideoTop = 1;

    // The path is tested first because JUCE asserts when a File is built from a relative path.
    bool fileExists (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    }

    std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text, float fontHeight,
                                            juce::Justification justification)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (kLabelTextColour));
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        return label;
    }

    // Attaching and detaching must alternate: JUCE asserts when a key is added to a button that
    // already has it. Detaching drops all shortcuts of the three buttons, not just the keys listed
    // here.
    void setShortcutsOfTheChallenge (ChallengeComponent& challenge, bool attached)
    {
        const std::pair<juce::Button*, juce::KeyPress> shortcuts[] {
            { challenge.playButton.get(), juce::KeyPress (juce::KeyPress::spaceKey) },
            { challenge.nextButton.get(), juce::KeyPress (juce::KeyPress::rightKey) },
            { challenge.LoopButton.get(), juce::KeyPress ('c') },
        };

        for (const auto& [button, key] : shortcuts)
        {
            if (attached)
                button->addShortcut (key);
            else
                button->clearShortcuts();
        }

        challenge.shortcutsActive = attached;
    }

    juce::Component* getKeyboard (SynthHostComponent& host)
    {
        return host.controller != nullptr ? host.controller->keyboard.get() : nullptr;
    }
}

LessonPictures::LessonPictures()
    : demonstrationOff (EmbeddedPictures::get ("lessonDemoOffImage")),
      demonstrationOffPressed (EmbeddedPictures::get ("lessonDemoOffPressedImage")),
      demonstrationOn (EmbeddedPictures::get ("lessonDemoOnImage")),
      demonstrationOnPressed (EmbeddedPictures::get ("lessonDemoOnPressedImage")),
      challengeOff (EmbeddedPictures::get ("lessonChallengeOffImage")),
      challengeOffPressed (EmbeddedPictures::get ("lessonChallengeOffPressedImage")),
      challengeOn (EmbeddedPictures::get ("lessonChallengeOnImage")),
      challengeOnPressed (EmbeddedPictures::get ("lessonChallengeOnPressedImage")),
      close (EmbeddedPictures::get ("lessonCloseImage")),
      closePressed (EmbeddedPictures::get ("lessonClosePressedImage"))
{
}

//==============================================================================
LessonComponent::LessonComponent (LessonShell& ownerToUse)
    : owner (ownerToUse),
      challengeStatusText (TRANS ("Challenge Loaded")),
      demonstrationGuideText (TRANS ("Once you've finished viewing the Demonstration, click the \"Challenge\" button "
                                     "near the top right of the screen to begin the Challenge.")),
      challengeGuideText (TRANS ("This is your chance to play around with the controls you just learned. Click the "
                                 "\"Start\" button at the bottom right to begin the Challenge."))
{
    auto& profile = owner.getUserProfile();

    noVidLabel = makeLabel ("noVidLabel",
                            TRANS ("There is no Demonstration for this Lesson.\n\nPlease proceed to the Challenge."),
                            kNoVidFontHeight, juce::Justification::centred);
    addChildComponent (*noVidLabel);

    const auto lessonName = profile.props != nullptr ? profile.props->getStringAttribute ("currentLesson") : juce::String();
    lessonLabel = makeLabel ("lessonLabel", toDisplayUpperCase (lessonName), kLessonFontHeight,
                             juce::Justification::centredLeft);
    addAndMakeVisible (*lessonLabel);

    chalButton = std::make_unique<MyImageButton> ("chalButton");
    showButtonPictures (*chalButton, pictures.challengeOff, pictures.challengeOffPressed);
    // Stays disabled, like the other tab, until start runs with the challenge loaded and the film
    // or its substitute text on show.
    chalButton->setEnabled (false);
    addAndMakeVisible (*chalButton);

    vidButton = std::make_unique<MyImageButton> ("vidButton");
    showButtonPictures (*vidButton, pictures.demonstrationOn, pictures.demonstrationOnPressed);
    vidButton->setEnabled (false);
    addAndMakeVisible (*vidButton);

    xButton = std::make_unique<MyImageButton> ("xButton");
    showButtonPictures (*xButton, pictures.close, pictures.closePressed);
    xButton->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*xButton);

    for (auto* button : { chalButton.get(), vidButton.get(), xButton.get() })
        button->addListener (this);

    demonstrationFile = getDemonstrationFile (profile, true);

    const auto indexPath = getChallengeIndexFile (profile);
    const auto index = juce::File::isAbsolutePath (indexPath) ? readOutsideXmlFile (juce::File (indexPath)) : OutsideXml {};
    // Points into index, which owns the XML and therefore has to outlive the uses of root.
    const auto* root = index.root.get();
    // Zero doubles as "not given": a vidY of 12 puts the film at 12, while a missing or zero vidY
    // falls back to kDefaultVideoTop, which is 1.
    const auto videoY = root != nullptr ? ChallengeIndex::readInteger (*root, "vidY") : 0;

    // Three cases: an existing film is used even if noVid is set; no film but noVid is a lesson
    // without a Demonstration; no film and no noVid, which includes having no root at all, is a
    // lesson that can't start.
    if (! fileExists (demonstrationFile))
    {
        if (root != nullptr && root->hasAttribute ("noVid"))
        {
            hasDemonstration = false;
        }
        else
        {
            // Only noted here; start reports it to the shell, after the challenge has loaded.
            canStart = false;
            failureReason = "Demonstration is missing";
        }
    }

    challenge = std::make_unique<ChallengeComponent> (owner);
    addChildComponent (*challenge);

    // The Demonstration comes first: the synth hears nothing until the Challenge is shown.
    challenge->synthHost->hearsMidiFromTheStart = false;

    video = std::make_unique<MyVideoComponent> (owner, videoY != 0 ? videoY : kDefaultVideoTop);
    addChildComponent (*video);

    // JUCE calls resized only when the size changes, so the children are placed once here. It must
    // follow the creation of challenge and video, which resized uses unchecked.
    resized();
}

LessonComponent::~LessonComponent() = default;

void LessonComponent::resized()
{
    noVidLabel->setBounds (kNoVidLabelBounds);
    lessonLabel->setBounds (kLessonLabelBounds);
    chalButton->setBounds (kChalButtonBounds);
    vidButton->setBounds (kVidButtonBounds);
    xButton->setBounds (kXButtonBounds);
    challenge->setBounds (kPartBounds);
    video->setBounds (kPartBounds);

    if (finishPanel != nullptr)
        finishPanel->setBounds (getLocalBounds());
}

//==============================================================================
void LessonComponent::setDemonstrationGuideText (const juce::String& text)
{
    // Kept as well as shown, so that switchLessonPart can bring it back when the user returns to
    // this part.
    demonstrationGuideText = text;
    owner.setGuideText (text);
}

void LessonComponent::setChallengeGuideText (const juce::String& text)
{
    challengeGuideText = text;
    owner.setGuideText (text);
}

void LessonComponent::setStatus (const juce::String& text)
{
    owner.setStatusText (text, juce::dontSendNotification);
}

void LessonComponent::repaintShell()
{
    if (auto* shell = getParentComponent())
        shell->repaint();
}

void LessonComponent::setSynthHearsMidi (bool hears)
{
    if (auto* engine = challenge->synthHost->engine.get())
        if (auto* synth = engine->getSynth())
            synth->midiInputEnabled = hears;
}

void LessonComponent::showTabs (bool demonstrationShown)
{
    if (demonstrationShown)
    {
        showButtonPictures (*vidButton, pictures.demonstrationOn, pictures.demonstrationOnPressed);
        showButtonPictures (*chalButton, pictures.challengeOff, pictures.challengeOffPressed);
    }
    else
    {
        showButtonPictures (*chalButton, pictures.challengeOn, pictures.challengeOnPressed);
        showButtonPictures (*vidButton, pictures.demonstrationOff, pictures.demonstrationOffPressed);
    }
}

//==============================================================================
bool LessonComponent::isReady()
{
    // Not a pure query: the call that finds the challenge loaded also starts the lesson. A further
    // call would run start again, so the asking has to end with the first true.
    if (! challenge->challengeLoaded)
        return false;

    start();
    return true;
}

void LessonComponent::start()
{
    // The shell goes Home once this readiness check has returned.
    if (! canStart)
    {
        owner.abortToHome (failureReason);
        return;
    }

    setVisible (true);
    vidButton->setEnabled (true);
    chalButton->setEnabled (true);
    setSynthHearsMidi (false);

    if (hasDemonstration)
    {
        video->setVisible (true);
        video->playButton->addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));
        video->loadVideo (demonstrationFile);
    }
    else
    {
        noVidLabel->setVisible (true);
        video->playButton->clearShortcuts();
        owner.setStatusText (TRANS ("No Demonstration"), juce::sendNotification);
        logUsageEvent ("lessonNoVideo", getLessonEventParameters (owner.getUserProfile()));
    }

    moduleSwitching = false;
    setDemonstrationGuideText (demonstrationGuideText);

    auto& profile = owner.getUserProfile();

    // The first time, a help video takes the place of the film's automatic start, so the two don't
    // run together. It is marked as watched as soon as it is launched, however much of it the user
    // sees.
    if (! profile.hasWatchedVideo ("demoVidWatched") && profile.autoLaunchHelpVids)
    {
        setStatus (TRANS ("Demonstration Ready"));
        owner.autoLaunchHelpVideo ("Demo", "demoVidWatched", false, false, false, false);

        if (profile.props != nullptr)
            setAttributeTrue (*profile.props, "demoVidWatched");
    }
    else if (hasDemonstration && ! video->video->isPlaying())
    {
        // triggerClick posts the click to the message queue, so it arrives only after start has
        // returned.
        video->playButton->triggerClick();
    }

    // Created last because JUCE puts a new child in front of its siblings, and the panel has to
    // cover both parts.
    finishPanel = std::make_unique<LessonFinishComponent> (owner, *this);
    addChildComponent (*finishPanel);
    finishPanel->setBounds (getLocalBounds());
}

//==============================================================================
void LessonComponent::switchLessonPart()
{
    // A toggle: the current part alone decides the direction. This branch leaves the Challenge and
    // returns; the rest of the method leaves the Demonstration.
    if (lessonPart == kChallengePart)
    {
        challenge->stopSound();

        if (auto* engine = challenge->synthHost->engine.get())
            if (auto* synth = engine->getSynth())
                synth->resetHeldNoteCount();

        lessonPart = kDemonstrationPart;
        // Saved before setStatus below overwrites it, so that the next switch to the Challenge
        // shows the status the user left there.
        challengeStatusText = owner.getStatusText();

        challenge->responsePlayer->stopPlaying();

        // The click is posted and so arrives when the challenge is already hidden; JUCE still
        // delivers it to a hidden button.
        if (challenge->playButton->playButtonFlag)
            challenge->playButton->triggerClick();

        setShortcutsOfTheChallenge (*challenge, false);
        challenge->setVisible (false);

        if (hasDemonstration)
        {
            video->setVisible (true);
            // The film was stopped when the user went to the Challenge, and nothing here starts it
            // again.
            setStatus (TRANS ("Demonstration Stopped"));
        }
        else
        {
            noVidLabel->setVisible (true);
            setStatus (TRANS ("No Demonstration"));
        }

        owner.setGuideText (demonstrationGuideText);
        setSynthHearsMidi (false);
        showTabs (true);
        repaint();
        repaintShell();
        return;
    }

    lessonPart = kChallengePart;

    if (hasDemonstration)
    {
        // Hiding a JUCE component does not by itself stop what it plays, so the film is stopped
        // first.
        video->stop();
        video->setVisible (false);
    }
    else
    {
        noVidLabel->setVisible (false);
    }

    // On the first switch this is the constructor's "Challenge Loaded", later the status saved
    // when the Challenge was left.
    setStatus (challengeStatusText);
    owner.setGuideText (challengeGuideText);
    setSynthHearsMidi (true);
    showTabs (false);

    auto& profile = owner.getUserProfile();

    if (! profile.hasWatchedVideo ("chal1VidWatched") && profile.autoLaunchHelpVids)
    {
        // The shell starts the challenge once the video has closed.
        owner.autoLaunchHelpVideo ("Chal1", "chal1VidWatched", false, true, false, false);

        if (profile.props != nullptr)
            setAttributeTrue (*profile.props, "chal1VidWatched");
    }
    else
    {
        startChallenge();
    }

    repaintShell();
}

void LessonComponent::startChallenge()
{
    // Reached from switchLessonPart directly or from the shell after the help video; until then
    // the challenge stays hidden and without shortcuts. offerResume comes last, when the challenge
    // is visible and its keys are attached.
    challenge->setVisible (true);
    repaint();
    setShortcutsOfTheChallenge (*challenge, true);
    challenge->offerResume();
}

void LessonComponent::submitPatch()
{
    challenge->startChecking();
}

void LessonComponent::finishChallenge()
{
    challenge->startFinishing();
}

//==============================================================================
void LessonComponent::buttonClicked (juce::Button* button)
{
    // Since switchLessonPart toggles, a click on the tab already shown has to be ignored, or it
    // would leave that part.
    if (button == vidButton.get())
    {
        if (lessonPart != kDemonstrationPart)
            switchLessonPart();
    }
    else if (button == chalButton.get())
    {
        if (lessonPart != kChallengePart)
            switchLessonPart();
    }
    else if (button == xButton.get())
    {
        if (hasDemonstration)
            video->stop();

        owner.confirmLeaveModule ("Are you sure you want to exit the current lesson?", true, true);
    }
}

//==============================================================================
void LessonComponent::pausePlayback()
{
    if (lessonPart == kDemonstrationPart)
    {
        video->stop();
        return;
    }

    auto* engine = challenge->synthHost->engine.get();

    // togglePlayback is called only while the button's flag is set, so that a pause can't turn
    // into a start.
    if (engine != nullptr && challenge->playButton->playButtonFlag)
        engine->togglePlayback (true, true);

    // From here on focusKeyboard does nothing until setKeyboardWantsFocus (true) is called.
    setKeyboardWantsFocus (false);
}

void LessonComponent::setKeyboardWantsFocus (bool wants)
{
    if (auto* keyboard = getKeyboard (*challenge->synthHost))
        keyboard->setWantsKeyboardFocus (wants);
}

void LessonComponent::focusKeyboard()
{
    auto* keyboard = getKeyboard (*challenge->synthHost);

    // JUCE expects a component to be showing when it grabs the focus; the other tests respect a
    // keyboard that has been disabled or told not to want focus.
    if (keyboard != nullptr && keyboard->getWantsKeyboardFocus() && keyboard->isEnabled() && keyboard->isShowing())
        keyboard->grabKeyboardFocus();
}

void LessonComponent::refreshSynth()
{
    challenge->synthHost->resyncEngine();
}

void LessonComponent::loadPresetFile()
{
    auto* loader = challenge->synthHost->presetLoader.get();

    if (loader == nullptr)
        return;

    const auto file = FileDialogs::chooseFileToOpen (TRANS ("Open..."), loader->lastOpenFolder);

    // An empty File means the dialog was cancelled; the patch and the remembered folder then stay
    // as they are.
    if (file == juce::File())
        return;

    loader->loadTargetPatchFile (file.getFullPathName());
    loader->lastOpenFolder = file.getParentDirectory();
}

void LessonComponent::getScoreReport (juce::String& hiddenPatchFile, juce::String& userPatchFile, float& percent)
{
    // Results go out through the three references. The score is held as a fraction, so 0.85 is
    // reported as 85 percent.
    hiddenPatchFile = challenge->currentPatchFile.getFullPathName();
    userPatchFile = challenge->userPatchFile;
    percent = challenge->overallScore * 100.0f;
}

void LessonComponent::closeVideo (const juce::String&)
{
    video->video->closeVideo();
}

//==============================================================================
void LessonComponent::showResult (int finalStars)
{
    // There is no panel before start or after an aborted one.
    if (finishPanel == nullptr)
        return;

    // The score goes in first so that the panel's verdict and buttons are settled before it is
    // seen.
    finishPanel->setScore (finalStars);
    finishPanel->setVisible (true);
}

bool LessonComponent::isFinished()
{
    return finishPanel != nullptr && finishPanel->isVisible();
}

void LessonComponent::exitToHome()
{
    if (hasDemonstration)
        video->stop();

    // The panel does the leaving, because it knows whether the lesson was passed and the user
    // moves on.
    if (finishPanel != nullptr)
        finishPanel->exitToHome();
}

bool LessonComponent::canResumeLater()
{
    // Rests on submitState alone: 0 means there is nothing to resume, any other value that there
    // is.
    return challenge->submitState != 0;
}

} // namespace tonequill
