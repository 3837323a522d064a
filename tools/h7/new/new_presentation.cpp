// h7 new: a presentation that plays at once, for an author to start from: the
// player's fixed files, a world and a short commented script.
#include "media/soundtrack_file.h"
#include "platform/file_bytes.h"
#include "platform/sound.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/new/starter_content.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* about =
    "usage: h7 new [-C] DIR [--music FILE] [--model FILE]\n"
    "\n"
    "Writes a new presentation into DIR (made when missing; it must not hold one\n"
    "already) that plays at once: data/errortest.qms, a short commented script\n"
    "with endShow and tempo lines; data/1.mp3, the soundtrack; data/font.jpg, the\n"
    "font sheet; data/licht.jpg, the light picture; and one world in data/worlds/.\n";

constexpr const char* after =
    "\n"
    "Needs lame for the generated soundtrack. Exit status 1 when a file cannot be\n"
    "made.\n";

constexpr int starterBars = 8;

struct NewOptions {
    std::string directory;
    std::string music;
    std::string model;
};

// A file named on the command line, made absolute before anything moves.
Option inputFile(const char* name, const char* help, std::string& target) {
    return custom(name, "FILE", help, [&target](const char* value, std::string&) {
        target = fs::absolute(value).string();
        return true;
    });
}

std::optional<int> readOptions(int argc, char** argv, NewOptions& options) {
    const char* directory = nullptr;
    const Option table[] = {
        text("-C", "DIR", "the folder to write the presentation into (or DIR alone)", directory),
        inputFile("--music",
                  "the soundtrack, an MP3 copied as it is (default: a generated\n"
                  "loop of 8 bars at 120 beats a minute); the show is as long",
                  options.music),
        inputFile("--model",
                  "the world, imported from a 3D model as h7 world import does\n"
                  "(default: a cube)",
                  options.model),
    };
    const char* positional = nullptr;
    const Command command{.name = "new", .about = about, .options = table, .argumentName = "DIR",
                          .argument = &positional, .after = after};
    if (const std::optional<int> status = readArguments(command, argc, argv)) return status;
    if (directory && positional) return usageError("new", "DIR given twice (-C and alone)");
    if (!directory && !positional) return usageError("new", "missing DIR");
    options.directory = directory ? directory : positional;
    return std::nullopt;
}

// The length of the MP3 as the player decodes it, in seconds; 0 when it does
// not decode (after saying so).
double musicSeconds(const std::string& path) {
    const FileBytes file = readWholeFile(path.c_str(), INT_MAX);
    std::vector<int16_t> samples;
    if (file.result.ok() && !file.empty() &&
        platform::decodeSound(file.data(), int(file.size), soundtrackRate, samples) && !samples.empty())
        return double(samples.size() / 2) / soundtrackRate;
    std::fprintf(stderr, "h7: %s is not an MP3 the player can play\n", path.c_str());
    return 0;
}

std::string scriptText(const std::string& world, double seconds) {
    char end[32];
    std::snprintf(end, sizeof end, "%.3f", std::floor(seconds * 1000.0) / 1000.0);
    const int beatsPerBar = 4;
    return "# A helix7 presentation made by h7 new. Times are seconds of the soundtrack\n"
           "# data/1.mp3. docs/script.md describes every keyword; h7 check finds mistakes,\n"
           "# h7 preview plays the show and reloads it whenever this file is saved.\n"
           "#\n"
           "# The show ends here (without this line it would run 186 s).\n"
           "endShow " + std::string(end) + "\n"
           "# " + std::to_string(starterTempo) + " beats a minute, " + std::to_string(beatsPerBar) +
           " to the bar: the preview counts bars and beats,\n"
           "# the timeline draws the bars.\n"
           "tempo " + std::to_string(starterTempo) + " " + std::to_string(beatsPerBar) + "\n"
           "marker 0 start\n"
           "#\n"
           "# The world, loaded at start-up; its camera 0 and its light frame it.\n"
           "createScene 0 " + world + "\n"
           "# Background colour from 0 s (red, green, blue from 0 to 1).\n"
           "clearColor 0 0.04 0.05 0.1\n"
           "useCamera 0 0 0\n"
           "# Draw the world for the whole show.\n"
           "playScene 0 0 " + std::string(end) + "\n"
           "# A white ring on the second bar.\n"
           "circleflash 2 3 : 0 3\n";
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (file) return true;
    std::fprintf(stderr, "h7: cannot write %s\n", path.c_str());
    return false;
}

// The world from the model (or the starter cube) through h7 world import.
bool importWorld(const NewOptions& options, const std::string& world) {
    std::string model = options.model;
    if (model.empty()) {
        model = (fs::path(options.directory) / "data/worlds/starter.obj").string();
        if (!writeStarterModel(model)) return false;
    }
    std::vector<std::string> arguments = {"-C", options.directory, model, "-o",
                                          (fs::path(options.directory) / world).string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    const bool imported = runWorldImport(int(argv.size()), argv.data()) == exitSuccess;
    if (options.model.empty()) {
        fs::remove(model);
        fs::remove(fs::path(model).replace_filename("starter.mtl"));
    }
    return imported;
}

int makePresentation(const NewOptions& options) {
    const fs::path data = fs::path(options.directory) / "data";
    if (fs::exists(data / "errortest.qms")) {
        std::fprintf(stderr, "h7: %s already holds a presentation\n", options.directory.c_str());
        return exitInputFailure;
    }
    std::error_code error;
    fs::create_directories(data / "worlds", error);
    if (error) {
        std::fprintf(stderr, "h7: cannot make %s: %s\n", (data / "worlds").c_str(), error.message().c_str());
        return exitInputFailure;
    }
    const std::string soundtrack = (data / "1.mp3").string();
    double seconds = starterBars * 4 * 60.0 / starterTempo;
    if (!options.music.empty()) {
        seconds = musicSeconds(options.music);
        if (seconds <= 0 || !fs::copy_file(options.music, soundtrack, error)) {
            if (error) std::fprintf(stderr, "h7: cannot copy %s: %s\n", options.music.c_str(), error.message().c_str());
            return exitInputFailure;
        }
    } else if (!writeStarterSoundtrack(soundtrack, starterBars)) {
        return exitInputFailure;
    }
    const std::string stem = options.model.empty() ? "starter" : fs::path(options.model).stem().string();
    const std::string world = "data/worlds/" + stem + ".h7w";
    if (!writeFontSheet((data / "font.jpg").string()) || !writeLightPicture((data / "licht.jpg").string()) ||
        !importWorld(options, world) || !writeText((data / "errortest.qms").string(), scriptText(world, seconds)))
        return exitInputFailure;
    std::printf("a new presentation in %s: data/errortest.qms, data/1.mp3 (%.1f s), data/font.jpg, "
                "data/licht.jpg, %s\n", options.directory.c_str(), seconds, world.c_str());
    return exitSuccess;
}

}  // namespace

int runNew(int argc, char** argv) {
    NewOptions options;
    if (const std::optional<int> status = readOptions(argc, argv, options)) return *status;
    return makePresentation(options);
}
