// h7 new: a presentation that plays at once, for an author to start from: the
// player's fixed files, a world and a short commented script.
#include "media/presentation_files.h"
#include "media/soundtrack_file.h"
#include "platform/file_bytes.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/windows_path.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/common/path_within.h"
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
    "usage: h7 new [-C] DIR [--music FILE] [--model FILE] [--force]\n"
    "\n"
    "Writes a new presentation into DIR (made when missing) that plays at once:\n"
    "data/errortest.qms, a short commented script with endShow and tempo lines;\n"
    "data/1.mp3, the soundtrack; data/font.jpg, the font sheet; data/licht.jpg,\n"
    "the light picture; and one world in data/worlds/ (with the model's pictures\n"
    "beside it).\n"
    "\n"
    "What the author has stays as it is: when DIR holds any of these files (in\n"
    "any letter case, as the player finds them), they are listed and nothing is\n"
    "written, unless --force, which lists each file it replaces. Nothing is ever\n"
    "written through a symbolic link, and --model never replaces a world.\n";

constexpr const char* after =
    "\n"
    "Needs lame for the generated soundtrack. Exit status 1 when a file cannot be\n"
    "made.\n";

// The help for --music states the 8 bars in words, so it has to change along with this number.
constexpr int starterBars = 8;

// An empty `music` or `model` means the option was not given, and a generated soundtrack or cube
// takes its place.
struct NewOptions {
    std::string directory;
    std::string music;
    std::string model;
    bool force = false;
};

// A file named on the command line, made absolute before anything moves.
Option inputFile(const char* name, const char* help, std::string& target) {
    // The lambda keeps a reference to `target`, so the string has to outlive the option table;
    // here it belongs to runNew's options. It accepts any value: whether the file can be used
    // shows only when it is read.
    return custom(name, "FILE", help, [&target](const char* value, std::string&) {
        target = fs::absolute(value).string();
        return true;
    });
}

// Returns nothing when the work should go on, otherwise the exit status to end with.
std::optional<int> readOptions(int argc, char** argv, NewOptions& options) {
    // Null means "not given", which sets an absent folder apart from an empty argument; the two
    // tests after reading rely on it. Giving the folder both ways is an error, so neither form
    // silently wins.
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
        flag("--force", "replace the files of DIR it writes, listing them", options.force),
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
    // The limit is INT_MAX because decodeSound takes the size as an int; the cast below relies on
    // it.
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
    // Rounding down to whole milliseconds keeps the show from ending after its music. 16.0009 s
    // becomes 16.000, where "%.3f" alone would print 16.001.
    std::snprintf(end, sizeof end, "%.3f", std::floor(seconds * 1000.0) / 1000.0);
    // Has to agree with the 4 in makePresentation's length of the generated loop.
    const int beatsPerBar = 4;
    // `world` is the path relative to the presentation, such as data/worlds/starter.h7w, not the
    // path the file is written to. The ring's time is a fixed 2: at 120 beats a minute a bar of 4
    // lasts 2 seconds, so another tempo or bar length would put it off the second bar.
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
    // Binary mode keeps the line ends as '\n' on every platform.
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closing before the test flushes the buffer, so a write that fails only at that point is
    // noticed too. A file that never opened also leaves the stream failed, so one test covers
    // opening, writing and closing.
    file.close();
    if (file) return true;
    std::fprintf(stderr, "h7: cannot write %s\n", path.c_str());
    return false;
}

// The world from the model, or the starter cube made in a temporary folder,
// through h7 world import.
bool importWorld(const NewOptions& options, const std::string& world) {
    std::string model = options.model;
    std::string failure;
    // Stays empty when the author gave a model; the clean-up below uses that to tell whether there
    // is a folder to remove.
    const std::string starter =
        model.empty() ? platform::createUniqueFolder((fs::temp_directory_path() / "h7-new-").string(), failure) : "";
    if (model.empty()) {
        model = (fs::path(starter) / "starter.obj").string();
        // The empty test comes first: without a temporary folder `model` would be plain
        // "starter.obj" and land in the current folder.
        if (starter.empty() || !writeStarterModel(model)) {
            std::fprintf(stderr, "h7: cannot make the starter model: %s\n", failure.c_str());
            return false;
        }
    }
    // The import runs in this process and gets its arguments as main would pass them, without a
    // program name. argv points into these strings, so the vector must not change until the call
    // returns.
    std::vector<std::string> arguments = {"-C", options.directory, model, "-o", world};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    const bool imported = runWorldImport(int(argv.size()), argv.data()) == exitSuccess;
    std::error_code ignored;
    // The folder goes whether or not the import succeeded. A failed removal is ignored because the
    // result is already decided.
    if (!starter.empty()) fs::remove_all(starter, ignored);
    return imported;
}

