// Reads world files chunk by chunk into a World.
//
// The format has no header and no chunk lengths: order alone gives it
// structure, and a writer is trusted to keep it. We keep every tolerant rule
// (unknown identifiers, identifier 0, text limits, trailing bytes) but check
// whatever could make us read or write outside memory or take memory the
// file does not pay for: counts of records that follow at once against the
// bytes that remain, every allocation against the file's memory budget
// (WorldFile), the vertex indices of faces against their arrays, element
// cursors against their openers and counts. The first broken rule ends the
// load with a message and leaves the world as it was constructed.
#include "world/loader.h"

#include "media/host.h"
#include "platform/file_bytes.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_format.h"

#include "platform/gl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

using namespace worldformat;

// The budget holds the largest element per smallest record that makes it:
// an element per 4-byte opener, a map per 4-byte map chunk, a vertex or a
// line point per 12-byte record, a face per 16-byte record.
static_assert(sizeof(TextureMap) <= WorldFile::budgetPerByte * valueSize);
static_assert(sizeof(Light) <= WorldFile::budgetPerByte * valueSize);
static_assert(sizeof(Camera) <= WorldFile::budgetPerByte * valueSize);
static_assert(sizeof(Body) <= WorldFile::budgetPerByte * valueSize);
static_assert(sizeof(Material) <= WorldFile::budgetPerByte * valueSize);
static_assert(sizeof(Vertex) <= WorldFile::budgetPerByte * vec3Size);
static_assert(sizeof(Face) <= WorldFile::budgetPerByte * faceSize);

