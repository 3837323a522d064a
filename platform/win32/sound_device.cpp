// The sound device with waveOut, and MP3 decoding with the Audio Compression
// Manager's MPEG layer III codec (the one Windows ships).
//
// waveOut plays a ring of buffers; a thread of ours refills each one the
// device has played, mixing with the lock held. The frame heard is the
// device's own play position.
//
// The codec decodes at the file's rate and channel count, and keeps the
// encoder's delay and padding: the samples before and after the sound are
// cut as the file's LAME tag says (as libmpg123 does on the other backend),
// then the sound is made stereo and brought to the device's rate.
#include "platform/sound_device.h"

#include "platform/decoded_sound.h"
#include "platform/sound.h"
#include "platform/win32/mp3_frames.h"

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

namespace platform::sound_device {
namespace {

constexpr int bufferCount = 4;
constexpr int bufferFrames = 1024;

struct Output {
    HWAVEOUT handle = nullptr;
    HANDLE bufferDone = nullptr;  // signalled by the device whenever a buffer has played
    WAVEHDR headers[bufferCount] = {};
    std::vector<int16_t> samples[bufferCount];
    std::thread refiller;
    std::atomic<bool> stopping{false};
    CRITICAL_SECTION mixing;
};

Output& output = *new Output;  // never destroyed, like the streams

void mixAndWrite(WAVEHDR& header) {
    lock();
    mixSound(reinterpret_cast<int16_t*>(header.lpData), bufferFrames);
    unlock();
    waveOutWrite(output.handle, &header, sizeof header);
}

void refill() {
    while (!output.stopping) {
        WaitForSingleObject(output.bufferDone, 50);
        for (WAVEHDR& header : output.headers)
            if ((header.dwFlags & WHDR_DONE) && !output.stopping) mixAndWrite(header);
    }
}

// Decodes `length` bytes of MP3 frames at the file's rate and channels.
int decodeWithAcm(const unsigned char* data, size_t length, const Mp3Layout& layout, std::vector<int16_t>& decoded) {
    MPEGLAYER3WAVEFORMAT source{};
    source.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    source.wfx.nChannels = WORD(layout.channels);
    source.wfx.nSamplesPerSec = DWORD(layout.sampleRate);
    source.wfx.nAvgBytesPerSec = DWORD(layout.bitRate / 8);
    source.wfx.nBlockAlign = 1;
    source.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    source.wID = MPEGLAYER3_ID_MPEG;
    source.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    source.nBlockSize = WORD(layout.frameBytes);
    source.nFramesPerBlock = 1;
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = WORD(layout.channels);
    pcm.nSamplesPerSec = DWORD(layout.sampleRate);
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = WORD(2 * layout.channels);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, &source.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
        return soundUnknownFormat;
    constexpr DWORD chunk = 16384;
    DWORD outputBytes = 0;
    std::vector<BYTE> in(chunk);
    if (acmStreamSize(stream, chunk, &outputBytes, ACM_STREAMSIZEF_SOURCE) != 0 || outputBytes == 0) {
        acmStreamClose(stream, 0);
        return soundUnknownFormat;
    }
    std::vector<BYTE> out(outputBytes);
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = in.data();
    header.cbSrcLength = chunk;
    header.pbDst = out.data();
    header.cbDstLength = outputBytes;
    if (acmStreamPrepareHeader(stream, &header, 0) != 0) {
        acmStreamClose(stream, 0);
        return soundUnknownFormat;
    }
    int code = soundOk;
    size_t done = 0;
    DWORD pending = 0;  // source bytes the codec left for the next call
    for (;;) {
        const DWORD fresh = DWORD(std::min<size_t>(chunk - pending, length - done));
        std::copy_n(data + done, fresh, in.data() + pending);
        done += fresh;
        header.cbSrcLength = pending + fresh;
        const bool last = done == length;
        if (acmStreamConvert(stream, &header, last ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN) != 0) {
            code = soundUnknownFormat;
            break;
        }
        try {
            const auto* samples = reinterpret_cast<const int16_t*>(out.data());
            decoded.insert(decoded.end(), samples, samples + header.cbDstLengthUsed / 2);
        } catch (const std::bad_alloc&) {
            code = soundOutOfMemory;
            break;
        }
        pending = header.cbSrcLength - header.cbSrcLengthUsed;
        std::copy_n(in.data() + header.cbSrcLengthUsed, pending, in.data());
        // At the end the codec is called until it has nothing more to give;
        // before it, a full buffer that it takes nothing of is a damaged stream.
        if (last ? header.cbDstLengthUsed == 0 : header.cbSrcLengthUsed == 0 && fresh == 0) break;
    }
    header.cbSrcLength = chunk;
    acmStreamUnprepareHeader(stream, &header, 0);
    acmStreamClose(stream, 0);
    return code;
}

// The cut sound, stereo at `rate`.
void toDeviceFormat(const std::vector<int16_t>& decoded, const Mp3Layout& layout, int rate, std::vector<int16_t>& pcm) {
    const int64_t available = int64_t(decoded.size()) / layout.channels;
    const int64_t first = std::min(layout.skipSamples, available);
    const int64_t count = layout.keepSamples < 0 ? available - first : std::min(layout.keepSamples, available - first);
    appendAtRate(decoded.data() + first * layout.channels, count, layout.channels, layout.sampleRate, rate, pcm);
}

}  // namespace

bool open(int rate) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = DWORD(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = format.nSamplesPerSec * 4;
    output.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!output.bufferDone) return false;
    if (waveOutOpen(&output.handle, WAVE_MAPPER, &format, DWORD_PTR(output.bufferDone), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        CloseHandle(output.bufferDone);
        output.handle = nullptr;
        return false;
    }
    InitializeCriticalSection(&output.mixing);
    for (int i = 0; i < bufferCount; ++i) {
        output.samples[i].assign(size_t(bufferFrames) * 2, 0);
        output.headers[i] = WAVEHDR{};
        output.headers[i].lpData = reinterpret_cast<LPSTR>(output.samples[i].data());
        output.headers[i].dwBufferLength = bufferFrames * 4;
        waveOutPrepareHeader(output.handle, &output.headers[i], sizeof(WAVEHDR));
    }
    return true;
}

void start(int64_t) {
    for (WAVEHDR& header : output.headers) mixAndWrite(header);
    output.stopping = false;
    output.refiller = std::thread(refill);
}

void close() {
    output.stopping = true;
    if (output.refiller.joinable()) output.refiller.join();
    waveOutReset(output.handle);
    for (WAVEHDR& header : output.headers) waveOutUnprepareHeader(output.handle, &header, sizeof header);
    waveOutClose(output.handle);
    output.handle = nullptr;
    CloseHandle(output.bufferDone);
    DeleteCriticalSection(&output.mixing);
}

void lock() { EnterCriticalSection(&output.mixing); }
void unlock() { LeaveCriticalSection(&output.mixing); }

int64_t heardFrame(int64_t mixedFrames) {
    MMTIME position{};
    position.wType = TIME_SAMPLES;
    if (waveOutGetPosition(output.handle, &position, sizeof position) != MMSYSERR_NOERROR ||
        position.wType != TIME_SAMPLES)
        return std::max<int64_t>(0, mixedFrames - int64_t(bufferCount) * bufferFrames);
    // The count is 32 bits wide: it wraps after 27 hours at 44.1 kHz, and is
    // followed across the wrap from the frames handed over.
    const int64_t wraps = std::max<int64_t>(0, mixedFrames - int64_t(position.u.sample)) >> 32;
    return (wraps << 32) + int64_t(position.u.sample);
}

// The codec and the cut of the delay and padding want the whole stream, so
// the sound is handed over at once when it is all decoded.
bool decodesOnAThread() { return true; }

LoadResult decodeMp3(const unsigned char* data, int length, int rate, DecodedSound& sound) {
    const Mp3Layout layout = readMp3Layout(data, size_t(length));
    if (layout.sampleRate == 0) return soundLibraryFailure(soundUnknownFormat);
    std::vector<int16_t> decoded;
    const int code = decodeWithAcm(data + layout.audioStart, size_t(length) - layout.audioStart, layout, decoded);
    if (code != soundOk) return soundLibraryFailure(code);
    if (decoded.empty()) return soundLibraryFailure(soundUnknownFormat);
    try {
        std::vector<int16_t> pcm;
        toDeviceFormat(decoded, layout, rate, pcm);
        sound.append(pcm.data(), int64_t(pcm.size() / 2));
    } catch (const std::bad_alloc&) {
        return soundLibraryFailure(soundOutOfMemory);
    }
    return {};
}

}  // namespace platform::sound_device
