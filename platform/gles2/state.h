// What the layer keeps of OpenGL 1.1's state: everything ES 2.0 has no place
// for (matrices, current attributes, lighting, fog, texture generation,
// client arrays), and the settings it must know to draw (viewport, line width).
#pragma once
#include "platform/gl_calls.h"
#include "platform/gles2/matrix.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gles2 {

using Vec4 = std::array<float, 4>;

// One vertex as drawn: position, and the colour, normal and texture
// coordinate current when it was given.
struct Vertex {
    Vec4 position;
    Vec4 colour;
    std::array<float, 3> normal;
    std::array<float, 2> texCoord;
};

struct Light {
    bool enabled = false;
    Vec4 ambient{0, 0, 0, 1};
    Vec4 diffuse{0, 0, 0, 1};  // light 0: white
    Vec4 specular{0, 0, 0, 1};  // light 0: white
    Vec4 position{0, 0, 1, 0};  // in eye space, as given under the model-view of its call
    std::array<float, 3> attenuation{1, 0, 0};  // constant, linear, quadratic
};

struct Material {
    Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
    Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    float shininess = 0.0f;
};

struct ClientArray {
    bool enabled = false;
    GLint size = 0;
    GLsizei stride = 0;  // in bytes, never 0 once set
    const unsigned char* pointer = nullptr;
};

struct ClientArrays {
    ClientArray vertex, normal, texCoord;
};

struct Fog {
    Vec4 colour{0, 0, 0, 0};
    float start = 0.0f, end = 1.0f;
};

struct State {
    MatrixStacks matrices;
    Vec4 colour{1, 1, 1, 1};
    std::array<float, 3> normal{0, 0, 1};
    std::array<float, 2> texCoord{0, 0};

    bool lighting = false, colourMaterial = false, texture2d = false, fog = false;
    bool textureGenS = false, textureGenT = false;
    bool blend = false, depthTest = false, cullFace = false, scissorTest = false;
    std::array<Light, 8> lights;
    Material material;
    GLenum colourMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    Vec4 sceneAmbient{0.2f, 0.2f, 0.2f, 1};
    Fog fogParameters;

    ClientArrays arrays;
    std::vector<ClientArrays> clientStack;

    std::array<GLint, 4> viewport{0, 0, 0, 0};
    float lineWidth = 1.0f;
    GLint packAlignment = 4, unpackAlignment = 4;
    GLuint boundTexture = 0;
    std::vector<GLuint> texturesWithImage;  // sorted
};

State& state();
// Back to OpenGL's initial state, for a new context.
void resetState();

// Reports a call the engine should not make (a state error, or something the
// layer does not do) on standard error, in debug builds; release builds ignore it.
void stateError(const char* function, const char* what);

// Applies the current colour to the material's tracked properties while
// colour material is on, as OpenGL does at each colour call.
void trackColourMaterial();

}  // namespace gles2
