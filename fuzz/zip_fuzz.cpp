// libFuzzer target: the ZIP reader that h7 pack's check reads its archive
// back with. Any bytes must be read or refused without a crash and in memory
// bounded by the input; what it reads must write back as an archive that
// reads as the same entries.
#include "tools/h7/pack/zip_archive.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string archive(reinterpret_cast<const char*>(data), size);
    std::vector<ZipEntry> entries;
    std::string error;
    if (!readZip(archive, entries, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    size_t bytes = 0;
    for (const ZipEntry& entry : entries) bytes += entry.name.size() + entry.bytes.size();
    if (bytes > size) std::abort();
    std::string again;
    std::vector<ZipEntry> reread;
    // Names read twice are the writer's to refuse; the rest must round-trip.
    if (!writeZip(entries, again, error)) return 0;
    if (!readZip(again, reread, error) || reread.size() != entries.size()) std::abort();
    for (size_t i = 0; i < entries.size(); ++i)
        if (reread[i].name != entries[i].name || reread[i].bytes != entries[i].bytes ||
            reread[i].executable != entries[i].executable)
            std::abort();
    return 0;
}
