#include "tools/h7/capture/ffmpeg_process.h"

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int soundDescriptor = 3;

}  // namespace

void addSoundArguments(std::vector<std::string>& arguments, int rate) {
    const char* samples = std::endian::native == std::endian::little ? "s16le" : "s16be";
    arguments.insert(arguments.end(), {"-f", samples, "-ar", std::to_string(rate), "-ac", "2",
                                       "-i", "pipe:" + std::to_string(soundDescriptor),
                                       "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
}

pid_t startFfmpeg(const std::vector<std::string>& arguments, int input, int sound, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A writer whose reader died gets an error from write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        // Out of h7's process group: Ctrl+C at the terminal reaches h7 alone,
        // which stops between frames and then lets ffmpeg finish the file.
        setpgid(0, 0);
        if (input >= 0) dup2(input, STDIN_FILENO);
        else close(STDIN_FILENO);
        if (sound >= 0) dup2(sound, soundDescriptor);
        // ffmpeg's own output must not mix with the player's lines on stdout.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "h7: cannot run ffmpeg: %s\n", std::strerror(errno));
        _exit(127);
    }
    if (child < 0) std::fprintf(stderr, "h7: cannot start ffmpeg for %s: %s\n", output.c_str(), std::strerror(errno));
    return child;
}

bool ffmpegSucceeded(pid_t child) {
    int status = 0;
    const bool waited = waitpid(child, &status, 0) == child;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
