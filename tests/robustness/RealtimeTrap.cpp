/*
 * Counts the heap and lock operations of one thread while a ScopedRealtimeTrap is alive on it. The
 * program's global new and delete operators and four pthread lock functions are replaced here;
 * each does its normal work and, if the calling thread is armed, also raises a counter. The trap
 * zeroes and arms these thread-local variables, counts() reads them, and the destructor disarms.
 * Memory taken by calling malloc directly is not counted.
 */
#include "tests/robustness/RealtimeTrap.h"

#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

#if defined(__SANITIZE_THREAD__)
 // ThreadSanitizer intercepts the pthread lock functions itself, so the replacements are left out
 // under it. Allocation counting still works.
 #define VELMORA_TRAP_LOCKS 0
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  // The nested test keeps __has_feature( ) away from preprocessors that do not know it and could
  // not parse the expression.
  #define VELMORA_TRAP_LOCKS 0
 #endif
#endif
#ifndef VELMORA_TRAP_LOCKS
 #define VELMORA_TRAP_LOCKS 1
#endif

namespace
{
// Trivially initialised thread-locals: no TLS constructor runs, so they are
// safe to touch from inside operator new at any point of a thread's life.
thread_local bool trapArmed = false;
thread_local int trapAllocations = 0;
thread_local int trapDeallocations = 0;
thread_local int trapLocks = 0;

void* allocate (std::size_t size)
{
    if (trapArmed)
        ++trapAllocations;
    // malloc may return null for size 0, which would look like a failure here, while operator new
    // must return a real pointer; hence at least one byte.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (trapArmed)
        ++trapAllocations;
    const auto align = (std::size_t) alignment;
    // Rounds the size up to a multiple of the alignment, as C11 specified for aligned_alloc: 40
    // bytes at alignment 32 become 71 / 32 * 32 = 64.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    // Deleting null frees nothing, so it is not counted.
    if (p != nullptr && trapArmed)
        ++trapDeallocations;
    // free accepts memory from both malloc and aligned_alloc, so one function can serve all the
    // delete forms below.
    std::free (p);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The exception has to be turned into null here; leaving a noexcept function, it would end the
    // program.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

#if VELMORA_TRAP_LOCKS
// The real entry points, looked up once in the next object (libc) when the
// program loads, before any thread other than the main one exists.
namespace
{
template <typename Fn>
Fn nextDefinition (const char* name) noexcept
{
    // RTLD_NEXT skips the definitions in this object. Calling pthread_mutex_lock by name from its
    // own replacement would recurse without end.
    return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}

using MutexFn = int (*) (pthread_mutex_t*);
using RwlockFn = int (*) (pthread_rwlock_t*);

MutexFn realMutexLock = nullptr;
MutexFn realMutexTrylock = nullptr;
RwlockFn realRdlock = nullptr;
RwlockFn realWrlock = nullptr;

void resolveLockFunctions() noexcept
{
    // The wrappers call this too, since a lock may be taken during loading before the constructor
    // below has run. Afterwards it costs one comparison.
    if (realMutexLock == nullptr)
    {
        realMutexLock = nextDefinition<MutexFn> ("pthread_mutex_lock");
        realMutexTrylock = nextDefinition<MutexFn> ("pthread_mutex_trylock");
        realRdlock = nextDefinition<RwlockFn> ("pthread_rwlock_rdlock");
        realWrlock = nextDefinition<RwlockFn> ("pthread_rwlock_wrlock");
    }
}

// Priorities up to 100 are reserved for the implementation, so 101 is the earliest open to a
// program and runs before ordinary static initialisers here.
[[maybe_unused]] __attribute__ ((constructor (101))) void resolveAtLoad() { resolveLockFunctions(); }
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* m)
{
    resolveLockFunctions();
    if (trapArmed)
        ++trapLocks;
    return realMutexLock (m);
}

// An attempt counts whether or not it obtains the mutex. Unlocking is not counted anywhere.
extern "C" int pthread_mutex_trylock (pthread_mutex_t* m)
{
    resolveLockFunctions();
    if (trapArmed)
        ++trapLocks;
    return realMutexTrylock (m);
}

extern "C" int pthread_rwlock_rdlock (pthread_rwlock_t* l)
{
    resolveLockFunctions();
    if (trapArmed)
        ++trapLocks;
    return realRdlock (l);
}

extern "C" int pthread_rwlock_wrlock (pthread_rwlock_t* l)
{
    resolveLockFunctions();
    if (trapArmed)
        ++trapLocks;
    return realWrlock (l);
}
#endif

namespace velmora::robustness
{

// Traps do not nest: an inner one would zero the outer one's counts, and its destructor would
// disarm the thread for both. Create and destroy a trap on the thread being measured, since the
// state is per thread.
ScopedRealtimeTrap::ScopedRealtimeTrap()
{
    trapAllocations = 0;
    trapDeallocations = 0;
    trapLocks = 0;
    trapArmed = true;
}

ScopedRealtimeTrap::~ScopedRealtimeTrap() { trapArmed = false; }

// Returns a copy, so allocations made later, for instance by a failing assertion while the trap is
// still armed, do not change the result.
RealtimeCounts ScopedRealtimeTrap::counts() const
{
    return { trapAllocations, trapDeallocations, trapLocks };
}

// Lets a test skip its check for an expected lock in builds where the lock count stays 0.
bool realtimeTrapSeesLocks() { return VELMORA_TRAP_LOCKS != 0; }

} // namespace velmora::robustness
