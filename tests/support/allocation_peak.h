// The most bytes held in allocations at once while a piece of code runs,
// seen through the sanitizer allocator's hooks (malloc, new and their kin
// alike). Only the sanitizer build has those hooks.
#pragma once
#include <cstdint>
#include <functional>

// False in a build without AddressSanitizer.
bool allocationPeakAvailable();

// Runs code and returns the highest count of bytes it held allocated at any
// moment, beyond what was allocated when it started.
int64_t allocationPeakOf(const std::function<void()>& code);
