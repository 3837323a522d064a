/*
 * Passes texture calls on to ES and keeps a record for each texture of level 0's size and format
 * and of the parameters set, because ES 2.0 cannot be asked for an image's size. Client texels are
 * unpacked to tight rows, converted to the internal format, for mipmaps scaled and halved, and
 * then uploaded. The recorded size decides whether ES filters a texture or the shader does, and
 * applyParameters sets ES to match. Most calls act on the texture in state().boundTexture, so
 * binding comes first.
 */
#include "platform/gles2/textures.h"

#include "platform/gles2/es.h"
#include "platform/gles2/lists.h"
#include "platform/gles2/state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

namespace gles2 {

namespace {

struct Level {
    GLsizei width = 0, height = 0;
    // The ES format from esFormat, not the internal format the caller named; 0 until level 0 is
    // given.
    GLenum format = 0;
};

// What OpenGL 1.1 would answer about each texture: level 0's size and format,
// and the parameters set.
struct TextureRecord {
    Level level0;
    // Holds just what was set explicitly. A missing name stands for OpenGL's initial value, which
    // whoever looks it up must supply.
    std::map<GLenum, GLint> parameters;
};
// Looking a texture up with [] creates an empty record, so a texture needs no registration, and
// texture 0 has a record like the others. The second map is the copy a rehearsal goes back to.
std::map<GLuint, TextureRecord> records, keptRecords;

GLint parameterOf(const TextureRecord& r, GLenum name, GLint initial) {
    auto found = r.parameters.find(name);
    return found == r.parameters.end() ? initial : found->second;
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. A side
// of 0 passes too, which is how a texture without an image counts as sampled by ES.
bool powerOfTwo(GLsizei side) { return (side & (side - 1)) == 0; }
// Sides that are powers of two, or no image yet.
bool sampledByEs(const Level& level) { return powerOfTwo(level.width) && powerOfTwo(level.height); }

// ES 2.0 samples a texture whose sides are not powers of two only clamped to
// its edge and without mipmaps (WebGL 1 gives black otherwise): such a one is
// fetched texel by texel, and the shader wraps and filters it as OpenGL would
// (platform/gles2/shaders.cpp). Others keep OpenGL's settings, but GL_CLAMP,
// which ES has not: its border is the shader's too.
void applyParameters(const TextureRecord& r) {
    const bool byEs = sampledByEs(r.level0);
    // The record keeps the value as the caller set it; the replacement is made only on the way to
    // ES.
    auto wrap = [&](GLenum name) {
        const GLint value = parameterOf(r, name, GL_REPEAT);
        es.TexParameteri(GL_TEXTURE_2D, name, !byEs || value == GL_CLAMP ? GL_CLAMP_TO_EDGE : value);
    };
    wrap(GL_TEXTURE_WRAP_S);
    wrap(GL_TEXTURE_WRAP_T);
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     byEs ? parameterOf(r, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR) : GL_NEAREST);
    // Nearest matters for texels the shader fetches: it mixes the neighbours itself, and a linear
    // filter in ES would blend them a second time.
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, byEs ? parameterOf(r, GL_TEXTURE_MAG_FILTER, GL_LINEAR) : GL_NEAREST);
}

// ES 2.0's format for an OpenGL 1.1 internal format; 0 for none the layer has.
GLenum esFormat(GLint internalFormat) {
    // The plain numbers 1 to 4 are OpenGL 1.0's way of naming an internal format by its count of
    // components.
    switch (internalFormat) {
    case 1: case GL_LUMINANCE: case GL_LUMINANCE8: return GL_LUMINANCE;
    case 2: case GL_LUMINANCE_ALPHA: case GL_LUMINANCE8_ALPHA8: return GL_LUMINANCE_ALPHA;
    case 3: case GL_RGB: case GL_RGB8: return GL_RGB;
    case 4: case GL_RGBA: case GL_RGBA8: return GL_RGBA;
    case GL_ALPHA: case GL_ALPHA8: return GL_ALPHA;
    default: return 0;
    }
}

// Bytes per texel as well, since the layer takes only unsigned bytes.
int channels(GLenum format) {
    switch (format) {
    case GL_LUMINANCE: case GL_ALPHA: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    default: return 0;
    }
}

// Tightly packed texels of `format`, read from rows aligned as unpacking says.
std::vector<unsigned char> unpack(const unsigned char* pixels, GLsizei width, GLsizei height, GLenum format) {
    const size_t rowBytes = size_t(width) * size_t(channels(format));
    const size_t alignment = size_t(state().unpackAlignment);
    // Rounds the row up to the alignment: 3 RGB texels are 9 bytes, so at alignment 4 rows start
    // 12 bytes apart and 3 bytes are skipped after each.
    const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    std::vector<unsigned char> out(rowBytes * size_t(height));
    // Copies rowBytes and not the stride, so padding after the last row is not read and the caller
    // need not provide it.
    for (GLsizei y = 0; y < height; ++y)
        std::copy_n(pixels + size_t(y) * stride, rowBytes, out.begin() + ptrdiff_t(size_t(y) * rowBytes));
    return out;
}

// As OpenGL converts client texels into the internal format: RGB(A) and
// luminance(-alpha) by their components, a missing alpha as 1.
std::vector<unsigned char> convert(const std::vector<unsigned char>& in, GLenum from, GLenum to) {
    // Expects tight rows, as unpack leaves them, because the texel count below comes from the
    // number of bytes.
    if (from == to) return in;
    const int inChannels = channels(from), outChannels = channels(to);
    const size_t count = in.size() / size_t(inChannels);
    std::vector<unsigned char> out(count * size_t(outChannels));
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = &in[i * size_t(inChannels)];
        const bool colour = from == GL_RGB || from == GL_RGBA;
        // Luminance is later taken from red alone, not from a weighted sum: RGB 200, 10, 10
        // becomes luminance 200. An alpha-only source has black as its colour.
        const unsigned char r = from == GL_ALPHA ? 0 : p[0];
        const unsigned char g = colour ? p[1] : r, b = colour ? p[2] : r;
        const unsigned char a = from == GL_RGBA ? p[3] : from == GL_LUMINANCE_ALPHA ? p[1] : from == GL_ALPHA ? p[0] : 255;
        const unsigned char rgba[4] = {r, g, b, a};
        unsigned char* q = &out[i * size_t(outChannels)];
        switch (to) {
        case GL_LUMINANCE: q[0] = r; break;
        case GL_ALPHA: q[0] = a; break;
        case GL_LUMINANCE_ALPHA: q[0] = r; q[1] = a; break;
        // For RGB and RGBA, the first three or four of the components gathered above.
        default: std::copy_n(rgba, outChannels, q); break;
        }
    }
    return out;
}

