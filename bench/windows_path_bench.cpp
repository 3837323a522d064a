// Finding a name as Windows would: the cost of a name that exists as spelled
// (one stat), of a last component in another letter case in folders of 1,000
// and 99,000 files, of 50 folders deep all in another case, and of the
// bound: a folder larger than the entry limit is read up to the limit, then given up on.
//
//   build/bench/windows_path_bench
#include "platform/windows_path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path root = fs::temp_directory_path() / ("helix7-path-bench-" + std::to_string(getpid()));

// A folder of `count` empty files f0 ... f<count - 1>.
fs::path crowd(int count) {
    const fs::path folder = root / ("crowd" + std::to_string(count));
    if (fs::exists(folder)) return folder;
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) std::ofstream(folder / ("f" + std::to_string(i)));
    return folder;
}

void resolve(benchmark::State& state, const std::string& named, platform::PathMatch expected) {
    for (auto _ : state) {
        const platform::ResolvedPath resolved = platform::resolveWindowsPath(named);
        if (resolved.match != expected) state.SkipWithError(("unexpected result for " + named).c_str());
        benchmark::DoNotOptimize(resolved);
    }
}

void exactName(benchmark::State& state) {
    resolve(state, (crowd(1000) / "f500").string(), platform::PathMatch::exact);
}

void otherCase(benchmark::State& state) {
    resolve(state, (crowd(int(state.range(0))) / "F500").string(), platform::PathMatch::windowsOnly);
}

void deepOtherCase(benchmark::State& state) {
    fs::path chain = root / "chain";
    std::string named = chain.string();
    for (int level = 0; level < 50; ++level) {
        chain /= "d";
        named += "\\D";
    }
    fs::create_directories(chain);
    resolve(state, named, platform::PathMatch::windowsOnly);
}

void pastTheEntryLimit(benchmark::State& state) {
    resolve(state, (crowd(int(platform::windowsPathEntryLimit) + 10000) / "F500").string(),
            platform::PathMatch::tooManyEntries);
}

BENCHMARK(exactName)->Unit(benchmark::kMicrosecond);
BENCHMARK(otherCase)->Arg(1000)->Arg(99000)->Unit(benchmark::kMicrosecond);
BENCHMARK(deepOtherCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(pastTheEntryLimit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
