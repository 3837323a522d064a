/*
 * Confines the calling process with resource limits, a Landlock ruleset and a system-call filter,
 * and separately reports which protections the system offers. confineThisProcess gives up new
 * privileges first, then runs the three installers. Each installer returns an empty string on
 * success or a phrase naming what is missing, and those phrases become one line on standard error
 * while the process goes on. A process cannot lift its own Landlock rules or filter again, so this
 * belongs in the child, before its work. Outside Linux nothing is confined, and both public
 * functions say so.
 */
#include "platform/sdl/confinement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#ifdef HELIX7_SECCOMP
#include <seccomp.h>
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define HELIX7_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC through the macro above. The test is nested because a
// preprocessor without __has_feature could not parse it in one condition.
#define HELIX7_ADDRESS_SANITIZER 1
#endif
#endif

namespace platform {

#ifdef __linux__
namespace {

constexpr int openFilesLimit = 64;
// The address space holds the libraries, the stack and what the memory
// limit allows, with room for the allocator's reservations.
constexpr int64_t addressSpaceSlackMegabytes = 1024;

#ifdef HELIX7_ADDRESS_SANITIZER
// The sanitizer reserves terabytes of address space for its shadow memory.
constexpr bool addressSpaceLimited = false;
#else
constexpr bool addressSpaceLimited = true;
#endif

// With the default limits this gives an address space of 2048 + 1024 + 1024 = 4096 MB and 121 s of
// processor time.
std::string limitsDetail(const IsolationLimits& limits) {
    std::string detail = "processor time " + std::to_string(limits.seconds + 1) + " s, " +
                         std::to_string(openFilesLimit) + " open files, no file written or grown, no core file";
    if (addressSpaceLimited)
        detail = "address space " +
                 std::to_string(limits.memoryMegabytes + limits.stackMegabytes + addressSpaceSlackMegabytes) +
                 " MB, " + detail;
    return detail;
}

// Landlock's access rights by the ABI that brought them (the system's
// headers may be older than its kernel).
constexpr uint64_t fsReadFile = 1ULL << 2, fsReadDir = 1ULL << 3;
constexpr uint64_t fsRefer = 1ULL << 13, fsTruncate = 1ULL << 14, fsIoctlDev = 1ULL << 15;
constexpr uint64_t netBindTcp = 1ULL << 0, netConnectTcp = 1ULL << 1;
constexpr uint64_t scopeAbstractUnixSocket = 1ULL << 0, scopeSignal = 1ULL << 1;

// Passed to the kernel as its ruleset structure, so field order and widths must stay. An older
// kernel accepts the longer structure as long as the fields it does not know are zero.
struct RulesetAttributes {
    uint64_t handledAccessFs = 0;
    uint64_t handledAccessNet = 0;  // ABI 4
    uint64_t scoped = 0;            // ABI 6
};

// Packed to 12 bytes as the kernel's own structure is; natural alignment would pad it to 16.
struct PathBeneath {
    uint64_t allowedAccess;
    int32_t parentFd;
} __attribute__((packed));

// With no attributes and the version flag, the call creates no ruleset and returns the ABI number.
// On failure this gives 0 and leaves errno for installLandlock to report.
int landlockAbi() {
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi < 0 ? 0 : int(abi);
}

// A handled right is denied wherever no rule grants it. The kernel refuses a ruleset naming rights
// it does not know, hence the steps: ABI 4 gets file bits 0 to 14 and both TCP rights, but neither
// the device bit nor scopes.
RulesetAttributes handledBy(int abi) {
    RulesetAttributes handled;
    handled.handledAccessFs = (1ULL << 13) - 1;  // ABI 1: executing, reading, writing, making, removing
    if (abi >= 2) handled.handledAccessFs |= fsRefer;
    if (abi >= 3) handled.handledAccessFs |= fsTruncate;
    if (abi >= 5) handled.handledAccessFs |= fsIoctlDev;
    if (abi >= 4) handled.handledAccessNet = netBindTcp | netConnectTcp;
    if (abi >= 6) handled.scoped = scopeAbstractUnixSocket | scopeSignal;
    return handled;
}

// The thresholds here must follow those in handledBy, or the report would promise what the ruleset
// does not handle.
std::string landlockDetail(int abi) {
    std::string detail = "ABI " + std::to_string(abi) +
                         ": reads only below the allowed folders and the system's library folders, writes, "
                         "makes and removes nothing, runs no program";
    if (abi >= 4) detail += ", no TCP";
    if (abi >= 6) detail += ", no signal or abstract socket beyond the child";
    return detail;
}

// What the code the child runs loads from, and the child's own /proc entry
// (the sanitizers read its memory map there).
const char* const systemFolders[] = {"/lib", "/lib64", "/usr/lib", "/usr/lib64", "/usr/local/lib", "/proc/self"};
const char* const systemFiles[] = {"/etc/ld.so.cache"};

// False when `path` exists and its rule could not be added.
bool allowReading(int ruleset, const std::string& path, bool folder) {
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    // A path that does not exist needs no rule and counts as success, as /lib64 may on some
    // systems.
    if (fd < 0) return errno == ENOENT;
    // Listing is a right for directories only; the kernel refuses a rule that grants it on a plain
    // file.
    const PathBeneath rule{folder ? fsReadFile | fsReadDir : fsReadFile, fd};
    const bool added = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    close(fd);
    return added;
}

// "" when the rules hold, otherwise why not.
std::string installLandlock(const Confinement& confinement) {
    const int abi = landlockAbi();
    if (abi < 1) return "Landlock (the kernel has none: " + std::string(std::strerror(errno)) + ")";
    const RulesetAttributes handled = handledBy(abi);
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &handled, sizeof handled, 0));
    if (ruleset < 0) return "Landlock (" + std::string(std::strerror(errno)) + ")";
    bool added = true;
    // allowReading stands before && so that a failed rule does not keep the later ones from being
    // tried.
    for (const char* folder : systemFolders) added = allowReading(ruleset, folder, true) && added;
    for (const char* file : systemFiles) added = allowReading(ruleset, file, false) && added;
    for (const std::string& folder : confinement.readableFolders) added = allowReading(ruleset, folder, true) && added;
    for (const std::string& file : confinement.readableFiles) added = allowReading(ruleset, file, false) && added;
    const std::string failure = std::strerror(errno);
    // The ruleset takes effect only here, and only if no rule failed. The kernel demands that new
    // privileges were given up first, or a system privilege.
    const bool restricted = added && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return restricted ? "" : "Landlock (" + failure + ")";
}

