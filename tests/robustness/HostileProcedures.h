#pragma once

// The measurements behind the hostile-input tests, shared by the engine and
// the processor suites.

#include "tests/robustness/HostileSignal.h"
#include "tests/robustness/StereoUnderTest.h"

namespace velmora::robustness
{

struct HostileResult
{
    BlockCheck duringInput;    // output while the hostile input plays
    BlockCheck duringSilence;  // output after it, silent input
    double secondsToSilence = -1.0; // -1: never exactly silent within the limit
};

// Plays the hostile input for inputSeconds, then silence until the output has
// been exactly 0 for 0.1 s, at most silenceLimitSeconds.
HostileResult playHostileThenSilence (StereoUnderTest& unit, HostileKind kind,
                                      double inputSeconds, double silenceLimitSeconds);

struct RecoveryResult
{
    double referenceDb = 0.0; // tone level before the burst
    double recoveredDb = 0.0; // tone level in the last 0.2 s of the recovery time
    bool allFinite = true;
};

// A 1 kHz tone at amplitude 0.1 for 1 s (level of the last 0.2 s), a burst of
// the hostile signal for burstSeconds, then the tone again for recoverySeconds.
RecoveryResult playToneBurstTone (StereoUnderTest& unit, HostileKind burst,
                                  double burstSeconds, double recoverySeconds);

} // namespace velmora::robustness
