// The Challenge screen with a real synth host and mixer on a real output
// device (the dummy JACK server), in a window: its children where the layout
// puts them, the two covers as pictures, the "x" shortcut and the clicks that
// leave the keyboard its focus, a response sound that stops with the screen,
// and the wait for silent voices that only happens while the device runs.
// Screenshots go to screenshots/ in the test's working folder.

#include "../screen/ChallengeTestSupport.h"
#include "ListeningPlayer.h"
#include "ModalDialogDriver.h"
#include "synthpanel/FavoriteWindow.h"
#include "app/settings/ProgramValues.h"
#include "challenge/screen/VoiceSilence.h"
#include "../../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

constexpr int kScreenWidth = 645;     // as the Lesson screen places it
constexpr int kScreenHeight = 527;

class ChallengeDeviceTest : public ChallengeTest
{
public:
    ListeningPlayer listener;

    void SetUp() override
    {
        ChallengeTest::SetUp();

        auto& manager = shell.deviceManager;
        manager.setCurrentAudioDeviceType ("JACK", true);
        const auto error = manager.initialise (0, 2, nullptr, true);
        ASSERT_TRUE (error.isEmpty()) << error;
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";
        listener.player.setSource (&shell.mixer);
        manager.addAudioCallback (&listener);

        auto cutoff = plainPatch();
        cutoff[Param::cutoff] = 0.38f;
        writeIndex ("<c sameNames=\"1\"><locks cutoff=\"1\" res=\"1\" filterLabel=\"1\" osc1Wave=\"1\" osc1Label=\"1\""
                    " modWheel=\"1\" pitchWheel=\"1\"/><presets p0=\"Dark\" p1=\"Open\"/></c>");
        writeHiddenPatch ("Dark", cutoff);
        writeHiddenPatch ("Open", plainPatch());
        writeMidi ("Dark", 120.0);
        writeMidi ("Open", 120.0);
    }

    void TearDown() override
    {
        if (screen != nullptr && screen->isOnDesktop())
            screen->removeFromDesktop();

        screen.reset();
        shell.deviceManager.removeAudioCallback (&listener);
        listener.player.setSource (nullptr);
        shell.deviceManager.closeAudioDevice();
        ChallengeTest::TearDown();
    }

    bool makeShownScreen()
    {
        const auto loaded = makeScreen();
        screen->setSize (kScreenWidth, kScreenHeight);
        screen->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        screen->setVisible (true);
        pump (100);
        return loaded;
    }

    juce::Component* child (const juce::String& name)
    {
        for (auto* c : screen->getChildren())
            if (c->getName() == name)
                return c;

        return nullptr;
    }

    /** A press and a release at the centre of a child, as the window's peer
        gets them from the system; the component that has the keyboard focus
        while the button is held. */
    juce::Component* click (juce::Component& target)
    {
        auto* peer = screen->getPeer();
        const auto centre = screen->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, now);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
        pump (40);
        return focused;
    }

    MyKeyboardComponent& keyboard() { return *screen->synthHost->controller->keyboard; }
};

struct ChildRow
{
    const char* name;
    juce::Rectangle<int> bounds;
    bool visible;
    bool enabled;
};

// Before the set-up: the children as the constructor makes them, in the order it adds them.
const ChildRow kChildren[] {
    { "SynthHostComponent", { 0, 1, 645, 454 }, true,  true },
    { "ChallengeBGComp",    { 0, 1, 187, 410 }, false, true },
    { "bgSliver",           { 177, 409, 10, 66 }, false, true },
    { "playButton",         { 271, 480, 105, 44 }, true, true },
    { "resetButton",        { 7, 467, 57, 32 }, true,  true },
    { "hintButton",         { 480, 484, 57, 32 }, false, false },
    { "favButton",          { 7, 495, 57, 32 }, true,  true },
    { "tryAgainButton",     { 465, 480, 85, 44 }, false, true },
    { "nextButton",         { 552, 480, 85, 44 }, true,  false },
    { "myPatchButton",      { 77, 480, 85, 45 }, true,  false },
    { "hiddenPatchButton",  { 165, 480, 85, 45 }, true,  false },
    { "metroButton",        { 387, 502, 15, 18 }, true,  true },
    { "LoopButton",         { 387, 482, 15, 18 }, true,  true },
    { "loopLabel",          { 399, 481, 34, 18 }, true,  true },
    { "metroLabel",         { 399, 501, 34, 18 }, true,  true },
};

