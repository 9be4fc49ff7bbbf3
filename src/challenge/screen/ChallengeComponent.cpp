/*
 * Builds the challenge screen and routes its clicks, keys and timer ticks to the methods that do
 * the work. The constructor makes the synth host and the buttons, then polls on a timer until the
 * engine is loaded; only then does setUp create the panel, the score sheet, the cover and the busy
 * overlay and call loadChallenge. Until that point these objects can be null, so code that may run
 * earlier tests the pointer first. Two flags gate the flow: Next and Try Again need both
 * acceptsInput and challengeLoaded. Clicks made by code, such as the auto-play and the "x" key,
 * also end in buttonClicked and so meet the same checks as the user's.
 */
#include "ChallengeComponent.h"

#include "app/settings/ProgramValues.h"
#include "synthpanel/FavoriteWindow.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"
#include "users/ContentPaths.h"
#include "users/UserAttributes.h"

namespace tonequill
{

namespace
{
    constexpr int kSetUpPeriodMilliseconds = 60;

    const juce::Rectangle<int> kHostBounds { 0, 1, SynthHostComponent::kWidth, SynthHostComponent::kHeight };
    const juce::Rectangle<int> kBackgroundBounds { 0, 1, 187, 410 };
    // Lines up with the background: both have their right edge at x = 187, and the sliver starts
    // at y = 409, two rows above the background's lower edge at 1 + 410 = 411, so no gap can show
    // between them.
    const juce::Rectangle<int> kSliverBounds { 177, 409, 10, 66 };
    const juce::Rectangle<int> kLoopLabelBounds { 399, 481, 34, 18 };
    const juce::Rectangle<int> kMetroLabelBounds { 399, 501, 34, 18 };
    constexpr int kCoverWidth = 645;
    constexpr int kCoverHeight = 377;

    const juce::Rectangle<int> kPlayBounds { 271, 480, 105, 44 };
    const juce::Rectangle<int> kResetBounds { 7, 467, 57, 32 };
    const juce::Rectangle<int> kHintBounds { 480, 484, 57, 32 };
    const juce::Rectangle<int> kFavBounds { 7, 495, 57, 32 };
    const juce::Rectangle<int> kTryAgainBounds { 465, 480, 85, 44 };
    const juce::Rectangle<int> kNextBounds { 552, 480, 85, 44 };
    const juce::Rectangle<int> kMyPatchBounds { 77, 480, 85, 45 };
    const juce::Rectangle<int> kHiddenPatchBounds { 165, 480, 85, 45 };
    const juce::Point<int> kMetroPlace { 387, 502 };    // the two lamps take their pictures' size
    const juce::Point<int> kLoopPlace { 387, 482 };

    // The two patch buttons share this id, which makes JUCE treat them as alternatives. It must
    // not be 0, because 0 means "no group".
    constexpr int kPatchButtonsRadioGroup = 1;
    constexpr float kLabelFontHeight = 9.0f;
    constexpr juce::uint32 kLabelTextColour = 0xffd8d8d8;

    /** The folder of the current lesson's "Index.xml", ending with "/"; empty
        when the lesson gives no usable path. */
    juce::String findChallengeFolder (const UserProfile& profile)
    {
        const auto index = getChallengeIndexFile (profile);

        // Tested before a juce::File is built, since that class expects an absolute path. An empty
        // string is not absolute either, so it also ends here.
        if (! juce::File::isAbsolutePath (index))
            return {};

        // The separator is added so that a file name can be appended directly: "/a/b/Index.xml"
        // gives "/a/b" and then the separator.
        return juce::File (index).getParentDirectory().getFullPathName() + pathSeparator;
    }

    std::unique_ptr<juce::Label> makeToggleLabel (const juce::String& name, const juce::String& text)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font ("Arial", kLabelFontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        // Neither a single nor a double click opens a text editor, so the label stays a plain
        // caption.
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (kLabelTextColour));
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        return label;
    }
}

