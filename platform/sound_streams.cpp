// The streams, their channels and the mixer, over a backend's output device
// (platform/sound_device.h). The whole MP3 is decoded to PCM on a thread of
// its own as the stream opens (about a third of a second of CPU for three
// minutes), which makes every seek land on its exact sample and the end of the
// stream exact. The stream plays from its first decoded frames; the mixer
// waits for frames not decoded yet (where it cannot, in a page, the stream
// stands until they are), and a skip for the whole stream.
//
// All shared state is guarded by the device's lock: the mixer runs with it
// held, and the calls below take it. The lock is recursive, so an end
// callback may start its stream again from inside the mixer.
#include "platform/sound.h"

#include "platform/decoded_sound.h"
#include "platform/sound_device.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace platform {

namespace {

constexpr int alreadyInitialised = 1;

// From device frame `deviceFrame` on, the listener hears stream frame
// `streamFrame` of the stream's start number `play`.
struct Segment {
    int64_t deviceFrame;
    int64_t streamFrame;
    int play;
    bool held = false;  // paused: the stream frame stands
};

}  // namespace

struct SoundStream {
    std::unique_ptr<DecodedSound> sound;
    int64_t cursor = 0;        // the next frame to mix
    int channel = -1;          // -1 while not playing
    int plays = 0;             // starts so far, heard or not
    bool held = false;         // paused: mixes nothing, the cursor stands
    bool starved = false;      // no decoded frame to mix yet: the cursor stands
    StreamEndCallback endCallback = nullptr;
    int userData = 0;
    // The latest starts and seeks; a restart is heard only once the device
    // has played what was mixed before it.
    Segment segments[4] = {};
    int segmentCount = 0;
};

