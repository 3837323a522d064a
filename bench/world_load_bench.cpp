// Loading a large world against reading its bytes.
//
// Writes a world of about 1,000,000 textured triangles with a few position
// tracks, then times loadWorld on the file (in the page cache) against
// reading the same file into memory, and measures the peak memory the load
// needs in a fresh process against the size of the loaded model.
// Goals: load time / read time <= 1.5; peak memory / model size <= 1.5.
#include "tools/worldwriter/world_writer.h"
#include "world/loader.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <ctime>
#include <vector>

namespace {

// Two bodies of 501 x 501 vertices: 2 x 500 x 500 x 2 = 1,000,000 triangles.
constexpr int gridSide = 501;
constexpr int bodyCount = 2;
constexpr int runs = 7;

// One body: a square grid of (side x side) vertices, two triangles per cell,
// one texture vertex per vertex, and a position track.
void writeGridBody(WorldWriter& w, int side, float offset) {
    std::vector<Vec3> vertices;
    std::vector<TextureVertex> textureVertices;
    vertices.reserve(size_t(side) * side);
    textureVertices.reserve(size_t(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            vertices.push_back({float(x) + offset, float(y), float((x * y) % 7)});
            textureVertices.push_back({float(x) / float(side - 1), float(y) / float(side - 1)});
        }
    }
    std::vector<FaceRecord> faces;
    std::vector<TextureFaceRecord> textureFaces;
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            int32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            faces.push_back({0, a, b, c});
            faces.push_back({0, b, d, c});
            textureFaces.push_back({a, b, c});
            textureFaces.push_back({b, d, c});
        }
    }
    std::vector<PositionSample> track;
    for (int k = 99; k >= 0; --k) track.push_back({k * 3, {float(k), 0.0f, float(k) * 0.5f}});
    w.newBody().vertices(vertices).faces(faces).textureVertices(textureVertices).textureFaces(textureFaces);
    w.bodyMaterial(0).positionSamples(track);
}

std::string writeBenchWorld() {
    WorldWriter w;
    w.materialCount(1).newMaterial().diffuse({0.8f, 0.8f, 0.8f}).ambient({0.2f, 0.2f, 0.2f});
    w.objectCount(bodyCount);
    for (int i = 0; i < bodyCount; ++i) writeGridBody(w, gridSide, float(i) * 1000.0f);
    std::vector<PositionSample> cameraTrack;
    for (int k = 299; k >= 0; --k) cameraTrack.push_back({k, {0.0f, 50.0f, float(k)}});
    w.cameraCount(1).newCamera().cameraEye({{}, 0, {0, 50, 500}, {}}).positionSamples(cameraTrack);
    w.cameraCenter({{}, 0, {350, 350, 0}, {}}).positionSamples(cameraTrack);
    w.lightCount(1).newLight().lightEye({{}, 0, {0, 0, 900}, {}}).positionSamples(cameraTrack);
    std::string path = (std::filesystem::temp_directory_path() / "helix7-bench-world.wld").string();
    if (!w.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return path;
}

// Bytes held by the model's arrays and records.
template <typename T>
size_t arrayBytes(const std::unique_ptr<T[]>& array, int32_t count) {
    return array ? size_t(count) * sizeof(T) : 0;
}

size_t trackBytes(const AnimationTrack& track) {
    return arrayBytes(track.positionSamples, track.positionSampleCount) +
           arrayBytes(track.rotationSamples, track.rotationSampleCount);
}

size_t modelBytes(const World& world) {
    size_t bytes = sizeof(World) + arrayBytes(world.bodies, world.bodyCount) +
                   arrayBytes(world.cameras, world.cameraCount) + arrayBytes(world.materials, world.materialCount) +
                   arrayBytes(world.shapes, world.shapeCount) + arrayBytes(world.lights, world.lightCount);
    for (int32_t i = 0; i < world.bodyCount; ++i) {
        const Body& body = world.bodies[i];
        bytes += arrayBytes(body.vertices, body.vertexCount) + arrayBytes(body.faces, body.faceCount) +
                 arrayBytes(body.textureVertices, body.textureVertexCount) + trackBytes(body.node.track);
    }
    for (int32_t i = 0; i < world.cameraCount; ++i) {
        bytes += trackBytes(world.cameras[i].eye.track) + trackBytes(world.cameras[i].center.track);
    }
    for (int32_t i = 0; i < world.lightCount; ++i) {
        bytes += trackBytes(world.lights[i].eye.track) + trackBytes(world.lights[i].target.track);
    }
    for (int32_t i = 0; i < world.materialCount; ++i) {
        const Material& material = world.materials[i];
        if (material.diffuseMap) bytes += sizeof(TextureMap);
        if (material.reflectionMap) bytes += sizeof(TextureMap);
    }
    for (int32_t i = 0; i < world.shapeCount; ++i) {
        const Shape& shape = world.shapes[i];
        bytes += arrayBytes(shape.lines, shape.lineCount);
        for (int32_t j = 0; j < shape.lineCount; ++j) {
            bytes += arrayBytes(shape.lines[j].vertices, shape.lines[j].vertexCount);
        }
    }
    return bytes;
}

// A "Vm...:" line of /proc/self/status, in bytes.
size_t statusBytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kib = 0;
    size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0) kib = std::strtoull(line + length, nullptr, 10);
    }
    std::fclose(status);
    return kib * 1024;
}

