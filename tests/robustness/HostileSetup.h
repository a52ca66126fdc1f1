#pragma once

// Engine settings under which the hostile-input tests run: every band
// boosting hard, all eleven characters spread over three sets, every routing,
// every drive mode, de-emphasis and the air section.

#include "dsp/HarmonicEngine.h"
#include "tests/robustness/HostileSignal.h"

#include <string>
#include <tuple>

namespace velmora::robustness
{

constexpr int kTypeSets = 3;

// Set s gives band b the saturation type (b + 5 s) mod 11, so the three sets
// cover all eleven; set 1 routes band b as channel mode b (Stereo, Left,
// Right, Mid, Side); the drive mode is s; set 2 also turns de-emphasis on.
dsp::EngineParams hostileParams (int typeSet, int quality);

// Band 3 alone boosting 1 kHz by 9 dB with Tube, the rest at 0 dB.
dsp::EngineParams toneBandParams (int quality);

// The parameters of the engine and processor suites: a hostile input at a
// quality with a type set, and a burst before a tone at a quality.
using HostileParam = std::tuple<HostileCase, int /*quality*/, int /*type set*/>;
using RecoveryParam = std::tuple<HostileKind, int /*quality*/>;

// Their test names, such as "NaN_x4_set1" and "Huge_Normal".
std::string hostileParamName (const HostileParam& param);
std::string recoveryParamName (const RecoveryParam& param);

} // namespace velmora::robustness
