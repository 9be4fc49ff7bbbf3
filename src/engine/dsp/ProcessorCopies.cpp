#include "ProcessorCopies.h"

#include <cstdlib>

namespace tonequill
{

namespace
{
    DspCopy chooseDspCopy() noexcept
    {
        if (std::getenv ("TONEQUILL_PORTABLE_DSP") != nullptr)
            return DspCopy::portable;

       #if TONEQUILL_WIDE_LANES
        __builtin_cpu_init();

        if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
            return DspCopy::wide;
       #endif

        return DspCopy::portable;
    }

    // Decided while the program starts, before any audio thread runs.
    const DspCopy choice = chooseDspCopy();
}

DspCopy chosenDspCopy() noexcept
{
    return choice;
}

} // namespace tonequill
