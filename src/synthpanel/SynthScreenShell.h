#pragma once

// What a screen that plays the synth asks of the content component: all that
// every screen asks of it (ModuleHost), and the audio device and the mixer
// its synth host plays through. The standalone synth takes it as its owner;
// the Challenge screen's shell builds on it. Message thread only.

#include "ui/screens/ModuleHost.h"
#include "SynthHostOwner.h"

namespace tonequill
{

class SynthScreenShell : public virtual ModuleHost
{
public:
    /** The device and the mixer; the screen's synth host plays through them. */
    virtual SynthHostOwner& getSynthHostOwner() = 0;
};

} // namespace tonequill
