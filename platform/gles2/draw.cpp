/*
 * Draws vertices by choosing a shader program for the current state and streaming the data into
 * one buffer. Both entry points go through prepare(), which turns the state into feature bits,
 * looks up the program for them, sets its uniforms and uploads the bytes. Only then do they
 * describe the attributes, because attribute offsets refer to the buffer bound at that moment.
 * drawVertices takes the layer's own Vertex records, drawClientArrays the client's memory in its
 * own layout.
 */
#include "platform/gles2/draw.h"

#include "platform/gles2/es.h"
#include "platform/gles2/shaders.h"
#include "platform/gles2/textures.h"

#include <algorithm>

namespace gles2 {

namespace {

// 0 until the first draw creates it. The name belongs to one context, so forgetStreamBuffer() has
// to reset it for a new one.
GLuint streamBuffer = 0;

// A bound texture without an image counts as no texture, and the draw goes on untextured. The
// binary search relies on texturesWithImage being kept sorted.
bool textureReady(const State& s) {
    return s.texture2d && std::binary_search(s.texturesWithImage.begin(), s.texturesWithImage.end(), s.boundTexture);
}

unsigned features(const State& s, bool clipSpace) {
    unsigned f = clipSpace ? unsigned(clipSpaceFeature) : 0u;
    if (s.lighting && !clipSpace) {
        f |= lightingFeature;
        // Added once per enabled light rather than or-ed in, so the value handed to program()
        // carries the number of lights: three enabled lights add three units.
        for (const Light& light : s.lights) f += light.enabled ? lightCountUnit : 0;
    }
    if (textureReady(s)) {
        f |= textureFeature;
        const Sampling t = sampling();
        // texelFeature and clampFeature exclude each other; setUniforms relies on that when it
        // chooses between their uniforms.
        if (!t.sampledByEs) f |= texelFeature;
        else if (t.linear && (t.texels[2] == 0.0f || t.texels[3] == 0.0f)) f |= clampFeature;
        // Sphere mapping needs both coordinates generated. One alone is reported, and the draw
        // goes on with the given texture coordinates.
        if (s.textureGenS && s.textureGenT && !clipSpace) f |= sphereMapFeature;
        else if (s.textureGenS || s.textureGenT) stateError("draw", "texture generation on one coordinate only");
    }
    if (s.fog) f |= fogFeature;
    return f;
}

// Number of the material colour that follows the vertex colour, for the colourMaterial uniform; 0
// means that none does.
int colourMaterialIndex(const State& s) {
    if (!s.colourMaterial) return 0;
    switch (s.colourMaterialMode) {
    case GL_AMBIENT_AND_DIFFUSE: return 1;
    case GL_AMBIENT: return 2;
    case GL_DIFFUSE: return 3;
    case GL_SPECULAR: return 4;
    case GL_EMISSION: return 5;
    default: return 0;
    }
}

void setLighting(const Program& p, const State& s) {
    const Material& m = s.material;
    es.Uniform4fv(p.materialAmbient, 1, m.ambient.data());
    es.Uniform4fv(p.materialDiffuse, 1, m.diffuse.data());
    es.Uniform4fv(p.materialSpecular, 1, m.specular.data());
    es.Uniform4fv(p.materialEmission, 1, m.emission.data());
    es.Uniform1f(p.shininess, m.shininess);
    es.Uniform4fv(p.sceneAmbient, 1, s.sceneAmbient.data());
    es.Uniform1i(p.colourMaterial, colourMaterialIndex(s));
    // Enabled lights are packed to the front, as the uniforms are filled from slot 0 without gaps:
    // with lights 0 and 3 on, they take slots 0 and 1 and count is 2, matching the number
    // features() put into the key.
    Vec4 position[8], ambient[8], diffuse[8], specular[8];
    float attenuation[8][3];
    int count = 0;
    for (const Light& light : s.lights) {
        if (!light.enabled) continue;
        position[count] = light.position;
        ambient[count] = light.ambient;
        diffuse[count] = light.diffuse;
        specular[count] = light.specular;
        std::copy(light.attenuation.begin(), light.attenuation.end(), attenuation[count]);
        ++count;
    }
    // With no light on, the arrays above hold no values to upload. Material and scene ambient are
    // set already, as they matter without lights too.
    if (count == 0) return;
    es.Uniform4fv(p.lightPosition, count, position[0].data());
    es.Uniform4fv(p.lightAmbient, count, ambient[0].data());
    es.Uniform4fv(p.lightDiffuse, count, diffuse[0].data());
    es.Uniform4fv(p.lightSpecular, count, specular[0].data());
    es.Uniform3fv(p.lightAttenuation, count, attenuation[0]);
}

void setUniforms(const Program& p, const State& s, unsigned f) {
    // ES 2.0 accepts only GL_FALSE for the transpose argument, so the matrices must be
    // column-major already.
    es.UniformMatrix4fv(p.modelView, 1, GL_FALSE, s.matrices.modelView().data());
    es.UniformMatrix4fv(p.projection, 1, GL_FALSE, s.matrices.projection().data());
    es.UniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normalMatrix(s.matrices.modelView()).data());
    if (f & lightingFeature) setLighting(p, s);
    // The sampler reads texture unit 0.
    if (f & textureFeature) es.Uniform1i(p.texture, 0);
    if (f & (clampFeature | texelFeature)) {
        const Sampling t = sampling();
        if (f & texelFeature) {
            es.Uniform4fv(p.texels, 1, t.texels.data());
            es.Uniform2f(p.texelFilter, t.linear ? 1.0f : 0.0f, t.alpha ? 1.0f : 0.0f);
        } else {
            // Each of the first two numbers is nonzero only for a coordinate whose texels entry 2
            // or 3 is zero, so one direction can be clamped without the other.
            const float clamp[3] = {t.texels[2] == 0.0f ? t.texels[0] : 0.0f, t.texels[3] == 0.0f ? t.texels[1] : 0.0f,
                                    t.alpha ? 1.0f : 0.0f};
            es.Uniform3fv(p.clamp, 1, clamp);
        }
    }
    if (f & fogFeature) {
        es.Uniform4fv(p.fogColour, 1, s.fogParameters.colour.data());
        es.Uniform2f(p.fogRange, s.fogParameters.start, s.fogParameters.end);
    }
}

// With a buffer bound to GL_ARRAY_BUFFER, the pointer argument is a byte offset into it, hence the
// cast from a number.
void pointAttribute(GLuint attribute, GLint size, size_t offset, GLsizei stride = sizeof(Vertex)) {
    es.EnableVertexAttribArray(attribute);
    es.VertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// The program for the current state in use with its uniforms set, and the
// stream buffer holding `bytes`; false when there is no program.
bool prepare(bool clipSpace, const void* bytes, size_t size) {
    const State& s = state();
    const unsigned f = features(s, clipSpace);
    const Program* p = program(f);
    if (!p) return false;
    // Must come before setUniforms, since glUniform calls act on the program in use.
    es.UseProgram(p->id);
    setUniforms(*p, s, f);
    if (!streamBuffer) es.GenBuffers(1, &streamBuffer);
    es.BindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    // Replaces the buffer's whole contents, so each draw starts its offsets from 0.
    es.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), bytes, GL_STREAM_DRAW);
    return true;
}

}  // namespace

