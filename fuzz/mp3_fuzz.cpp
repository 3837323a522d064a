// libFuzzer target: MP3 decoding and the soundtrack's position, skips and
// ends, both ways the presentation plays it. An input is an MP3 followed by a
// short list of moves, read from its end. Offline, as a capture renders it:
// "data/1.mp3" decoded by the frame soundtrack, whose time follows the frames
// and the skips. Live, as the player plays it: a stream on SDL's dummy audio
// device, started again at each end, skipped and asked what is heard.
#include "media/frame_soundtrack.h"
#include "media/soundtrack_file.h"
#include "platform/sound.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "mp3_fuzz: %s\n", what);
    std::abort();
}

enum class Move { advanceFrames, skipSecond, playAgain, lookBack };

// The moves come from the end of the input; what is left is the MP3.
struct Step {
    Move move;
    int32_t milliseconds;  // how far the frames advance
};

std::vector<Step> readMoves(FuzzedDataProvider& input) {
    std::vector<Step> moves;
    for (int count = input.ConsumeIntegralInRange(0, 24); count > 0; --count) {
        const uint8_t value = input.ConsumeIntegral<uint8_t>();
        moves.push_back({Move(value % 4), int32_t(value / 4) * 40});
    }
    return moves;
}

// The soundtrack is read from "data/1.mp3" in the working directory: while
// one lives, that is a scratch directory made for this run, and libFuzzer's
// paths (relative to where it started) are back in place once it goes.
class ScratchDirectory {
public:
    ScratchDirectory() { require(home >= 0 && chdir(path) == 0, "cannot enter the scratch directory"); }
    ~ScratchDirectory() { require(fchdir(home) == 0, "cannot leave the scratch directory"); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    static void make() {
        require(mkdtemp(path) && mkdir((std::string(path) + "/data").c_str(), 0700) == 0,
                "cannot make a scratch directory");
        home = open(".", O_RDONLY | O_DIRECTORY);
        std::atexit([] {
            std::remove((std::string(path) + "/data/1.mp3").c_str());
            rmdir((std::string(path) + "/data").c_str());
            rmdir(path);
        });
    }

private:
    static inline char path[] = "/tmp/mp3_fuzz.XXXXXX";
    static inline int home = -1;
};

int startsMade = 0;

signed char startAgain(platform::SoundStream* stream, void*, int, int) {
    if (platform::playStream(platform::anyChannel, stream) >= 0) ++startsMade;
    return 1;
}

// The offline soundtrack's time follows the frames and never goes back; the
// decoded track's length in frames, or -1 without music.
int64_t playOffline(const std::vector<unsigned char>& mp3, const std::vector<Step>& moves) {
    const ScratchDirectory inside;
    {
        std::ofstream file("data/1.mp3", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    }
    FrameSoundtrack soundtrack;
    const bool playing = soundtrack.start().ok();
    require(playing == !soundtrack.samples().empty(), "a started soundtrack has samples, a failed one none");
    require(soundtrack.samples().size() % 2 == 0, "samples come in stereo pairs");
    int32_t frameTime = 0;
    int32_t before = soundtrack.now();
    for (const Step& step : moves) {
        if (step.move == Move::advanceFrames) soundtrack.advanceTo(frameTime += step.milliseconds);
        if (step.move == Move::skipSecond) soundtrack.skip(1000);
        require(soundtrack.now() >= before, "the offline soundtrack's time never goes back");
        before = soundtrack.now();
    }
    return playing ? int64_t(soundtrack.samples().size() / 2) : -1;
}

void checkHeard(platform::SoundStream* stream, int64_t length) {
    const platform::HeardPosition heard = platform::heardPosition(stream);
    require(heard.length == length || heard.length == 0, "the heard length is the stream's, once it is decoded");
    require(heard.frame >= 0 && heard.frame <= length, "the heard frame lies within the stream");
    require(heard.play >= 0 && heard.play <= startsMade, "the start heard is one that was made");
}

// Opening and closing SDL's device takes about a tenth of a second, so it
// stays open across inputs; closing it is the only way to free its streams,
// which happens once they hold more than this many frames between them.
constexpr int64_t framesHeldAtMost = int64_t(1) << 24;
int64_t framesHeld = 0;
bool deviceOpen = false;

// The live stream decodes as the offline one does, and what is heard stays
// within the stream through skips and restarts. It plays on the only
// channel, in place of the previous input's stream.
void playLive(const std::vector<unsigned char>& mp3, const std::vector<Step>& moves, int64_t offlineFrames) {
    if (!deviceOpen) require(deviceOpen = platform::initSound(soundtrackRate, 1, 0), "SDL's dummy audio device does not open");
    platform::SoundStream* stream = platform::openStream(mp3.data(), platform::streamFromMemory, int(mp3.size()));
    require((stream != nullptr) == (offlineFrames > 0), "the stream opens exactly when the offline track decodes");
    if (!stream) return;
    const int64_t length = platform::streamLength(stream);
    require(length == offlineFrames, "both decode the same frames");
    startsMade = 0;
    platform::setStreamEndCallback(stream, startAgain, 0);
    for (const Step& step : moves) {
        if (step.move == Move::advanceFrames) require(platform::skipStream(stream, step.milliseconds), "skip failed");
        if (step.move == Move::skipSecond) require(platform::skipStream(stream, 1000), "skip failed");
        if (step.move == Move::playAgain) {
            require(platform::playStream(0, stream) == 0, "the stream does not play");
            ++startsMade;
        }
        checkHeard(stream, length);
    }
    framesHeld += length;
    if (framesHeld > framesHeldAtMost) {
        platform::closeSound();
        deviceOpen = false;
        framesHeld = 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The soundtrack's lines ("STREAM ENDED!!") would drown libFuzzer's.
    require(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot silence standard output");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScratchDirectory::make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<Step> moves = readMoves(input);
    const std::vector<unsigned char> mp3 = input.ConsumeRemainingBytes<unsigned char>();
    playLive(mp3, moves, playOffline(mp3, moves));
    return 0;
}
