// Apart from the GL fixture, so that the tests built without a window (the
// Windows build) compare colours too.
#include "support/gl_test.h"

#include <cstdlib>

::testing::AssertionResult near(Rgb a, Rgb b, int tolerance) {
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") is not within " << tolerance
                                         << " of (" << b.r << ", " << b.g << ", " << b.b << ")";
}
