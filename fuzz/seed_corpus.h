// The command line of the NAME_seeds programs: the corpus directory to write
// the seeds into is the only argument.
#pragma once
#include <cstdio>
#include <string>

// Calls `write` with the directory; the exit status: 0 when every seed was
// written, 1 when one was not, 2 for a wrong command line.
template <typename Write>
int writeSeedCorpus(int argc, char** argv, Write write) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIRECTORY\n", argv[0]);
        return 2;
    }
    return write(std::string(argv[1])) ? 0 : 1;
}
