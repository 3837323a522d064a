// SIGINT, SIGTERM and SIGHUP: each arrives as one WM_CLOSE, and boxes answer
// like Escape from then on. The mark a signal leaves lasts for the process, so
// each case runs in a child process of its own.
#include "platform/end_signals.h"
#include "platform/message_box.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

void failIn(const char* what) {
    std::fprintf(stderr, "end signal: %s\n", what);
    std::_Exit(1);
}

void raiseAndCheck(int signal) {
    platform::sendMessageBoxesToStandardError(true);
    platform::catchEndSignals();
    platform::Message message;
    while (platform::pumpMessage(message)) {
    }
    if (platform::endSignalReceived()) failIn("marked before the signal");
    std::raise(signal);
    if (!platform::endSignalReceived()) failIn("not marked");
    if (!platform::pumpMessage(message) || message.message != platform::WM_CLOSE) failIn("no WM_CLOSE");
    while (platform::pumpMessage(message))
        if (message.message == platform::WM_CLOSE) failIn("a second WM_CLOSE");
    if (platform::showMessageBox("use windowed mode?", "vorlund", platform::MB_YESNO, 0) != platform::IDNO) failIn("a box answered Yes");
    if (platform::showStartupBox() != platform::StartupAnswer::cancel) failIn("the start-up box did not cancel");
    std::_Exit(0);
}

class EndSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndSignalTest, ArrivesAsOneCloseAndBoxesAnswerLikeEscape) {
    EXPECT_EXIT(raiseAndCheck(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

TEST(EndSignal, OneIgnoredAtStartStaysIgnored) {
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            platform::catchEndSignals();
            std::raise(SIGHUP);
            std::_Exit(platform::endSignalReceived() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
