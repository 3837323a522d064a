// Little-endian chunk encoding for world files.
#include "tools/worldwriter/world_writer.h"

#include <cstdio>
#include <cstring>

WorldWriter& WorldWriter::id(uint32_t chunkId) {
    for (int shift = 0; shift < 32; shift += 8) data.push_back((unsigned char)(chunkId >> shift));
    return *this;
}

WorldWriter& WorldWriter::int32(int32_t value) { return id(uint32_t(value)); }

WorldWriter& WorldWriter::float32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return id(bits);
}

WorldWriter& WorldWriter::vec3(const Vec3& v) { return float32(v.x).float32(v.y).float32(v.z); }

WorldWriter& WorldWriter::text(const std::string& value) {
    data.insert(data.end(), value.begin(), value.end());
    data.push_back(0);
    return *this;
}

WorldWriter& WorldWriter::rawBytes(const std::vector<unsigned char>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

WorldWriter& WorldWriter::transform(const Transform& t) {
    return vec3(t.axis).float32(t.angle).vec3(t.position).vec3(t.reserved);
}

bool WorldWriter::save(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && written;
}

WorldWriter& WorldWriter::objectCount(int32_t n) { return id(0x1000).int32(n); }
WorldWriter& WorldWriter::cameraCount(int32_t n) { return id(0x1001).int32(n); }
WorldWriter& WorldWriter::materialCount(int32_t n) { return id(0x1002).int32(n); }
WorldWriter& WorldWriter::shapeCount(int32_t n) { return id(0x1003).int32(n); }

WorldWriter& WorldWriter::animationInfo(int32_t startFrame, int32_t numOfFrames, int32_t framesPerSecond) {
    return id(0x1004).int32(startFrame).int32(numOfFrames).int32(framesPerSecond);
}

WorldWriter& WorldWriter::lightCount(int32_t n) { return id(0x1005).int32(n); }

WorldWriter& WorldWriter::newBody() { return id(0x3100); }

WorldWriter& WorldWriter::vertices(const std::vector<Vec3>& positions) {
    id(0x3101).int32(int32_t(positions.size()));
    for (const Vec3& p : positions) vec3(p);
    return *this;
}

WorldWriter& WorldWriter::faces(const std::vector<FaceRecord>& records) {
    id(0x3102).int32(int32_t(records.size()));
    for (const FaceRecord& f : records) int32(f.material).int32(f.a).int32(f.b).int32(f.c);
    return *this;
}

WorldWriter& WorldWriter::textureVertices(const std::vector<TextureVertex>& records) {
    id(0x3103).int32(int32_t(records.size()));
    for (const TextureVertex& t : records) float32(t.u).float32(t.v);
    return *this;
}

WorldWriter& WorldWriter::textureFaces(const std::vector<TextureFaceRecord>& records) {
    id(0x3104);
    for (const TextureFaceRecord& f : records) int32(f.a).int32(f.b).int32(f.c);
    return *this;
}

WorldWriter& WorldWriter::objectTransform(const Transform& t) { return id(0x3105).transform(t); }
WorldWriter& WorldWriter::bodyMaterial(int32_t index) { return id(0x3106).int32(index); }

WorldWriter& WorldWriter::newCamera() { return id(0x3200); }
WorldWriter& WorldWriter::cameraEye(const Transform& t) { return id(0x3201).transform(t); }
WorldWriter& WorldWriter::cameraCenter(const Transform& t) { return id(0x3202).transform(t); }
WorldWriter& WorldWriter::cameraFov(float fov) { return id(0x3203).float32(fov); }

WorldWriter& WorldWriter::newMaterial() { return id(0x3300); }
WorldWriter& WorldWriter::materialName(const std::string& name) { return id(0x3301).text(name); }
WorldWriter& WorldWriter::ambient(const Vec3& rgb) { return id(0x3302).vec3(rgb); }
WorldWriter& WorldWriter::diffuse(const Vec3& rgb) { return id(0x3303).vec3(rgb); }
WorldWriter& WorldWriter::transparency(float t) { return id(0x3304).float32(t); }
WorldWriter& WorldWriter::selfIlluminated() { return id(0x3305); }
WorldWriter& WorldWriter::twoSided() { return id(0x3306); }
WorldWriter& WorldWriter::wired() { return id(0x3307); }
WorldWriter& WorldWriter::faceMap() { return id(0x3308); }
WorldWriter& WorldWriter::soften() { return id(0x3309); }
WorldWriter& WorldWriter::diffuseMap() { return id(0x330A); }
WorldWriter& WorldWriter::reflectionMap() { return id(0x330B); }
WorldWriter& WorldWriter::environmentMap() { return id(0x330C); }
WorldWriter& WorldWriter::specular(const Vec3& rgb) { return id(0x330D).vec3(rgb); }
WorldWriter& WorldWriter::faceted() { return id(0x330E); }
WorldWriter& WorldWriter::shininess(float value) { return id(0x330F).float32(value); }
WorldWriter& WorldWriter::glossy(float value) { return id(0x3310).float32(value); }

WorldWriter& WorldWriter::mapName(const std::string& name) { return id(0x3400).text(name); }
WorldWriter& WorldWriter::mapFileName(const std::string& fileName) { return id(0x3401).text(fileName); }
WorldWriter& WorldWriter::mapScale(float u, float v) { return id(0x3402).float32(u).float32(v); }
WorldWriter& WorldWriter::mapOffset(float u, float v) { return id(0x3403).float32(u).float32(v); }

WorldWriter& WorldWriter::newShape() { return id(0x3500); }
WorldWriter& WorldWriter::lineCount(int32_t n) { return id(0x3501).int32(n); }
WorldWriter& WorldWriter::shapeTransform(const Transform& t) { return id(0x3502).transform(t); }
WorldWriter& WorldWriter::newLine() { return id(0x3600); }
WorldWriter& WorldWriter::lineFlag() { return id(0x3601); }
WorldWriter& WorldWriter::pointCount(int32_t n) { return id(0x3602).int32(n); }

WorldWriter& WorldWriter::points(const std::vector<Vec3>& positions) {
    id(0x3603);
    for (const Vec3& p : positions) vec3(p);
    return *this;
}

WorldWriter& WorldWriter::newLight() { return id(0x3700); }
WorldWriter& WorldWriter::lightType(int32_t type) { return id(0x3701).int32(type); }
WorldWriter& WorldWriter::lightEye(const Transform& t) { return id(0x3702).transform(t); }
WorldWriter& WorldWriter::lightTarget(const Transform& t) { return id(0x3703).transform(t); }
WorldWriter& WorldWriter::lightColor(const Vec3& rgb) { return id(0x3707).vec3(rgb); }
WorldWriter& WorldWriter::lightIntensity(float intensity) { return id(0x3708).float32(intensity); }

WorldWriter& WorldWriter::positionSamples(const std::vector<PositionSample>& records) {
    id(0x3800).int32(int32_t(records.size()));
    for (const PositionSample& s : records) int32(s.frame).vec3(s.position);
    return *this;
}

WorldWriter& WorldWriter::rotationSamples(const std::vector<RotationSample>& records) {
    id(0x3801).int32(int32_t(records.size()));
    for (const RotationSample& s : records) {
        int32(s.frame);
        for (float value : s.value) float32(value);
    }
    return *this;
}

WorldWriter& WorldWriter::scaleSample() { return id(0x3802); }
WorldWriter& WorldWriter::endOfWorld() { return id(0x8000); }
