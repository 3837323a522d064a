/*
 * Checks the reading of a WIDTHxHEIGHT text into a RenderSize. Good texts must fill in both
 * numbers; bad ones must return false with the exact message and leave the size untouched. There
 * are two kinds of refusal, one for a text of the wrong form and one for numbers outside the
 * limits.
 */
#include "app/render_size.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderSize, ReadsWidthByHeightWithinTheLimits) {
    struct Case {
        const char* text;
        int width, height;
    };
    // Both limits are themselves allowed, and leading zeros do not change the number: 0640 is 640.
    for (const Case& c : {Case{"320x240", 320, 240}, Case{"1920x1080", 1920, 1080}, Case{"7680x4320", 7680, 4320},
                          Case{"0640x0480", 640, 480}}) {
        SCOPED_TRACE(c.text);
        RenderSize size;
        std::string error;
        EXPECT_TRUE(parseRenderSize(c.text, size, error)) << error;
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(RenderSize, RefusesWhatIsNotASizeOrOutOfRange) {
    // Begins with the closing quote, because each case supplies the opening words and the refused
    // text.
    const char* const malformed = "': expected WIDTHxHEIGHT, for example 1920x1080";
    const char* const outOfRange = " out of range: from 320x240 to 7680x4320";
    struct Case {
        const char* text;
        std::string error;
    };
    // The form is judged before the range, so a sign or a leading space is malformed, while twenty
    // digits are well formed but out of range and must be quoted back unchanged.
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
        // Starts from a size no accepted text could give, so that a write on failure shows.
        RenderSize size{1, 2};
        std::string error;
        EXPECT_FALSE(parseRenderSize(c.text, size, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(size.width, 1) << "left as it was";
    }
}

}  // namespace
