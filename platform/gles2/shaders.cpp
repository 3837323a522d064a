/*
 * Builds, on demand, shader programs that stand in for fixed-function drawing. The feature bits of
 * a draw become define lines put ahead of two fixed shader bodies, and the same bits index the
 * table of programs. A build has two halves: startBuilding hands the work to ES, and
 * finishBuilding waits for the result and looks up the uniforms. program() runs both in one call
 * unless checks are deferred; then the second half waits for deferProgramChecks(false) or for a
 * later request once the deferral is over.
 */
#include "platform/gles2/shaders.h"

#include "platform/gles2/es.h"

#include <array>
#include <cstdio>
#include <string>

namespace gles2 {

namespace {

// OpenGL 1.1's vertex stage: lighting with colour material per vertex, with
// an infinite viewer and one-sided (the engine turns neither on), the colour
// clamped before interpolation; sphere-map texture generation; the fog
// distance as Mesa takes it, |z| in eye space.
constexpr const char* vertexShader = R"(
attribute vec4 aPosition;
attribute vec4 aColour;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
varying vec4 vColour;
varying vec2 vTexCoord;
varying float vFogDistance;
#ifdef LIGHTING
uniform vec4 uMaterialAmbient, uMaterialDiffuse, uMaterialSpecular, uMaterialEmission, uSceneAmbient;
uniform float uShininess;
uniform int uColourMaterial; // 0 off, 1 ambient and diffuse, 2 ambient, 3 diffuse, 4 specular, 5 emission
uniform vec4 uLightPosition[8], uLightAmbient[8], uLightDiffuse[8], uLightSpecular[8];
uniform vec3 uLightAttenuation[8];

vec4 lit(vec3 eye, vec3 normal) {
    vec4 ambient = (uColourMaterial == 1 || uColourMaterial == 2) ? aColour : uMaterialAmbient;
    vec4 diffuse = (uColourMaterial == 1 || uColourMaterial == 3) ? aColour : uMaterialDiffuse;
    vec4 specular = uColourMaterial == 4 ? aColour : uMaterialSpecular;
    vec4 emission = uColourMaterial == 5 ? aColour : uMaterialEmission;
    vec3 colour = emission.rgb + ambient.rgb * uSceneAmbient.rgb;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 toLight;
        float attenuation = 1.0;
        if (uLightPosition[i].w != 0.0) {
            toLight = uLightPosition[i].xyz / uLightPosition[i].w - eye;
            float d = length(toLight);
            vec3 k = uLightAttenuation[i];
            attenuation = 1.0 / (k.x + k.y * d + k.z * d * d);
            toLight = normalize(toLight);
        } else {
            toLight = normalize(uLightPosition[i].xyz);
        }
        float nDotL = dot(normal, toLight);
        vec3 term = ambient.rgb * uLightAmbient[i].rgb;
        if (nDotL > 0.0) {
            term += nDotL * diffuse.rgb * uLightDiffuse[i].rgb;
            float nDotH = max(dot(normal, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0);
            float shine = uShininess == 0.0 ? 1.0 : pow(nDotH, uShininess);
            term += shine * specular.rgb * uLightSpecular[i].rgb;
        }
        colour += attenuation * term;
    }
    return clamp(vec4(colour, diffuse.a), 0.0, 1.0);
}
#endif

void main() {
#ifdef CLIP_SPACE
    vec4 eye = aPosition;
    gl_Position = aPosition;
#else
    vec4 eye = uModelView * aPosition;
    gl_Position = uProjection * eye;
#endif
    vec3 normal = uNormalMatrix * aNormal;
#ifdef LIGHTING
    vColour = lit(eye.xyz / eye.w, normal);
#else
    vColour = clamp(aColour, 0.0, 1.0);
#endif
#ifdef SPHERE_MAP
    vec3 u = normalize(eye.xyz);
    vec3 r = u - 2.0 * normal * dot(normal, u);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    vTexCoord = vec2(r.x / m + 0.5, r.y / m + 0.5);
#else
    vTexCoord = aTexCoord;
#endif
    vFogDistance = abs(eye.z);
}
)";

// Texture modulated by the colour (GL_MODULATE, the engine's only mode), then
// linear fog. GL_CLAMP, which ES 2.0 lacks, filters the edge texels with the
// black, transparent border: the edge-clamped sample fades to nothing over
// the outer half texel, by an exact factor for each clamped axis (its alpha
// too where the texture has one; without, the border's alpha is 1).
constexpr const char* fragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 vColour;
varying vec2 vTexCoord;
varying float vFogDistance;
uniform sampler2D uTexture;
uniform vec4 uFogColour;
uniform vec2 uFogRange; // start, end
uniform vec3 uClamp; // texels along s and t where GL_CLAMP applies, else 0; 1 if the texture has alpha
#ifdef TEXELS
uniform vec4 uTexels; // width and height in texels; 1 where s, t repeat (else GL_CLAMP)
uniform vec2 uTexelFilter; // 1 if linear (else nearest); 1 if the texture has alpha

// Texel i (whole numbers from the lower left), wrapped where the texture
// repeats; beyond a clamped edge the border, transparent black (opaque
// without alpha). ES samples it exactly: its filter is GL_NEAREST.
vec4 texelAt(vec2 i) {
    vec2 at = mix(i, i - uTexels.xy * floor(i / uTexels.xy), uTexels.zw);
    if (any(lessThan(at, vec2(0.0))) || any(greaterThanEqual(at, uTexels.xy)))
        return vec4(0.0, 0.0, 0.0, 1.0 - uTexelFilter.y);
    return texture2D(uTexture, (at + 0.5) / uTexels.xy);
}

// OpenGL 1.1's sampling: GL_CLAMP clamps the coordinate to 0..1; a linear
// filter mixes the 2 x 2 texels around it, the nearest one takes the texel
// it falls in (the last one at 1).
vec4 sampleTexels(vec2 coordinate) {
    vec2 st = mix(clamp(coordinate, 0.0, 1.0), coordinate, uTexels.zw);
    vec2 u = st * uTexels.xy;
    if (uTexelFilter.x == 0.0) return texelAt(mix(min(floor(u), uTexels.xy - 1.0), floor(u), uTexels.zw));
    u -= 0.5;
    vec2 i = floor(u), f = u - i;
    return mix(mix(texelAt(i), texelAt(i + vec2(1.0, 0.0)), f.x),
               mix(texelAt(i + vec2(0.0, 1.0)), texelAt(i + vec2(1.0, 1.0)), f.x), f.y);
}
#endif
void main() {
    vec4 colour = vColour;
#ifdef TEXTURE
    vec2 coordinate = vTexCoord;
    float weight = 1.0;
#ifdef CLAMP
    if (uClamp.x > 0.0) {
        coordinate.x = clamp(coordinate.x, 0.0, 1.0);
        weight *= clamp(min(coordinate.x, 1.0 - coordinate.x) * uClamp.x + 0.5, 0.0, 1.0);
    }
    if (uClamp.y > 0.0) {
        coordinate.y = clamp(coordinate.y, 0.0, 1.0);
        weight *= clamp(min(coordinate.y, 1.0 - coordinate.y) * uClamp.y + 0.5, 0.0, 1.0);
    }
#endif
#ifdef TEXELS
    colour *= sampleTexels(coordinate);
#else
    vec4 texel = texture2D(uTexture, coordinate);
    colour *= vec4(texel.rgb * weight, texel.a * mix(1.0, weight, uClamp.z));
#endif
#endif
#ifdef FOG
    float f = clamp((uFogRange.y - vFogDistance) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    colour.rgb = mix(uFogColour.rgb, colour.rgb, f);
#endif
    gl_FragColor = colour;
}
)";

// Indexed by the feature bits themselves, with no range check. The seven flags fill 0 to 127 and
// the light count sits above them, so 8 lights with every flag give 8 * 128 + 127 = 1151, the last
// of the 1152 entries.
std::array<Program, programCount> programs;
// Counts builds started, so a program that fails is counted as well.
int built = 0;

// Each line must end in a newline, since the shader body follows directly and its preprocessor
// lines have to start on lines of their own.
std::string defines(unsigned features) {
    std::string text;
    // The division drops the flag bits: lighting, texture and two lights are 1 + 2 + 256 = 259,
    // and 259 / 128 is 2. With lighting on and no light, the count is 0, the shader's loop does
    // not run, and emission and scene ambient alone make the colour.
    if (features & lightingFeature)
        text += "#define LIGHTING\n#define LIGHT_COUNT " + std::to_string(features / lightCountUnit) + "\n";
    if (features & textureFeature) text += "#define TEXTURE\n";
    if (features & sphereMapFeature) text += "#define SPHERE_MAP\n";
    if (features & fogFeature) text += "#define FOG\n";
    if (features & clipSpaceFeature) text += "#define CLIP_SPACE\n";
    if (features & clampFeature) text += "#define CLAMP\n";
    if (features & texelFeature) text += "#define TEXELS\n";
    return text;
}

// Does not ask for the compile status, because that question would wait for the compiler;
// compiled() asks it later.
GLuint startCompiling(GLenum type, const std::string& prefix, const char* body) {
    GLuint shader = es.CreateShader(type);
    // ES joins the strings in order, so the defines come before the conditionals that test them.
    // The null lengths mean that both strings end at their terminating zero. ES copies the source,
    // so the prefix need not outlive the call.
    const char* parts[2] = {prefix.c_str(), body};
    es.ShaderSource(shader, 2, parts, nullptr);
    es.CompileShader(shader);
    return shader;
}

// Asking for the status makes ES complete the compilation, so this is where the time of a build
// can be spent.
bool compiled(GLuint shader) {
    GLint status = 0;
    es.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status) return true;
    // Starts empty so that the message below can be printed even if ES writes no log.
    char log[1024] = "";
    es.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "helix7: OpenGL ES 2.0 layer: a shader does not compile: %s\n", log);
    return false;
}

