#pragma once

// The editor sizes offered by the main menu's "UI Size" submenu and by the
// header's size button, in percent of the 1200 x 900 base size.

#include <optional>

namespace velmora::ui
{

inline constexpr int sizeMenuPercents[] { 75, 100, 125, 150, 200 };

// The largest listed size, as a scale, that is not above the limit; none when
// even the smallest is.
inline std::optional<float> largestListedScaleWithin (float limit)
{
    std::optional<float> best;
    for (const int percent : sizeMenuPercents)
        if ((float) percent / 100.0f <= limit + 1.0e-4f)
            best = (float) percent / 100.0f;
    return best;
}

} // namespace velmora::ui
