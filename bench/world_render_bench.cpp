// Drawing a large world against the limit of its triangles.
//
// A world of 200,000 triangles under two lights, with a diffuse map, drawn
// at 640 x 480 in the offscreen context. Times one World::render against
// the same triangles drawn with the same state from one vertex array:
//   - limit, one draw: the base pass only, one glDrawArrays;
//   - limit, same passes: every pass the renderer makes for this material
//     (textured base, additive highlight), one glDrawArrays each.
// Goal: render / limit <= 1.3. The renderer's former way, vertex by vertex
// with the normals recomputed at every pass, is timed for the record.
#include "app/renderer_option.h"
#include "app/window.h"
#include "media/texture.h"
#include "tools/worldwriter/world_writer.h"
#include "world/loader.h"
#include "world/world.h"
#include "media/display_options.h"

#include "platform/gl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Four rippled grids of 200 x 125 cells, two triangles each: 200,000.
constexpr int bodyCount = 4;
// Each grid has 201 x 126 = 25,326 vertices, one more each way than its cells, since neighbouring
// cells share theirs.
constexpr int columns = 200;
constexpr int rows = 125;
// Odd, so that median() finds a true middle: index 15 / 2 = 7 is the eighth of fifteen sorted
// values.
constexpr int runs = 15;
// The slot in textureNames that ties the ways together: makeTexture fills it, the world's diffuse
// map refers to it and setBaseState binds it.
constexpr int32_t textureNumber = 60;

// Appends one body 1.2 wide and 0.8 high with its lower-left corner at (left, bottom). The ripple
// in z makes the normals differ from face to face, so lighting has real work to do.
void writeGridBody(WorldWriter& w, float left, float bottom) {
    std::vector<Vec3> vertices;
    std::vector<TextureVertex> textureVertices;
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            float u = float(x) / columns, v = float(y) / rows;
            vertices.push_back({left + 1.2f * u, bottom + 0.8f * v, 0.05f * std::sin(40.0f * u) * std::cos(30.0f * v)});
            textureVertices.push_back({u, v});
        }
    }
    std::vector<FaceRecord> faces;
    std::vector<TextureFaceRecord> textureFaces;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // Vertices were pushed row by row from the bottom, so one row up is columns + 1 = 201
            // further on. The cell x = 0, y = 1 gets a = 201, b = 202, c = 402, d = 403.
            int32_t a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            // Both triangles run counter-clockwise seen from +z, the camera's side; the opposite
            // order would turn them away from the eye, and culling would drop them.
            faces.push_back({0, a, b, d});
            faces.push_back({0, a, d, c});
            // Texture vertices were pushed in step with the positions, so the same indices serve
            // both lists.
            textureFaces.push_back({a, b, d});
            textureFaces.push_back({a, d, c});
        }
    }
    w.newBody().vertices(vertices).faces(faces).textureVertices(textureVertices).textureFaces(textureFaces);
    w.bodyMaterial(0);
}

// Writes the world as file bytes in memory and reads them back with readWorldBytes, so no file on
// disk is needed. Any damage text counts as failure.
bool readBenchWorld(World& world) {
    WorldWriter w;
    w.materialCount(1).newMaterial().ambient({0.9f, 0.9f, 0.9f}).diffuse({0.9f, 0.9f, 0.9f}).transparency(0.0f);
    w.diffuseMap().mapScale(2.0f, 2.0f);
    w.objectCount(bodyCount);
    // The four grids tile -1.2 to 1.2 by -0.8 to 0.8 without overlap: i % 2 picks the column and i
    // / 2 the row, so i = 3 starts at (0, 0).
    for (int i = 0; i < bodyCount; ++i) writeGridBody(w, -1.2f + 1.2f * (i % 2), -0.8f + 0.8f * (i / 2));
    w.cameraCount(1).newCamera().cameraEye({{}, 0, {0, 0, 4.2f}, {}}).cameraCenter({{}, 0, {0, 0, 0}, {}});
    w.lightCount(2).newLight().lightEye({{}, 0, {-1, 1, 2}, {}}).lightColor({1, 1, 1}).lightIntensity(0.8f);
    w.newLight().lightEye({{}, 0, {1, -1, 1}, {}}).lightColor({1, 0.7f, 0.4f}).lightIntensity(0.6f);
    const std::vector<unsigned char>& bytes = w.bytes();
    std::string damage = readWorldBytes(world, bytes.data(), bytes.size(), "bench.wld").detail;
    if (!damage.empty()) std::fprintf(stderr, "%s\n", damage.c_str());
    world.materials[0].diffuseMap->texture = textureNumber;
    return damage.empty();
}

