// Bringing decoded sound to the device's format, for every backend.
#include "platform/sound_device.h"

#include <algorithm>
#include <cmath>

namespace platform::sound_device {

// Brings samples to stereo at the wanted rate, adding them after what `pcm` already holds. At
// equal rates frames are copied, mono to both sides; otherwise each output frame blends two
// neighbouring input frames. Interpolation starts afresh with each call.
void appendAtRate(const int16_t* samples, int64_t frames, int channels, int fileRate, int rate,
                  std::vector<int16_t>& pcm) {
    if (frames <= 0) return;
    const size_t start = pcm.size();
    if (fileRate == rate && channels == 2) {
        pcm.insert(pcm.end(), samples, samples + frames * 2);
        return;
    }
    if (fileRate == rate) {
        pcm.resize(start + size_t(frames) * 2);
        for (int64_t i = 0; i < frames; ++i) pcm[start + size_t(i) * 2] = pcm[start + size_t(i) * 2 + 1] = samples[i];
        return;
    }
    const auto sample = [&](int64_t frame, int side) {
        // The blend can ask for one frame past the end: 2 frames taken from 22050 to 44100 put
        // output 3 at position 1.5, so frame 1 stands in for frame 2.
        frame = std::min(frame, frames - 1);
        return samples[size_t(frame * channels + (channels == 2 ? side : 0))];
    };
    // Rounded down: 3 frames from 48000 to 44100 give 2.
    const int64_t count = frames * rate / fileRate;
    pcm.resize(start + size_t(count) * 2);
    for (int64_t i = 0; i < count; ++i) {
        const double position = double(i) * fileRate / rate;
        const auto whole = int64_t(position);
        const double fraction = position - double(whole);
        for (int side = 0; side < 2; ++side)
            pcm[start + size_t(i) * 2 + side] = int16_t(
                std::lround(double(sample(whole, side)) * (1.0 - fraction) + double(sample(whole + 1, side)) * fraction));
    }
}

}  // namespace platform::sound_device
