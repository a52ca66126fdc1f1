#pragma once

// The 76 factory presets, in eight categories. Values are in the parameters'
// plain units (Hz, dB, Q, choice index, 0 or 1, %). Parameters a record does
// not list take their defaults when it is loaded.

#include <utility>
#include <vector>

namespace velmora
{

struct FactoryPreset
{
    const char* name;
    const char* category;
    std::vector<std::pair<const char*, float>> params;
};

// Built once on the first call (thread-safe) and read-only afterwards; every
// processor instance in the process shares the same object.
const std::vector<FactoryPreset>& getFactoryPresets();

} // namespace velmora
