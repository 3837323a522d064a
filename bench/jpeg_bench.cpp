// JPEG decoding: a 2048 x 2048 picture through the texture loader's decode
// path (header, then whole picture to RGB rows, bottom row first) against
// libjpeg-turbo's own djpeg on the same file. djpeg runs as a process of its
// own: its wall time includes starting it, and its CPU time is read from the
// resources of finished children, which holds on a busy machine as well.
//
//   build/bench/jpeg_bench
#include "platform/jpeg.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string picture;
struct Figures {
    double wallMs = 0.0;
    double cpuMs = 0.0;
};
Figures decodePathFigures, djpegFigures;

using Clock = std::chrono::steady_clock;

double ownCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](timeval t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A test pattern with noise, so that it compresses like a photograph.
bool makePicture(const std::string& dir) {
    const std::string ppm = dir + "/picture.ppm";
    picture = dir + "/picture.jpg";
    const std::string command = "ffmpeg -loglevel error -f lavfi -i testsrc2=size=2048x2048 -vf noise=alls=12:allf=u "
                                "-frames:v 1 -y " + ppm + " && cjpeg -quality 90 -outfile " + picture + " " + ppm;
    return std::system(command.c_str()) == 0;
}

Figures perIteration(const benchmark::State& state, Clock::duration wall, double cpuMs) {
    const double n = double(state.iterations());
    return {std::chrono::duration<double, std::milli>(wall).count() / n, cpuMs / n};
}

void decodePath(benchmark::State& state) {
    std::vector<unsigned char> rgb;
    Clock::duration total{};
    const double cpuStart = ownCpuMs();
    for (auto _ : state) {
        const auto start = Clock::now();
        const platform::JpegHeader header = platform::readJpegHeader(picture.c_str());
        rgb.resize(size_t(header.width) * size_t(header.height) * 3);
        if (!platform::decodeJpeg(picture.c_str(), rgb.data(), header.width, header.height))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(rgb.data());
        total += Clock::now() - start;
    }
    decodePathFigures = perIteration(state, total, ownCpuMs() - cpuStart);
}

void djpeg(benchmark::State& state) {
    const std::string command = "djpeg -outfile /dev/null " + picture;
    Clock::duration total{};
    const double cpuStart = childrenCpuMs();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
        total += Clock::now() - start;
    }
    djpegFigures = perIteration(state, total, childrenCpuMs() - cpuStart);
}

BENCHMARK(decodePath)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(djpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/helix7-jpeg-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir || !makePicture(dir)) {
        std::fprintf(stderr, "jpeg_bench: could not make the picture with ffmpeg and cjpeg\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (djpegFigures.wallMs > 0.0 && djpegFigures.cpuMs > 0.0) {
        std::printf("wall time: decode path %.2f ms, djpeg %.2f ms, ratio %.2f\n", decodePathFigures.wallMs,
                    djpegFigures.wallMs, decodePathFigures.wallMs / djpegFigures.wallMs);
        std::printf("CPU time:  decode path %.2f ms, djpeg %.2f ms, ratio %.2f (goal at most 1.3)\n",
                    decodePathFigures.cpuMs, djpegFigures.cpuMs, decodePathFigures.cpuMs / djpegFigures.cpuMs);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
