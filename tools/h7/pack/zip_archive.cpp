/*
 * Writes and reads ZIP archives held entirely in strings, with entries stored uncompressed.
 * Writing makes one pass over the entries: each local header, name and bytes go straight to the
 * archive, while the matching central record gathers in a second string that is appended at the
 * end, before the end record. Reading goes the other way, from the end record to the central
 * directory and from there to each local header and its bytes. The CRC-32 computed on writing is
 * recomputed on reading, so damaged content is refused.
 */
#include "tools/h7/pack/zip_archive.h"

#include <array>
#include <cstddef>

namespace {

constexpr uint32_t localHeaderSignature = 0x04034b50;
constexpr uint32_t centralHeaderSignature = 0x02014b50;
constexpr uint32_t endSignature = 0x06054b50;
constexpr size_t localHeaderSize = 30;
constexpr size_t centralHeaderSize = 46;
constexpr size_t endRecordSize = 22;
constexpr uint16_t versionNeeded = 10;              // 1.0: stored entries
constexpr uint16_t versionMadeByUnix = 3 << 8 | 20;  // Unix, 2.0: external attributes hold the mode
constexpr uint16_t utf8Names = 1 << 11;
constexpr uint16_t storedMethod = 0;
// The day sits in bits 0 to 4, the month from bit 5 and the years since 1980 from bit 9, so
// January 1st 1980 is 33.
constexpr uint16_t dosDate1980 = 1 << 5 | 1;  // 1980-01-01
constexpr uint32_t maxSize = 0xFFFFFFFF;
constexpr size_t maxEntries = 0xFFFF;
// Octal Unix modes, file type included. They fit in 16 bits, so shifting them into the upper half
// of the external attributes loses nothing.
constexpr uint32_t regularFileMode = 0100644;
constexpr uint32_t executableFileMode = 0100755;

void put16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Little-endian. The cast to uint8_t keeps a byte above 0x7F from being sign-extended where char
// is signed. There is no range check here, so callers must first make sure the bytes exist.
uint32_t get16(const std::string& in, size_t at) {
    return uint32_t(uint8_t(in[at])) | uint32_t(uint8_t(in[at + 1])) << 8;
}

uint32_t get32(const std::string& in, size_t at) { return get16(in, at) | get16(in, at + 2) << 16; }

// The fields local and central headers share, from "version needed" to the
// name's length.
void putCommonFields(std::string& out, const ZipEntry& entry, uint32_t crc) {
    // These fields take 26 bytes. With the 4-byte signature they make the 30 of a local header;
    // the central one adds 2 before them and 14 after, which makes 46.
    put16(out, versionNeeded);
    put16(out, utf8Names);
    put16(out, storedMethod);
    put16(out, 0);  // time 00:00
    put16(out, dosDate1980);
    put32(out, crc);
    put32(out, uint32_t(entry.bytes.size()));  // compressed size
    put32(out, uint32_t(entry.bytes.size()));
    put16(out, uint32_t(entry.name.size()));
    put16(out, 0);  // extra field
}

}  // namespace

// Works a byte at a time through a table built on the first call. Empty input gives 0, as the
// initial and final inversions cancel out.
uint32_t crc32Of(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> values{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = c & 1 ? 0xEDB88320 ^ c >> 1 : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) crc = table[(crc ^ uint8_t(byte)) & 0xFF] ^ crc >> 8;
    return crc ^ 0xFFFFFFFF;
}

