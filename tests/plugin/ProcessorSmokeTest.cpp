/*
 * Checks that a default-constructed processor reports the name Velmora.
 */
#include <gtest/gtest.h>
#include "plugin/VelmoraProcessor.h"
TEST (ProcessorSmoke, Name) { VelmoraProcessor p; EXPECT_EQ (p.getName(), juce::String ("Velmora")); }
