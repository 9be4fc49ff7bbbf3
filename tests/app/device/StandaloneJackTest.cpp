// The standalone synth on a real output device (the dummy JACK server): the
// audio check lets it through without a question, and a key clicked on its
// on-screen keyboard sounds at the device.

#include <gtest/gtest.h>
#include "../content/ContentTestSupport.h"
#include "ListeningPlayer.h"
#include "../../ui/UiTestHelpers.h"
#include "synthpanel/PresetFolders.h"
#include "synthpanel/StandaloneComponent.h"

using namespace tonequill;

namespace
{

class StandaloneJackTest : public test::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        installWoodblock();

        // The factory presets the build made: the synth opens with one that sounds.
        ASSERT_TRUE (juce::File (TONEQUILL_BUILT_CONTENT).getChildFile ("Vireon/Presets")
                         .copyDirectoryTo (juce::File (getFactoryPresetFolder())));
    }
};

TEST_F (StandaloneJackTest, WithTheJackOutputTheSynthOpensWithoutAQuestionAndAClickedKeySoundsAtTheDevice)
{
    TopComponent content (nullptr);
    skipStart (content);
    test::BoxRecorder boxes;
    test::DeviceDialogRecorder dialog;
    dialog.attach (content);

    content.deviceManager.setCurrentAudioDeviceType ("JACK", false);
    ASSERT_TRUE (initialiseDeviceManager (content.deviceManager, nullptr)) << "no JACK output opened";
    ASSERT_EQ (content.deviceManager.getCurrentAudioDeviceType(), "JACK");

    // The tap replaces the content's own player on the same mixer.
    test::ListeningPlayer listener;
    content.deviceManager.removeAudioCallback (&content.audioSourcePlayer);
    listener.player.setSource (content.mixer.get());
    content.deviceManager.addAudioCallback (&listener);

    content.setSize (665, 650);
    content.addToDesktop (juce::ComponentPeer::windowIsTemporary);   // a click finds its key only in a window
    content.setVisible (true);
    content.setModule (standaloneModule, true);

    ASSERT_TRUE (pumpUntil ([&] { return ! moduleLoading; }));
    auto* synth = dynamic_cast<StandaloneComponent*> (content.currentModule.get());
    ASSERT_NE (synth, nullptr);
    EXPECT_TRUE (synth->isShowing());
    EXPECT_EQ (synth->presetBox.currentPresetName, "LEAD Cascading Sync");
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
    EXPECT_TRUE (dialog.openings.isEmpty());

    pumpFor (300);
    const int loudBeforeTheKey = listener.loudBlocks.load();

    auto& keys = synth->getKeyboard();
    keys.mouseDown (test::makeMouseEvent (keys, { 200.0f, 55.0f }));
    pumpUntil ([&] { return listener.loudBlocks.load() > 30; });  // a busy machine's device may take longer
    keys.mouseUp (test::makeMouseEvent (keys, { 200.0f, 55.0f }));

    test::saveScreenshot (test::render (content), "StandaloneOnJack");

    content.deviceManager.removeAudioCallback (&listener);
    listener.player.setSource (nullptr);
    content.removeFromDesktop();

    EXPECT_EQ (loudBeforeTheKey, 0);
    EXPECT_GT (listener.loudBlocks.load(), 30);
}

} // namespace