#ifdef HELIX7_SECCOMP
// The calls that would reach beyond the child: the network, other programs
// and processes, tracing, the kernel's own state. Threads may still start
// (clone with CLONE_THREAD); clone3, whose flags a filter cannot read,
// reports itself missing so that the C library takes clone.
std::string installFilter() {
    const scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) return "the system-call filter (libseccomp cannot start one)";
    const int denied[] = {
        SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen),
        SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork),
        SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(perf_event_open),
        SCMP_SYS(bpf), SCMP_SYS(userfaultfd), SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter),
        SCMP_SYS(io_uring_register), SCMP_SYS(mount), SCMP_SYS(umount2), SCMP_SYS(pivot_root), SCMP_SYS(chroot),
        SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(keyctl), SCMP_SYS(add_key), SCMP_SYS(request_key),
        SCMP_SYS(init_module), SCMP_SYS(finit_module), SCMP_SYS(delete_module), SCMP_SYS(kexec_load),
        SCMP_SYS(kexec_file_load), SCMP_SYS(reboot), SCMP_SYS(swapon), SCMP_SYS(swapoff), SCMP_SYS(acct),
        SCMP_SYS(tkill)};
    // The process id is taken now, so the filter must be built in the process it will confine.
    // Process 0 or a negative id, which address groups, differ from it and are refused too.
    const scmp_arg_cmp notSelf{0, SCMP_CMP_NE, scmp_datum_t(getpid()), 0};
    bool added = true;
    for (const int call : denied) added = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0 && added;
    // Matches when the CLONE_THREAD bit of the flags is 0: a fork made through clone gets EPERM,
    // while a new thread passes.
    added = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                             SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0 && added;
    added = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0 && added;
    // Signals to itself only (an abort raises one).
    for (const int call : {SCMP_SYS(kill), SCMP_SYS(tgkill)})
        added = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 1, notSelf) == 0 && added;
    // The -EINVAL only marks the failure, as the message then says that a rule was refused.
    // Releasing the filter afterwards frees the library's copy; the kernel keeps the loaded one.
    const int loaded = added ? seccomp_load(filter) : -EINVAL;
    seccomp_release(filter);
    if (loaded == 0) return "";
    return "the system-call filter (" + std::string(added ? std::strerror(-loaded) : "a rule was refused") + ")";
}