// Where h7 new writes: the file as the player would find it (an existing
// spelling in another letter case is replaced, never doubled).
struct Target {
    std::string named;  // as listed: "data/1.mp3", or the spelling found
    std::string path;   // the path written
    // Also true for a dangling link, since something does stand at that name.
    bool exists = false;
    bool linked = false;  // a symbolic link, dangling or not
};

// `named` in `directory` as Windows finds it: each component that exists in
// another letter case in that spelling, the rest as named.
std::string spelled(const fs::path& directory, const std::string& named) {
    // Goes down one component at a time, so each is looked up inside the spelling already found.
    // If DIR holds "Data" without a soundtrack, "data/1.mp3" becomes DIR/Data/1.mp3 and no second
    // folder "data" is made.
    fs::path path = directory;
    for (const fs::path& component : fs::path(named)) {
        const platform::ResolvedPath found = platform::resolveWindowsPath((path / component).string());
        // A lookup that met too many entries counts as not found, and the component is kept as
        // named.
        const bool exists =
            found.match != platform::PathMatch::missing && found.match != platform::PathMatch::tooManyEntries;
        path = exists ? fs::path(found.path) : path / component;
    }
    return path.string();
}

// A file h7 new writes, "data/1.mp3".
Target targetOf(const fs::path& directory, const std::string& named) {
    const std::string path = spelled(directory, named);
    std::error_code error;
    // The listed name is cut from the path by text alone, so it works for a file that does not
    // exist yet. The error_code overloads answer false instead of throwing when a path cannot be
    // examined.
    Target target{fs::path(path).lexically_relative(directory).generic_string(), path, fs::exists(path, error),
                  fs::is_symlink(path, error)};
    // fs::exists follows links and says false for a dangling one, so the link itself is counted
    // here.
    target.exists = target.exists || target.linked;
    return target;
}

// The folders written into must lead nowhere else.
std::string folderLeadingOut(const fs::path& directory) {
    std::error_code error;
    // weakly_canonical also accepts a path whose last parts do not exist, as when DIR is still to
    // be made.
    const fs::path root = fs::weakly_canonical(directory, error);
    for (const char* folder : {"data", "data/worlds"}) {
        const fs::path path = directory / folder;
        // An ordinary or absent folder passes, and so does a link that stays inside DIR. A
        // dangling link is refused, as it has no existing place to compare with DIR.
        if (fs::is_symlink(path, error) &&
            (!fs::exists(path, error) || !pathWithin(fs::weakly_canonical(path, error), root)))
            return folder;
    }
    return "";
}

std::string listed(const std::vector<Target>& targets) {
    std::string list;
    for (const Target& target : targets) list += (list.empty() ? "" : ", ") + target.named;
    return list;
}

