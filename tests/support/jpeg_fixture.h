// Small JPEG files for tests, written as PPM/PGM and encoded with libjpeg-turbo's cjpeg.
#pragma once
#include <functional>
#include <string>

struct Rgb;

// The picture is given top row first, as image files and viewers see it. The
// file lands in the test's temporary directory; "" when cjpeg is missing or
// fails. cjpegOptions choose the coding ("-progressive", "-arithmetic").
std::string writeJpeg(const std::string& name, int width, int height, const std::function<Rgb(int x, int y)>& colour,
                      bool grey = false, const std::string& cjpegOptions = "");

// Writes the first `bytes` bytes of `source` to a new file and returns its path.
std::string writeTruncatedCopy(const std::string& source, const std::string& name, long bytes);

// A copy of `source` whose frame header announces width x height pixels
// instead; its picture data stays that of the source.
std::string writeResizedHeaderCopy(const std::string& source, const std::string& name, int width, int height);