void drawVertices(GLenum esMode, const Vertex* vertices, size_t count, bool clipSpace) {
    if (count == 0 || !prepare(clipSpace, vertices, count * sizeof(Vertex))) return;
    pointAttribute(positionAttribute, 4, offsetof(Vertex, position));
    pointAttribute(colourAttribute, 4, offsetof(Vertex, colour));
    pointAttribute(normalAttribute, 3, offsetof(Vertex, normal));
    pointAttribute(texCoordAttribute, 2, offsetof(Vertex, texCoord));
    es.DrawArrays(esMode, 0, GLsizei(count));
}

void drawClientArrays(GLenum esMode, GLint first, GLsizei count) {
    const State& s = state();
    const ClientArray* arrays[3] = {&s.arrays.vertex, &s.arrays.normal, &s.arrays.texCoord};
    // One upload of the bytes all enabled arrays span (the engine's interleave).
    const unsigned char *low = nullptr, *high = nullptr;
    for (const ClientArray* a : arrays) {
        if (!a->enabled) continue;
        const unsigned char* start = a->pointer + size_t(first) * size_t(a->stride);
        // The end stops after the last element's floats, not a full stride later, so no byte past
        // the client's data is read. With stride 32, size 3, first 2 and count 4, the span runs
        // from byte 64 to 64 + 96 + 12 = 172.
        const unsigned char* end = start + size_t(count - 1) * size_t(a->stride) + size_t(a->size) * sizeof(float);
        low = low ? std::min(low, start) : start;
        high = high ? std::max(high, end) : end;
    }
    // low stays null when no array is enabled, and nothing is drawn.
    if (!low || !prepare(false, low, size_t(high - low))) return;
    const GLuint attributes[3] = {positionAttribute, normalAttribute, texCoordAttribute};
    for (int i = 0; i < 3; ++i) {
        const ClientArray& a = *arrays[i];
        if (a.enabled) {
            // The upload begins at low, so each array's offset is its distance from there. `first`
            // is already included, which is why DrawArrays below starts at 0.
            pointAttribute(attributes[i], a.size, size_t(a.pointer + size_t(first) * size_t(a.stride) - low), a.stride);
            continue;
        }
        // An earlier drawVertices leaves all four attributes enabled. One without an array must be
        // switched off, or ES would read it from the buffer instead of using the constant set
        // below.
        es.DisableVertexAttribArray(attributes[i]);
        if (i == 1) es.VertexAttrib3fv(normalAttribute, s.normal.data());
        if (i == 2) es.VertexAttrib2fv(texCoordAttribute, s.texCoord.data());
    }
    es.DisableVertexAttribArray(colourAttribute);
    es.VertexAttrib4fv(colourAttribute, s.colour.data());
    es.DrawArrays(esMode, 0, count);
}

// Only drops the name; the next prepare() then generates a buffer in the context current at that
// time.
void forgetStreamBuffer() { streamBuffer = 0; }

}  // namespace gles2