TEST_F (ChallengeDeviceTest, TheScreenStandsOnARealDeviceWithItsChildrenInPlace)
{
    screen = std::make_unique<ChallengeComponent> (shell);
    screen->setSize (kScreenWidth, kScreenHeight);

    ASSERT_EQ (screen->getNumChildComponents(), (int) std::size (kChildren));

    for (int i = 0; i < (int) std::size (kChildren); ++i)
    {
        const auto& row = kChildren[i];
        SCOPED_TRACE (row.name);
        auto* c = screen->getChildComponent (i);
        EXPECT_EQ (c->getName(), row.name);
        EXPECT_EQ (c->getBounds(), row.bounds);
        EXPECT_EQ (c->isVisible(), row.visible);
        EXPECT_EQ (c->isEnabled(), row.enabled);
    }

    EXPECT_EQ (dynamic_cast<juce::Label&> (*child ("loopLabel")).getText(), "LOOP");
    EXPECT_EQ (dynamic_cast<juce::Label&> (*child ("metroLabel")).getText(), "CLICK");

    // The set-up adds the cover over the panel and the busy overlay over everything.
    for (int tries = 0; tries < 250 && ! screen->challengeLoaded; ++tries)
        pump (20);

    ASSERT_TRUE (screen->challengeLoaded);
    EXPECT_EQ (screen->hiddenPatchCover->getBounds(), juce::Rectangle<int> (0, 1, 645, 377));
    EXPECT_FALSE (screen->hiddenPatchCover->isVisible());
    EXPECT_EQ (screen->hiddenPatchCover->fullyHiddenCover.getBounds(), juce::Rectangle<int> (0, 0, 645, 377));
    EXPECT_EQ (screen->busyOverlay->getBounds(), screen->getLocalBounds());
    EXPECT_FALSE (screen->busyOverlay->isVisible());
    EXPECT_TRUE (screen->busyOverlay->isAlwaysOnTop());
    EXPECT_TRUE (screen->nextButton->isEnabled());

    // The example of the first patch (one half-second note) starts by itself
    // and sounds through the owner's mixer; at its end the engine gives the
    // play button back its PLAY pictures.
    pump (300);
    ASSERT_EQ (listener.loudBlocks.load(), 0);
    screen->loadPatch (false);
    pump (250);

    EXPECT_TRUE (engine().playing.load());
    EXPECT_TRUE (screen->playButton->playButtonFlag);
    EXPECT_TRUE (screen->playButton->getNormalImage() == screen->playButton->stopImage);

    pump (1000);

    EXPECT_GT (listener.loudBlocks.load(), 20);
    EXPECT_FALSE (engine().playing.load());
    EXPECT_FALSE (screen->playButton->playButtonFlag);
    EXPECT_TRUE (screen->playButton->getNormalImage() == screen->playButton->playImage);
}

TEST_F (ChallengeDeviceTest, TheOpaqueAndTheTranslucentCovers)
{
    ASSERT_TRUE (makeShownScreen());
    screen->loadPatch (false);
    const auto opaque = render (*screen);
    saveScreenshot (opaque, "challenge-cover-opaque");

    screen->submitState = 2;    // as grading leaves it
    screen->showPatch (0, true);
    screen->showPatch (1, true);
    const auto translucent = render (*screen);
    saveScreenshot (translucent, "challenge-cover-translucent");

    screen->showPatch (0, true);
    saveScreenshot (render (*screen), "challenge-users-patch");

    // The opaque cover shows its own grey where the panel has its knobs; the
    // translucent one lets the panel through, a little lighter.
    const juce::Point<int> knob { 290, 70 };
    EXPECT_EQ (opaque.getPixelAt (knob.x, knob.y).getARGB(), 0xffedededu);
    EXPECT_NE (translucent.getPixelAt (knob.x, knob.y).getARGB(), 0xffedededu);
    EXPECT_EQ (opaque.getPixelAt (0, 1).getARGB(), 0xff353535u);    // the frame
}

struct KeyRow
{
    const char* name;
    bool shortcutsActive;
    bool hiddenPatchButtonEnabled;
    juce::KeyPress key;
    bool switches;
};

const KeyRow kKeys[] {
    { "XWithTheShortcuts", true, true, juce::KeyPress ('x'), true },
    { "XWithoutTheShortcuts", false, true, juce::KeyPress ('x'), false },
    { "XBeforeStart", true, false, juce::KeyPress ('x'), false },
    { "ShiftX", true, true, juce::KeyPress ('x', juce::ModifierKeys::shiftModifier, 'X'), false },
    { "AnotherKey", true, true, juce::KeyPress ('y'), false },
};

