// The confinement of runIsolated's child on Linux, built on the kernel's own
// mechanisms: no new privileges, resource limits, Landlock's file system
// rules (reading below the allowed folders only, writing nothing, no TCP, no
// signals or abstract sockets beyond the child) and a system-call filter
// made with libseccomp (no sockets, no new programs or processes, no
// tracing). Elsewhere, and where the kernel lacks one of them, the child
// goes on with what can be installed.
#pragma once
#include "platform/process.h"

namespace platform {

// Installs every protection on the calling process, which must hold one
// thread. The protections that could not be installed are said in one line
// on standard error.
void confineThisProcess(const IsolationLimits& limits, const Confinement& confinement);

}  // namespace platform
