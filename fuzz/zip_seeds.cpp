// Seed corpus for zip_fuzz: archives as h7 pack writes them, written into
// the directory given as the first argument.
#include "fuzz/seed_corpus.h"
#include "tools/h7/pack/zip_archive.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

bool save(const std::vector<ZipEntry>& entries, const std::string& directory, const char* name) {
    std::string archive, error;
    if (!writeZip(entries, archive, error)) return false;
    std::ofstream file(directory + "/" + name, std::ios::binary);
    file << archive;
    return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
    return writeSeedCorpus(argc, argv, [](const std::string& directory) {
        return save({}, directory, "seed-empty.zip") &&
               save({{"show/data/errortest.qms", "createScene 0 data/worlds/a.h7w\n", false},
                     {"show/helix7", "\x7f" "ELF", true},
                     {"show/files.txt", "data/errortest.qms\n", false}},
                    directory, "seed-show.zip");
    });
}
