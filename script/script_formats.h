// The scanf-style format of each keyword's line. The leading "%s" takes the
// keyword token, a later "%s" a file name, "%i" an integer, "%f" a number; a
// blank matches any run of white space and ":" a colon. The loader reads the
// lines with them, and the script checker of the h7 tool looks at the values
// through the same formats.
#pragma once

namespace scriptFormat {

inline constexpr char createScene[] = "%s %i %s";
inline constexpr char loadImage[] = "%s %i %s";
inline constexpr char loadMaskedImage[] = "%s %i %s %s";
inline constexpr char createColorRGB[] = "%s %i : %i %i %i";
inline constexpr char configureTag[] = "%s %i %i : %f %f %f";
inline constexpr char playScene[] = "%s %i %f %f";
inline constexpr char useCamera[] = "%s %i %i %f";
inline constexpr char cameraLens[] = "%s %f %f %f %f";
inline constexpr char resetAnim[] = "%s %i %f";
inline constexpr char clearColor[] = "%s %f %f %f %f ";
inline constexpr char blurScene[] = "%s %i %f %f";
inline constexpr char interlaceScene[] = "%s %f %f : %f %f";
inline constexpr char circleflash[] = "%s %f %f : %f %f";
inline constexpr char backgroundSun[] = "%s %f %f : %i %i : %f";
inline constexpr char interpolateColor[] = "%s %i : %i %i : %f %f";
inline constexpr char colorScreen[] = "%s %i %f %f %f";
inline constexpr char drawFullscreenPicture[] = "%s %i %f %f";
inline constexpr char drawPicture[] = "%s %i %f %f";
inline constexpr char resetCircleSpekakel[] = "%s %f %f %f %f";
inline constexpr char drawCircleSpektakel[] = "%s %f %f %i %i %f";
inline constexpr char resetLineSpekakel[] = "%s %f %f %f %f";
inline constexpr char drawLineSpektakel[] = "%s %f %f %i %i %f";

}  // namespace scriptFormat