TEST_F (ChallengeDeviceTest, XAlternatesThePatchesOnlyWithTheShortcutsAndTheButtonEnabled)
{
    ASSERT_TRUE (makeShownScreen());
    screen->loadPatch (false);
    ASSERT_EQ (panel().showingTarget, 1);

    for (const auto& row : kKeys)
    {
        SCOPED_TRACE (row.name);
        screen->shortcutsActive = row.shortcutsActive;
        screen->hiddenPatchButton->setEnabled (row.hiddenPatchButtonEnabled);
        screen->myPatchButton->setEnabled (true);

        for (const auto expected : { 0, 1, 0, 1 })
        {
            const auto before = panel().showingTarget;
            const auto used = screen->getPeer()->handleKeyPress (row.key);
            pump (40);

            EXPECT_EQ (used, row.switches);
            EXPECT_EQ (panel().showingTarget, row.switches ? expected : before);
        }
    }

    // A note key still plays the keyboard and switches nothing.
    screen->shortcutsActive = true;
    screen->hiddenPatchButton->setEnabled (true);
    EXPECT_TRUE (screen->getPeer()->handleKeyPress (juce::KeyPress ('a', 0, 'a')));
    EXPECT_EQ (panel().showingTarget, 1);
}

TEST_F (ChallengeDeviceTest, ClicksOnTheChallengesButtonsLeaveTheKeyboardItsFocus)
{
    ASSERT_TRUE (makeShownScreen());
    screen->loadPatch (false);

    // As while a step runs: Try Again, Next and Play then start nothing, so
    // no busy overlay comes over the buttons clicked after them.
    screen->acceptsInput = false;

    const std::pair<const char*, bool> buttons[] {
        { "hintButton", false }, { "favButton", false }, { "tryAgainButton", false }, { "nextButton", false },
        { "myPatchButton", false }, { "hiddenPatchButton", false }, { "metroButton", false }, { "LoopButton", false },
        { "playButton", true }, { "resetButton", true },
    };

    for (const auto& [name, takesFocus] : buttons)
    {
        SCOPED_TRACE (name);
        auto* button = child (name);
        ASSERT_NE (button, nullptr);
        screen->hintButton->setVisible (false);
        screen->tryAgainButton->setVisible (false);
        button->setVisible (true);      // hint and Try Again share one place
        button->setEnabled (true);

        keyboard().grabKeyboardFocus();
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), &keyboard());

        // FAV opens the favourite dialog, which is closed again at once.
        WhileDialogOpen<FavoriteWindow> favourite ([] (FavoriteWindow& window) { window.closeButtonPressed(); });

        // Repaints of the synth host give the keyboard its focus back after
        // any click, so the focus is read while the button is held.
        auto* focused = click (*button);
        EXPECT_EQ (focused, takesFocus ? button : &keyboard());
        EXPECT_EQ (favourite.ran(), button == screen->favButton.get());
    }
}

TEST_F (ChallengeDeviceTest, DestroyingTheScreenWhileAResponsePlaysLeavesNothingOfItInTheMixer)
{
    const juce::File built (TONEQUILL_CONTENT_DIR "/Tonequill/Audio/Response3Stars.mp3");
    ASSERT_TRUE (juce::File (audioFolder).createDirectory());
    ASSERT_TRUE (built.copyFileTo (juce::File (audioFolder + "Response3Stars.mp3")));
    ASSERT_TRUE (makeScreen());

    pump (200);
    ASSERT_EQ (listener.loudBlocks.load(), 0);
    screen->playResponse (3);
    pump (400);
    ASSERT_TRUE (screen->responsePlayer->isPlaying());
    ASSERT_GT (listener.loudBlocks.load(), 5);

    screen.reset();
    pump (100);
    const auto loudAfter = listener.loudBlocks.load();
    const auto callbacksAfter = listener.callbacks.load();
    pump (500);

    EXPECT_GT (listener.callbacks.load(), callbacksAfter + 20);     // the mixer plays on
    EXPECT_EQ (listener.loudBlocks.load(), loudAfter);              // and plays nothing of the screen
}

TEST_F (ChallengeDeviceTest, TheWaitForSilentVoicesHappensOnlyWhileTheDeviceRuns)
{
    ASSERT_TRUE (makeScreen());
    auto& synth = *engine().getSynth();

    const auto holdANote = [&] {
        screen->synthHost->keyboardState.noteOn (1, 60, 1.0f);

        for (int tries = 0; tries < 100 && ! synth.isAnyVoiceSounding(); ++tries)
            pump (10);
    };

    // Released as showPatch releases it: the key up, all sound off.
    holdANote();
    ASSERT_TRUE (synth.isAnyVoiceSounding());
    screen->synthHost->keyboardState.allNotesOff (0);
    engine().allSoundOff();
    EXPECT_EQ (waitForSilentVoices (synth, shell.deviceManager), SilenceWait::silent);

    // A note still sounding when the device stops is never released by an audio thread.
    holdANote();
    ASSERT_TRUE (synth.isAnyVoiceSounding());
    shell.deviceManager.closeAudioDevice();

    EXPECT_EQ (waitForSilentVoices (synth, shell.deviceManager), SilenceWait::noDevice);

    screen->loadPatch (false);      // shows the patches over that voice without waiting for it
    EXPECT_EQ (panel().showingTarget, 1);
}

} // namespace
} // namespace tonequill::test
