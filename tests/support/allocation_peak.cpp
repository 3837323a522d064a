/*
 * Keeps a running total of allocated bytes and its highest value in two atomics, which the
 * sanitizer's hooks update from whichever thread allocates. Other builds just run the code and
 * return -1.
 */
#include "support/allocation_peak.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

std::atomic<int64_t> held{0};
std::atomic<int64_t> highest{0};

void noteAllocation(const volatile void*, size_t size) {
    int64_t now = held.fetch_add(int64_t(size)) + int64_t(size);
    int64_t peak = highest.load();
    // A failed exchange reloads peak, so the loop also ends once another thread has stored a
    // higher value.
    while (now > peak && !highest.compare_exchange_weak(peak, now)) {
    }
}

// Called while the block is still allocated, so its size can be asked for.
void noteFree(const volatile void* p) {
    if (p) held.fetch_sub(int64_t(__sanitizer_get_allocated_size(p)));
}

}  // namespace

bool allocationPeakAvailable() { return true; }

int64_t allocationPeakOf(const std::function<void()>& code) {
    // Installed once per process. Blocks allocated earlier were never added to held, so only
    // differences from start mean anything.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    if (!installed) return -1;
    const int64_t start = held.load();
    highest.store(start);
    code();
    return highest.load() - start;
}

#else

bool allocationPeakAvailable() { return false; }

int64_t allocationPeakOf(const std::function<void()>& code) {
    code();
    return -1;
}

#endif
