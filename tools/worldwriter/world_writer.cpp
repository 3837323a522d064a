// Little-endian chunk encoding for world files, with the identifiers of
// world/world_format.h.
#include "tools/worldwriter/world_writer.h"

#include "world/world_format.h"

#include <cstdio>
#include <cstring>

// The shifts take the lowest byte first, so the file is little-endian whatever the byte order of
// the host: 0x00000102 goes out as 02 01 00 00. Integers and floats go through here too, which
// keeps the byte order in one place.
WorldWriter& WorldWriter::id(uint32_t chunkId) {
    for (int shift = 0; shift < 32; shift += 8) data.push_back((unsigned char)(chunkId >> shift));
    return *this;
}

// Conversion to unsigned wraps modulo 2^32, so negative values keep their two's complement
// pattern: -1 becomes FF FF FF FF.
WorldWriter& WorldWriter::int32(int32_t value) { return id(uint32_t(value)); }

WorldWriter& WorldWriter::float32(float value) {
    uint32_t bits;
    // Copies the bit pattern; a plain conversion would store the rounded number instead. 1.0f has
    // the bits 0x3F800000 and is written as 00 00 80 3F. Infinities and NaN pass through
    // unchecked.
    std::memcpy(&bits, &value, sizeof bits);
    return id(bits);
}

WorldWriter& WorldWriter::vec3(const Vec3& v) { return float32(v.x).float32(v.y).float32(v.z); }

// No length is written, so the closing zero is the only mark of where the text ends. An empty
// value still takes one byte, and a zero inside the value would end the text early for a reader
// that stops there.
WorldWriter& WorldWriter::text(const std::string& value) {
    data.insert(data.end(), value.begin(), value.end());
    data.push_back(0);
    return *this;
}

