// stb_image and stb_image_write, compiled into h7 itself: the import
// library's own dependencies carry other copies of stb, and definitions of
// ours bind before any shared library's.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