uint32_t uint32At(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t int32At(const unsigned char* p) { return int32_t(uint32At(p)); }

float floatAt(const unsigned char* p) {
    uint32_t bits = uint32At(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Vec3 vec3At(const unsigned char* p) { return {floatAt(p), floatAt(p + 4), floatAt(p + 8)}; }

Transform transformAt(const unsigned char* p) {
    return {vec3At(p), floatAt(p + 12), vec3At(p + 16), vec3At(p + 28)};
}

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

// Keeps the first broken rule of a file, worded for the message box.
void recordDamage(WorldFile& file, int64_t at, const char* what) {
    if (file.damage.empty()) {
        file.damage = formatText("world file damaged: %s: %s at byte %lld", file.name, what, (long long)at);
    }
}

// Whether p points into the n elements of array.
template <typename T>
bool pointsInto(const std::unique_ptr<T[]>& array, int32_t n, const void* p) {
    auto first = reinterpret_cast<uintptr_t>(array.get());
    auto address = reinterpret_cast<uintptr_t>(p);
    return array && address >= first && address < first + size_t(n) * sizeof(T);
}

// The element that a world count chunk announces.
size_t elementSize(uint32_t countId) {
    switch (countId) {
    case numberOfObjects: return sizeof(Body);
    case numberOfCameras: return sizeof(Camera);
    case numberOfMaterials: return sizeof(Material);
    case numberOfShapes: return sizeof(Shape);
    default: return sizeof(Light);
    }
}

// One chunk being applied: the reader (world, file, cursors) and where the
// chunk began.
// apply() is false for an unknown identifier; every step is false once the
// file has proved damaged.
class Chunk {
public:
    Chunk(WorldReader& reader, int64_t start)
        : reader(reader), world(reader.world), file(reader.file), start(start) {}

    bool apply(uint32_t id);

private:
    bool damaged(const char* format, ...);

    const unsigned char* payload(size_t n);
    bool readInt(int32_t& value);
    bool readFloat(float& value);
    bool readVec3(Vec3& value);
    bool readTransform(Transform& value);
    // A count of elements of elementSize bytes, paid for from the budget:
    // elements opened later may be left unopened, so the bytes that remain
    // do not bound them.
    bool readCount(int32_t& n, size_t elementSize);
    // A count of records that follow at once: each must also fit in what
    // remains.
    bool readRecordCount(int32_t& n, size_t recordSize, size_t elementSize);
    bool affordArray(int32_t n, size_t elementSize);
    bool affordMap();
    bool afford(uint64_t bytes);
    void readText(char* text, size_t capacity, int32_t limit);

    void fold(float value);
    void fold(const Vec3& v);

    // Opening a new element of a kind moves its cursor on, within the count.
    bool open(int32_t& cursor, int32_t count, const char* kind);
    template <typename T>
    T* current(const std::unique_ptr<T[]>& array, int32_t cursor, int32_t count, const char* kind);

    bool applyWorldChunk(uint32_t id);
    bool applyBodyChunk(uint32_t id);
    bool applyCameraChunk(uint32_t id);
    bool applyMaterialChunk(uint32_t id);
    bool applyMapChunk(uint32_t id);
    bool applyShapeChunk(uint32_t id);
    bool applyLineChunk(uint32_t id);
    bool applyLightChunk(uint32_t id);
    bool applySampleChunk(uint32_t id);

    bool readPositionSamples(AnimationTrack& track);
    bool readRotationSamples(AnimationTrack& track);

    WorldReader& reader;
    World& world;
    WorldFile& file;
    int64_t start;
};

bool Chunk::damaged(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char what[120];
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    recordDamage(file, start, what);
    return false;
}

const unsigned char* Chunk::payload(size_t n) {
    const unsigned char* bytes = file.take(n);
    if (!bytes) damaged("payload cut short");
    return bytes;
}

bool Chunk::readInt(int32_t& value) {
    const unsigned char* p = payload(valueSize);
    if (p) value = int32At(p);
    return p;
}

bool Chunk::readFloat(float& value) {
    const unsigned char* p = payload(valueSize);
    if (p) value = floatAt(p);
    return p;
}

bool Chunk::readVec3(Vec3& value) {
    const unsigned char* p = payload(vec3Size);
    if (p) value = vec3At(p);
    return p;
}

bool Chunk::readTransform(Transform& value) {
    const unsigned char* p = payload(transformSize);
    if (p) value = transformAt(p);
    return p;
}

bool Chunk::readCount(int32_t& n, size_t elementSize) {
    if (!readInt(n)) return false;
    if (n < 0) return damaged("negative count %d", n);
    return affordArray(n, elementSize);
}

bool Chunk::readRecordCount(int32_t& n, size_t recordSize, size_t elementSize) {
    if (!readInt(n)) return false;
    if (n < 0) return damaged("negative count %d", n);
    if (uint64_t(n) * recordSize > uint64_t(file.remaining())) return damaged("count %d larger than the file", n);
    return affordArray(n, elementSize);
}

// An empty array takes no memory; any other also pays for the element count
// that operator new[] keeps in front of elements with a destructor.
bool Chunk::affordArray(int32_t n, size_t elementSize) {
    if (n == 0 || afford(uint64_t(n) * elementSize + sizeof(size_t))) return true;
    return damaged("count %d over the memory budget", n);
}

bool Chunk::affordMap() { return afford(sizeof(TextureMap)) || damaged("map over the memory budget"); }

// Takes bytes from the budget; false (and nothing taken) when too few are left.
bool Chunk::afford(uint64_t bytes) {
    if (bytes > uint64_t(file.allowance)) return false;
    file.allowance -= int64_t(bytes);
    return true;
}

// Byte by byte up to the limit, which counts the zero byte; a text longer
// than the field keeps what fits. A text cut by the end of the file ends
// there, and so does loading.
void Chunk::readText(char* text, size_t capacity, int32_t limit) {
    size_t stored = 0;
    for (int32_t i = 0; i < limit; ++i) {
        const unsigned char* byte = file.take(1);
        if (!byte || *byte == 0) break;
        if (stored + 1 < capacity) text[stored++] = char(*byte);
    }
    text[stored] = '\0';
}

void Chunk::fold(float value) {
    if (value > world.extent) world.extent = value;
}

void Chunk::fold(const Vec3& v) {
    fold(v.x);
    fold(v.y);
    fold(v.z);
}

bool Chunk::open(int32_t& cursor, int32_t count, const char* kind) {
    if (cursor + 1 >= count) return damaged("more %s than announced", kind);
    ++cursor;
    return true;
}

template <typename T>
T* Chunk::current(const std::unique_ptr<T[]>& array, int32_t cursor, int32_t count, const char* kind) {
    if (cursor < 0) {
        damaged("%s chunk before its opener", kind);
        return nullptr;
    }
    if (cursor >= count) {
        damaged("%s chunk past the announced count", kind);
        return nullptr;
    }
    return &array[cursor];
}

bool Chunk::apply(uint32_t id) {
    switch (chunkGroup(id)) {
    case chunkGroup(numberOfObjects): return applyWorldChunk(id);
    case chunkGroup(newBody): return applyBodyChunk(id);
    case chunkGroup(newCamera): return applyCameraChunk(id);
    case chunkGroup(newMaterial): return applyMaterialChunk(id);
    case chunkGroup(mapName): return applyMapChunk(id);
    case chunkGroup(newShape): return applyShapeChunk(id);
    case chunkGroup(newLine): return applyLineChunk(id);
    case chunkGroup(newLight): return applyLightChunk(id);
    case chunkGroup(positionSamples): return applySampleChunk(id);
    default: return id == endOfWorld;
    }
}

bool Chunk::applyWorldChunk(uint32_t id) {
    if (id == worldAnimationInfo) {
        return readInt(world.startFrame) && readInt(world.numOfFrames) && readInt(world.framesPerSecond);
    }
    if (id > numberOfLights) return false;
    int32_t n = 0;
    if (!readCount(n, elementSize(id))) return false;
    // A replaced array takes along whatever the loader still pointed into.
    switch (id) {
    case numberOfObjects:
        if (pointsInto(world.bodies, world.bodyCount, reader.currentTrack)) reader.currentTrack = nullptr;
        world.allocateBodies(n);
        file.materialsReferenced = false;
        break;
    case numberOfCameras:
        if (pointsInto(world.cameras, world.cameraCount, reader.currentTrack)) reader.currentTrack = nullptr;
        world.allocateCameras(n);
        break;
    case numberOfMaterials:
        if (file.materialsReferenced) return damaged("number of materials after material references");
        world.allocateMaterials(n);
        break;
    case numberOfShapes:
        reader.currentLine = nullptr;
        world.allocateShapes(n);
        break;
    default:
        if (pointsInto(world.lights, world.lightCount, reader.currentTrack)) reader.currentTrack = nullptr;
        world.allocateLights(n);
        break;
    }
    return true;
}

bool Chunk::applyBodyChunk(uint32_t id) {
    if (id == newBody) {
        if (!open(reader.currentBody, world.bodyCount, "bodies")) return false;
        reader.currentTrack = &world.bodies[reader.currentBody].node.track;
        return true;
    }
    if (id > bodyMaterial) return false;
    Body* body = current(world.bodies, reader.currentBody, world.bodyCount, "body");
    if (!body) return false;
    int32_t n = 0;
    switch (id) {
    case bodyVertices:
        if (!readRecordCount(n, vec3Size, sizeof(Vertex))) return false;
        body->allocateVertices(n);
        for (int32_t i = 0; i < n; ++i) {
            const unsigned char* p = payload(vec3Size);
            if (!p) return false;
            Vec3 v = vec3At(p);
            body->setVertex(i, v.x, v.y, v.z);
            fold(v);
        }
        return true;
    case bodyFaces:
        if (!readRecordCount(n, faceSize, sizeof(Face))) return false;
        body->allocateFaces(n);
        file.materialsReferenced |= n > 0;
        for (int32_t i = 0; i < n; ++i) {
            const unsigned char* p = payload(faceSize);
            if (!p) return false;
            int32_t material = int32At(p);
            if (material < 0 || material >= world.materialCount) {
                return damaged("material index %d out of range", material);
            }
            body->faces[i].material = &world.materials[material];
            body->setFaceVertices(i, int32At(p + 4), int32At(p + 8), int32At(p + 12));
        }
        return true;
    case bodyTextureVertices:
        if (!readRecordCount(n, textureVertexSize, sizeof(TextureVertex))) return false;
        body->allocateTextureVertices(n);
        for (int32_t i = 0; i < n; ++i) {
            const unsigned char* p = payload(textureVertexSize);
            if (!p) return false;
            body->textureVertices[i] = {floatAt(p), floatAt(p + 4)};
        }
        body->hasTextureVertices = true;
        return true;
    case bodyTextureFaces:
        for (int32_t i = 0; i < body->faceCount; ++i) {
            const unsigned char* p = payload(textureFaceSize);
            if (!p) return false;
            body->setFaceTextureVertices(i, int32At(p), int32At(p + 4), int32At(p + 8));
        }
        return true;
    case objectTransform:
        if (!readTransform(body->node.transform)) return false;
        fold(body->node.transform.position);
        return true;
    default:
        if (!readInt(n)) return false;
        if (n < 0 || n >= world.materialCount) return damaged("material index %d out of range", n);
        body->setMaterial(&world.materials[n]);
        file.materialsReferenced = true;
        return true;
    }
}

bool Chunk::applyCameraChunk(uint32_t id) {
    if (id == newCamera) return open(reader.currentCamera, world.cameraCount, "cameras");
    if (id > cameraFov) return false;
    Camera* camera = current(world.cameras, reader.currentCamera, world.cameraCount, "camera");
    if (!camera) return false;
    if (id == cameraFov) return readFloat(camera->fov);
    // Cameras keep only the position of their transform records.
    Node& node = id == cameraEye ? camera->eye : camera->center;
    Transform transform;
    if (!readTransform(transform)) return false;
    node.transform.position = transform.position;
    fold(transform.position);
    reader.currentTrack = &node.track;
    return true;
}

bool Chunk::applyMaterialChunk(uint32_t id) {
    if (id == newMaterial) return open(reader.currentMaterial, world.materialCount, "materials");
    if (id == environmentMap) return true;
    if (id > materialGlossy) return false;
    Material* material = current(world.materials, reader.currentMaterial, world.materialCount, "material");
    if (!material) return false;
    switch (id) {
    case materialName: readText(material->name, sizeof material->name, materialNameLimit); return true;
    case materialAmbient: return readVec3(material->ambient);
    case materialDiffuse: return readVec3(material->diffuse);
    case materialTransparency: {
        float transparency = 0.0f;
        if (!readFloat(transparency)) return false;
        material->opacity = 1.0f - transparency;
        return true;
    }
    case materialSelfIlluminated: material->selfIlluminated = true; return true;
    case materialTwoSided: material->twoSided = true; return true;
    case materialWired: material->wired = true; return true;
    case materialFaceMap: material->faceMap = true; return true;
    case materialSoften: material->soften = true; return true;
    case diffuseMapChunk:
        if (!affordMap()) return false;
        material->diffuseMap = std::make_unique<TextureMap>();
        material->hasDiffuseMap = true;
        reader.mapTargetDiffuse = true;
        reader.mapTargetReflection = false;
        return true;
    case reflectionMapChunk:
        if (!affordMap()) return false;
        material->reflectionMap = std::make_unique<TextureMap>();
        material->hasReflectionMap = true;
        reader.mapTargetDiffuse = false;
        reader.mapTargetReflection = true;
        return true;
    case materialSpecular: return readVec3(material->specular);
    case materialFaceted: material->faceted = true; return true;
    case materialShininess: return readFloat(material->shininess);
    default: return readFloat(material->glossy);
    }
}

bool Chunk::applyMapChunk(uint32_t id) {
    if (id > mapOffset) return false;
    // With no map targeted only the identifier is consumed.
    if (!reader.mapTargetDiffuse && !reader.mapTargetReflection) return true;
    Material* material = current(world.materials, reader.currentMaterial, world.materialCount, "material");
    if (!material) return false;
    TextureMap* map = reader.mapTargetDiffuse ? material->diffuseMap.get() : material->reflectionMap.get();
    if (!map) return damaged("map chunk for a material without that map");
    switch (id) {
    case mapName: readText(map->name, sizeof map->name, mapNameLimit); return true;
    case mapFileName: readText(map->fileName, sizeof map->fileName, mapFileNameLimit); return true;
    case mapScale: return readFloat(map->uScale) && readFloat(map->vScale);
    default: return readFloat(map->uOffset) && readFloat(map->vOffset);
    }
}

bool Chunk::applyShapeChunk(uint32_t id) {
    if (id == newShape) {
        if (!open(reader.currentShape, world.shapeCount, "shapes")) return false;
        reader.currentLineIndex = -1;
        return true;
    }
    if (id > shapeTransform) return false;
    Shape* shape = current(world.shapes, reader.currentShape, world.shapeCount, "shape");
    if (!shape) return false;
    if (id == shapeTransform) {
        if (!readTransform(shape->transform)) return false;
        fold(shape->transform.position);
        return true;
    }
    int32_t n = 0;
    if (!readCount(n, sizeof(Line))) return false;
    if (pointsInto(shape->lines, shape->lineCount, reader.currentLine)) reader.currentLine = nullptr;
    shape->allocateLines(n);
    return true;
}

bool Chunk::applyLineChunk(uint32_t id) {
    if (id == newLine) {
        Shape* shape = current(world.shapes, reader.currentShape, world.shapeCount, "shape");
        if (!shape || !open(reader.currentLineIndex, shape->lineCount, "lines")) return false;
        reader.currentLine = &shape->lines[reader.currentLineIndex];
        return true;
    }
    if (id > linePoints) return false;
    Line* line = reader.currentLine;
    if (!line) return damaged("line chunk before its line");
    int32_t n = 0;
    switch (id) {
    case lineFlag: line->flag = true; return true;
    case numberOfPoints:
        if (!readCount(n, sizeof(Vertex))) return false;
        line->allocatePoints(n);
        return true;
    default:
        for (int32_t i = 0; i < line->vertexCount; ++i) {
            if (!readVec3(line->vertices[i].position)) return false;
        }
        return true;
    }
}

bool Chunk::applyLightChunk(uint32_t id) {
    if (id == newLight) {
        if (!open(reader.currentLight, world.lightCount, "lights")) return false;
        Light& light = world.lights[reader.currentLight];
        light.enabled = true;
        light.glLight = GL_LIGHT1 + reader.currentLight;
        return true;
    }
    if ((id > lightTarget && id < lightColor) || id > lightIntensity) return false;
    Light* light = current(world.lights, reader.currentLight, world.lightCount, "light");
    if (!light) return false;
    switch (id) {
    case lightType: return readInt(light->type);
    case lightColor: return readVec3(light->color);
    case lightIntensity: return readFloat(light->intensity);
    default: {
        Node& node = id == lightEye ? light->eye : light->target;
        reader.currentTrack = &node.track;
        if (!readTransform(node.transform)) return false;
        fold(node.transform.position);
        return true;
    }
    }
}

bool Chunk::applySampleChunk(uint32_t id) {
    if (id == scaleSample) return true;
    if (id > rotationSamples) return false;
    AnimationTrack* track = reader.currentTrack;
    if (!track) return damaged("samples before their track");
    return id == positionSamples ? readPositionSamples(*track) : readRotationSamples(*track);
}

// Records come last key first; the array ascends.
bool Chunk::readPositionSamples(AnimationTrack& track) {
    int32_t n = 0;
    if (!readRecordCount(n, positionSampleSize, sizeof(PositionSample))) return false;
    track.allocatePositionSamples(n);
    for (int32_t k = 0; k < n; ++k) {
        const unsigned char* p = payload(positionSampleSize);
        if (!p) return false;
        PositionSample& sample = track.positionSamples[n - 1 - k];
        sample.frame = int32At(p);
        sample.position = vec3At(p + 4);
        fold(sample.position);
    }
    return true;
}

bool Chunk::readRotationSamples(AnimationTrack& track) {
    int32_t n = 0;
    if (!readRecordCount(n, rotationSampleSize, sizeof(RotationSample))) return false;
    track.allocateRotationSamples(n);
    for (int32_t k = 0; k < n; ++k) {
        const unsigned char* p = payload(rotationSampleSize);
        if (!p) return false;
        RotationSample& sample = track.rotationSamples[n - 1 - k];
        sample.frame = int32At(p);
        for (int j = 0; j < rotationSampleValues; ++j) sample.value[j] = floatAt(p + 4 + 4 * j);
    }
    return true;
}

// What the renderer indexes without looking: the vertices of every face.
// (A texture vertex that a face names but the body lacks is drawn as (0, 0).)
// The file may give faces and vertices in any order, so they are checked
// once all chunks are in; a broken index is reported at the end of the file.
void checkFaces(const World& world, WorldFile& file) {
    for (int32_t b = 0; b < world.bodyCount; ++b) {
        const Body& body = world.bodies[b];
        for (int32_t f = 0; f < body.faceCount; ++f) {
            for (int32_t vertex : body.faces[f].vertexIndices) {
                if (vertex >= 0 && vertex < body.vertexCount) continue;
                char what[120];
                std::snprintf(what, sizeof what, "body %d face %d vertex index %d out of range", b, f, vertex);
                recordDamage(file, file.position, what);
                return;
            }
        }
    }
}

// Reads every chunk of an opened file and checks the faces; leaves the world
// at its defaults when the file proved damaged.
bool readWorld(World& world, WorldFile& file) {
    WorldReader reader(world, file);
    while (!file.endOfFile && file.damage.empty()) readChunk(reader);
    if (file.damage.empty()) checkFaces(world, file);
    if (file.damage.empty()) return true;
    world = World();
    return false;
}

}  // namespace

int32_t readChunk(WorldReader& reader) {
    WorldFile& file = reader.file;
    if (file.endOfFile || !file.damage.empty()) return -1;
    int64_t start = file.position;
    const unsigned char* id = file.take(valueSize);
    if (!id) return -1;
    Chunk chunk(reader, start);
    return chunk.apply(uint32At(id)) ? 1 : -1;
}

LoadResult readWorldBytes(World& world, const unsigned char* bytes, size_t size, const char* fileName) {
    WorldFile file(bytes, size, fileName);
    if (readWorld(world, file)) return {LoadFailure::none, fileName, {}};
    return {LoadFailure::damaged, fileName, file.damage};
}

LoadResult readWorldFile(World& world, const char* fileName) {
    const FileBytes bytes = readWholeFile(fileName);
    if (!bytes.result.ok()) return {bytes.result.failure, fileName, formatText("file not found: %s", fileName)};
    LoadResult result = readWorldBytes(world, bytes.data(), bytes.size, fileName);
    if (result.ok()) world.rescale();
    return result;
}

LoadResult loadWorld(World& world, const char* fileName) {
    LoadResult result = readWorldFile(world, fileName);
    if (!result.ok()) {
        host().reportError(result.detail.c_str());
        return result;
    }
    world.loadMaterialTextures();
    return result;
}