// Asks ES to compile and link the program; nothing waits for it yet.
void startBuilding(Program& p, unsigned features) {
    // Both stages are given the same defines; each body ignores those it does not test.
    const std::string prefix = defines(features);
    p.shaders = {startCompiling(GL_VERTEX_SHADER, prefix, vertexShader),
                 startCompiling(GL_FRAGMENT_SHADER, prefix, fragmentShader)};
    // From here the id is not 0, which keeps program() from starting the same build again while
    // its checks are still outstanding.
    p.id = es.CreateProgram();
    for (const GLuint shader : p.shaders) es.AttachShader(p.id, shader);
    // Attribute places take effect at linking, so they must be bound before LinkProgram. Being the
    // same in each program, they let vertex data be set up without asking which program is in use.
    es.BindAttribLocation(p.id, positionAttribute, "aPosition");
    es.BindAttribLocation(p.id, colourAttribute, "aColour");
    es.BindAttribLocation(p.id, normalAttribute, "aNormal");
    es.BindAttribLocation(p.id, texCoordAttribute, "aTexCoord");
    es.LinkProgram(p.id);
    p.awaitingChecks = true;
}

// Waits for the compiling and linking and looks the uniforms up; a program
// that fails is said once and never tried again.
void finishBuilding(Program& p) {
    p.awaitingChecks = false;
    // Stops at the first failure: when the vertex shader does not compile, the fragment shader's
    // status and log are not asked for.
    const bool shadersCompiled = compiled(p.shaders[0]) && compiled(p.shaders[1]);
    // The logs have been read by now. Shaders still attached are only marked for deletion, and ES
    // frees them when the program goes, so the link status can still be asked for below.
    for (const GLuint shader : p.shaders) es.DeleteShader(shader);
    GLint linked = 0;
    // After a compile error linked stays 0, so the program is given up below without a second
    // message about linking.
    if (shadersCompiled) es.GetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (shadersCompiled && !linked) {
        char log[1024] = "";
        es.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        std::fprintf(stderr, "helix7: OpenGL ES 2.0 layer: a program does not link: %s\n", log);
    }
    if (!linked) {
        es.DeleteProgram(p.id);
        p.id = 0;
        // The id is 0 again, which alone would make program() start over at the next request; this
        // flag prevents that.
        p.failed = true;
        return;
    }
    // A uniform that this combination does not use gets location -1, which ES silently ignores
    // when it is set. So the whole list is looked up whatever the features are. For an array, the
    // plain name gives the place of its first element.
    auto at = [&](const char* name) { return es.GetUniformLocation(p.id, name); };
    p.modelView = at("uModelView");
    p.projection = at("uProjection");
    p.normalMatrix = at("uNormalMatrix");
    p.materialAmbient = at("uMaterialAmbient");
    p.materialDiffuse = at("uMaterialDiffuse");
    p.materialSpecular = at("uMaterialSpecular");
    p.materialEmission = at("uMaterialEmission");
    p.shininess = at("uShininess");
    p.sceneAmbient = at("uSceneAmbient");
    p.colourMaterial = at("uColourMaterial");
    p.lightPosition = at("uLightPosition");
    p.lightAmbient = at("uLightAmbient");
    p.lightDiffuse = at("uLightDiffuse");
    p.lightSpecular = at("uLightSpecular");
    p.lightAttenuation = at("uLightAttenuation");
    p.fogColour = at("uFogColour");
    p.fogRange = at("uFogRange");
    p.texture = at("uTexture");
    p.clamp = at("uClamp");
    p.texels = at("uTexels");
    p.texelFilter = at("uTexelFilter");
}

// While true, program() leaves new builds unchecked.
bool checksDeferred = false;

}  // namespace

const Program* program(unsigned features) {
    // A reference into the table, so the pointer returned stays good until forgetPrograms clears
    // the entry's contents.
    Program& p = programs[features];
    if (!p.id && !p.failed) {
        ++built;
        startBuilding(p, features);
    }
    // During a deferral the entry is returned without its uniform locations, and not null even if
    // its build will turn out to have failed. A program still waiting when the deferral is over
    // would be finished here.
    if (p.awaitingChecks && !checksDeferred) finishBuilding(p);
    return p.failed ? nullptr : &p;
}

void deferProgramChecks(bool defer) {
    checksDeferred = defer;
    if (defer) return;
    // Goes through the whole table, so programs are finished in the order of their feature bits,
    // not the order they were asked for. Entries not started or already finished are passed over.
    for (Program& p : programs)
        if (p.awaitingChecks) finishBuilding(p);
}

// Makes no ES call: the ids belong to the context that made them and mean nothing in a new one.
// Clearing the failed flags as well lets the new context try those programs afresh.
void forgetPrograms() {
    programs = {};
    built = 0;
}

int programsBuilt() { return built; }

}  // namespace gles2
