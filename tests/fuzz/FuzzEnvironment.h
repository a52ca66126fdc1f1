#pragma once

// What every fuzzer sets up once: a private HOME (so no real user folder is
// read or written), JUCE's message manager, and one processor to work on.

class VelmoraProcessor;

namespace velmora::fuzz
{

// Call from LLVMFuzzerInitialize.
void initialiseEnvironment();

// The processor shared by every input of one run.
VelmoraProcessor& sharedProcessor();

// Runs what the restore left for the message loop (the host's message thread
// would), such as asynchronous updates.
void dispatchPendingMessages();

// Stops the run with a crash (so libFuzzer keeps the input) when a parameter
// has a non-finite or out-of-range value.
void requireParametersInRange (VelmoraProcessor& processor);

} // namespace velmora::fuzz
