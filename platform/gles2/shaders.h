// The fixed-function pipeline as shaders: one program for each combination of
// the features a draw has on, built when first needed.
#pragma once
#include "platform/gl_calls.h"

#include <array>

namespace gles2 {

enum Feature : unsigned {
    lightingFeature = 1,
    textureFeature = 2,
    sphereMapFeature = 4,
    fogFeature = 8,
    clipSpaceFeature = 16,  // positions already in clip space (wide lines' quads)
    clampFeature = 32,      // GL_CLAMP on a linearly filtered texture
    texelFeature = 64,      // a texture whose sides are not powers of two, sampled texel by texel
};
// With lighting, the number of lights on times this joins the features: a
// loop of a fixed count runs much faster than one that breaks (llvmpipe).
constexpr unsigned lightCountUnit = 128;
constexpr unsigned programCount = lightCountUnit * 9;

// Where the vertex attributes are bound in every program.
enum Attribute : GLuint { positionAttribute, colourAttribute, normalAttribute, texCoordAttribute };

struct Program {
    GLuint id = 0;
    bool failed = false;  // did not compile or link: said once, not tried again
    bool awaitingChecks = false;  // asked for, not yet checked (deferProgramChecks)
    std::array<GLuint, 2> shaders{};  // until then
    GLint modelView, projection, normalMatrix;
    GLint materialAmbient, materialDiffuse, materialSpecular, materialEmission, shininess, sceneAmbient;
    GLint colourMaterial, lightPosition, lightAmbient, lightDiffuse, lightSpecular, lightAttenuation;
    GLint fogColour, fogRange, texture, clamp, texels, texelFilter;
};

// The program for `features`; null (after a message on standard error) when
// it does not compile, which a context able to run ES 2.0 never does.
const Program* program(unsigned features);
// While deferred, a program is asked for and not waited for: ES (a browser's
// GPU process) compiles it meanwhile, the next ones with it; the checks of
// all wait for the end of the deferral. The program is not to be drawn with
// until then (a rehearsal draws nothing).
void deferProgramChecks(bool defer);
// Forgets every program, for a new context.
void forgetPrograms();
// The programs built (or tried) since then.
int programsBuilt();

}  // namespace gles2