// Appended as they are, with neither a count nor a terminator.
WorldWriter& WorldWriter::rawBytes(const std::vector<unsigned char>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

// Always ten floats, 40 bytes: axis 3, angle 1, position 3, reserved 3. The reserved vector has to
// be written as well, or whatever follows would move up by 12 bytes.
WorldWriter& WorldWriter::transform(const Transform& t) {
    return vec3(t.axis).float32(t.angle).vec3(t.position).vec3(t.reserved);
}

// Opening with "wb" empties an existing file at once, and a failed write leaves the partial file
// behind. A caller that must not lose the old file saves under another name and renames, as the
// world import does.
bool WorldWriter::save(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only here, where a full disk can still make them
    // fail.
    return std::fclose(file) == 0 && written;
}

// The number is taken on trust: nothing compares it with how many objects are written afterwards.
WorldWriter& WorldWriter::objectCount(int32_t n) { return id(worldformat::numberOfObjects).int32(n); }
WorldWriter& WorldWriter::cameraCount(int32_t n) { return id(worldformat::numberOfCameras).int32(n); }
WorldWriter& WorldWriter::materialCount(int32_t n) { return id(worldformat::numberOfMaterials).int32(n); }
WorldWriter& WorldWriter::shapeCount(int32_t n) { return id(worldformat::numberOfShapes).int32(n); }

WorldWriter& WorldWriter::animationInfo(int32_t startFrame, int32_t numOfFrames, int32_t framesPerSecond) {
    return id(worldformat::worldAnimationInfo).int32(startFrame).int32(numOfFrames).int32(framesPerSecond);
}

WorldWriter& WorldWriter::lightCount(int32_t n) { return id(worldformat::numberOfLights).int32(n); }

// A bare identifier. The writer remembers no current body, so the chunks that describe it belong
// to it only by following it in the byte stream.
WorldWriter& WorldWriter::newBody() { return id(worldformat::newBody); }

// The count precedes the positions, 12 bytes each: three vertices make 4 + 4 + 36 = 44 bytes. An
// empty list still writes the chunk, with count 0.
WorldWriter& WorldWriter::vertices(const std::vector<Vec3>& positions) {
    id(worldformat::bodyVertices).int32(int32_t(positions.size()));
    for (const Vec3& p : positions) vec3(p);
    return *this;
}

WorldWriter& WorldWriter::faces(const std::vector<FaceRecord>& records) {
    id(worldformat::bodyFaces).int32(int32_t(records.size()));
    // The material index goes before the corners, so {0, 0, 1, 2} means material 0 and vertices 0,
    // 1, 2.
    for (const FaceRecord& f : records) int32(f.material).int32(f.a).int32(f.b).int32(f.c);
    return *this;
}

WorldWriter& WorldWriter::textureVertices(const std::vector<TextureVertex>& records) {
    id(worldformat::bodyTextureVertices).int32(int32_t(records.size()));
    for (const TextureVertex& t : records) float32(t.u).float32(t.v);
    return *this;
}

// The list must be as long as the one given to faces: for a body of two faces, a third record
// would stand where the next chunk identifier is expected.
WorldWriter& WorldWriter::textureFaces(const std::vector<TextureFaceRecord>& records) {
    id(worldformat::bodyTextureFaces);
    for (const TextureFaceRecord& f : records) int32(f.a).int32(f.b).int32(f.c);
    return *this;
}

WorldWriter& WorldWriter::objectTransform(const Transform& t) { return id(worldformat::objectTransform).transform(t); }
WorldWriter& WorldWriter::bodyMaterial(int32_t index) { return id(worldformat::bodyMaterial).int32(index); }

WorldWriter& WorldWriter::newCamera() { return id(worldformat::newCamera); }
WorldWriter& WorldWriter::cameraEye(const Transform& t) { return id(worldformat::cameraEye).transform(t); }
WorldWriter& WorldWriter::cameraCenter(const Transform& t) { return id(worldformat::cameraCenter).transform(t); }
WorldWriter& WorldWriter::cameraFov(float fov) { return id(worldformat::cameraFov).float32(fov); }

WorldWriter& WorldWriter::newMaterial() { return id(worldformat::newMaterial); }
WorldWriter& WorldWriter::materialName(const std::string& name) { return id(worldformat::materialName).text(name); }
WorldWriter& WorldWriter::ambient(const Vec3& rgb) { return id(worldformat::materialAmbient).vec3(rgb); }
WorldWriter& WorldWriter::diffuse(const Vec3& rgb) { return id(worldformat::materialDiffuse).vec3(rgb); }
WorldWriter& WorldWriter::transparency(float t) { return id(worldformat::materialTransparency).float32(t); }
// The chunk has no value; its presence is the setting, so a material without the property leaves
// the call out.
WorldWriter& WorldWriter::selfIlluminated() { return id(worldformat::materialSelfIlluminated); }
WorldWriter& WorldWriter::twoSided() { return id(worldformat::materialTwoSided); }
WorldWriter& WorldWriter::wired() { return id(worldformat::materialWired); }
WorldWriter& WorldWriter::faceMap() { return id(worldformat::materialFaceMap); }
WorldWriter& WorldWriter::soften() { return id(worldformat::materialSoften); }
WorldWriter& WorldWriter::diffuseMap() { return id(worldformat::diffuseMapChunk); }
WorldWriter& WorldWriter::reflectionMap() { return id(worldformat::reflectionMapChunk); }
WorldWriter& WorldWriter::environmentMap() { return id(worldformat::environmentMap); }
WorldWriter& WorldWriter::specular(const Vec3& rgb) { return id(worldformat::materialSpecular).vec3(rgb); }
WorldWriter& WorldWriter::faceted() { return id(worldformat::materialFaceted); }
WorldWriter& WorldWriter::shininess(float value) { return id(worldformat::materialShininess).float32(value); }
WorldWriter& WorldWriter::glossy(float value) { return id(worldformat::materialGlossy).float32(value); }

WorldWriter& WorldWriter::mapName(const std::string& name) { return id(worldformat::mapName).text(name); }
WorldWriter& WorldWriter::mapFileName(const std::string& fileName) {
    return id(worldformat::mapFileName).text(fileName);
}
WorldWriter& WorldWriter::mapScale(float u, float v) { return id(worldformat::mapScale).float32(u).float32(v); }
WorldWriter& WorldWriter::mapOffset(float u, float v) { return id(worldformat::mapOffset).float32(u).float32(v); }

WorldWriter& WorldWriter::newShape() { return id(worldformat::newShape); }
WorldWriter& WorldWriter::lineCount(int32_t n) { return id(worldformat::numberOfLines).int32(n); }
WorldWriter& WorldWriter::shapeTransform(const Transform& t) { return id(worldformat::shapeTransform).transform(t); }
WorldWriter& WorldWriter::newLine() { return id(worldformat::newLine); }
WorldWriter& WorldWriter::lineFlag() { return id(worldformat::lineFlag); }
WorldWriter& WorldWriter::pointCount(int32_t n) { return id(worldformat::numberOfPoints).int32(n); }

// Unlike vertices, this writes no count, so the number given to pointCount has to equal
// positions.size().
WorldWriter& WorldWriter::points(const std::vector<Vec3>& positions) {
    id(worldformat::linePoints);
    for (const Vec3& p : positions) vec3(p);
    return *this;
}

WorldWriter& WorldWriter::newLight() { return id(worldformat::newLight); }
WorldWriter& WorldWriter::lightType(int32_t type) { return id(worldformat::lightType).int32(type); }
WorldWriter& WorldWriter::lightEye(const Transform& t) { return id(worldformat::lightEye).transform(t); }
WorldWriter& WorldWriter::lightTarget(const Transform& t) { return id(worldformat::lightTarget).transform(t); }
WorldWriter& WorldWriter::lightColor(const Vec3& rgb) { return id(worldformat::lightColor).vec3(rgb); }
WorldWriter& WorldWriter::lightIntensity(float intensity) { return id(worldformat::lightIntensity).float32(intensity); }

// Each record is a frame number and a position, 16 bytes; two samples make 4 + 4 + 32 = 40 bytes.
// Nothing is sorted here.
WorldWriter& WorldWriter::positionSamples(const std::vector<PositionSample>& records) {
    id(worldformat::positionSamples).int32(int32_t(records.size()));
    for (const PositionSample& s : records) int32(s.frame).vec3(s.position);
    return *this;
}

WorldWriter& WorldWriter::rotationSamples(const std::vector<RotationSample>& records) {
    id(worldformat::rotationSamples).int32(int32_t(records.size()));
    for (const RotationSample& s : records) {
        int32(s.frame);
        for (float value : s.value) float32(value);
    }
    return *this;
}

// Identifier only, without the count and records that the position and rotation chunks carry.
WorldWriter& WorldWriter::scaleSample() { return id(worldformat::scaleSample); }
// Only appends the identifier: it neither saves nor blocks later calls, whose bytes would land
// after it.
WorldWriter& WorldWriter::endOfWorld() { return id(worldformat::endOfWorld); }
