// Faults of the world around a program, injected with LD_PRELOAD and chosen
// by environment variables:
//
//   FAULT_WRITE_LIMIT=N        writes to files succeed for N bytes in all,
//                              then fail with ENOSPC (a full disk)
//   FAULT_OPEN_PATH=P          opening P (the whole path, or its last part)
//                              fails with FAULT_OPEN_ERRNO (EACCES unless set)
//   FAULT_READ_ONLY=DIR        what would change DIR or a file in it (open for
//                              writing, rename, unlink) fails with EROFS
//
// glibc's stdio writes through internal calls that a preloaded write cannot
// replace, so a stream that fopen opens for writing is made here over the
// interposed write instead.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// What FAULT_WRITE_LIMIT has left; -1 for no limit.
static long long* writeBudget(void) {
    static long long budget = -2;
    if (budget == -2) {
        const char* limit = getenv("FAULT_WRITE_LIMIT");
        budget = limit ? atoll(limit) : -1;
    }
    return &budget;
}

// The standard streams are left alone, wherever the test sends them.
static int isWrittenFile(int fd) {
    struct stat status;
    return fd > 2 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// How many of `count` bytes may go to `fd`; -1 with ENOSPC when none.
static ssize_t allowed(int fd, size_t count) {
    long long* budget = writeBudget();
    if (*budget < 0 || count == 0 || !isWrittenFile(fd)) return (ssize_t)count;
    if (*budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    size_t granted = (long long)count < *budget ? count : (size_t)*budget;
    *budget -= (long long)granted;
    return (ssize_t)granted;
}

static void* real(const char* name) { return dlsym(RTLD_NEXT, name); }

ssize_t write(int fd, const void* data, size_t count) {
    static ssize_t (*realWrite)(int, const void*, size_t);
    if (!realWrite) realWrite = (ssize_t(*)(int, const void*, size_t))real("write");
    ssize_t granted = allowed(fd, count);
    if (granted < 0) return -1;
    return realWrite(fd, data, (size_t)granted);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    // One part at a time is a short write, which callers of writev handle.
    for (int i = 0; i < count; ++i)
        if (parts[i].iov_len) return write(fd, parts[i].iov_base, parts[i].iov_len);
    return 0;
}

static int pathMatches(const char* path, const char* chosen) {
    if (!chosen || !*chosen) return 0;
    if (strcmp(path, chosen) == 0) return 1;
    const char* last = strrchr(path, '/');
    return last && strcmp(last + 1, chosen) == 0;
}

// True when `path` lies in the folder FAULT_READ_ONLY names (relative paths
// are taken from the current folder).
static int inReadOnlyFolder(const char* path) {
    const char* folder = getenv("FAULT_READ_ONLY");
    if (!folder || !*folder) return 0;
    char resolvedFolder[4096], whole[4096], parent[4096];
    if (!realpath(folder, resolvedFolder)) return 0;
    snprintf(whole, sizeof whole, "%s", path);
    char* slash = strrchr(whole, '/');
    if (slash) {
        *slash = 0;
        snprintf(parent, sizeof parent, "%s", slash == whole ? "/" : whole);
    } else {
        snprintf(parent, sizeof parent, ".");
    }
    char resolvedParent[4096];
    if (!realpath(parent, resolvedParent)) return 0;
    size_t length = strlen(resolvedFolder);
    return strncmp(resolvedParent, resolvedFolder, length) == 0 &&
           (resolvedParent[length] == 0 || resolvedParent[length] == '/');
}

static int refusedOpen(const char* path, int flags) {
    if (pathMatches(path, getenv("FAULT_OPEN_PATH"))) {
        const char* code = getenv("FAULT_OPEN_ERRNO");
        errno = code ? atoi(code) : EACCES;
        return 1;
    }
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) && inReadOnlyFolder(path)) {
        errno = EROFS;
        return 1;
    }
    return 0;
}

static int openWith(const char* name, int directory, const char* path, int flags, mode_t mode) {
    if (refusedOpen(path, flags)) return -1;
    int (*realOpenat)(int, const char*, int, ...) = (int (*)(int, const char*, int, ...))real(name);
    return realOpenat(directory, path, flags, mode);
}

static int takesMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    mode_t mode = takesMode(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return openWith("openat", AT_FDCWD, path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    mode_t mode = takesMode(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return openWith("openat", directory, path, flags, mode);
}

int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int rename(const char* from, const char* to) {
    if (inReadOnlyFolder(from) || inReadOnlyFolder(to)) {
        errno = EROFS;
        return -1;
    }
    int (*realRename)(const char*, const char*) = (int (*)(const char*, const char*))real("rename");
    return realRename(from, to);
}

int unlink(const char* path) {
    if (inReadOnlyFolder(path)) {
        errno = EROFS;
        return -1;
    }
    int (*realUnlink)(const char*) = (int (*)(const char*))real("unlink");
    return realUnlink(path);
}

int remove(const char* path) { return unlink(path); }

// fopen over the interposed open and write.
static ssize_t streamRead(void* cookie, char* data, size_t count) { return read((int)(intptr_t)cookie, data, count); }
// Short only when a write failed, with errno saying why, as glibc's own
// streams write.
static ssize_t streamWrite(void* cookie, const char* data, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t written = write((int)(intptr_t)cookie, data + done, count - done);
        if (written <= 0) break;
        done += (size_t)written;
    }
    return (ssize_t)done;
}
static int streamSeek(void* cookie, off64_t* offset, int whence) {
    off64_t at = lseek64((int)(intptr_t)cookie, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}
static int streamClose(void* cookie) { return close((int)(intptr_t)cookie); }

static int flagsFor(const char* mode) {
    int flags = strchr(mode, '+') ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
    if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
    if (strchr(mode, 'x')) flags |= O_EXCL;
    return flags | O_CLOEXEC;
}

// Streams that only read keep glibc's own (their callers may want the
// file descriptor, which a cookie stream has not).
FILE* fopen(const char* path, const char* mode) {
    const int flags = flagsFor(mode);
    if ((flags & O_ACCMODE) == O_RDONLY) {
        if (refusedOpen(path, flags)) return NULL;
        FILE* (*realFopen)(const char*, const char*) = (FILE * (*)(const char*, const char*)) real("fopen");
        return realFopen(path, mode);
    }
    int fd = open(path, flags, 0666);
    if (fd < 0) return NULL;
    cookie_io_functions_t io = {streamRead, streamWrite, streamSeek, streamClose};
    FILE* stream = fopencookie((void*)(intptr_t)fd, mode, io);
    if (!stream) close(fd);
    return stream;
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }
