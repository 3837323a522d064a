// ZIP archives of stored (uncompressed) entries, written and read in memory.
// The content is JPEG, MP3 and programs, which deflate hardly shrinks, and
// storing needs no compression library: every unzip tool, Windows' Explorer
// and Python's zipfile read it. Entries carry a fixed date (1980-01-01), so
// the same files make the same archive byte for byte.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;  // with slashes, relative, as unpacked
    std::string bytes;
    bool executable = false;  // unpacked with its execute bits set (Unix)
};

// The archive holding `entries` in their order. Names must be unique; sizes
// and the entry count stay below the limits of a ZIP without ZIP64
// (4 GiB - 1 bytes, 65535 entries): false with `error` set otherwise.
bool writeZip(const std::vector<ZipEntry>& entries, std::string& archive, std::string& error);

// The entries of `archive` as written by writeZip (stored entries only),
// each checked against its CRC-32 and its central directory record. False
// with `error` naming the first thing wrong.
bool readZip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error);

// CRC-32 as ZIP and PNG use it (polynomial 0xEDB88320).
uint32_t crc32Of(const std::string& bytes);