void noteLevel0(GLsizei width, GLsizei height, GLenum format) {
    State& s = state();
    TextureRecord& r = records[s.boundTexture];
    // Has to be read before the new size overwrites the old one.
    const bool wasSampledByEs = sampledByEs(r.level0);
    r.level0 = {width, height, format};
    // The ES settings depend on the size only through this answer. Going from 64 x 64 to 100 x 64
    // changes it, so clamping and nearest filtering are sent; going to 128 x 64 does not. A new
    // record with a power-of-two image needs nothing sent, as ES starts with the same defaults as
    // OpenGL.
    if (sampledByEs(r.level0) != wasSampledByEs) applyParameters(r);
    // Finds the place that keeps the list sorted; a texture given a second image is already there
    // and is not added twice.
    auto at = std::lower_bound(s.texturesWithImage.begin(), s.texturesWithImage.end(), s.boundTexture);
    if (at == s.texturesWithImage.end() || *at != s.boundTexture) s.texturesWithImage.insert(at, s.boundTexture);
}

void upload(GLint level, GLenum format, GLsizei width, GLsizei height, const unsigned char* texels) {
    // The texels arrive without padding. At alignment 4, ES would take 12 bytes for a row of 3 RGB
    // texels that has 9, slanting the picture and reading past its end.
    es.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // ES 2.0 does not convert between formats: the internal format and the texels' format must be
    // the same, so one value serves for both.
    es.TexImage2D(GL_TEXTURE_2D, level, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    es.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Comes after the upload because noteLevel0 may set parameters on the texture that is bound
    // now.
    if (level == 0) noteLevel0(width, height, format);
}

// GLU's size for a side: the nearest power of two, 3 x 2^k rounding up.
GLsizei nearestPower(GLsizei value) {
    // Halves the value until its leading bits decide. 5 goes to 2 and 1 with power 4, giving 4; 6
    // goes to 3 with power 2, giving 8; 100 goes through 50, 25, 12 and 6 to 3 with power 32,
    // giving 128. A value of 1 or less gives 1.
    GLsizei power = 1;
    for (;;) {
        if (value <= 1) return power;
        if (value == 3) return power * 4;
        value >>= 1;
        power *= 2;
    }
}

// A box filter from width x height to newWidth x newHeight: each new texel
// the mean of the old texels its area covers, weighted by how much.
std::vector<unsigned char> scale(const std::vector<unsigned char>& in, int n, GLsizei width, GLsizei height,
                                 GLsizei newWidth, GLsizei newHeight) {
    std::vector<unsigned char> out(size_t(newWidth) * size_t(newHeight) * size_t(n));
    // Old texels per new texel along each side: below 1 when enlarging, above 1 when shrinking.
    const double sx = double(width) / newWidth, sy = double(height) / newHeight;
    for (GLsizei y = 0; y < newHeight; ++y)
        for (GLsizei x = 0; x < newWidth; ++x) {
            double sum[4] = {0, 0, 0, 0}, weights = 0.0;
            // The area of the new texel, in old texels. From width 3 to 4, sx is 0.75, so new
            // texel 1 covers 0.75 to 1.5: a quarter of old texel 0 and half of old texel 1.
            const double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
            // The limit at the old height, like the one at the width below, keeps rounding in y1
            // from reaching a row beyond the image.
            for (int yy = int(y0); yy < std::min(int(std::ceil(y1)), int(height)); ++yy)
                for (int xx = int(x0); xx < std::min(int(std::ceil(x1)), int(width)); ++xx) {
                    const double w = (std::min(x1, xx + 1.0) - std::max(x0, double(xx))) *
                                     (std::min(y1, yy + 1.0) - std::max(y0, double(yy)));
                    for (int c = 0; c < n; ++c) sum[c] += w * in[(size_t(yy) * size_t(width) + size_t(xx)) * size_t(n) + size_t(c)];
                    weights += w;
                }
            // Dividing by the weights actually summed, not by sx * sy, leaves an even colour
            // unchanged even where rounding trimmed the area. Adding 0.5 rounds to the nearest
            // byte.
            for (int c = 0; c < n; ++c)
                out[(size_t(y) * size_t(newWidth) + size_t(x)) * size_t(n) + size_t(c)] =
                    (unsigned char)(sum[c] / weights + 0.5);
        }
    return out;
}

// The next level down, as GLU halves: the rounded mean of 2 x 2 texels (or
// of 2 when one side is 1 already).
std::vector<unsigned char> halve(const std::vector<unsigned char>& in, int n, GLsizei width, GLsizei height) {
    const GLsizei newWidth = std::max(1, width / 2), newHeight = std::max(1, height / 2);
    // 0 for a side that is 1 already, so no neighbour is read there and the coordinate below is
    // not doubled.
    const size_t dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    // 4 texels, 2 when one side is 1, or 1 when both are.
    const int count = int(1 + dx) * int(1 + dy);
    std::vector<unsigned char> out(size_t(newWidth) * size_t(newHeight) * size_t(n));
    for (GLsizei y = 0; y < newHeight; ++y)
        for (GLsizei x = 0; x < newWidth; ++x)
            for (int c = 0; c < n; ++c) {
                auto at = [&](size_t xx, size_t yy) { return int(in[(yy * size_t(width) + xx) * size_t(n) + size_t(c)]); };
                const size_t x0 = size_t(x) * (1 + dx), y0 = size_t(y) * (1 + dy);
                int sum = at(x0, y0) + (dx ? at(x0 + 1, y0) : 0) + (dy ? at(x0, y0 + 1) : 0) +
                          (dx && dy ? at(x0 + 1, y0 + 1) : 0);
                // Half the count is added before the division to round: four texels summing to 7
                // give (7 + 2) / 4 = 2, and a sum of 5 gives 1.
                out[(size_t(y) * size_t(newWidth) + size_t(x)) * size_t(n) + size_t(c)] =
                    (unsigned char)((sum + count / 2) / count);
            }
    return out;
}

// Reports under the caller's name and leaves the way out to the caller, since some return nothing
// and build2DMipmaps returns an error code.
bool checkTarget(GLenum target, const char* function) {
    if (target == GL_TEXTURE_2D) return true;
    stateError(function, "a target other than GL_TEXTURE_2D");
    return false;
}

}  // namespace

