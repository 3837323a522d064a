#include "app/render_size.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderSize, ReadsWidthByHeightWithinTheLimits) {
    for (const char* text : {"320x240", "1920x1080", "7680x4320", "0640x0480"}) {
        SCOPED_TRACE(text);
        RenderSize size;
        std::string error;
        EXPECT_TRUE(parseRenderSize(text, size, error)) << error;
        EXPECT_EQ(std::to_string(size.width) + "x" + std::to_string(size.height),
                  std::string(text) == "0640x0480" ? "640x480" : text);
    }
}

TEST(RenderSize, RefusesWhatIsNotASizeOrOutOfRange) {
    const char* const malformed = "': expected WIDTHxHEIGHT, for example 1920x1080";
    const char* const outOfRange = " out of range: from 320x240 to 7680x4320";
    struct Case {
        const char* text;
        std::string error;
    };
    for (const Case& c : {Case{"", std::string("bad size '") + malformed},
                          Case{"1920", std::string("bad size '1920") + malformed},
                          Case{"1920X1080", std::string("bad size '1920X1080") + malformed},
                          Case{"1920x1080x", std::string("bad size '1920x1080x") + malformed},
                          Case{"-640x480", std::string("bad size '-640x480") + malformed},
                          Case{"+640x480", std::string("bad size '+640x480") + malformed},
                          Case{" 640x480", std::string("bad size ' 640x480") + malformed},
                          Case{"319x240", std::string("size 319x240") + outOfRange},
                          Case{"320x239", std::string("size 320x239") + outOfRange},
                          Case{"7681x4320", std::string("size 7681x4320") + outOfRange},
                          Case{"99999999999999999999x480", std::string("size 99999999999999999999x480") + outOfRange}}) {
        SCOPED_TRACE(c.text);
        RenderSize size{1, 2};
        std::string error;
        EXPECT_FALSE(parseRenderSize(c.text, size, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(size.width, 1) << "left as it was";
    }
}

}  // namespace
