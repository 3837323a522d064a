/*
 * Keeps the two pixel alignments in the layer's own state and reads pixels back, either straight
 * from ES as RGBA or as RGB picked out of an RGBA copy. pixelStorei makes no ES call: readPixels
 * takes up the pack alignment when it runs, and the texture code does the same with the unpack
 * alignment.
 */
#include "platform/gles2/pixels.h"

#include "platform/gles2/es.h"
#include "platform/gles2/state.h"

#include <cstddef>
#include <vector>

namespace gles2 {

void APIENTRY pixelStorei(GLenum name, GLint value) {
    // The stride computations divide by these values, so a 0 must not reach the state.
    if (value != 1 && value != 2 && value != 4 && value != 8) return stateError("glPixelStorei", "an alignment not 1, 2, 4 or 8");
    if (name == GL_PACK_ALIGNMENT) state().packAlignment = value;
    else if (name == GL_UNPACK_ALIGNMENT) state().unpackAlignment = value;
    else stateError("glPixelStorei", "a parameter other than the alignments");
}

// ES 2.0 reads the buffer it draws to, which is the back buffer of a
// double-buffered window: the only one the engine reads.
void APIENTRY readBuffer(GLenum buffer) {
    if (buffer != GL_BACK) stateError("glReadBuffer", "a buffer other than GL_BACK");
}

void APIENTRY readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
    if ((format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE)
        return stateError("glReadPixels", "a format other than RGB or RGBA bytes");
    if (width <= 0 || height <= 0) return;
    if (format == GL_RGBA) {  // what ES 2.0 reads itself, at any alignment
        es.PixelStorei(GL_PACK_ALIGNMENT, state().packAlignment);
        return es.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding and the copy can be
    // indexed by width alone.
    es.PixelStorei(GL_PACK_ALIGNMENT, 4);
    es.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const size_t rowBytes = size_t(width) * 3, alignment = size_t(state().packAlignment);
    // Rounds the row up to the alignment: 5 pixels are 15 bytes, so at alignment 4 rows start 16
    // bytes apart, and the padding byte in the caller's buffer is left as it was.
    const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    unsigned char* out = static_cast<unsigned char*>(pixels);
    for (size_t row = 0; row < size_t(height); ++row)
        for (size_t i = 0; i < size_t(width); ++i)
            for (size_t c = 0; c < 3; ++c) out[row * stride + i * 3 + c] = rgba[(row * size_t(width) + i) * 4 + c];
}

}  // namespace gles2