// Describes the bound texture from its record, without asking ES. A texture with no image yet has
// sides of 0, no alpha, and counts as sampled by ES.
Sampling sampling() {
    const TextureRecord& r = records[state().boundTexture];
    auto parameter = [&](GLenum name, GLint initial) { return parameterOf(r, name, initial); };
    const GLenum format = r.level0.format;
    Sampling out;
    // In the order of the shader's uTexels: width, height, then 1 for each axis that repeats.
    out.texels = {float(r.level0.width), float(r.level0.height), parameter(GL_TEXTURE_WRAP_S, GL_REPEAT) == GL_REPEAT ? 1.0f : 0.0f,
                  parameter(GL_TEXTURE_WRAP_T, GL_REPEAT) == GL_REPEAT ? 1.0f : 0.0f};
    // Only the level 0 filters matter: the engine's clamped textures have no mipmaps.
    out.linear = parameter(GL_TEXTURE_MAG_FILTER, GL_LINEAR) == GL_LINEAR ||
                 parameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR) == GL_LINEAR;
    out.alpha = format == GL_RGBA || format == GL_ALPHA || format == GL_LUMINANCE_ALPHA;
    out.sampledByEs = sampledByEs(r.level0);
    return out;
}

// A rehearsal skips the upload in ES, but noteLevel0 and texParameteri still change the records;
// the copy taken here lets those changes be dropped.
void keepTextureRecords() { keptRecords = records; }
void restoreTextureRecords() { records = keptRecords; }

