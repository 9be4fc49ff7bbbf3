#pragma once

// The values of the voice's destination menus, shared by the voice's source
// files (SynthVoice.cpp, SynthVoiceParameters.cpp, SynthVoiceRendering.cpp).

namespace tonequill::voiceDestinations
{

enum ModEnvDestination { modEnvOff = 1, modEnvOsc1Pitch = 2, modEnvOsc2Pitch = 3, modEnvAllPitch = 4, modEnvFm = 5 };

enum LfoDestination { lfoOff = 1, lfoAllPitch = 2, lfoOsc1Pitch = 3, lfoOsc2Pitch = 4, lfoBothPulseWidths = 5,
                      lfoOsc1PulseWidth = 6, lfoOsc2PulseWidth = 7, lfoVolume = 8, lfoCutoff = 9, lfoPan = 10 };

enum ModWheelDestination { wheelOff = 1, wheelCutoff = 2, wheelResonance = 3, wheelLfoAmount = 4, wheelLfoRate = 5 };

enum VelocityDestination { velocityOff = 1, velocityVolume = 2, velocityCutoff = 3, velocityFilterEnvAmount = 4,
                           velocityFilterDecay = 5, velocityAmpAttack = 6 };

} // namespace tonequill::voiceDestinations
