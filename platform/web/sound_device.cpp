// Sound through Web Audio: a script processor pulls the mixed frames on the
// page's thread, and the frame heard is the audio context's output timestamp
// advanced by performance.now() (AudioContext.currentTime moves in steps of
// 9-20 ms and runs ahead of what is heard). MP3 through the browser's own
// decoder (decodeAudioData), resampled by it to the device's rate, in pieces
// where the file allows (platform/web/mp3_pieces.js): the sound plays from
// its first piece while the rest decodes.
#include "platform/sound_device.h"

#include "platform/decoded_sound.h"
#include "platform/sound.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::sound_device {

namespace {

constexpr int bufferFrames = 2048;
int lockDepth = 0;
int64_t lastHeard = 0;
std::vector<int16_t> mixBuffer(size_t(bufferFrames) * 2);

// Takes the context the page made while the start-up box waited (making
// one takes a quarter of a second or more) where it has the rate.
EM_JS(int, openContext, (int rate), {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return 0;
    const early = Module.helix7EarlyContext;
    Module.helix7EarlyContext = null;
    if (early && early.sampleRate !== rate) early.close();
    try {
        const context = early && early.sampleRate === rate ? early : new AudioContextClass({sampleRate: rate});
        Module.helix7Sound = {context, node: null, startTime: 0};
        Module.helix7Sound.context.suspend();
        return 1;
    } catch (error) {
        return 0;
    }
});

EM_JS(void, startProcessor, (int frames), {
    const sound = Module.helix7Sound;
    const node = sound.context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = event => {
        const pcm = _helix7_web_mix(frames);
        const left = event.outputBuffer.getChannelData(0), right = event.outputBuffer.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            left[i] = HEAP16[(pcm >> 1) + 2 * i] / 32768;
            right[i] = HEAP16[(pcm >> 1) + 2 * i + 1] / 32768;
        }
    };
    node.connect(sound.context.destination);
    sound.node = node;
    sound.context.resume();
    sound.startTime = sound.context.currentTime;
    sound.startedAt = performance.now();
});

EM_JS(void, closeContext, (), {
    const sound = Module.helix7Sound;
    if (!sound) return;
    if (sound.node) { sound.node.onaudioprocess = null; sound.node.disconnect(); }
    sound.context.close();
    Module.helix7Sound = null;
});

// Seconds of output heard since the processor started.
EM_JS(double, heardSeconds, (), {
    const sound = Module.helix7Sound;
    if (!sound || !sound.node) return 0;
    const stamp = sound.context.getOutputTimestamp();
    if (stamp.contextTime === undefined) return sound.context.currentTime - sound.startTime;
    // A context made before the start (while the start-up box waited) keeps
    // its last timestamp from then until it runs again: nothing heard yet.
    if (stamp.performanceTime < sound.startedAt) return 0;
    return stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000 - sound.startTime;
});

// Starts decoding the MP3 (platform/web/mp3_pieces.js), or takes the
// decoding the page started on the same bytes already (index.html:
// decodeEarly); a handle for the calls below.
EM_JS(int, startDecoding, (const unsigned char* data, int length, int rate), {
    const source = HEAPU8.subarray(data, data + length);
    const early = Module.helix7EarlyDecodes || [];
    const index = early.findIndex(entry => entry.rate === rate && entry.bytes.length === length &&
                                           entry.bytes.every((byte, i) => byte === source[i]));
    const decoding = index >= 0 ? early.splice(index, 1)[0].decoding : helix7Mp3.decode(source.slice(), rate);
    Module.helix7Decodings = Module.helix7Decodings || [];
    Module.helix7Decodings.push({decoding, piece: 0, from: 0});
    return Module.helix7Decodings.length - 1;
});

// Until there are decoded frames not taken yet, or the decoding has ended.
EM_ASYNC_JS(void, awaitDecoded, (int handle), {
    const taker = Module.helix7Decodings[handle];
    if (taker.piece < taker.decoding.pieces.length || taker.decoding.ended) return;
    await taker.decoding.changed();
});