// Makes no record; one appears when the texture is first bound and then used by a call that looks
// it up.
void APIENTRY genTextures(GLsizei n, GLuint* textures) { es.GenTextures(n, textures); }

void APIENTRY bindTexture(GLenum target, GLuint texture) {
    GLES2_RECORD(bindTexture(target, texture));
    if (!checkTarget(target, "glBindTexture")) return;
    // The records are found through this name, so it changes even while a rehearsal skips the ES
    // call below.
    state().boundTexture = texture;
    es.BindTexture(target, texture);
}

void APIENTRY texParameteri(GLenum target, GLenum name, GLint value) {
    GLES2_RECORD(texParameteri(target, name, value));
    if (!checkTarget(target, "glTexParameteri")) return;
    TextureRecord& r = records[state().boundTexture];
    r.parameters[name] = value;
    // Sends both wraps and both filters again, because what ES gets depends on the image's size as
    // well as on the value. Other parameters are kept in the record but not sent.
    applyParameters(r);
}

void APIENTRY getTexParameteriv(GLenum target, GLenum name, GLint* value) {
    if (!checkTarget(target, "glGetTexParameteriv")) return;
    // Answers come from the record and not from ES, so a texture set to GL_CLAMP answers GL_CLAMP
    // although ES was given the edge clamp. For a name the layer does not keep, value is left
    // unwritten.
    const auto& parameters = records[state().boundTexture].parameters;
    auto found = parameters.find(name);
    if (found != parameters.end()) *value = found->second;
    else if (name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T) *value = GL_REPEAT;
    else if (name == GL_TEXTURE_MIN_FILTER) *value = GL_NEAREST_MIPMAP_LINEAR;
    else if (name == GL_TEXTURE_MAG_FILTER) *value = GL_LINEAR;
    else stateError("glGetTexParameteriv", "a parameter the layer does not keep");
}