namespace {

struct Channel {
    SoundStream* stream = nullptr;
    float left = 1.0f;
    float right = 1.0f;
};

struct Device {
    bool open = false;
    int rate = 44100;
    bool running = false;
    std::vector<Channel> channels;
    std::vector<std::unique_ptr<SoundStream>> streams;
    int64_t mixedFrames = 0;     // frames handed to the device so far
    int64_t placementFrame = 0;  // the device frame a stream started now begins at
};

// Never destroyed: the library is not closed at the end of a run, and the
// audio thread may still be mixing while the process ends.
Device& device = *new Device;

// Calls fail on the audio thread too (an end callback's start), so the last
// failure is kept under a lock of its own, and never destroyed either.
struct LastFailure {
    std::mutex lock;
    LoadResult result;
};
LastFailure& lastFailure = *new LastFailure;

// Lets the audio thread and the main thread take turns on the shared state.
class DeviceLock {
public:
    DeviceLock() : held(device.open) { if (held) sound_device::lock(); }
    ~DeviceLock() { if (held) sound_device::unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    const bool held;
};

void setLastFailure(const LoadResult& failure) {
    std::lock_guard<std::mutex> hold(lastFailure.lock);
    lastFailure.result = failure;
}

template <typename T>
T fail(const LoadResult& failure, T result) {
    setLastFailure(failure);
    return result;
}

template <typename T>
T fail(int code, T result) {
    return fail(soundLibraryFailure(code), result);
}

// Calls on a stream that failed to open keep the reason it failed.
template <typename T>
T failWithoutStream(T result) {
    if (lastSoundFailure().ok()) return fail(soundInvalidParameter, result);
    return result;
}

int64_t heardDeviceFrame() { return sound_device::heardFrame(device.mixedFrames); }

// The frames decoded so far: the stream's length once it is all decoded.
int64_t decodedFrames(const SoundStream& stream) { return stream.sound->decodedNow().frames; }
int64_t wholeLength(const SoundStream& stream) { return stream.sound->waitFor(INT64_MAX).frames; }

struct StreamFrame {
    int play;
    int64_t frame;
};

// The stream frame heard at device frame `heard`. While none of the starts
// and seeks remembered is heard yet (a stream so short that it starts again
// more often than it is remembered), the earliest stands for it: its start is
// where what is heard leads to, and later than anything heard before.
StreamFrame heardStreamFrame(const SoundStream& stream, int64_t heard) {
    if (stream.channel < 0 || stream.segmentCount == 0) return {stream.plays, stream.cursor};
    for (int i = stream.segmentCount - 1; i >= 0; --i) {
        const Segment& segment = stream.segments[i];
        if (segment.deviceFrame <= heard) {
            const int64_t played = segment.held ? 0 : heard - segment.deviceFrame;
            return {segment.play, std::clamp<int64_t>(segment.streamFrame + played, 0, decodedFrames(stream))};
        }
    }
    return {stream.segments[0].play, stream.segments[0].streamFrame};
}

void addSegment(SoundStream& stream, Segment segment) {
    constexpr int capacity = int(sizeof stream.segments / sizeof stream.segments[0]);
    if (stream.segmentCount == capacity) {
        std::memmove(&stream.segments[0], &stream.segments[1], sizeof(Segment) * (capacity - 1));
        --stream.segmentCount;
    }
    stream.segments[stream.segmentCount++] = segment;
}

int16_t addScaled(int16_t mixed, int16_t sample, float gain) {
    const int sum = int(mixed) + int(float(sample) * gain);
    return int16_t(std::clamp(sum, -32768, 32767));
}

// The stream has played to its end: its channel is free, a start made now
// begins at device frame `placement`, and the end callback may make one.
void endPlay(SoundStream& stream, int64_t placement) {
    device.channels[size_t(stream.channel)].stream = nullptr;
    stream.channel = -1;
    device.placementFrame = placement;
    if (stream.endCallback) stream.endCallback(&stream, nullptr, 0, stream.userData);
}

// The stream goes on from `frame`, heard from device frame `heard` on; starts
// not yet heard are superseded.
void moveStream(SoundStream& stream, int64_t frame, int64_t heard) {
    stream.cursor = frame;
    if (stream.channel < 0) return;
    while (stream.segmentCount > 0 && stream.segments[stream.segmentCount - 1].deviceFrame > heard)
        --stream.segmentCount;
    addSegment(stream, {heard, frame, stream.plays, stream.held});
}

// Where the mixer cannot wait for the decoder (a page), a stream that runs
// out of decoded frames stands, as if paused, until there are more: what is
// heard and the heard frame stay together.
void markStarved(SoundStream& stream, bool starved, int64_t deviceFrame) {
    if (stream.starved == starved) return;
    stream.starved = starved;
    addSegment(stream, {deviceFrame, stream.cursor, stream.plays, starved});
}

void mixChannel(Channel& channel, int16_t* out, int frames) {
    int done = 0;
    while (done < frames && channel.stream && !channel.stream->held) {
        SoundStream& stream = *channel.stream;
        const DecodedSound::Ready ready = stream.sound->readyToMix(stream.cursor + (frames - done));
        const int count = int(std::min<int64_t>(frames - done, ready.frames - stream.cursor));
        const bool starved = count == 0 && !ready.complete;
        markStarved(stream, starved, device.mixedFrames + done);
        if (starved) break;
        stream.sound->read(stream.cursor, count, [&](const int16_t* in, int64_t) {
            for (int i = 0; i < count; ++i) {
                out[(done + i) * 2] = addScaled(out[(done + i) * 2], in[i * 2], channel.left);
                out[(done + i) * 2 + 1] = addScaled(out[(done + i) * 2 + 1], in[i * 2 + 1], channel.right);
            }
        });
        stream.cursor += count;
        done += count;
        if (ready.complete && stream.cursor >= ready.frames) endPlay(stream, device.mixedFrames + done);
    }
}

}  // namespace

int64_t mixSound(int16_t* out, int frames) {
    const int64_t before = device.mixedFrames;
    std::fill(out, out + size_t(frames) * 2, int16_t(0));
    for (Channel& channel : device.channels) mixChannel(channel, out, frames);
    device.mixedFrames += frames;
    device.placementFrame = device.mixedFrames;
    return before;
}

bool initSound(int mixRate, int channels, unsigned) {
    if (device.open) return fail(alreadyInitialised, false);
    if (mixRate <= 0 || channels <= 0) return fail(soundInvalidParameter, false);
    if (!sound_device::open(mixRate)) return fail(soundDeviceFailed, false);
    device = Device{};
    device.rate = mixRate;
    device.channels.resize(size_t(channels));
    device.open = true;
    setLastFailure({});
    return true;
}

SoundStream* openStream(const unsigned char* data, unsigned mode, int length) {
    if (!device.open) return fail(soundNotInitialised, nullptr);
    if (!data || length <= 0 || !(mode & streamFromMemory)) return fail(soundInvalidParameter, nullptr);
    auto stream = std::unique_ptr<SoundStream>(new (std::nothrow) SoundStream);
    if (stream) stream->sound.reset(new (std::nothrow) DecodedSound(data, length, device.rate));
    if (!stream || !stream->sound) return fail(soundOutOfMemory, nullptr);
    // A stream that gives no sound at all fails here, as it always has.
    if (stream->sound->waitFor(1).frames == 0) return fail(stream->sound->result(), nullptr);
    DeviceLock lock;
    device.streams.push_back(std::move(stream));
    return device.streams.back().get();
}

bool setStreamEndCallback(SoundStream* stream, StreamEndCallback callback, int userData) {
    if (!stream) return failWithoutStream(false);
    DeviceLock lock;
    stream->endCallback = callback;
    stream->userData = userData;
    return true;
}

int playStream(int channel, SoundStream* stream) {
    if (!device.open) return fail(soundNotInitialised, -1);
    if (!stream) return failWithoutStream(-1);
    DeviceLock lock;
    if (channel == anyChannel) {
        channel = stream->channel;
        for (size_t i = 0; channel < 0 && i < device.channels.size(); ++i)
            if (!device.channels[i].stream) channel = int(i);
        if (channel < 0) return fail(soundNoFreeChannel, -1);
    }
    if (channel < 0 || channel >= int(device.channels.size())) return fail(soundInvalidParameter, -1);
    if (stream->channel >= 0) device.channels[size_t(stream->channel)].stream = nullptr;
    Channel& target = device.channels[size_t(channel)];
    if (target.stream) target.stream->channel = -1;
    target = Channel{stream, 1.0f, 1.0f};
    stream->channel = channel;
    stream->cursor = 0;
    addSegment(*stream, {device.placementFrame, 0, ++stream->plays, stream->held});
    if (!device.running) {
        sound_device::start(device.mixedFrames);
        device.running = true;
    }
    return channel;
}

bool setPan(int channel, int pan) {
    if (!device.open) return fail(soundNotInitialised, false);
    if (channel < 0 || channel >= int(device.channels.size()) || pan < stereoPan || pan > 255)
        return fail(soundInvalidParameter, false);
    DeviceLock lock;
    Channel& target = device.channels[size_t(channel)];
    target.left = pan == stereoPan ? 1.0f : std::min(1.0f, float(255 - pan) / 127.5f);
    target.right = pan == stereoPan ? 1.0f : std::min(1.0f, float(pan) / 127.5f);
    return true;
}

HeardPosition heardPosition(SoundStream* stream) {
    if (!stream) return {};
    DeviceLock lock;
    const StreamFrame heard = heardStreamFrame(*stream, heardDeviceFrame());
    const DecodedSound::Ready decoded = stream->sound->decodedNow();
    return {heard.play, heard.frame, decoded.complete ? decoded.frames : 0};
}

bool skipStream(SoundStream* stream, int milliseconds) {
    if (!stream) return failWithoutStream(false);
    if (milliseconds < 0) return fail(soundInvalidParameter, false);
    // Outside the lock, so that the mixer can take what is decoded meanwhile.
    const int64_t length = wholeLength(*stream);
    DeviceLock lock;
    const int64_t heardFrame = heardDeviceFrame();
    const StreamFrame heard = heardStreamFrame(*stream, heardFrame);
    // Rounded up, so that a skip from a whole millisecond reads back as one.
    int64_t target = heard.frame + (int64_t(milliseconds) * device.rate + 999) / 1000;
    // Starts already made but not heard yet have passed the ends before them.
    for (int play = heard.play; play < stream->plays; ++play) target = std::max<int64_t>(0, target - length);
    while (target >= length && stream->channel >= 0) {
        target -= length;
        endPlay(*stream, device.mixedFrames);
    }
    moveStream(*stream, std::min(target, length), heardFrame);
    return true;
}

int64_t streamLength(SoundStream* stream) {
    if (!stream) return failWithoutStream(int64_t(-1));
    return wholeLength(*stream);
}

bool seekStream(SoundStream* stream, int64_t frame) {
    if (!stream) return failWithoutStream(false);
    // Outside the lock, so that the mixer can take what is decoded meanwhile.
    const int64_t length = wholeLength(*stream);
    if (frame < 0 || length == 0 || stream->channel < 0) return fail(soundInvalidParameter, false);
    DeviceLock lock;
    stream->cursor = frame % length;
    stream->plays = int(frame / length) + 1;
    // What is heard until the device reaches the new sound is the seek's
    // target: the earliest segment stands for it.
    stream->segmentCount = 0;
    addSegment(*stream, {device.mixedFrames, stream->cursor, stream->plays, stream->held});
    return true;
}

bool pauseStream(SoundStream* stream, bool paused) {
    if (!stream) return failWithoutStream(false);
    DeviceLock lock;
    if (stream->held == paused) return true;
    stream->held = paused;
    if (stream->channel >= 0)
        addSegment(*stream, {device.mixedFrames, stream->cursor, stream->plays, paused || stream->starved});
    return true;
}

bool decodeSound(const unsigned char* data, int length, int rate, std::vector<int16_t>& samples) {
    if (!data || length <= 0 || rate <= 0) return fail(soundInvalidParameter, false);
    samples.clear();
    const DecodedSound sound(data, length, rate);
    const LoadResult result = sound.result();
    if (result.ok()) samples = sound.whole();
    setLastFailure(result);
    return result.ok();
}

LoadResult lastSoundFailure() {
    std::lock_guard<std::mutex> hold(lastFailure.lock);
    return lastFailure.result;
}

void closeSound() {
    if (!device.open) return;
    sound_device::close();
    device = Device{};
}

}  // namespace platform
