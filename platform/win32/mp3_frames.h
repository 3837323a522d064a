// What the Audio Compression Manager needs to know of an MP3 before it
// decodes one: where the first audio frame starts, its sample rate, channels
// and bit rate, and (from the encoder's LAME tag) how many samples of the
// decoded sound are the encoder's and the decoder's delay and padding.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

struct Mp3Layout {
    size_t audioStart = 0;  // the first audio frame, after any ID3v2 tag and the LAME/Xing frame
    int sampleRate = 0;     // 0: no MPEG layer III frame was found
    int channels = 0;
    int bitRate = 0;        // bits per second of the first audio frame
    int frameBytes = 0;     // the first audio frame's size, without padding
    // From the LAME tag; when there is none, the whole decoded sound is kept.
    int64_t skipSamples = 0;   // decoded samples (per channel) before the first of the sound
    int64_t keepSamples = -1;  // the sound's length in samples, -1 when unknown
};

// Finds the first MPEG layer III frame that the next frame confirms (a lone
// sync pattern inside a tag is not a frame).
Mp3Layout readMp3Layout(const unsigned char* data, size_t length);

}  // namespace platform
