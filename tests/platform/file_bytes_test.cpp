// The whole-file reader: the bytes of a regular file, or the kind of failure
// and words for the message, whatever is at the path.
#include "platform/file_bytes.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Replaces any earlier file of that name. The temporary stream closes at the end of its statement,
// so the content is complete on disk before the path is returned.
std::string writeFile(const std::string& name, const std::string& content) {
    const std::string path = testDirectory() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(FileBytes, ARegularFileReadsWholeUpToTheLimit) {
    // The explicit length of 15 keeps the zero byte and what follows; built from the literal
    // alone, the string would end after "bytes".
    const std::string content("bytes\0and more\n", 15);
    const std::string path = writeFile("whole.bin", content);
    // A limit equal to the size must still pass; the ten-byte file with limit 9 below covers the
    // other side.
    for (size_t limit : {anyFileSize, content.size()}) {
        const FileBytes file = readWholeFile(path.c_str(), limit);
        EXPECT_EQ(file.result.failure, LoadFailure::none) << file.result.detail;
        EXPECT_EQ(file.text(), content);
    }
    // An empty file is a success, so callers must look at the failure kind and not take empty
    // bytes for an error.
    const FileBytes empty = readWholeFile(writeFile("empty.bin", "").c_str());
    EXPECT_EQ(empty.result.failure, LoadFailure::none);
    EXPECT_TRUE(empty.empty());
}

TEST(FileBytes, EachFailureHasItsKindAndReason) {
    const std::string dir = testDirectory();
    const std::string loop = dir + "loop";
    // Creating a symbolic link fails if the name is taken, so one left by an earlier run goes
    // first. The link itself is removed, not followed.
    std::filesystem::remove(loop);
    std::filesystem::create_symlink(loop, loop);
    const std::string tenBytes = writeFile("ten.bin", "0123456789");
    // Sparse: announces more than any memory holds, without taking disk space.
    const std::string huge = dir + "huge.bin";
    // resize_file needs an existing file, hence the empty one made first. The shift is done in
    // uintmax_t because 1 << 42 does not fit an int; it gives the 4398046511104 bytes named in the
    // expected reason.
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, uintmax_t(1) << 42);
    struct Case {
        std::string path;
        size_t limit;
        LoadFailure failure;
        const char* reason;
    };
    const Case cases[] = {
        {dir + "no-such-file", anyFileSize, LoadFailure::missing, "No such file or directory"},
        {tenBytes + "/below-a-file", anyFileSize, LoadFailure::missing, "Not a directory"},
        {dir, anyFileSize, LoadFailure::notRegularFile, "not a regular file"},
        {"/dev/null", anyFileSize, LoadFailure::notRegularFile, "not a regular file"},
        {loop, anyFileSize, LoadFailure::unreadable, "Too many levels of symbolic links"},
        {tenBytes, 9, LoadFailure::tooLarge, "too large: 10 bytes, at most 9"},
        {huge, anyFileSize, LoadFailure::outOfMemory, "not enough memory for its 4398046511104 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FileBytes file = readWholeFile(c.path.c_str(), c.limit);
        EXPECT_EQ(file.result.failure, c.failure);
        EXPECT_EQ(file.result.detail, c.reason);
        EXPECT_EQ(file.result.file, c.path);
        // A failure hands out no partial content, whatever its kind.
        EXPECT_TRUE(file.empty());
    }
    // Reached even after a failed case, since the loop uses EXPECT, which does not leave the test.
    std::filesystem::remove(huge);
}

// The empty string is the success value here; anything else is the system's reason for the failed
// open.
TEST(FileBytes, UnreadableReasonIsEmptyOnlyForAFileThatOpens) {
    const std::string readable = writeFile("readable.txt", "x");
    EXPECT_EQ(unreadableReason(readable.c_str()), "");
    EXPECT_EQ(unreadableReason((testDirectory() + "no-such-file").c_str()), "No such file or directory");
    EXPECT_EQ(unreadableReason((readable + "/below-a-file").c_str()), "Not a directory");
}

}  // namespace