// Only asks for the current mode, which is 0 without a filter; a kernel built without seccomp
// returns an error.
bool filterAvailable() { return prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0; }
#else
std::string installFilter() { return "the system-call filter (h7 was built without libseccomp)"; }
bool filterAvailable() { return false; }
#endif

// "" when every limit holds, otherwise which did not.
std::string installLimits(const IsolationLimits& limits) {
    const auto set = [](int resource, rlim_t soft, rlim_t hard) {
        const rlimit limit{soft, hard};
        return setrlimit(resource, &limit) == 0;
    };
    // Processor time adds up over all threads. For 120 seconds the soft limit of 121 sends SIGXCPU
    // and the hard limit of 122 kills.
    const rlim_t cpu = rlim_t(limits.seconds) + 1;
    // A file size of 0 stops regular files from growing but leaves pipes usable, which carry the
    // child's output.
    bool held = set(RLIMIT_CPU, cpu, cpu + 1) && set(RLIMIT_NOFILE, openFilesLimit, openFilesLimit) &&
                set(RLIMIT_FSIZE, 0, 0) && set(RLIMIT_CORE, 0, 0);
    if (addressSpaceLimited) {
        const rlim_t megabytes = rlim_t(limits.memoryMegabytes + limits.stackMegabytes + addressSpaceSlackMegabytes);
        held = set(RLIMIT_AS, megabytes << 20, megabytes << 20) && held;
    }
    return held ? "" : "its resource limits (" + std::string(std::strerror(errno)) + ")";
}

}  // namespace

// Installs nothing: it probes the kernel and describes the default limits, so a caller's own
// limits may differ from the figures shown.
std::vector<Protection> isolationProtections() {
    const IsolationLimits limits;
    const int abi = landlockAbi();
    std::vector<Protection> protections = {
        {"no new privileges", true, "the child gains no privilege by starting a program"},
        {"resource limits", true, limitsDetail(limits) + " (defaults)"},
        {"Landlock file system rules", abi >= 1, abi >= 1 ? landlockDetail(abi) : "the kernel has no Landlock"},
#ifdef HELIX7_SECCOMP
        {"system-call filter", filterAvailable(),
         filterAvailable() ? "libseccomp: no socket, no new program or process, no tracing, no signal beyond the "
                             "child"
                           : "the kernel filters no system calls"},
#else
        {"system-call filter", false, "h7 was built without libseccomp"},
#endif
        {"no file of its own", true, "what it prints and hands back goes through pipes; it holds no other file open"},
    };
    // The index relies on the resource limits staying second in the list above.
    if (!addressSpaceLimited) protections[1].detail += "; no address-space limit in a sanitizer build";
    return protections;
}

void confineThisProcess(const IsolationLimits& limits, const Confinement& confinement) {
    std::vector<std::string> missing;
    // Must come before the installers: an unprivileged process may not enforce Landlock rules or
    // load a filter without it.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        missing.push_back("no new privileges (" + std::string(std::strerror(errno)) + ")");
    // The braced list is evaluated from left to right and in full before the loop starts, so one
    // failed installer does not stop the next.
    for (const std::string& failure : {installLimits(limits), installLandlock(confinement), installFilter()})
        if (!failure.empty()) missing.push_back(failure);
    if (missing.empty()) return;
    std::string list;
    // Joins three entries as "a, b and c" and two as "a and b".
    for (size_t i = 0; i < missing.size(); ++i)
        list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    std::fprintf(stderr, "h7: %s runs without %s; it goes on with its other protections\n",
                 confinement.purpose.c_str(), list.c_str());
}

#else

std::vector<Protection> isolationProtections() {
    return {{"resource limits", false, "only Linux confines the child"}};
}

void confineThisProcess(const IsolationLimits&, const Confinement& confinement) {
    std::fprintf(stderr, "h7: %s runs unconfined: only Linux confines it\n", confinement.purpose.c_str());
}

#endif

}  // namespace platform
