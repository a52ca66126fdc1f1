#pragma once

// What the band towers and the harmonic orbit draw for one band, filled by
// the main view on every frame from the meter snapshot and the EQ graph.

namespace velmora::ui
{

struct BandDisplay
{
    float harmonics[4] {};  // H2..H5 relative to the fundamental, smoothed, 0..4
    float evenOdd = 0.5f;   // share of the even harmonics, 0..1
    float thd = 0.0f;       // band distortion in percent, smoothed, 0..999
    float heat = 0.0f;      // 0..1, from the EQ graph
    float levelMeter = 0.0f; // band level as a meter position 0..1, from the EQ graph
    float level = 0.0f;     // smoothed linear band level, from the EQ graph
};

} // namespace velmora::ui