bool writeZip(const std::vector<ZipEntry>& entries, std::string& archive, std::string& error) {
    if (entries.size() > maxEntries) {
        error = "more than 65535 files";
        return false;
    }
    archive.clear();
    std::string directory;
    for (const ZipEntry& entry : entries) {
        // Checked before the casts below, which would silently cut a larger size, offset or name
        // length down to its field.
        if (entry.bytes.size() >= maxSize || archive.size() >= maxSize || entry.name.size() > 0xFFFF) {
            error = entry.name + ": too large for a ZIP archive";
            return false;
        }
        const uint32_t crc = crc32Of(entry.bytes);
        // Taken before the local header is appended, since the central record must point at that
        // header's signature.
        const uint32_t offset = uint32_t(archive.size());
        put32(archive, localHeaderSignature);
        putCommonFields(archive, entry, crc);
        archive += entry.name;
        archive += entry.bytes;

        put32(directory, centralHeaderSignature);
        put16(directory, versionMadeByUnix);
        putCommonFields(directory, entry, crc);
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, (entry.executable ? executableFileMode : regularFileMode) << 16);
        put32(directory, offset);
        directory += entry.name;
    }
    // The loop looks at the archive's size only before adding an entry, so the last entry and the
    // directory are first counted here.
    if (archive.size() + directory.size() >= maxSize) {
        error = "the archive would be larger than 4 GiB";
        return false;
    }
    const uint32_t directoryOffset = uint32_t(archive.size());
    archive += directory;
    put32(archive, endSignature);
    put16(archive, 0);  // this disk
    put16(archive, 0);  // the directory's disk
    put16(archive, uint32_t(entries.size()));
    put16(archive, uint32_t(entries.size()));
    put32(archive, uint32_t(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);  // comment
    return true;
}

bool readZip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error) {
    entries.clear();
    // The end record must be exactly the last 22 bytes, so an archive with a trailing comment is
    // refused. Testing the size first keeps the subtraction from wrapping.
    if (archive.size() < endRecordSize || get32(archive, archive.size() - endRecordSize) != endSignature) {
        error = "no end of central directory at the end of the archive (cut short, or not a ZIP archive)";
        return false;
    }
    const size_t end = archive.size() - endRecordSize;
    const uint32_t count = get16(archive, end + 10);
    size_t at = get32(archive, end + 16);
    // The directory must reach exactly to the end record. `at > end` comes first because `end -
    // at` would otherwise wrap.
    if (at > end || get32(archive, end + 12) != end - at) {
        error = "the central directory's size and place do not match the archive";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = at;
        if (record + centralHeaderSize > end || get32(archive, record) != centralHeaderSignature) {
            error = "central directory record " + std::to_string(i + 1) + " is damaged";
            return false;
        }
        const uint32_t crc = get32(archive, record + 16);
        const size_t size = get32(archive, record + 24);
        const size_t nameLength = get16(archive, record + 28);
        // The extra field and the comment, stepped over to reach the next record.
        const size_t skipped = get16(archive, record + 30) + get16(archive, record + 32);
        const size_t local = get32(archive, record + 42);
        at = record + centralHeaderSize + nameLength + skipped;
        if (at > end) {
            error = "central directory record " + std::to_string(i + 1) + " runs past the directory";
            return false;
        }
        ZipEntry entry;
        entry.name = archive.substr(record + centralHeaderSize, nameLength);
        // Any one execute bit is enough: 0100755 & 0111 is nonzero, 0100644 & 0111 is 0.
        entry.executable = (get32(archive, record + 38) >> 16 & 0111) != 0;
        if (get16(archive, record + 10) != storedMethod || get32(archive, record + 20) != size) {
            error = entry.name + ": not a stored entry";
            return false;
        }
        if (local + localHeaderSize > end || get32(archive, local) != localHeaderSignature ||
            get16(archive, local + 26) != nameLength ||
            archive.compare(local + localHeaderSize, nameLength, entry.name) != 0) {
            error = entry.name + ": its local header is damaged";
            return false;
        }
        // The extra field's length is read from the local header, as it may differ from the
        // central one.
        const size_t data = local + localHeaderSize + nameLength + get16(archive, local + 28);
        // Needed because substr would quietly return fewer bytes at the archive's end.
        if (data + size > end) {
            error = entry.name + ": its bytes run past the archive";
            return false;
        }
        entry.bytes = archive.substr(data, size);
        if (crc32Of(entry.bytes) != crc) {
            error = entry.name + ": its bytes do not match their CRC-32 (damaged)";
            return false;
        }
        // Added only once every check has passed; after a failure, `entries` still holds those
        // read before it.
        entries.push_back(std::move(entry));
    }
    return true;
}
