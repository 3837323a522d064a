/*
 * Makes the sound files and folders that tests play from, and counts the end lines in printed
 * output. The tone is first written as a plain WAV through the byte helpers, then encoded by lame
 * in a shell, and the WAV is removed again, so that only the MP3 stays.
 */
#include "support/mp3_fixture.h"

#include "support/shell_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// Low byte first, as RIFF wants, whatever the host's own order; put32 relies on it.
void put16(std::ofstream& out, uint16_t value) {
    out.put(char(value & 0xFF));
    out.put(char(value >> 8));
}

void put32(std::ofstream& out, uint32_t value) {
    put16(out, uint16_t(value & 0xFFFF));
    put16(out, uint16_t(value >> 16));
}

void writeToneWav(const std::string& path, double seconds, int rate, int channels) {
    const uint32_t frames = uint32_t(seconds * rate);
    // Two bytes a sample: 0.5 s of stereo at 44100 Hz is 22050 frames, 88200 bytes.
    const uint32_t dataBytes = frames * uint32_t(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
    put32(out, 36 + dataBytes);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * channels * 2));
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out << "data";
    put32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto sample = int16_t(std::lround(12000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate)));
        for (int c = 0; c < channels; ++c) put16(out, uint16_t(sample));
    }
}

}  // namespace

bool writeToneMp3(const std::string& path, double seconds, int rate, int channels) {
    // Asked first, so that no WAV is written when lame is missing.
    if (runShellCommand("command -v lame >/dev/null 2>&1") != 0) return false;
    const std::string wav = path + ".wav";
    writeToneWav(wav, seconds, rate, channels);
    const std::string command = "lame --quiet -b 128 '" + shellPath(wav) + "' '" + shellPath(path) + "'";
    const bool encoded = runShellCommand(command) == 0;
    std::filesystem::remove(wav);
    return encoded;
}

std::string makeDataDirectory(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(testDirectory()) / name;
    // Emptied first, so that nothing left by an earlier call with this name remains.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    return dir.string();
}

int streamEnds(const std::string& printed) {
    const std::string line = "\nSTREAM ENDED!!\n";
    int found = 0;
    // The search goes on behind the whole match, so two end lines that share one newline count
    // once.
    for (size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + line.size())) ++found;
    return found;
}
