// h7 capture stopped by Ctrl+C or SIGTERM: it stops between two frames,
// leaves a whole video of the frames drawn, says so and ends non-zero.
#include "support/mp3_fixture.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts the capture of the whole presentation in `dir` as a shell starts a
// job: in a process group of its own, whose id is its pid.
pid_t startWholeCapture(const std::string& dir) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int out = open("h7.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("h7.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(H7_BINARY, "h7", "capture", "--fps", "10", "--frames", "shots", "--video", "clip.mp4", nullptr);
        _exit(127);
    }
    return child;
}

size_t framesWritten(const std::string& dir) {
    std::error_code error;
    if (!std::filesystem::exists(dir + "/shots", error)) return 0;
    return fileNames(dir + "/shots").size();
}

// The video's pictures, counted by decoding them all.
int videoFrames(const std::string& video) {
    const std::string report = testDirectory() + "frames.txt";
    const std::string command = "ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames "
                                "-of csv=p=0 '" + video + "' > '" + report + "'";
    if (std::system(command.c_str()) != 0) return -1;
    return std::atoi(readText(report).c_str());
}

TEST(H7CaptureStop, AnEndSignalStopsBetweenFramesAndLeavesAWholeVideo) {
    struct Case {
        const char* name;
        int signal;
        bool toTheJob;  // to the whole process group, as Ctrl+C at a terminal
    };
    for (Case c : {Case{"ctrl-c", SIGINT, true}, Case{"sigterm", SIGTERM, false}, Case{"sighup", SIGHUP, false}}) {
        SCOPED_TRACE(c.name);
        const std::string dir = makeDataDirectory(std::string("stop-") + c.name);
        ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", 1.0));
        writeText(dir + "/data/errortest.qms", "resetLineSpekakel 0 0 0 -3\ndrawLineSpektakel 0 3 60 0 0.8\n");
        const pid_t h7 = startWholeCapture(dir);
        ASSERT_GT(h7, 0);
        int status = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (framesWritten(dir) < 3 && std::chrono::steady_clock::now() < giveUp) {
            ASSERT_EQ(waitpid(h7, &status, WNOHANG), 0) << "ended on its own\n" << readText(dir + "/h7.err");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(kill(c.toTheJob ? -h7 : h7, c.signal), 0);
        ASSERT_EQ(waitpid(h7, &status, 0), h7);
        const std::string err = readText(dir + "/h7.err");
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself\n" << err;
        EXPECT_EQ(WEXITSTATUS(status), 3) << err;
        EXPECT_NE(err.find("h7: capture stopped by a signal after "), std::string::npos) << err;
        EXPECT_EQ(err.find("ffmpeg"), std::string::npos) << "ffmpeg finished the file as asked\n" << err;
        const size_t frames = framesWritten(dir);
        EXPECT_GE(frames, 3u);
        EXPECT_LT(frames, 1861u) << "stopped before the end";
        EXPECT_EQ(videoFrames(dir + "/clip.mp4"), int(frames)) << "every frame drawn is in the video";
    }
}

}  // namespace