// Fetches the pictures up front, so that a later change of a button's look, such as Next going
// from START to SUBMIT, only swaps images that are already held.
ChallengePictures::ChallengePictures()
    : reset (EmbeddedPictures::get ("challengeResetImage")),
      resetPressed (EmbeddedPictures::get ("challengeResetPressedImage")),
      tryAgain (EmbeddedPictures::get ("challengeTryAgainImage")),
      tryAgainPressed (EmbeddedPictures::get ("challengeTryAgainPressedImage")),
      start (EmbeddedPictures::get ("challengeStartImage")),
      startPressed (EmbeddedPictures::get ("challengeStartPressedImage")),
      next (EmbeddedPictures::get ("challengeNextImage")),
      nextPressed (EmbeddedPictures::get ("challengeNextPressedImage")),
      submit (EmbeddedPictures::get ("challengeSubmitImage")),
      submitPressed (EmbeddedPictures::get ("challengeSubmitPressedImage")),
      finish (EmbeddedPictures::get ("challengeFinishImage")),
      finishPressed (EmbeddedPictures::get ("challengeFinishPressedImage")),
      myPatchOff (EmbeddedPictures::get ("myPatchOffImage")),
      myPatchOffPressed (EmbeddedPictures::get ("myPatchOffPressedImage")),
      myPatchOn (EmbeddedPictures::get ("myPatchOnImage")),
      myPatchOnPressed (EmbeddedPictures::get ("myPatchOnPressedImage")),
      hiddenPatchOff (EmbeddedPictures::get ("hiddenPatchOffImage")),
      hiddenPatchOffPressed (EmbeddedPictures::get ("hiddenPatchOffPressedImage")),
      hiddenPatchOn (EmbeddedPictures::get ("hiddenPatchOnImage")),
      hiddenPatchOnPressed (EmbeddedPictures::get ("hiddenPatchOnPressedImage")),
      hint (EmbeddedPictures::get ("challengeHintImage")),
      hintPressed (EmbeddedPictures::get ("challengeHintPressedImage")),
      fav (EmbeddedPictures::get ("challengeFavImage")),
      favPressed (EmbeddedPictures::get ("challengeFavPressedImage"))
{
}

