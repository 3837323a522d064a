// The soundtrack: loading and playing "data/1.mp3", its restart at the end of
// the stream, and the silent stand-in when there is no music to play.
#include "media/music.h"

#include "media/content_path.h"
#include "platform/file_size.h"
#include "platform/sound.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned musicStreamMode = 0x802B;  // from memory, plus the bits the stream was always opened with

platform::SoundStream* musicStream = nullptr;
unsigned char* musicBuffer = nullptr;  // the stream plays from it for the whole run

// Without music the presentation still runs: the system timer stands in for
// the stream, started when the music failed and moved by seeks.
bool silentClock = false;
std::chrono::steady_clock::time_point silentStart;
int64_t silentOffset = 0;

int64_t silentElapsed() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - silentStart).count();
}

int playSilently() {
    platform::closeSound();
    musicStream = nullptr;
    silentClock = true;
    silentStart = std::chrono::steady_clock::now();
    silentOffset = 0;
    return 1;
}

int failWithSoundError(int code) {
    std::printf("Error!\n");
    std::printf("%s\n", soundErrorText(code));
    std::fflush(stdout);
    return playSilently();
}

// The whole file in one buffer; null when it cannot be had or read whole.
unsigned char* readWholeFile(std::FILE* file, long& length) {
    length = 0;
    if ((length = regularFileSize(file)) <= 0) return nullptr;
    auto* buffer = static_cast<unsigned char*>(std::malloc(size_t(length)));
    if (buffer && std::fread(buffer, 1, size_t(length), file) != size_t(length)) {
        std::free(buffer);
        return nullptr;
    }
    return buffer;
}

}  // namespace

int startMusic() {
    if (!platform::initSound(44100, 32, 0)) return failWithSoundError(platform::soundError());
    std::FILE* file = std::fopen(contentPath("data/1.mp3").c_str(), "rb");
    if (!file) {
        std::printf("Error!\n");
        std::printf("File Not Found\n");
        std::fflush(stdout);
        return playSilently();
    }
    long length = 0;
    std::free(musicBuffer);
    musicBuffer = readWholeFile(file, length);
    std::fclose(file);
    if (!musicBuffer) return failWithSoundError(platform::soundLoadFailed);

    // A stream that did not open makes the play call fail with its reason.
    musicStream = platform::openStream(musicBuffer, musicStreamMode, int(length));
    platform::setStreamEndCallback(musicStream, onStreamEnd, 0);
    const int channel = platform::playStream(platform::anyChannel, musicStream);
    if (channel == -1) return failWithSoundError(platform::soundError());
    platform::setPan(channel, platform::stereoPan);
    silentClock = false;
    return 0;
}

signed char onStreamEnd(platform::SoundStream* stream, void*, int, int) {
    std::printf("\nSTREAM ENDED!!\n");
    std::fflush(stdout);
    platform::playStream(platform::anyChannel, stream);
    return 1;
}

int32_t musicTime() {
    if (silentClock) return int32_t(silentElapsed() + silentOffset);
    return platform::streamTime(musicStream);
}

void setMusicTime(int32_t milliseconds) {
    if (silentClock)
        silentOffset = milliseconds - silentElapsed();
    else if (musicStream)
        platform::setStreamTime(musicStream, milliseconds);
}

const char* soundErrorText(int code) {
    static const char* const texts[] = {
        "No errors",
        "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
        "This command failed because FSOUND_Init was not called",
        "Error initializing output device.",
        "The output device is already in use and cannot be reused.",
        "Playing the sound failed.",
        "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        "Error setting cooperative level for hardware.",
        "Error creating hardware sound buffer.",
        "File not found",
        "Unknown file format",
        "Error loading file",
        "Not enough memory ",
        "The version number of this file format is not supported",
        "An invalid parameter was passed to this function",
        "Tried to use an EAX command on a non EAX enabled channel or output.",
        "Tried to use an advanced EAX2 command on a non EAX2 enabled channel or output.",
        "Failed to allocate a new channel",
        "Recording not supported on this device",
        "Required Mediaplayer codec is not installed",
    };
    if (code < 0 || code >= int(sizeof texts / sizeof texts[0])) return "Unknown error";
    return texts[code];
}
