#pragma once

// Puts a whole processor into the state of a benchmark scenario through its
// parameter objects, as a host or the editor would, and empties its analyser
// ring where no editor drains it.

#include "bench/BenchScenario.h"

class VelmoraProcessor;

namespace velmora::bench
{

// Every band on, Stereo, solo and listen off; frequencies, gains, Q, types,
// quality, air and mix from engineParamsFor (scenario); Subtle drive, unity
// input and output gain.
void applyScenario (VelmoraProcessor& processor, const BenchScenario& scenario);

void drainAnalyser (VelmoraProcessor& processor);

// The scenario of the table with this name; the first one when none has it.
const BenchScenario& findScenario (const std::string& name);

} // namespace velmora::bench
