#pragma once

// The grading record of one challenge: the hidden patch and the user's patch,
// each 69 values by parameter index, and the rules that judge them. Owned by
// the Challenge screen; the synth panel fills both patches before it marks
// mismatched controls. Message thread.

#include <array>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

using Patch = std::array<float, kNumParameters>;

/** Whether a parameter can be heard in a patch, judged from that patch alone:
    a pulse width only counts for a pulse wave, an envelope only when it is
    routed somewhere, an effect's settings only when its mix is up. */
bool isParameterRelevantIn (const Patch& patch, int parameterIndex);

class ScoreSheet
{
public:
    Patch targetValues {};
    Patch userValues {};

    /** which 1 asks about the hidden patch, any other value about the user's. */
    bool isParameterRelevant (int parameterIndex, int which) const
    {
        return isParameterRelevantIn (which == 1 ? targetValues : userValues, parameterIndex);
    }
};

} // namespace tonequill