// Needs the context that openWindow makes current.
void makeTexture() {
    std::vector<unsigned char> rgb;
    // A checkerboard of 16-pixel squares: at x = 20, y = 5 the sum 1 + 0 is odd and the pixel is
    // 255, 215, 175; an even sum gives 0, 40, 80.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 3; ++c) rgb.push_back((unsigned char)(((x >> 4) + (y >> 4)) % 2 ? 255 - 40 * c : 40 * c));
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The minifying filter below reads smaller levels, so the whole chain has to exist. A row of
    // 768 bytes is a multiple of 4 and fits GL's default row alignment.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textureNames[textureNumber] = name;
}

// Every triangle of the world, as the renderer's arrays hold them, in one array.
std::vector<TriangleCorner> allCorners(const World& world) {
    // World::render builds the arrays read here, so main draws one frame before calling this.
    std::vector<TriangleCorner> corners;
    for (int32_t i = 0; i < world.bodyCount; ++i) {
        const TriangleArray& array = world.bodies[i].triangles;
        corners.insert(corners.end(), array.corners.get(), array.corners.get() + array.cornerCount);
    }
    return corners;
}

// GL reads the corners straight from the vector's memory during glDrawArrays. The vector must not
// be empty, since corners[0] is taken without a check.
void drawCorners(const std::vector<TriangleCorner>& corners) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Position, normal and texture coordinate are interleaved, so all three pointers step by a
    // whole TriangleCorner.
    glVertexPointer(3, GL_FLOAT, sizeof(TriangleCorner), corners[0].position);
    glNormalPointer(GL_FLOAT, sizeof(TriangleCorner), corners[0].normal);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TriangleCorner), corners[0].texCoord);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(corners.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The state World::render sets for this world's base pass: view, lights,
// material colours, texture, culling.
void setBaseState(World& world) {
    // GL transforms a light's position by the modelview matrix in force when it is set, so the
    // view has to be in place before the lights are applied.
    glLoadIdentity();
    world.cameras[0].look();
    glEnable(GL_LIGHTING);
    for (int32_t i = 0; i < world.lightCount; ++i) world.lights[i].apply();
    const Material& m = world.materials[0];
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    const GLfloat diffuse[4] = {m.diffuse.x, m.diffuse.y, m.diffuse.z, 1};
    const GLfloat ambient[4] = {m.ambient.x, m.ambient.y, m.ambient.z, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
    glColor3f(m.ambient.x, m.ambient.y, m.ambient.z);
    // From here the current colour drives ambient and diffuse in place of the two values set
    // above; this world has 0.9 for both. The mode is chosen before enabling so that no other
    // parameter takes the colour.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureNames[textureNumber]);
}

// Builds on setBaseState: view, lights and culling carry over from it.
void setHighlightState() {
    const GLfloat black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    glDisable(GL_TEXTURE_2D);
    // While colour material tracks diffuse, glMaterialfv cannot change it, so the tracking moves
    // to specular before diffuse is set to black.
    glColorMaterial(GL_FRONT_AND_BACK, GL_SPECULAR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, black);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 20);
}

// Ends both limit ways, so that their lights and blending do not carry over into the next way
// timed.
void restoreState(World& world) {
    for (int32_t i = 0; i < world.lightCount; ++i) glDisable(GLenum(world.lights[i].glLight));
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
}

struct Timing {
    double cpuMs, wallMs;
};

// Milliseconds: 2 s and 500,000 ns give 2000.5.
double cpuNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// One frame: clear, draw, wait until the picture is finished. Processor
// time counts the driver's rasterising threads too and is not stretched by
// other work on a shared machine.
Timing timeFrame(const std::function<void()>& draw) {
    double cpuStart = cpuNow();
    auto wallStart = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    // GL may queue commands and return early; without this the clocks would stop before the
    // drawing is done.
    glFinish();
    std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - wallStart;
    return {cpuNow() - cpuStart, wall.count()};
}

// Sorts the two clocks separately, so the pair returned may come from different frames. The list
// must not be empty.
Timing median(std::vector<Timing> timings) {
    std::vector<double> cpu, wall;
    for (const Timing& t : timings) cpu.push_back(t.cpuMs), wall.push_back(t.wallMs);
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    return {cpu[cpu.size() / 2], wall[wall.size() / 2]};
}

}  // namespace

