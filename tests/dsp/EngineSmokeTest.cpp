/*
 * Fails only if constructing or preparing an engine throws or crashes.
 */
#include <gtest/gtest.h>
#include "dsp/HarmonicEngine.h"
TEST (EngineSmoke, Constructs) { velmora::dsp::HarmonicEngine e; e.prepare (48000, 512); SUCCEED(); }