void APIENTRY getTexLevelParameteriv(GLenum target, GLint level, GLenum name, GLint* value) {
    if (!checkTarget(target, "glGetTexLevelParameteriv")) return;
    if (level != 0) return stateError("glGetTexLevelParameteriv", "a level other than 0");
    const Level& l = records[state().boundTexture].level0;
    switch (name) {
    case GL_TEXTURE_WIDTH: *value = l.width; break;
    case GL_TEXTURE_HEIGHT: *value = l.height; break;
    // The ES format, so a texture given as GL_RGB8 answers GL_RGB.
    case GL_TEXTURE_INTERNAL_FORMAT: *value = GLint(l.format); break;
    default: stateError("glGetTexLevelParameteriv", "a parameter the layer does not keep"); break;
    }
}

void APIENTRY texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    if (recording()) return stateError("glTexImage2D", "inside a display list");
    if (!checkTarget(target, "glTexImage2D")) return;
    const GLenum to = esFormat(internalFormat), from = esFormat(GLint(format));
    if (!to || !from || type != GL_UNSIGNED_BYTE || border != 0)
        return stateError("glTexImage2D", "a format, type or border the layer does not have");
    // Reserves the level without contents; there is nothing to convert, but the size is still
    // recorded for level 0.
    if (!pixels) return upload(level, to, width, height, nullptr);
    // Unpacking comes first because it needs the client's format and row alignment, while the
    // conversion works on tight texels.
    const auto texels = convert(unpack(static_cast<const unsigned char*>(pixels), width, height, from), from, to);
    upload(level, to, width, height, texels.data());
}

GLint APIENTRY build2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                              GLenum type, const void* pixels) {
    if (!checkTarget(target, "gluBuild2DMipmaps")) return GLU_INVALID_ENUM;
    const GLenum to = esFormat(internalFormat), from = esFormat(GLint(format));
    if (!to || !from || type != GL_UNSIGNED_BYTE) return GLU_INVALID_ENUM;
    // Checked before any pixel is read; the halving below also relies on sides of at least 1 to
    // reach 1 x 1.
    if (width < 1 || height < 1) return GLU_INVALID_VALUE;
    std::vector<unsigned char> level =
        convert(unpack(static_cast<const unsigned char*>(pixels), width, height, from), from, to);
    const int n = channels(to);
    GLint maxSize = 0;
    // This query is among the calls a rehearsal lets through, so the sizes below come out as they
    // would in real drawing.
    es.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The limit applies after rounding: 100 x 60 becomes 128 x 64 where ES allows 128 or more.
    GLsizei w = std::min(nearestPower(width), GLsizei(maxSize)), h = std::min(nearestPower(height), GLsizei(maxSize));
    if (w != width || h != height) level = scale(level, n, width, height, w, h);
    // Goes down to 1 x 1 because ES samples with mipmaps only from a complete chain: 128 x 64
    // takes 8 levels, 0 to 7. The longer side goes on halving while the shorter stays at 1.
    for (GLint i = 0;; ++i) {
        upload(i, to, w, h, level.data());
        if (w == 1 && h == 1) break;
        // Must run before w and h change, since halve takes the size of the level it reads.
        level = halve(level, n, w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return 0;
}

void APIENTRY copyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                             GLsizei height, GLint border) {
    GLES2_RECORD(copyTexImage2D(target, level, internalFormat, x, y, width, height, border));
    if (!checkTarget(target, "glCopyTexImage2D")) return;
    const GLenum format = esFormat(GLint(internalFormat));
    if (!format || border != 0) return stateError("glCopyTexImage2D", "a format or border the layer does not have");
    es.CopyTexImage2D(target, level, format, x, y, width, height, 0);
    // ES has filled the image itself, so upload is not involved and the size has to be recorded
    // here for sampling() and the size queries to know it.
    if (level == 0) noteLevel0(width, height, format);
}

}  // namespace gles2
