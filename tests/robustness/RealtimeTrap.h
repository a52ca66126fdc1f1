#pragma once

// Counts heap allocations, frees and mutex locks made by the current thread
// while a ScopedRealtimeTrap is alive on it. Works by replacing the global
// operator new and delete and by interposing the pthread mutex and rwlock
// entry points (which juce::CriticalSection, std::mutex and friends reach
// through the dynamic linker), so it sees calls from JUCE and the standard
// library too. Under ThreadSanitizer the lock interposition is left out, since
// it would hide locks from the sanitizer; allocations are still counted.

namespace velmora::robustness
{

struct RealtimeCounts
{
    int allocations = 0;
    int deallocations = 0;
    int locks = 0;
};

class ScopedRealtimeTrap
{
public:
    ScopedRealtimeTrap();
    ~ScopedRealtimeTrap();

    ScopedRealtimeTrap (const ScopedRealtimeTrap&) = delete;
    ScopedRealtimeTrap& operator= (const ScopedRealtimeTrap&) = delete;

    RealtimeCounts counts() const;
};

// Whether lock interposition is compiled in (false under ThreadSanitizer).
bool realtimeTrapSeesLocks();

} // namespace velmora::robustness
