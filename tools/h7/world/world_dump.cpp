// h7 world dump: a world file as the player holds it after loading and
// rescaling, printed as JSON with the model's own names.
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/world/json_writer.h"
#include "world/loader.h"
#include "world/world.h"
#include "world/world_format.h"

#include "platform/gl.h"

#include <cstdio>
#include <optional>

namespace {

constexpr const char* about =
    "usage: h7 world dump FILE\n"
    "\n"
    "Loads the world file FILE and prepares it (rescale by its extent) as the\n"
    "player does, then prints it on standard output as JSON. Needs no display.\n"
    "Exit status 1 when the file cannot be opened or is damaged.\n";

// Like the helpers below, writes exactly one value. Since key returns the writer, a call such as
// vec3(json.key("axis"), ...) makes that value the key's; without a key it becomes an array
// element.
void vec3(JsonWriter& json, const Vec3& v) {
    const float values[3] = {v.x, v.y, v.z};
    json.numbers(values, 3);
}

void transform(JsonWriter& json, const Transform& t) {
    json.beginObject();
    vec3(json.key("axis"), t.axis);
    json.key("angle").number(t.angle);
    vec3(json.key("position"), t.position);
    vec3(json.key("reserved"), t.reserved);
    json.endObject();
}

// An object with the node's transform and the samples of its track. A track without samples gives
// two empty arrays, so both keys are present for every node.
void node(JsonWriter& json, const Node& n) {
    json.beginObject();
    transform(json.key("transform"), n.transform);
    json.key("positionSamples").beginArray();
    for (int32_t i = 0; i < n.track.positionSampleCount; ++i) {
        const PositionSample& sample = n.track.positionSamples[i];
        json.beginObject();
        json.key("frame").integer(sample.frame);
        vec3(json.key("position"), sample.position);
        json.endObject();
    }
    json.endArray();
    json.key("rotationSamples").beginArray();
    for (int32_t i = 0; i < n.track.rotationSampleCount; ++i) {
        const RotationSample& sample = n.track.rotationSamples[i];
        json.beginObject();
        json.key("frame").integer(sample.frame);
        // Each rotation sample has the same fixed number of values, set by the world file's
        // format.
        json.key("value").numbers(sample.value, worldformat::rotationSampleValues);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// The list is read only up to count, so it may be null when count is 0.
void vertices(JsonWriter& json, const Vertex* list, int32_t count) {
    json.beginArray();
    for (int32_t i = 0; i < count; ++i) vec3(json, list[i].position);
    json.endArray();
}

// Writes the material as its place in world.materials, which is also its place in the "materials"
// array of the dump. The subtraction holds only for pointers into that array, so a material from
// elsewhere must not be passed; no material gives null.
void materialIndex(JsonWriter& json, const World& world, const Material* material) {
    if (material)
        json.integer(material - world.materials.get());
    else
        json.null();
}

void body(JsonWriter& json, const World& world, const Body& b) {
    json.beginObject();
    node(json.key("node"), b.node);
    materialIndex(json.key("material"), world, b.material);
    // The counts are written as the world holds them, next to the arrays they govern, so a reader
    // can compare them with the arrays' lengths.
    json.key("vertexCount").integer(b.vertexCount);
    json.key("faceCount").integer(b.faceCount);
    json.key("textureVertexCount").integer(b.textureVertexCount);
    json.key("hasTextureVertices").boolean(b.hasTextureVertices);
    vertices(json.key("vertices"), b.vertices.get(), b.vertexCount);
    // Each texture vertex is a pair [u, v] on a line of its own.
    json.key("textureVertices").beginArray();
    for (int32_t i = 0; i < b.textureVertexCount; ++i) {
        const float uv[2] = {b.textureVertices[i].u, b.textureVertices[i].v};
        json.numbers(uv, 2);
    }
    json.endArray();
    json.key("faces").beginArray();
    for (int32_t i = 0; i < b.faceCount; ++i) {
        // A face names its corners by index: three into the vertices and three into the texture
        // vertices. Its material is written separately from the body's and may differ from it or
        // be null.
        const Face& face = b.faces[i];
        json.beginObject();
        json.key("vertexIndices").integers(face.vertexIndices, 3);
        json.key("textureVertexIndices").integers(face.textureVertexIndices, 3);
        materialIndex(json.key("material"), world, face.material);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// Eye and centre are full nodes, so each brings its own transform and samples and can move
// independently of the other.
void camera(JsonWriter& json, const Camera& c) {
    json.beginObject();
    node(json.key("eye"), c.eye);
    node(json.key("center"), c.center);
    json.key("fov").number(c.fov);
    json.endObject();
}

void light(JsonWriter& json, const Light& l) {
    json.beginObject();
    node(json.key("eye"), l.eye);
    node(json.key("target"), l.target);
    // OpenGL numbers its lights upwards from GL_LIGHT0, so GL_LIGHT0 + 2 is written as 2. A value
    // outside the first eight is no light name in this range and gives null.
    if (l.glLight >= GL_LIGHT0 && l.glLight < GL_LIGHT0 + 8)
        json.key("glLight").integer(l.glLight - GL_LIGHT0);
    else
        json.key("glLight").null();
    json.key("type").integer(l.type);
    vec3(json.key("color"), l.color);
    json.key("enabled").boolean(l.enabled);
    json.key("intensity").number(l.intensity);
    json.endObject();
}

// A missing map is written as null rather than left out, so the material's keys are the same
// whether it has maps or not.
void textureMap(JsonWriter& json, const TextureMap* map) {
    if (!map) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("name").string(map->name);
    json.key("fileName").string(map->fileName);
    json.key("uScale").number(map->uScale);
    json.key("vScale").number(map->vScale);
    json.key("uOffset").number(map->uOffset);
    json.key("vOffset").number(map->vOffset);
    json.endObject();
}

void material(JsonWriter& json, const Material& m) {
    json.beginObject();
    vec3(json.key("diffuse"), m.diffuse);
    vec3(json.key("ambient"), m.ambient);
    vec3(json.key("specular"), m.specular);
    json.key("selfIlluminated").boolean(m.selfIlluminated);
    json.key("twoSided").boolean(m.twoSided);
    json.key("wired").boolean(m.wired);
    json.key("faceMap").boolean(m.faceMap);
    json.key("soften").boolean(m.soften);
    json.key("faceted").boolean(m.faceted);
    json.key("hasReflectionMap").boolean(m.hasReflectionMap);
    json.key("hasDiffuseMap").boolean(m.hasDiffuseMap);
    json.key("glossy").number(m.glossy);
    json.key("shininess").number(m.shininess);
    json.key("opacity").number(m.opacity);
    json.key("name").string(m.name);
    // The flag decides, not the pointer: a map whose flag is off is dumped as null even if one is
    // held. The flags themselves are written above, so a set flag beside a null map shows that the
    // map is absent.
    textureMap(json.key("diffuseMap"), m.hasDiffuseMap ? m.diffuseMap.get() : nullptr);
    textureMap(json.key("reflectionMap"), m.hasReflectionMap ? m.reflectionMap.get() : nullptr);
    json.endObject();
}

void shape(JsonWriter& json, const Shape& s) {
    json.beginObject();
    transform(json.key("transform"), s.transform);
    json.key("lines").beginArray();
    for (int32_t i = 0; i < s.lineCount; ++i) {
        // Each line has its own vertex list and count; the flag is written as stored.
        const Line& line = s.lines[i];
        json.beginObject();
        json.key("flag").boolean(line.flag);
        json.key("vertexCount").integer(line.vertexCount);
        vertices(json.key("vertices"), line.vertices.get(), line.vertexCount);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// Writes the whole document: first the counts and the timing, then one array for each kind of
// object, in the order the world stores them. That order matters for materials, because bodies and
// faces refer to them by index.
void dump(JsonWriter& json, const World& world) {
    json.beginObject();
    json.key("bodyCount").integer(world.bodyCount);
    json.key("cameraCount").integer(world.cameraCount);
    json.key("lightCount").integer(world.lightCount);
    json.key("materialCount").integer(world.materialCount);
    json.key("shapeCount").integer(world.shapeCount);
    json.key("extent").number(world.extent);
    json.key("startFrame").integer(world.startFrame);
    json.key("numOfFrames").integer(world.numOfFrames);
    json.key("framesPerSecond").integer(world.framesPerSecond);
    json.key("bodies").beginArray();
    // Bodies need the world as well, to turn their material pointers into indices.
    for (int32_t i = 0; i < world.bodyCount; ++i) body(json, world, world.bodies[i]);
    json.endArray();
    json.key("cameras").beginArray();
    for (int32_t i = 0; i < world.cameraCount; ++i) camera(json, world.cameras[i]);
    json.endArray();
    json.key("lights").beginArray();
    for (int32_t i = 0; i < world.lightCount; ++i) light(json, world.lights[i]);
    json.endArray();
    json.key("materials").beginArray();
    for (int32_t i = 0; i < world.materialCount; ++i) material(json, world.materials[i]);
    json.endArray();
    json.key("shapes").beginArray();
    for (int32_t i = 0; i < world.shapeCount; ++i) shape(json, world.shapes[i]);
    json.endArray();
    json.endObject();
    // The line feed comes after the outermost object is closed, so the output ends as a complete
    // line.
    json.finish();
}

}  // namespace

int runWorldDump(int argc, char** argv) {
    const char* fileName = nullptr;
    const Command command{
        .name = "world dump", .about = about, .argumentName = "world FILE", .argument = &fileName, .argumentRequired = true};
    // A status returned here ends the command at once. Past this point fileName is set, since the
    // argument is declared as required.
    if (const std::optional<int> status = readArguments(command, argc, argv)) return *status;
    // The player's own reading and scaling; the maps' textures are not needed.
    World world;
    const LoadResult read = readWorldFile(world, fileName);
    if (!read.ok()) {
        // Errors go to stderr, so standard output carries JSON or nothing.
        std::fprintf(stderr, "h7: %s\n", read.detail.c_str());
        return exitInputFailure;
    }
    JsonWriter json(stdout);
    dump(json, world);
    // Output may still wait in stdio's buffer, where a full disk goes unnoticed; flushing here
    // brings such a failure into the exit status.
    return std::fflush(stdout) == 0 ? exitSuccess : exitInputFailure;
}
