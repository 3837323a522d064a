// make_music: renders the soundtrack to a WAV file and writes its section timeline.
// Usage: make_music OUTPUT.wav ARRANGEMENT.md   (encode the WAV to MP3 with lame afterwards)

#include <cstdio>

#include "song.h"
#include "wav_writer.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_music OUTPUT.wav ARRANGEMENT.md\n");
        return 2;
    }
    Bus song = renderSong();
    if (!writeWav(argv[1], song)) return 1;
    std::FILE *notes = std::fopen(argv[2], "w");
    if (!notes) {
        std::fprintf(stderr, "make_music: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fputs(arrangementMarkdown().c_str(), notes);
    std::fclose(notes);
    std::printf("make_music: %d bars, %.1f s -> %s\n", songBars(), songSeconds(), argv[1]);
    return 0;
}
