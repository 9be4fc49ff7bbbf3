// A synth host on a real output device (the dummy JACK server): a key
// clicked on the on-screen keyboard sounds through the owner's mixer.

#include "../HostTestSupport.h"
#include "ListeningPlayer.h"
#include "SynthTestRig.h"
#include "../../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

TEST_F (HostTest, AKeyClickedOnScreenSoundsThroughTheMixerOnARealDevice)
{
    auto& manager = hostOwner.deviceManager;
    manager.setCurrentAudioDeviceType ("JACK", true);
    const auto error = manager.initialise (0, 2, nullptr, true);
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";

    ListeningPlayer listener;
    listener.player.setSource (&hostOwner.mixer);
    manager.addAudioCallback (&listener);

    makeHost();
    host->presetLoader->applyPatch (plainPatch());
    host->addToDesktop (juce::ComponentPeer::windowIsTemporary);   // a click finds its key only in a window

    pump (300);
    const int loudBeforeTheKey = listener.loudBlocks.load();

    auto& keys = *host->controller->keyboard;
    keys.mouseDown (makeMouseEvent (keys, { 200.0f, 55.0f }));
    pump (1000);
    keys.mouseUp (makeMouseEvent (keys, { 200.0f, 55.0f }));

    manager.removeAudioCallback (&listener);
    listener.player.setSource (nullptr);
    host->removeFromDesktop();

    EXPECT_EQ (loudBeforeTheKey, 0);
    EXPECT_GT (listener.callbacks.load(), 50);      // 44100 / 512 blocks a second
    EXPECT_GT (listener.loudBlocks.load(), 30);
}

} // namespace
} // namespace tonequill::test