//==============================================================================
ChallengeComponent::ChallengeComponent (ChallengeShell& ownerToUse)
    : juce::Component ("ChallengeComponent"),
      owner (ownerToUse),
      challengeFolder (findChallengeFolder (ownerToUse.getUserProfile()))
{
    responsePlayer = std::make_unique<ResponsePlayer> (owner.getSynthHostOwner());

    synthHost = std::make_unique<SynthHostComponent> (owner.getSynthHostOwner(), false);
    // Added first, so the buttons and labels added later lie in front of it.
    addAndMakeVisible (*synthHost);
    // setPlaying and setPlayButtonFlag use playButton without a null check, so that button has to
    // exist before the first call through this pointer arrives.
    synthHost->playButtonHost = this;

    background = std::make_unique<BackgroundComponent> ("ChallengeBGComp");
    addChildComponent (*background);
    sliver = std::make_unique<BackgroundSliver> ("bgSliver");
    addChildComponent (*sliver);

    playButton = std::make_unique<PlayButton> ("playButton", true);
    addAndMakeVisible (*playButton);

    // Makes one picture button as a child of the screen. By default a click leaves the keyboard
    // focus where it is, so that playing or using shortcuts from the keyboard is not interrupted.
    const auto makeButton = [this] (const char* name, const juce::Image& normal, const juce::Image& pressed,
                                    bool visible, bool enabled) {
        auto button = std::make_unique<MyImageButton> (name);
        showButtonPictures (*button, normal, pressed);
        button->setEnabled (enabled);
        button->setMouseClickGrabsKeyboardFocus (false);
        addChildComponent (*button);
        button->setVisible (visible);
        return button;
    };

    resetButton = makeButton ("resetButton", pictures.reset, pictures.resetPressed, true, true);
    // The exception to makeButton's default: a click on Reset does take the keyboard focus.
    resetButton->setMouseClickGrabsKeyboardFocus (true);
    hintButton = makeButton ("hintButton", pictures.hint, pictures.hintPressed, false, false);
    favButton = makeButton ("favButton", pictures.fav, pictures.favPressed, true, true);
    tryAgainButton = makeButton ("tryAgainButton", pictures.tryAgain, pictures.tryAgainPressed, false, true);
    // Visible but disabled, with the START pictures. Clicks do nothing until other code enables
    // the button.
    nextButton = makeButton ("nextButton", pictures.start, pictures.startPressed, true, false);
    myPatchButton = makeButton ("myPatchButton", pictures.myPatchOff, pictures.myPatchOffPressed, true, false);
    myPatchButton->setRadioGroupId (kPatchButtonsRadioGroup);
    hiddenPatchButton = makeButton ("hiddenPatchButton", pictures.hiddenPatchOff, pictures.hiddenPatchOffPressed,
                                    true, false);
    hiddenPatchButton->setRadioGroupId (kPatchButtonsRadioGroup);

    metroButton = std::make_unique<ChallengeButton> ("metroButton");
    metroButton->showOffImage();
    metroButton->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*metroButton);

    LoopButton = std::make_unique<ChallengeButton> ("LoopButton");
    LoopButton->showOnImage();
    LoopButton->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*LoopButton);

    loopLabel = makeToggleLabel ("loopLabel", TRANS ("LOOP"));
    addAndMakeVisible (*loopLabel);
    metroLabel = makeToggleLabel ("metroLabel", TRANS ("CLICK"));
    addAndMakeVisible (*metroLabel);

    // Listening starts once the buttons all exist, so nothing done to them above can reach
    // buttonClicked while some of the pointers it compares are still null.
    for (auto* button : std::initializer_list<juce::Button*> { playButton.get(), resetButton.get(), hintButton.get(),
                                                               favButton.get(), tryAgainButton.get(), nextButton.get(),
                                                               myPatchButton.get(), hiddenPatchButton.get(),
                                                               metroButton.get(), LoopButton.get() })
        button->addListener (this);

    // Called by hand because the positions are fixed and do not wait for the screen to get a size.
    // The cover and the overlay are still null here and are skipped.
    resized();
    startTimer (kSetUpTimer, kSetUpPeriodMilliseconds);
}

// The loop covers ids 0 to kNumTimers - 1, so a new timer id has to come with a higher kNumTimers
// or it is not stopped here. Stopping a timer that is not running does no harm.
ChallengeComponent::~ChallengeComponent()
{
    // A step that was running, or a help-video pause that was asked for, does nothing more.
    for (int id = 0; id < kNumTimers; ++id)
        stopTimer (id);

    cancelPendingUpdate();

    // The play button goes before the synth host, whose engine must not reach it.
    synthHost->playButtonHost = nullptr;

    // The mixer must never keep a source of a screen that is gone: the
    // player leaves it as it goes.
    responsePlayer.reset();

    indexRoot.reset();

    // The rest goes in the reverse order of the declarations: the lists and
    // the grading sheet, the buttons, the pictures, the labels, the cover,
    // the busy overlay and last the synth host.
}

