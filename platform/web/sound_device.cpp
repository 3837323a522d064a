// Sound through Web Audio: a script processor pulls the mixed frames on the
// page's thread, and the frame heard is the audio context's output timestamp
// advanced by performance.now() (AudioContext.currentTime moves in steps of
// 9-20 ms and runs ahead of what is heard). MP3 through the browser's own
// decoder (decodeAudioData), resampled by it to the device's rate.
#include "platform/sound_device.h"

#include "platform/decoded_sound.h"
#include "platform/sound.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::sound_device {

namespace {

constexpr int bufferFrames = 2048;
int lockDepth = 0;
int64_t lastHeard = 0;
std::vector<int16_t> mixBuffer(size_t(bufferFrames) * 2);

EM_JS(int, openContext, (int rate), {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return 0;
    try {
        Module.helix7Sound = {context: new AudioContextClass({sampleRate: rate}), node: null, startTime: 0};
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
    return stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000 - sound.startTime;
});

// Decodes the MP3 into Module.helix7Decoded (one buffer per channel); its
// frame count, or a negative count when the browser cannot decode it. The
// page may have started on the same bytes already (index.html: decodeEarly).
EM_ASYNC_JS(int, decodeMp3InBrowser, (const unsigned char* data, int length, int rate), {
    const source = HEAPU8.subarray(data, data + length);
    const early = Module.helix7EarlyDecodes || [];
    const index = early.findIndex(entry => entry.rate === rate && entry.bytes.length === length &&
                                           entry.bytes.every((byte, i) => byte === source[i]));
    let decoded = null;
    if (index >= 0) {
        decoded = await early.splice(index, 1)[0].decoded;
    } else {
        try {
            decoded = await new OfflineAudioContext(2, 1, rate).decodeAudioData(source.slice().buffer);
        } catch (error) {
        }
    }
    if (!decoded) return -1;
    Module.helix7Decoded = decoded;
    return decoded.length;
});

// Copies `frames` decoded frames from `from` into `out` as 16-bit stereo.
EM_JS(void, copyDecoded, (int from, int frames, int16_t* out), {
    const decoded = Module.helix7Decoded;
    const left = decoded.getChannelData(0);
    const right = decoded.numberOfChannels > 1 ? decoded.getChannelData(1) : left;
    const sample = value => Math.max(-32768, Math.min(32767, Math.round(value * 32768)));
    for (let i = 0; i < frames; ++i) {
        HEAP16[(out >> 1) + 2 * i] = sample(left[from + i]);
        HEAP16[(out >> 1) + 2 * i + 1] = sample(right[from + i]);
    }
});

EM_JS(void, dropDecoded, (), { Module.helix7Decoded = null; });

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

LoadResult decodeMp3(const unsigned char* data, int length, int rate, DecodedSound& sound) {
    if (!data || length <= 0) return soundLibraryFailure(soundUnknownFormat);
    const int frames = decodeMp3InBrowser(data, length, rate);
    if (frames < 0) return soundLibraryFailure(soundUnknownFormat);
    constexpr int chunkFrames = 65536;
    std::vector<int16_t> chunk(size_t(chunkFrames) * 2);
    sound.reserve(size_t(frames) * 2);
    for (int from = 0; from < frames; from += chunkFrames) {
        const int count = std::min(chunkFrames, frames - from);
        copyDecoded(from, count, chunk.data());
        if (!sound.append(chunk.data(), count)) break;
    }
    dropDecoded();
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
