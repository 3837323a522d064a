#include "platform/win32/mp3_frames.h"

#include <cstring>

namespace platform {
namespace {

// Every MPEG layer III decoder outputs this many samples before the first one
// the encoder was given; the LAME tag's delay counts only the encoder's.
constexpr int64_t decoderDelay = 529;

struct FrameHeader {
    bool valid = false;
    bool mpeg1 = false;
    int sampleRate = 0;
    int channels = 0;
    int bitRate = 0;
    int bytes = 0;  // with padding
    int samples = 0;
};

FrameHeader frameHeaderAt(const unsigned char* p, size_t left) {
    FrameHeader header;
    if (left < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return header;
    const int version = (p[1] >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    const int layer = (p[1] >> 1) & 3;    // 1 is layer III
    const int bitRateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3) return header;
    static const int mpeg1Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int sampleRates[] = {44100, 48000, 32000};
    header.mpeg1 = version == 3;
    header.sampleRate = sampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    header.bitRate = (header.mpeg1 ? mpeg1Rates : mpeg2Rates)[bitRateIndex] * 1000;
    header.channels = (p[3] >> 6) == 3 ? 1 : 2;
    header.samples = header.mpeg1 ? 1152 : 576;
    header.bytes = header.samples / 8 * header.bitRate / header.sampleRate + ((p[2] >> 1) & 1);
    header.valid = header.bytes > 4;
    return header;
}

uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

size_t id3v2Length(const unsigned char* data, size_t length) {
    if (length < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    const size_t body = size_t(data[6] & 0x7F) << 21 | size_t(data[7] & 0x7F) << 14 | size_t(data[8] & 0x7F) << 7 |
                        size_t(data[9] & 0x7F);
    const size_t footer = (data[5] & 0x10) ? 10 : 0;
    return 10 + body + footer;
}

// A Xing or Info frame carries no sound: the frame count, and in LAME's
// extension the encoder's delay and padding. False when the frame is audio.
bool readXingFrame(const unsigned char* frame, size_t left, const FrameHeader& header, Mp3Layout& layout) {
    const size_t sideInfo = header.mpeg1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
    size_t at = 4 + sideInfo;
    if (at + 8 > left || (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0))
        return false;
    const uint32_t flags = bigEndian32(frame + at + 4);
    at += 8;
    int64_t frames = -1;
    if (flags & 1) {
        if (at + 4 > left) return true;
        frames = bigEndian32(frame + at);
        at += 4;
    }
    if (flags & 2) at += 4;    // byte count
    if (flags & 4) at += 100;  // seek table
    if (flags & 8) at += 4;    // quality
    // The LAME tag: a 9-byte encoder name, then at byte 21 twelve bits of delay and twelve of padding.
    if (frames < 0 || at + 24 > left || std::memcmp(frame + at, "LAME", 4) != 0) return true;
    const unsigned char* gap = frame + at + 21;
    const int64_t delay = int64_t(gap[0]) << 4 | gap[1] >> 4;
    const int64_t padding = int64_t(gap[1] & 0x0F) << 8 | gap[2];
    const int64_t total = frames * header.samples - delay - padding;
    if (total <= 0) return true;
    layout.skipSamples = delay + decoderDelay;
    layout.keepSamples = total;
    return true;
}

}  // namespace

Mp3Layout readMp3Layout(const unsigned char* data, size_t length) {
    Mp3Layout layout;
    for (size_t at = id3v2Length(data, length); at + 4 <= length; ++at) {
        const FrameHeader header = frameHeaderAt(data + at, length - at);
        if (!header.valid) continue;
        const size_t next = at + size_t(header.bytes);
        // A frame that ends the data is taken on its own; otherwise the next one must follow.
        if (next < length && !frameHeaderAt(data + next, length - next).valid) continue;
        if (next <= length && readXingFrame(data + at, length - at, header, layout)) {
            at = next - 1;  // the search goes on at the next frame
            continue;
        }
        layout.audioStart = at;
        layout.sampleRate = header.sampleRate;
        layout.channels = header.channels;
        layout.bitRate = header.bitRate;
        layout.frameBytes = header.samples / 8 * header.bitRate / header.sampleRate;
        return layout;
    }
    return Mp3Layout{};
}

}  // namespace platform