//==============================================================================
void ChallengeComponent::resized()
{
    synthHost->setBounds (kHostBounds);
    background->setBounds (kBackgroundBounds);
    sliver->setBounds (kSliverBounds);

    playButton->setBounds (kPlayBounds);
    resetButton->setBounds (kResetBounds);
    hintButton->setBounds (kHintBounds);
    favButton->setBounds (kFavBounds);
    tryAgainButton->setBounds (kTryAgainBounds);
    nextButton->setBounds (kNextBounds);
    myPatchButton->setBounds (kMyPatchBounds);
    hiddenPatchButton->setBounds (kHiddenPatchBounds);
    metroButton->setBoundsFromImage (kMetroPlace.x, kMetroPlace.y);
    LoopButton->setBoundsFromImage (kLoopPlace.x, kLoopPlace.y);
    loopLabel->setBounds (kLoopLabelBounds);
    metroLabel->setBounds (kMetroLabelBounds);

    // The cover exists only after setUp, which calls resized again for it. It follows the host's
    // top edge, so with the host at y = 1 it reaches from y = 1 to y = 378.
    if (hiddenPatchCover != nullptr)
        hiddenPatchCover->setBounds (0, synthHost->getY(), kCoverWidth, kCoverHeight);

    if (busyOverlay != nullptr)
        busyOverlay->setBounds (getLocalBounds());
}

bool ChallengeComponent::keyPressed (const juce::KeyPress& key)
{
    // The synth host gets every key first, "x" included; its answer is returned only when the
    // shortcut below does not apply.
    const auto used = synthHost->keyPressed (key);

    if (shortcutsActive && key == juce::KeyPress ('x') && hiddenPatchButton->isEnabled())
    {
        // Clicks the button of the patch that is not showing: with showingTarget 1 that is the
        // user's patch, otherwise the hidden one. A missing panel counts as not showing the hidden
        // patch.
        const auto showsHiddenPatch = synthHost->panel != nullptr && synthHost->panel->showingTarget == 1;
        (showsHiddenPatch ? myPatchButton : hiddenPatchButton)->triggerClick();
        // Reports the key as used, even if the synth host did not want it, so that it does not
        // travel on to a parent component.
        return true;
    }

    return used;
}

//==============================================================================
void ChallengeComponent::timerCallback (int timerID)
{
    if (timerID == kSetUpTimer)
    {
        // While this is false the timer simply keeps polling. The acquire load ensures that, once
        // a release store of true is seen, the writes made before that store are visible here too.
        if (synthHost->loaded.load (std::memory_order_acquire))
            setUp();
    }
    else if (timerID == kAutoPlayTimer)
    {
        // JUCE timers repeat, so this one is stopped at once to start the example a single time.
        stopTimer (kAutoPlayTimer);

        // The click is posted as a message and handled by buttonClicked, so it has no effect if a
        // step has closed acceptsInput by then.
        if (readUserFlag (owner.getUserProfile().props.get(), UserFlag::autoPlayEnabled))
            playButton->triggerClick();
    }
    else
    {
        stepTick (timerID);
    }
}

void ChallengeComponent::setUp()
{
    // Stopped before anything else, so that setUp cannot be entered again if messages are handled
    // while the alert below is open.
    stopTimer (kSetUpTimer);
    synthHost->createSynthPanel();

    const auto& resetPath = synthHost->presetLoader->resetFilePath;

    // The path test comes first and short-circuits, so no juce::File is built from an empty or
    // relative path.
    if (! juce::File::isAbsolutePath (resetPath) || ! juce::File (resetPath).existsAsFile())
    {
        // Either button closes the box; the set-up goes on.
        MyAlertWindow missing (1, TRANS ("Reset file missing! Tonequill will crash if you proceed."), "close",
                               TRANS ("Contact ") + supportEmailAddress + TRANS (" to help locate file."), nullptr,
                               "stay");
    }

    // Must exist before loadChallenge, which hands it the unlock values and the primary
    // parameters.
    scoreSheet = std::make_unique<ScoreSheet>();

    hiddenPatchCover = std::make_unique<HiddenPatchCoverComponent> (EmbeddedPictures::get ("hiddenStampImage"),
                                                                     EmbeddedPictures::get ("coverScrewImage"));
    addChildComponent (*hiddenPatchCover);

    busyOverlay = std::make_unique<juce::Component> ("busyOverlay");
    // Once shown, the overlay lies over the whole screen and catches the mouse clicks meant for
    // the buttons. Keys and clicks made by code are not caught by it, which is why buttonClicked
    // tests acceptsInput as well.
    busyOverlay->setAlwaysOnTop (true);
    busyOverlay->setMouseCursor (juce::MouseCursor::WaitCursor);
    addChildComponent (*busyOverlay);
    // The second layout pass: the cover and the overlay were null in the constructor's call and
    // get their bounds only now.
    resized();

    // triggerClick only posts the click, so buttonClicked passes the loop state to the engine
    // after setUp has returned.
    if (readUserFlag (owner.getUserProfile().props.get(), UserFlag::isLoopEnabled))
        LoopButton->triggerClick();
    else
        LoopButton->showOffImage();

    // A corrupt folder has asked the shell to go Home; nothing more is done here.
    if (! loadChallenge())
        return;

    // Changes visibility only; the button was created disabled, and this line does not enable it.
    hintButton->setVisible (isGroup());
    // Opens Next and Try Again in buttonClicked. After a failed load this line is not reached, so
    // both stay without effect.
    challengeLoaded = true;

    // Comes last because loadChallenge reads which reset patch the lesson uses.
    if (resetAfterLoad)
        synthHost->resetSynth (false);
}

