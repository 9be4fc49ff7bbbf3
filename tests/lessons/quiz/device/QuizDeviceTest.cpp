// The Quiz screen on a real output device (the dummy JACK server), in a
// window driven by real key presses through xdotool: the demo course's
// "Name That Wave" from its first question through the retry pass to its
// end, with the examples and the response sounds heard at the mixer's
// output, the device reopened by the start-up and running on, Space and a
// letter without an answer doing nothing where they have no button, and a
// response that stops with the screen. Screenshots go to screenshots/ in
// the test's working folder.

#include "../QuizTestSupport.h"
#include "ListeningPlayer.h"
#include "../../../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

const juce::File kNameThatWave (TONEQUILL_CONTENT_DIR
                                "/Tonequill/Challenges/The Groundwork/02 Shaping Waves/02 Name That Wave");

class QuizDeviceTest : public QuizTest
{
public:
    ListeningPlayer listener;

    void SetUp() override
    {
        if (! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs xdotool (scripts/deps test installs it)";

        QuizTest::SetUp();
        ASSERT_TRUE (kNameThatWave.copyDirectoryTo (folder));

        auto& manager = shell.deviceManager;
        manager.setCurrentAudioDeviceType ("JACK", true);
        const auto error = manager.initialise (0, 2, nullptr, true);
        ASSERT_TRUE (error.isEmpty()) << error;
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";
        listener.player.setSource (&shell.mixer);
        manager.addAudioCallback (&listener);
    }

    void TearDown() override
    {
        if (quiz != nullptr && quiz->isOnDesktop())
            quiz->removeFromDesktop();

        quiz.reset();
        shell.deviceManager.removeAudioCallback (&listener);
        listener.player.setSource (nullptr);
        shell.deviceManager.closeAudioDevice();
        QuizTest::TearDown();
    }

    bool makeShownQuiz()
    {
        const auto ready = makeQuiz();
        quiz->setSize (652, 561);
        quiz->addToDesktop (0);
        quiz->setVisible (true);
        pump (200);
        return ready;
    }

    /** A key pressed and released on the keyboard, into the quiz's window;
        then the message loop runs until what the key does is done, for at
        most five seconds (a busy machine delivers a key late, and a preset's
        load reopens the device), or a while for a key that does nothing.
        False when it was not done. */
    bool press (const juce::String& key, std::function<bool()> done = nullptr)
    {
        const auto window = juce::String ((juce::pointer_sized_uint) quiz->getPeer()->getNativeHandle());
        juce::ChildProcess xdotool;
        EXPECT_TRUE (xdotool.start (juce::StringArray { "xdotool", "windowfocus", "--sync", window, "key", key }));
        EXPECT_TRUE (xdotool.waitForProcessToFinish (5000));
        EXPECT_EQ (xdotool.getExitCode(), 0u) << key;

        if (done == nullptr)
            pump (300);

        for (int waited = 0; done != nullptr && waited < 5000 && ! done(); waited += 20)
            pump (20);

        // Whatever has the focus, it is nothing of the synth host, whose
        // keyboard would take note keys such as a and d.
        EXPECT_FALSE (quiz->synthHost->isParentOf (juce::Component::getCurrentlyFocusedComponent())) << key;
        return done == nullptr || done();
    }

    bool playing() { return engine().playing.load(); }

    /** Whether the mixer's output is loud in a few blocks from now on,
        within three seconds (a busy machine's device starts late). */
    bool heard()
    {
        const auto before = listener.loudBlocks.load();

        for (int waited = 0; waited < 3000 && listener.loudBlocks.load() <= before + 3; waited += 20)
            pump (20);

        return listener.loudBlocks.load() > before + 3;
    }

    juce::String status() const { return shell.statusText; }
};

TEST_F (QuizDeviceTest, NameThatWaveFromTheFirstQuestionToTheEndByKeys)
{
    ASSERT_TRUE (makeShownQuiz());

    // The start-up closed the device and opened it again: it runs on, and
    // the first question's example sounds through it by itself.
    auto* device = shell.deviceManager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isPlaying());
    EXPECT_EQ (status(), "Question 1 of 3");
    EXPECT_TRUE (heard());

    // A wrong answer: the example stops, the marks and the response come.
    EXPECT_TRUE (press ("b", [this] { return status() == "Incorrect"; }));
    EXPECT_TRUE (quiz->showWrong);
    EXPECT_TRUE (heard());
    saveScreenshot (renderScreen(), "QuizDeviceWrongAnswer");

    // b now plays its own wave, on its own tune.
    pump (1500);
    EXPECT_TRUE (press ("b", [this] { return playing(); }));
    EXPECT_DOUBLE_EQ (engine().getTempo(), 120.0);
    EXPECT_TRUE (heard());

    // The next question's example starts by itself.
    EXPECT_TRUE (press ("Right", [this] { return status() == "Question 2 of 3" && playing(); }));

    // Space stops the example and starts it again.
    EXPECT_TRUE (press ("space", [this] { return ! playing(); }));
    EXPECT_TRUE (press ("space", [this] { return playing(); }));

    EXPECT_TRUE (press ("a", [this] { return status() == "Correct!"; }));
    EXPECT_TRUE (press ("Right", [this] { return status() == "Question 3 of 3"; }));

    // A text question: Space has no button, nor has d, which offers nothing.
    press ("space");
    press ("d");
    EXPECT_FALSE (playing());
    EXPECT_FALSE (quiz->answered);

    EXPECT_TRUE (press ("a", [this] { return quiz->answered; }));
    EXPECT_FALSE (showsFinish());
    EXPECT_TRUE (press ("Right", [this] { return status() == "Retry Question 1" && playing(); }));
    EXPECT_TRUE (heard());

    EXPECT_TRUE (press ("c", [this] { return status() == "Correct!"; }));
    EXPECT_TRUE (showsFinish());
    pump (1500);

    EXPECT_TRUE (press ("Right", [this] { return quiz->isFinished(); }));
    EXPECT_EQ (lastEvent ("quizEnd").parameters["averageScore"], "3");
    EXPECT_TRUE (quiz->responsePlayer->isPlaying());
    EXPECT_TRUE (heard());
    EXPECT_TRUE (boxes.empty());

    // The result panel; the letters' keys below it play nothing.
    saveScreenshot (renderScreen(), "QuizDeviceResult");
    press ("b");
    EXPECT_FALSE (playing());
}

TEST_F (QuizDeviceTest, AResponseStopsWithTheScreen)
{
    ASSERT_TRUE (makeShownQuiz());
    ASSERT_TRUE (press ("c", [this] { return quiz->responsePlayer->isPlaying(); }));

    quiz->removeFromDesktop();
    quiz.reset();
    pump (100);
    const auto loudAfter = listener.loudBlocks.load();
    const auto callbacksAfter = listener.callbacks.load();
    pump (500);

    EXPECT_GT (listener.callbacks.load(), callbacksAfter + 20);     // the mixer plays on
    EXPECT_EQ (listener.loudBlocks.load(), loudAfter);              // and plays nothing of the screen
}

} // namespace
} // namespace tonequill::test
