// Shared by the backends: handing a child on, and letting it go.
#include "platform/process.h"

#include <utility>

namespace platform {

Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
    if (this == &other) return *this;
    release();
    handle = std::exchange(other.handle, -1);
    input = std::exchange(other.input, -1);
    ended = std::exchange(other.ended, std::nullopt);
    return *this;
}

Process::~Process() { release(); }

bool Process::running() const { return handle >= 0 && !ended; }

void Process::release() {
    closeInput();
    if (running()) {
        kill();
        wait();
    }
    handle = -1;
    ended.reset();
}

}  // namespace platform