//==============================================================================
void ChallengeComponent::buttonClicked (juce::Button* button)
{
    // Null until the engine is loaded, so the branches that use it test it first.
    auto* engine = synthHost->engine.get();

    // Play, Next and Try Again wait while a step runs, and until the challenge is loaded.
    const auto ready = acceptsInput && challengeLoaded;

    if (button == myPatchButton.get())
    {
        showPatch (0, true);
    }
    else if (button == hiddenPatchButton.get())
    {
        showPatch (1, true);
    }
    else if (button == resetButton.get())
    {
        synthHost->resetSynth (true);
    }
    else if (button == playButton.get())
    {
        // Play needs free input and an engine, but does not look at challengeLoaded.
        if (acceptsInput && engine != nullptr)
            engine->togglePlayback (true, true);
    }
    else if (button == LoopButton.get())
    {
        const auto on = LoopButton->getToggleState();
        auto& profile = owner.getUserProfile();

        // Without a user profile element the choice still reaches the engine, but is not kept.
        if (profile.props != nullptr)
        {
            profile.props->setAttribute ("isLoopEnabled", on ? "true" : "false");
            profile.save();
        }

        // If the engine is not there yet, the saved flag still counts, because setUp reads it
        // later.
        if (engine != nullptr)
            engine->loop = on;
    }
    else if (button == nextButton.get())
    {
        if (ready)
            nextClicked();
    }
    else if (button == metroButton.get())
    {
        // Unlike the loop, the metronome choice is not written to the user file, so a new screen
        // shows it as off again.
        if (engine != nullptr)
            engine->metronomeOn = metroButton->getToggleState();
    }
    else if (button == tryAgainButton.get())
    {
        if (ready)
            tryAgainClicked();
    }
    else if (button == hintButton.get())
    {
        hintClicked();
    }
    else if (button == favButton.get())
    {
        openFavoriteDialog (*synthHost);
    }
}

// Changes the look only; what a click does depends on submitState, so the two have to be changed
// together. There is no value for START, because the constructor sets that pair.
void ChallengeComponent::showNextPictures (NextPictures which)
{
    switch (which)
    {
        case NextPictures::submit: showButtonPictures (*nextButton, pictures.submit, pictures.submitPressed); break;
        case NextPictures::next:   showButtonPictures (*nextButton, pictures.next, pictures.nextPressed); break;
        case NextPictures::finish: showButtonPictures (*nextButton, pictures.finish, pictures.finishPressed); break;
    }
}

//==============================================================================
void ChallengeComponent::setPlaying (bool showPlay)
{
    playButton->setPlaying (showPlay);
}

void ChallengeComponent::setPlayButtonFlag (int playing)
{
    // Any value other than 0 counts as playing, so 1 and -1 both give true.
    playButton->playButtonFlag = playing != 0;
}

} // namespace tonequill