// world_render_bench [gl|es2]: the renderer, as the player's --renderer.
int main(int argc, char** argv) {
    std::string error;
    // Without an argument displayOptions keeps its present renderer. Wrong usage exits with 2, a
    // failed set-up with 1.
    if (argc > 2 || (argc == 2 && !parseRenderer(argv[1], displayOptions.openGlEs2, error))) {
        std::fprintf(stderr, "usage: world_render_bench [gl|es2]\n%s\n", error.c_str());
        return 2;
    }
    // The last argument, 0, keeps a driver already named in the environment. It has to be set
    // before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!openWindow(describeWindow("helix7 render bench", platform::Coverage::window))) return 1;
    makeTexture();
    World world;
    if (!readBenchWorld(world)) return 1;
    // One fixed time for every frame, so that each run draws the same moment of the world.
    constexpr int32_t timeMs = 1000;
    world.render(timeMs);  // builds the vertex arrays
    std::vector<TriangleCorner> corners = allCorners(world);

    std::function<void()> render = [&] { world.render(timeMs); };
    std::function<void()> limitOneDraw = [&] {
        setBaseState(world);
        drawCorners(corners);
        restoreState(world);
    };
    std::function<void()> limitSamePasses = [&] {
        setBaseState(world);
        drawCorners(corners);
        setHighlightState();
        drawCorners(corners);
        restoreState(world);
    };
    std::function<void()> immediate = [&] {
        world.render(timeMs, TriangleSubmission::vertexByVertex);
    };
    // The order fixes the indices of `timings`: 0 render, 1 one draw, 2 same passes, 3 vertex by
    // vertex.
    const std::function<void()>* ways[] = {&render, &limitOneDraw, &limitSamePasses, &immediate};
    std::vector<Timing> timings[4];
    // Each of the 17 rounds times all four ways in turn, so a slow spell of the machine falls on
    // all of them rather than on one.
    for (int run = 0; run < runs + 2; ++run) {
        for (int i = 0; i < 4; ++i) {
            Timing t = timeFrame(*ways[i]);
            if (run >= 2) timings[i].push_back(t);  // the first two warm the caches
        }
    }
    Timing renderMs = median(timings[0]), oneDrawMs = median(timings[1]), samePassesMs = median(timings[2]),
           immediateMs = median(timings[3]);

    std::printf("world_render_bench: %zu triangles, 2 lights, diffuse map, 640 x 480, median of %d frames, %s\n",
                corners.size() / 3, runs, displayOptions.openGlEs2 ? "OpenGL 1.1 layer on ES 2.0" : "system OpenGL");
    std::printf("  %-40s %9s %9s\n", "", "cpu ms", "wall ms");
    std::printf("  %-40s %9.1f %9.1f\n", "World::render (vertex arrays)", renderMs.cpuMs, renderMs.wallMs);
    std::printf("  %-40s %9.1f %9.1f\n", "limit, one glDrawArrays", oneDrawMs.cpuMs, oneDrawMs.wallMs);
    std::printf("  %-40s %9.1f %9.1f\n", "limit, same two passes", samePassesMs.cpuMs, samePassesMs.wallMs);
    std::printf("  %-40s %9.1f %9.1f\n", "World::render vertex by vertex", immediateMs.cpuMs, immediateMs.wallMs);
    // 13 ms against 10 ms would print 1.30. The goal is only printed: the exit code stays 0 when
    // it is missed.
    std::printf("  render / limit (same passes)   %.2f cpu, %.2f wall (goal <= 1.3)\n",
                renderMs.cpuMs / samePassesMs.cpuMs, renderMs.wallMs / samePassesMs.wallMs);
    std::printf("  render / limit (one draw)      %.2f cpu, %.2f wall\n", renderMs.cpuMs / oneDrawMs.cpuMs,
                renderMs.wallMs / oneDrawMs.wallMs);
    std::printf("  vertex by vertex / limit (same passes) %.2f cpu, %.2f wall\n",
                immediateMs.cpuMs / samePassesMs.cpuMs, immediateMs.wallMs / samePassesMs.wallMs);
    closeWindow();
    return 0;
}
