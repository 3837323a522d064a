/*
 * Takes the size from fstat, so the stream's read position stays untouched.
 */
#include "platform/file_size.h"

#include <sys/stat.h>

long regularFileSize(std::FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return long(status.st_size);
}
