// Music playback: SDL2's audio device, with MP3 decoding by libmpg123.
//
// The calls are those of the streaming sound library the presentation was
// written against: a stream opened from an MP3 held in memory, played on one
// of a few software channels, with its position in milliseconds and a
// callback at its end. The position is the one being heard: frames taken by
// the device, less the device's buffer, advanced between audio callbacks by a
// high-resolution timer. Every call may be made from the main thread while the
// audio thread plays; the end callback runs on the audio thread.
#pragma once

namespace platform {

struct SoundStream;

constexpr int anyChannel = -1;               // playStream: take a free channel
constexpr int stereoPan = -1;                // setPan: both sides of a stereo stream at full volume
constexpr unsigned streamFromMemory = 0x8000;  // openStream: `data` holds the file's bytes

// Failure codes, numbered as the sound library numbered them.
enum SoundError : int {
    soundOk = 0,
    soundNotInitialised = 2,
    soundDeviceFailed = 3,
    soundUnknownFormat = 10,
    soundLoadFailed = 11,
    soundOutOfMemory = 12,
    soundInvalidParameter = 14,
    soundNoFreeChannel = 17,
};

// Called on the audio thread once the stream has been played to its end; the
// buffer is always null and the length 0. The result is not used.
using StreamEndCallback = signed char (*)(SoundStream* stream, void* buffer, int length, int userData);

// Opens the output device: 16-bit stereo at `mixRate`, `channels` software channels.
bool initSound(int mixRate, int channels, unsigned flags);
// Decodes the whole MP3 up front; null on failure. `mode` must hold
// streamFromMemory; its other bits are accepted as they are.
SoundStream* openStream(const unsigned char* data, unsigned mode, int length);
bool setStreamEndCallback(SoundStream* stream, StreamEndCallback callback, int userData);
// Plays the stream from its start on `channel` (or a free one for anyChannel);
// a stream already playing starts again on its channel. The channel, or -1.
int playStream(int channel, SoundStream* stream);
// pan: 0 left to 255 right, or stereoPan.
bool setPan(int channel, int pan);
// The position being heard, in milliseconds; 0 for no stream.
int streamTime(SoundStream* stream);
// Moves the stream to exactly `milliseconds` (cut to its length).
bool setStreamTime(SoundStream* stream, int milliseconds);
// The code of the last failure.
int soundError();
// Closes the device and frees every stream.
void closeSound();

}  // namespace platform