// The files it writes (the world's pictures as the import names them,
// WORLD_*.jpg), each as it would be written; nothing when it must not.
std::optional<std::vector<Target>> plannedTargets(const NewOptions& options, const std::string& world) {
    // Decides everything before the first write, so a refusal leaves DIR as it was.
    const fs::path directory = options.directory;
    if (const std::string folder = folderLeadingOut(directory); !folder.empty()) {
        std::fprintf(stderr, "h7: %s/%s is a symbolic link that leads out of it; h7 new writes nothing there\n",
                     options.directory.c_str(), folder.c_str());
        return std::nullopt;
    }
    // The order of the first five is fixed, because makePresentation picks them by index: 0
    // script, 1 soundtrack, 2 font, 3 light picture, 4 world. Anything further has to be added
    // after them, as the pictures are.
    std::vector<Target> targets;
    for (const std::string& named : {std::string(scriptFile), std::string("data/1.mp3"), std::string("data/font.jpg"),
                                     std::string("data/licht.jpg"), world})
        targets.push_back(targetOf(directory, named));
    // For data/worlds/starter.h7w the prefix is "starter_": starter_wood.jpg is counted among the
    // files at stake, starter.jpg is not.
    const std::string pictures = fs::path(world).stem().string() + "_";
    std::error_code error;
    // When the folder does not exist the iterator reports through `error` and starts at its end,
    // so the loop is skipped.
    for (const fs::directory_entry& entry : fs::directory_iterator(spelled(directory, "data/worlds"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(pictures, 0) == 0 && entry.path().extension() == ".jpg")
            targets.push_back(targetOf(directory, "data/worlds/" + name));
    }
    std::vector<Target> held, links;
    for (const Target& target : targets) {
        // A link counts as existing too, so it is sorted out first; `held` is left with what
        // --force may replace.
        if (target.linked) links.push_back(target);
        else if (target.exists) held.push_back(target);
    }
    const Target& worldTarget = targets[4];
    // The order of the tests sets the strength of each rule: links, and a world standing where the
    // model's would go, are refused even with --force, and only the third test gives way to it.
    // The starter world is not covered by the second test, so --force can replace it.
    if (!links.empty()) {
        std::fprintf(stderr, "h7: in %s, %s: symbolic links, which h7 new never writes through; nothing written\n",
                     options.directory.c_str(), listed(links).c_str());
    } else if (!options.model.empty() && worldTarget.exists) {
        std::fprintf(stderr, "h7: %s holds %s already; --model never replaces a world (rename the model or the "
                             "world); nothing written\n",
                     options.directory.c_str(), worldTarget.named.c_str());
    } else if (!held.empty() && !options.force) {
        std::fprintf(stderr, "h7: %s holds files h7 new would write: %s; nothing written (--force replaces them)\n",
                     options.directory.c_str(), listed(held).c_str());
    } else {
        for (const Target& target : held) std::fprintf(stderr, "h7: replacing %s\n", target.path.c_str());
        return targets;
    }
    return std::nullopt;
}

int makePresentation(const NewOptions& options) {
    // The model's file name names the world: /m/ship.obj gives data/worlds/ship.h7w.
    const std::string stem = options.model.empty() ? "starter" : fs::path(options.model).stem().string();
    const std::string world = "data/worlds/" + stem + ".h7w";
    // Has to come before the folders are made, so that a refusal creates nothing.
    const std::optional<std::vector<Target>> targets = plannedTargets(options, world);
    if (!targets) return exitInputFailure;
    std::error_code error;
    // Making the world's folder makes DIR and its data folder on the way, in the spelling already
    // found there. Folders that exist are no error.
    const fs::path worlds = fs::path((*targets)[4].path).parent_path();
    fs::create_directories(worlds, error);
    if (error) {
        std::fprintf(stderr, "h7: cannot make %s: %s\n", worlds.c_str(), error.message().c_str());
        return exitInputFailure;
    }
    const std::string& script = (*targets)[0].path;
    const std::string& soundtrack = (*targets)[1].path;
    // 8 bars of 4 beats at 120 a minute: 32 * 60 / 120 = 16 seconds. The 60.0 makes the division
    // one of doubles.
    double seconds = starterBars * 4 * 60.0 / starterTempo;
    if (!options.music.empty()) {
        seconds = musicSeconds(options.music);
        // The music is decoded before it is copied, so a file the player cannot play does not
        // replace a soundtrack already there. musicSeconds has then printed its message and
        // `error` is still clear, so the line below speaks only for a failed copy.
        if (seconds <= 0 || !fs::copy_file(options.music, soundtrack, fs::copy_options::overwrite_existing, error)) {
            if (error) std::fprintf(stderr, "h7: cannot copy %s: %s\n", options.music.c_str(), error.message().c_str());
            return exitInputFailure;
        }
    } else if (!writeStarterSoundtrack(soundtrack, starterBars)) {
        return exitInputFailure;
    }
    // The chain stops at the first failure, and the files written before it stay. The script comes
    // last, once the files it relies on are in place.
    if (!writeFontSheet((*targets)[2].path) || !writeLightPicture((*targets)[3].path) ||
        !importWorld(options, (*targets)[4].path) || !writeText(script, scriptText(world, seconds)))
        return exitInputFailure;
    std::printf("a new presentation in %s: data/errortest.qms, data/1.mp3 (%.1f s), data/font.jpg, "
                "data/licht.jpg, %s\n", options.directory.c_str(), seconds, world.c_str());
    return exitSuccess;
}

}  // namespace

int runNew(int argc, char** argv) {
    NewOptions options;
    // The status may also be a success, as when only help was asked for, so it is returned as it
    // is.
    if (const std::optional<int> status = readOptions(argc, argv, options)) return *status;
    return makePresentation(options);
}
