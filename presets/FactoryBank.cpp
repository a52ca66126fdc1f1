/*
 * Supplies the built-in presets as one constant table, built on the first request and shared by
 * every later one. An entry is a name, a category and a list of parameter id and value pairs, so a
 * preset is plain data and nothing here applies it to the parameter store. A preset lists just the
 * bands and global settings it uses, and no value is given here for the rest. The entries stand in
 * eight contiguous category groups, and their order is the order callers see.
 */
#include "presets/FactoryBank.h"

namespace velmora
{

// Each band is given whole (freq Hz, gain dB, Q, saturation type, channel mode),
// bands in ascending order, then the global pairs. Bands 1 and 5 are shelves,
// whose Q is always the Butterworth 0.71.
const std::vector<FactoryPreset>& getFactoryPresets()
{
    // A function-local static is built once, even when two threads make the first call together.
    // The number after each entry is its zero-based position and has to be kept in step by hand: a
    // preset inserted before "Pop Vocal Shine" moves that one from 14 to 15 and shifts all that
    // follow, so anything that refers to a preset by position would then point elsewhere. Adding
    // at the end of the table leaves the positions above unchanged. Ids are plain strings, so the
    // compiler does not catch a misspelt one.
    static const std::vector<FactoryPreset> bank {
        // Basics
        { "Warm Lows", "Basics", {  // 0
              { "b1_freq", 120.0f }, { "b1_gain", 4.0f }, { "b1_q", 0.71f }, { "b1_type", 1.0f }, { "b1_channel", 0.0f },
          } },
        { "Tube Brightener", "Basics", {  // 1
              { "b4_freq", 3000.0f }, { "b4_gain", 1.5f }, { "b4_q", 0.8f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 6000.0f }, { "b5_gain", 5.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
          } },
        { "Tape Bass", "Basics", {  // 2
              { "b1_freq", 90.0f }, { "b1_gain", 5.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b2_freq", 200.0f }, { "b2_gain", 2.0f }, { "b2_q", 1.0f }, { "b2_type", 3.0f }, { "b2_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Vocal Air", "Basics", {  // 3
              { "b5_freq", 10000.0f }, { "b5_gain", 5.0f }, { "b5_q", 0.71f }, { "b5_type", 5.0f }, { "b5_channel", 0.0f },
              { "air_high", 35.0f },
          } },
        { "Snare Bite", "Basics", {  // 4
              { "b2_freq", 200.0f }, { "b2_gain", 3.0f }, { "b2_q", 1.2f }, { "b2_type", 3.0f }, { "b2_channel", 0.0f },
              { "b4_freq", 3500.0f }, { "b4_gain", 5.0f }, { "b4_q", 1.2f }, { "b4_type", 4.0f }, { "b4_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Wide Sides", "Basics", {  // 5
              { "b1_freq", 120.0f }, { "b1_gain", -4.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 4.0f },
              { "b4_freq", 3000.0f }, { "b4_gain", 3.0f }, { "b4_q", 0.7f }, { "b4_type", 2.0f }, { "b4_channel", 4.0f },
              { "b5_freq", 8000.0f }, { "b5_gain", 5.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 4.0f },
          } },
        { "Clean Parallel EQ", "Basics", {  // 6
              { "b1_freq", 80.0f }, { "b1_gain", 3.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 1000.0f }, { "b3_gain", 2.0f }, { "b3_q", 0.71f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 3.0f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
              { "mix", 50.0f },
          } },
        { "Gentle Master Glue", "Basics", {  // 7
              { "b1_freq", 60.0f }, { "b1_gain", 1.5f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 800.0f }, { "b3_gain", 1.0f }, { "b3_q", 0.5f }, { "b3_type", 0.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 12000.0f }, { "b5_gain", 1.5f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "mix", 40.0f }, { "quality", 2.0f },
          } },
        { "Solid Presence", "Basics", {  // 8
              { "b4_freq", 2500.0f }, { "b4_gain", 4.0f }, { "b4_q", 0.9f }, { "b4_type", 2.0f }, { "b4_channel", 0.0f },
          } },
        { "Low End Harmonics", "Basics", {  // 9
              { "b1_freq", 80.0f }, { "b1_gain", 8.0f }, { "b1_q", 0.71f }, { "b1_type", 0.0f }, { "b1_channel", 0.0f },
              { "de_emphasis", 1.0f }, { "drive_mode", 1.0f },
          } },
        { "Crunchy Mids", "Basics", {  // 10
              { "b3_freq", 1000.0f }, { "b3_gain", 6.0f }, { "b3_q", 1.0f }, { "b3_type", 2.0f }, { "b3_channel", 0.0f },
              { "drive_mode", 1.0f }, { "mix", 45.0f },
          } },
        { "Octave Shimmer", "Basics", {  // 11
              { "b5_freq", 5000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 8.0f }, { "b5_channel", 0.0f },
              { "mix", 35.0f },
          } },
        { "Lo-Fi Bits", "Basics", {  // 12
              { "b1_freq", 80.0f }, { "b1_gain", -4.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 1500.0f }, { "b3_gain", 6.0f }, { "b3_q", 0.9f }, { "b3_type", 7.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 8000.0f }, { "b5_gain", -6.0f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
          } },
        { "Sparkle Top", "Basics", {  // 13
              { "air_mid", 30.0f }, { "air_high", 40.0f },
          } },

        // Vocals
        { "Pop Vocal Shine", "Vocals", {  // 14
              { "b1_freq", 100.0f }, { "b1_gain", -3.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 350.0f }, { "b3_gain", -2.0f }, { "b3_q", 1.2f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "b4_freq", 3200.0f }, { "b4_gain", 3.0f }, { "b4_q", 0.9f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 11000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 5.0f }, { "b5_channel", 0.0f },
              { "air_high", 25.0f },
          } },
        { "Rap Vocal Forward", "Vocals", {  // 15
              { "b2_freq", 180.0f }, { "b2_gain", 2.0f }, { "b2_q", 1.0f }, { "b2_type", 1.0f }, { "b2_channel", 0.0f },
              { "b4_freq", 2800.0f }, { "b4_gain", 4.0f }, { "b4_q", 1.0f }, { "b4_type", 2.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 9000.0f }, { "b5_gain", 3.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Breathy Ballad", "Vocals", {  // 16
              { "b3_freq", 250.0f }, { "b3_gain", -2.0f }, { "b3_q", 1.0f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 12000.0f }, { "b5_gain", 5.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "air_mid", 15.0f }, { "air_high", 40.0f },
          } },
        { "Warm Intimate Vocal", "Vocals", {  // 17
              { "b2_freq", 220.0f }, { "b2_gain", 3.0f }, { "b2_q", 0.9f }, { "b2_type", 1.0f }, { "b2_channel", 0.0f },
              { "b4_freq", 2500.0f }, { "b4_gain", 1.5f }, { "b4_q", 0.71f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 9000.0f }, { "b5_gain", 2.0f }, { "b5_q", 0.71f }, { "b5_type", 1.0f }, { "b5_channel", 0.0f },
          } },
        { "Vocal De-Mud and Sparkle", "Vocals", {  // 18
              { "b3_freq", 300.0f }, { "b3_gain", -3.0f }, { "b3_q", 1.4f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "b4_freq", 4000.0f }, { "b4_gain", 2.0f }, { "b4_q", 0.71f }, { "b4_type", 5.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 3.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "air_mid", 20.0f },
          } },
        { "Telephone Vocal", "Vocals", {  // 19
              { "b1_freq", 400.0f }, { "b1_gain", -12.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 1500.0f }, { "b3_gain", 8.0f }, { "b3_q", 1.5f }, { "b3_type", 6.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 3500.0f }, { "b5_gain", -12.0f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
              { "drive_mode", 1.0f }, { "mix", 60.0f },
          } },
        { "Gritty Rock Vocal", "Vocals", {  // 20
              { "b3_freq", 1200.0f }, { "b3_gain", 6.0f }, { "b3_q", 1.0f }, { "b3_type", 2.0f }, { "b3_channel", 0.0f },
              { "b4_freq", 3000.0f }, { "b4_gain", 4.0f }, { "b4_q", 1.0f }, { "b4_type", 2.0f }, { "b4_channel", 0.0f },
              { "drive_mode", 2.0f }, { "mix", 40.0f },
          } },
        { "Backing Vocals Silk", "Vocals", {  // 21
              { "b4_freq", 5000.0f }, { "b4_gain", 3.0f }, { "b4_q", 0.71f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 4.0f },
              { "air_high", 30.0f }, { "mix", 45.0f },
          } },
        { "Vocal Chest Tone", "Vocals", {  // 22
              { "b2_freq", 150.0f }, { "b2_gain", 4.0f }, { "b2_q", 0.8f }, { "b2_type", 3.0f }, { "b2_channel", 0.0f },
              { "b3_freq", 450.0f }, { "b3_gain", -1.5f }, { "b3_q", 1.0f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
          } },
        { "Lo-Fi Radio Vocal", "Vocals", {  // 23
              { "b1_freq", 250.0f }, { "b1_gain", -8.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 1800.0f }, { "b3_gain", 8.0f }, { "b3_q", 0.9f }, { "b3_type", 7.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 6000.0f }, { "b5_gain", -8.0f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
              { "mix", 55.0f },
          } },
        { "Harmonic Presence", "Vocals", {  // 24
              { "b4_freq", 3000.0f }, { "b4_gain", 9.0f }, { "b4_q", 0.71f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "de_emphasis", 1.0f },
          } },

        // Guitars
        { "Acoustic Sparkle", "Guitars", {  // 25
              { "b1_freq", 120.0f }, { "b1_gain", -2.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 400.0f }, { "b3_gain", -2.0f }, { "b3_q", 1.2f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 9000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "air_high", 30.0f },
          } },
        { "Acoustic Body", "Guitars", {  // 26
              { "b2_freq", 180.0f }, { "b2_gain", 3.0f }, { "b2_q", 1.0f }, { "b2_type", 1.0f }, { "b2_channel", 0.0f },
              { "b4_freq", 3500.0f }, { "b4_gain", 2.0f }, { "b4_q", 0.71f }, { "b4_type", 5.0f }, { "b4_channel", 0.0f },
          } },
        { "Electric Crunch Lift", "Guitars", {  // 27
              { "b3_freq", 900.0f }, { "b3_gain", 5.0f }, { "b3_q", 1.0f }, { "b3_type", 2.0f }, { "b3_channel", 0.0f },
              { "b4_freq", 2500.0f }, { "b4_gain", 3.0f }, { "b4_q", 1.2f }, { "b4_type", 4.0f }, { "b4_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Clean Guitar Chime", "Guitars", {  // 28
              { "b4_freq", 3000.0f }, { "b4_gain", 3.0f }, { "b4_q", 0.71f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 7000.0f }, { "b5_gain", 3.0f }, { "b5_q", 0.71f }, { "b5_type", 5.0f }, { "b5_channel", 0.0f },
          } },
        { "Rhythm Guitar Tighten", "Guitars", {  // 29
              { "b1_freq", 100.0f }, { "b1_gain", -4.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b2_freq", 300.0f }, { "b2_gain", -2.0f }, { "b2_q", 1.4f }, { "b2_type", 10.0f }, { "b2_channel", 0.0f },
              { "b4_freq", 2000.0f }, { "b4_gain", 3.0f }, { "b4_q", 0.71f }, { "b4_type", 3.0f }, { "b4_channel", 0.0f },
          } },
        { "Lead Guitar Cut", "Guitars", {  // 30
              { "b3_freq", 1500.0f }, { "b3_gain", 5.0f }, { "b3_q", 1.2f }, { "b3_type", 0.0f }, { "b3_channel", 0.0f },
              { "b4_freq", 4000.0f }, { "b4_gain", 2.0f }, { "b4_q", 0.71f }, { "b4_type", 5.0f }, { "b4_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Wide Double Tracks", "Guitars", {  // 31
              { "b4_freq", 3000.0f }, { "b4_gain", 4.0f }, { "b4_q", 0.71f }, { "b4_type", 2.0f }, { "b4_channel", 4.0f },
              { "b5_freq", 8000.0f }, { "b5_gain", 3.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 4.0f },
          } },
        { "Fuzz Edge", "Guitars", {  // 32
              { "b3_freq", 800.0f }, { "b3_gain", 8.0f }, { "b3_q", 0.8f }, { "b3_type", 6.0f }, { "b3_channel", 0.0f },
              { "drive_mode", 2.0f }, { "mix", 35.0f },
          } },
        { "Octave Up Guitar", "Guitars", {  // 33
              { "b4_freq", 1500.0f }, { "b4_gain", 6.0f }, { "b4_q", 1.0f }, { "b4_type", 8.0f }, { "b4_channel", 0.0f },
              { "mix", 40.0f },
          } },

        // Drums
        { "Kick Thump", "Drums", {  // 34
              { "b1_freq", 60.0f }, { "b1_gain", 5.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 350.0f }, { "b3_gain", -3.0f }, { "b3_q", 1.5f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Kick Click", "Drums", {  // 35
              { "b1_freq", 55.0f }, { "b1_gain", 2.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b4_freq", 3500.0f }, { "b4_gain", 5.0f }, { "b4_q", 1.4f }, { "b4_type", 4.0f }, { "b4_channel", 0.0f },
          } },
        { "Snare Body and Crack", "Drums", {  // 36
              { "b2_freq", 220.0f }, { "b2_gain", 4.0f }, { "b2_q", 1.2f }, { "b2_type", 3.0f }, { "b2_channel", 0.0f },
              { "b4_freq", 5000.0f }, { "b4_gain", 4.0f }, { "b4_q", 1.0f }, { "b4_type", 4.0f }, { "b4_channel", 0.0f },
          } },
        { "Snare Rim Bite", "Drums", {  // 37
              { "b4_freq", 2800.0f }, { "b4_gain", 6.0f }, { "b4_q", 1.5f }, { "b4_type", 4.0f }, { "b4_channel", 0.0f },
              { "drive_mode", 2.0f }, { "mix", 40.0f },
          } },
        { "Tom Warmth", "Drums", {  // 38
              { "b2_freq", 120.0f }, { "b2_gain", 4.0f }, { "b2_q", 1.0f }, { "b2_type", 1.0f }, { "b2_channel", 0.0f },
              { "b3_freq", 500.0f }, { "b3_gain", -2.0f }, { "b3_q", 1.0f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
          } },
        { "Overheads Silk", "Drums", {  // 39
              { "b3_freq", 400.0f }, { "b3_gain", -2.0f }, { "b3_q", 0.71f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "air_high", 30.0f },
          } },
        { "Drum Bus Punch", "Drums", {  // 40
              { "b1_freq", 70.0f }, { "b1_gain", 3.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 1000.0f }, { "b3_gain", 2.0f }, { "b3_q", 0.7f }, { "b3_type", 2.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 8000.0f }, { "b5_gain", 2.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "drive_mode", 1.0f }, { "mix", 45.0f },
          } },
        { "Room Smash", "Drums", {  // 41
              { "b3_freq", 1500.0f }, { "b3_gain", 10.0f }, { "b3_q", 0.6f }, { "b3_type", 6.0f }, { "b3_channel", 0.0f },
              { "drive_mode", 2.0f }, { "mix", 30.0f },
          } },
        { "Hi-Hat Sheen", "Drums", {  // 42
              { "b5_freq", 9000.0f }, { "b5_gain", 3.0f }, { "b5_q", 0.71f }, { "b5_type", 5.0f }, { "b5_channel", 0.0f },
              { "air_mid", 20.0f },
          } },
        { "Parallel Drum Crush", "Drums", {  // 43
              { "b1_freq", 80.0f }, { "b1_gain", 6.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b4_freq", 3000.0f }, { "b4_gain", 6.0f }, { "b4_q", 0.71f }, { "b4_type", 4.0f }, { "b4_channel", 0.0f },
              { "drive_mode", 2.0f }, { "mix", 35.0f },
          } },
        { "Lo-Fi Breakbeat", "Drums", {  // 44
              { "b1_freq", 60.0f }, { "b1_gain", -3.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 1200.0f }, { "b3_gain", 6.0f }, { "b3_q", 0.71f }, { "b3_type", 7.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 9000.0f }, { "b5_gain", -8.0f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
          } },

        // Bass
        { "Small Speaker Bass", "Bass", {  // 45
              { "b1_freq", 80.0f }, { "b1_gain", 10.0f }, { "b1_q", 0.71f }, { "b1_type", 0.0f }, { "b1_channel", 0.0f },
              { "de_emphasis", 1.0f }, { "drive_mode", 1.0f },
          } },
        { "Tape Sub Warmth", "Bass", {  // 46
              { "b1_freq", 50.0f }, { "b1_gain", 4.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
          } },
        { "Growl Bass", "Bass", {  // 47
              { "b3_freq", 700.0f }, { "b3_gain", 6.0f }, { "b3_q", 1.0f }, { "b3_type", 2.0f }, { "b3_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Bass Octave Up", "Bass", {  // 48
              { "b2_freq", 150.0f }, { "b2_gain", 6.0f }, { "b2_q", 1.0f }, { "b2_type", 8.0f }, { "b2_channel", 0.0f },
              { "mix", 40.0f },
          } },
        { "DI Bass Amp Tone", "Bass", {  // 49
              { "b2_freq", 120.0f }, { "b2_gain", 3.0f }, { "b2_q", 0.71f }, { "b2_type", 1.0f }, { "b2_channel", 0.0f },
              { "b3_freq", 800.0f }, { "b3_gain", 4.0f }, { "b3_q", 1.0f }, { "b3_type", 0.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 5000.0f }, { "b5_gain", -6.0f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
          } },
        { "808 Knock", "Bass", {  // 50
              { "b1_freq", 60.0f }, { "b1_gain", 8.0f }, { "b1_q", 0.71f }, { "b1_type", 2.0f }, { "b1_channel", 0.0f },
              { "de_emphasis", 1.0f }, { "drive_mode", 1.0f },
          } },
        { "Pick Bass Clank", "Bass", {  // 51
              { "b4_freq", 2500.0f }, { "b4_gain", 5.0f }, { "b4_q", 1.2f }, { "b4_type", 4.0f }, { "b4_channel", 0.0f },
          } },
        { "Fat Synth Bass", "Bass", {  // 52
              { "b1_freq", 90.0f }, { "b1_gain", 4.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b2_freq", 250.0f }, { "b2_gain", 3.0f }, { "b2_q", 0.8f }, { "b2_type", 2.0f }, { "b2_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },

        // Keys & Synths
        { "Piano Warmth", "Keys & Synths", {  // 53
              { "b2_freq", 200.0f }, { "b2_gain", 3.0f }, { "b2_q", 0.71f }, { "b2_type", 1.0f }, { "b2_channel", 0.0f },
              { "b5_freq", 8000.0f }, { "b5_gain", 2.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
          } },
        { "Bright Piano", "Keys & Synths", {  // 54
              { "b4_freq", 3000.0f }, { "b4_gain", 3.0f }, { "b4_q", 0.71f }, { "b4_type", 5.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 3.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "air_high", 20.0f },
          } },
        { "Electric Piano Bark", "Keys & Synths", {  // 55
              { "b3_freq", 800.0f }, { "b3_gain", 6.0f }, { "b3_q", 1.0f }, { "b3_type", 0.0f }, { "b3_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Pad Air", "Keys & Synths", {  // 56
              { "b3_freq", 400.0f }, { "b3_gain", -2.0f }, { "b3_q", 0.71f }, { "b3_type", 10.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 12000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "air_mid", 20.0f }, { "air_high", 50.0f },
          } },
        { "Synth Lead Edge", "Keys & Synths", {  // 57
              { "b4_freq", 2200.0f }, { "b4_gain", 6.0f }, { "b4_q", 1.0f }, { "b4_type", 2.0f }, { "b4_channel", 0.0f },
              { "drive_mode", 1.0f },
          } },
        { "Organ Drive", "Keys & Synths", {  // 58
              { "b3_freq", 1000.0f }, { "b3_gain", 8.0f }, { "b3_q", 0.6f }, { "b3_type", 0.0f }, { "b3_channel", 0.0f },
              { "drive_mode", 2.0f }, { "mix", 45.0f },
          } },
        { "Pluck Sparkle", "Keys & Synths", {  // 59
              { "b4_freq", 4000.0f }, { "b4_gain", 4.0f }, { "b4_q", 0.71f }, { "b4_type", 5.0f }, { "b4_channel", 0.0f },
              { "air_mid", 30.0f },
          } },
        { "Wide Synth", "Keys & Synths", {  // 60
              { "b4_freq", 2500.0f }, { "b4_gain", 4.0f }, { "b4_q", 0.71f }, { "b4_type", 0.0f }, { "b4_channel", 4.0f },
              { "b5_freq", 9000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 4.0f },
          } },

        // Mix Bus
        { "Mix Bus Warmth", "Mix Bus", {  // 61
              { "b1_freq", 100.0f }, { "b1_gain", 1.5f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 1.5f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "mix", 40.0f },
          } },
        { "Analog Console", "Mix Bus", {  // 62
              { "b1_freq", 60.0f }, { "b1_gain", 1.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 1000.0f }, { "b3_gain", 1.0f }, { "b3_q", 0.5f }, { "b3_type", 2.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 12000.0f }, { "b5_gain", 1.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "mix", 45.0f }, { "quality", 2.0f },
          } },
        { "Loudness Lift", "Mix Bus", {  // 63
              { "b1_freq", 80.0f }, { "b1_gain", 2.5f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b4_freq", 3000.0f }, { "b4_gain", 1.5f }, { "b4_q", 0.71f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 2.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "drive_mode", 1.0f }, { "link", 1.0f }, { "input_gain", 2.0f },
          } },
        { "Mud Cleaner", "Mix Bus", {  // 64
              { "b2_freq", 250.0f }, { "b2_gain", -2.5f }, { "b2_q", 1.0f }, { "b2_type", 10.0f }, { "b2_channel", 0.0f },
              { "b5_freq", 8000.0f }, { "b5_gain", 2.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
          } },
        { "Wide Mix", "Mix Bus", {  // 65
              { "b1_freq", 100.0f }, { "b1_gain", -2.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 4.0f },
              { "b5_freq", 10000.0f }, { "b5_gain", 2.5f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 4.0f },
          } },
        { "Tape Bus", "Mix Bus", {  // 66
              { "b1_freq", 70.0f }, { "b1_gain", 2.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 600.0f }, { "b3_gain", 1.5f }, { "b3_q", 0.5f }, { "b3_type", 3.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 12000.0f }, { "b5_gain", -1.5f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
              { "drive_mode", 1.0f }, { "mix", 45.0f },
          } },
        { "Focused Low End", "Mix Bus", {  // 67
              { "b1_freq", 150.0f }, { "b1_gain", -6.0f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 4.0f },
              { "b2_freq", 80.0f }, { "b2_gain", 2.0f }, { "b2_q", 0.8f }, { "b2_type", 3.0f }, { "b2_channel", 3.0f },
          } },

        // Master
        { "Master Sheen", "Master", {  // 68
              { "b5_freq", 14000.0f }, { "b5_gain", 1.5f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "air_high", 15.0f }, { "quality", 2.0f },
          } },
        { "Master Warmth", "Master", {  // 69
              { "b1_freq", 80.0f }, { "b1_gain", 1.5f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b2_freq", 250.0f }, { "b2_gain", 0.5f }, { "b2_q", 0.71f }, { "b2_type", 1.0f }, { "b2_channel", 0.0f },
              { "quality", 2.0f },
          } },
        { "Master Loud and Clear", "Master", {  // 70
              { "b1_freq", 60.0f }, { "b1_gain", 1.5f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b4_freq", 3500.0f }, { "b4_gain", 1.0f }, { "b4_q", 0.71f }, { "b4_type", 0.0f }, { "b4_channel", 0.0f },
              { "b5_freq", 12000.0f }, { "b5_gain", 1.5f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "drive_mode", 1.0f }, { "mix", 40.0f }, { "quality", 2.0f },
          } },
        { "Master Width", "Master", {  // 71
              { "b1_freq", 120.0f }, { "b1_gain", -1.5f }, { "b1_q", 0.71f }, { "b1_type", 10.0f }, { "b1_channel", 4.0f },
              { "b5_freq", 9000.0f }, { "b5_gain", 1.5f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 4.0f },
              { "quality", 2.0f },
          } },
        { "Master Low End Weight", "Master", {  // 72
              { "b1_freq", 50.0f }, { "b1_gain", 2.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "quality", 2.0f },
          } },
        { "Master Tape Glue", "Master", {  // 73
              { "b1_freq", 70.0f }, { "b1_gain", 1.0f }, { "b1_q", 0.71f }, { "b1_type", 3.0f }, { "b1_channel", 0.0f },
              { "b3_freq", 900.0f }, { "b3_gain", 0.5f }, { "b3_q", 0.4f }, { "b3_type", 3.0f }, { "b3_channel", 0.0f },
              { "b5_freq", 15000.0f }, { "b5_gain", -0.5f }, { "b5_q", 0.71f }, { "b5_type", 10.0f }, { "b5_channel", 0.0f },
              { "quality", 2.0f },
          } },
        { "Master Harmonic Excite", "Master", {  // 74
              { "b1_freq", 70.0f }, { "b1_gain", 3.0f }, { "b1_q", 0.71f }, { "b1_type", 0.0f }, { "b1_channel", 0.0f },
              { "b5_freq", 8000.0f }, { "b5_gain", 4.0f }, { "b5_q", 0.71f }, { "b5_type", 0.0f }, { "b5_channel", 0.0f },
              { "de_emphasis", 1.0f }, { "mix", 45.0f }, { "quality", 2.0f },
          } },
        { "Master Air", "Master", {  // 75
              { "air_mid", 10.0f }, { "air_high", 25.0f }, { "quality", 2.0f },
          } },
    };

    // Returns a reference, so no call copies the 76 entries. The table is const and lives until
    // the program or plug-in module shuts down, so references and pointers to its entries stay
    // valid until then. Values are floats throughout, switches and choices included: "Warm Lows"
    // holds five pairs, all for band 1, with its type given as 1.0, while "Sparkle Top" holds two
    // global pairs and no band at all. Code that walks an entry must therefore not expect a fixed
    // number of pairs or the presence of any band. In this table each band with a negative gain
    // has type 10.
    return bank;
}

} // namespace velmora