// Copies up to `frames` decoded frames not taken yet into `out` as 16-bit
// stereo; how many.
EM_JS(int, takeDecoded, (int handle, int16_t* out, int frames), {
    const taker = Module.helix7Decodings[handle];
    const piece = taker.decoding.pieces[taker.piece];
    if (!piece) return 0;
    const count = Math.min(frames, piece.left.length - taker.from);
    const left = piece.left.subarray(taker.from, taker.from + count);
    const right = piece.right.subarray(taker.from, taker.from + count);
    const pcm = HEAP16.subarray(out >> 1, (out >> 1) + 2 * count);
    for (let i = 0; i < count; ++i) {
        const l = Math.round(left[i] * 32768), r = Math.round(right[i] * 32768);
        pcm[2 * i] = l < -32768 ? -32768 : l > 32767 ? 32767 : l;
        pcm[2 * i + 1] = r < -32768 ? -32768 : r > 32767 ? 32767 : r;
    }
    taker.from += count;
    if (taker.from === piece.left.length) {
        taker.decoding.pieces[taker.piece++] = null;
        taker.from = 0;
    }
    return count;
});

// The frames the decoding will give where the file says, else 0.
EM_JS(double, expectedFrames, (int handle), { return Module.helix7Decodings[handle].decoding.length; });

// 0 while frames are still to come, 1 once all are taken, -1 when the
// browser could decode nothing.
EM_JS(int, decodingState, (int handle), {
    const taker = Module.helix7Decodings[handle];
    if (taker.decoding.failed) return -1;
    return taker.decoding.ended && taker.piece === taker.decoding.pieces.length ? 1 : 0;
});

EM_JS(void, endDecoding, (int handle), { Module.helix7Decodings[handle] = null; });

// One decoding's frames, taken a bounded chunk at a time, so that no call
// holds the page (and the sound, which plays from it) for long.
class Decoding {
public:
    Decoding(const unsigned char* data, int length, int rate)
        : handle(startDecoding(data, length, rate)), chunk(size_t(chunkFrames) * 2) {}
    ~Decoding() { endDecoding(handle); }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    int id() const { return handle; }

    std::optional<LoadResult> take(DecodedSound& sound, bool wait) {
        if (wait) awaitDecoded(handle);
        const int frames = takeDecoded(handle, chunk.data(), chunkFrames);
        if (frames > 0 && !sound.append(chunk.data(), frames)) return LoadResult{};
        const int state = decodingState(handle);
        if (state == 0) return std::nullopt;
        return state > 0 ? LoadResult{} : soundLibraryFailure(soundUnknownFormat);
    }

private:
    static constexpr int chunkFrames = 65536;
    const int handle;
    std::vector<int16_t> chunk;
};

// The frame the clock last read, and when it was first read (the show's
// first frame), for the page's tests and benchmark.
EM_JS(void, showHeardFrame, (double frame), {
    Module.helix7HeardFrame = frame;
    Module.helix7FirstFrameAt = Module.helix7FirstFrameAt || performance.now();
});

int rateNow = 44100;

}  // namespace

bool open(int rate) {
    rateNow = rate;
    lastHeard = 0;
    return openContext(rate) != 0;
}

void start(int64_t) { startProcessor(bufferFrames); }

void close() { closeContext(); }

void lock() { ++lockDepth; }
void unlock() { --lockDepth; }

// The script processor's output is heard one buffer after it is handed over.
int64_t heardFrame(int64_t mixedFrames) {
    const int64_t heard = int64_t(heardSeconds() * rateNow) - bufferFrames;
    lastHeard = std::clamp(heard, lastHeard, std::max(lastHeard, mixedFrames));
    showHeardFrame(double(lastHeard));
    return lastHeard;
}

bool decodesOnAThread() { return false; }

// Returns once the first frames are in (a piece of a few seconds, or the
// whole sound where it cannot be cut); the rest is taken as it is decoded.
LoadResult decodeMp3(const unsigned char* data, int length, int rate, DecodedSound& sound) {
    if (!data || length <= 0) return soundLibraryFailure(soundUnknownFormat);
    auto decoding = std::make_shared<Decoding>(data, length, rate);
    sound.reserve(size_t(expectedFrames(decoding->id())) * 2);
    if (std::optional<LoadResult> result = decoding->take(sound, true)) return *result;
    sound.decodeRestWith([decoding](DecodedSound& rest, bool wait) { return decoding->take(rest, wait); });
    return {};
}

}  // namespace platform::sound_device

// Called by the script processor: mixes the next frames, or silence while
// the engine holds the sound's lock (it waits for the page inside it).
extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* helix7_web_mix(int frames) {
    using namespace platform::sound_device;
    if (lockDepth > 0) {
        std::fill(mixBuffer.begin(), mixBuffer.end(), int16_t(0));
    } else {
        lock();
        platform::mixSound(mixBuffer.data(), frames);
        unlock();
    }
    return mixBuffer.data();
}