// Processor time of this process (user and system), so that other work on a
// shared machine does not count against either side.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

double readFileMs(const std::string& path, size_t& size) {
    double start = cpuMilliseconds();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    size = size_t(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
    size_t got = std::fread(bytes.get(), 1, size, file);
    std::fclose(file);
    double ms = cpuMilliseconds() - start;
    if (got != size) std::exit(1);
    return ms;
}

double loadWorldMs(const std::string& path) {
    double start = cpuMilliseconds();
    auto world = std::make_unique<World>();
    const bool loaded = loadWorld(*world, path.c_str()).ok();
    world.reset();
    double ms = cpuMilliseconds() - start;
    if (!loaded) std::exit(1);
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// In a fresh process: what loading adds to the resident set at its peak,
// and the size of the model it built; printed as two numbers.
int measureLoadMemory(const char* path) {
    size_t before = statusBytes("VmRSS:");
    World world;
    if (!loadWorld(world, path).ok()) return 1;
    size_t peak = statusBytes("VmHWM:");
    std::printf("%zu %zu\n", peak - before, modelBytes(world));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--measure-load-memory") == 0) return measureLoadMemory(argv[2]);

    std::string path = writeBenchWorld();
    size_t fileSize = 0;
    readFileMs(path, fileSize);  // into the page cache
    std::vector<double> readTimes, loadTimes;
    for (int i = 0; i < runs; ++i) {
        readTimes.push_back(readFileMs(path, fileSize));
        loadTimes.push_back(loadWorldMs(path));
    }
    double readMs = median(readTimes), loadMs = median(loadTimes);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "'" + self + "' --measure-load-memory '" + path + "'";
    std::FILE* child = popen(command.c_str(), "r");
    size_t peakBytes = 0, model = 0;
    bool measured = child && std::fscanf(child, "%zu %zu", &peakBytes, &model) == 2;
    if (child) pclose(child);
    std::filesystem::remove(path);
    if (!measured) {
        std::fprintf(stderr, "memory measurement failed\n");
        return 1;
    }

    std::printf("world file: %zu bytes, %d triangles in %d bodies\n", fileSize,
                bodyCount * 2 * (gridSide - 1) * (gridSide - 1), bodyCount);
    std::printf("read bytes into memory: %8.2f ms processor time (median of %d)\n", readMs, runs);
    std::printf("loadWorld:              %8.2f ms processor time (median of %d)\n", loadMs, runs);
    std::printf("load / read time:       %8.2f   (goal <= 1.5)\n", loadMs / readMs);
    std::printf("model size:             %8.2f MiB\n", double(model) / (1 << 20));
    std::printf("peak memory of a load:  %8.2f MiB\n", double(peakBytes) / (1 << 20));
    std::printf("peak / model size:      %8.2f   (goal <= 1.5)\n", double(peakBytes) / double(model));
    return 0;
}
