// h7 world import: a 3D model in any format assimp reads becomes a world
// file. Meshes become bodies (triangles only), with their materials,
// cameras and lights; node position keys are resampled at the 30 key frames
// per second that the world's tracks count.
#include "tools/h7/commands.h"
#include "tools/worldwriter/world_writer.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/version.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: h7 world import MODEL -o FILE\n"
    "\n"
    "Converts the 3D model MODEL (any format assimp reads: OBJ with MTL, glTF 2.0,\n"
    "3DS, PLY, ...) into the world file FILE: meshes become bodies (triangulated),\n"
    "with their materials (colours, transparency, two-sided, diffuse texture file\n"
    "names), cameras and lights; node position keys are resampled at 30 frames\n"
    "per second.\n"
    "\n"
    "options:\n"
    "  -o, --output FILE   the world file to write\n";

constexpr int keyFramesPerSecond = 30;
// Lights 1 to 7 of OpenGL; light 0 is never a world's.
constexpr unsigned maxLights = 7;

Vec3 toVec3(const aiVector3D& v) { return {v.x, v.y, v.z}; }
Vec3 toVec3(const aiColor3D& c) { return {c.r, c.g, c.b}; }

Transform placedAt(const aiVector3D& position) {
    Transform t;
    t.position = toVec3(position);
    return t;
}

aiMatrix4x4 globalTransform(const aiNode* node) {
    aiMatrix4x4 m;
    for (; node; node = node->mParent) m = node->mTransformation * m;
    return m;
}

aiVector3D translationOf(const aiMatrix4x4& m) { return {m.a4, m.b4, m.c4}; }

// A mesh placed by the node that holds it.
struct Placement {
    const aiNode* node;
    const aiMesh* mesh;
};

void collectPlacements(const aiScene& scene, const aiNode* node, std::vector<Placement>& out) {
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene.mMeshes[node->mMeshes[i]];
        if (mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) out.push_back({node, mesh});
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i) collectPlacements(scene, node->mChildren[i], out);
}

const aiNodeAnim* findChannel(const aiScene& scene, const aiString& nodeName) {
    if (scene.mNumAnimations == 0) return nullptr;
    const aiAnimation* animation = scene.mAnimations[0];
    for (unsigned i = 0; i < animation->mNumChannels; ++i)
        if (animation->mChannels[i]->mNodeName == nodeName) return animation->mChannels[i];
    return nullptr;
}

double ticksPerSecond(const aiScene& scene) {
    // Formats that leave it open mean 25 ticks per second.
    const double rate = scene.mNumAnimations ? scene.mAnimations[0]->mTicksPerSecond : 0.0;
    return rate > 0.0 ? rate : 25.0;
}

aiVector3D keyedPosition(const aiNodeAnim& channel, double tick) {
    const aiVectorKey* keys = channel.mPositionKeys;
    const unsigned n = channel.mNumPositionKeys;
    if (tick <= keys[0].mTime) return keys[0].mValue;
    for (unsigned i = 1; i < n; ++i) {
        if (tick <= keys[i].mTime) {
            const double span = keys[i].mTime - keys[i - 1].mTime;
            const float f = span > 0.0 ? float((tick - keys[i - 1].mTime) / span) : 1.0f;
            return keys[i - 1].mValue + (keys[i].mValue - keys[i - 1].mValue) * f;
        }
    }
    return keys[n - 1].mValue;
}

int lastKeyFrame(const aiNodeAnim& channel, double rate) {
    const double seconds = channel.mPositionKeys[channel.mNumPositionKeys - 1].mTime / rate;
    return std::max(0, int(std::ceil(seconds * keyFramesPerSecond - 1e-6)));
}

// The node's global position at every key frame, offset by `offset` in the
// node's rotated space; last frame first, as the file stores them. Empty
// when the node has no position keys.
std::vector<PositionSample> resampledTrack(const aiScene& scene, const aiNode* node, const aiVector3D& offset) {
    const aiNodeAnim* channel = findChannel(scene, node->mName);
    if (!channel || channel->mNumPositionKeys == 0) return {};
    const double rate = ticksPerSecond(scene);
    const aiMatrix4x4 parent = node->mParent ? globalTransform(node->mParent) : aiMatrix4x4();
    aiMatrix4x4 rotation = globalTransform(node);
    rotation.a4 = rotation.b4 = rotation.c4 = 0.0f;
    std::vector<PositionSample> samples;
    for (int frame = lastKeyFrame(*channel, rate); frame >= 0; --frame) {
        const double tick = double(frame) / keyFramesPerSecond * rate;
        const aiVector3D position = parent * keyedPosition(*channel, tick) + rotation * offset;
        samples.push_back({frame, toVec3(position)});
    }
    return samples;
}

void writeMaterial(WorldWriter& w, const aiMaterial& m) {
    w.newMaterial();
    aiString name;
    if (m.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) w.materialName(std::string(name.C_Str()).substr(0, 49));
    aiColor3D colour;
    if (m.Get(AI_MATKEY_COLOR_AMBIENT, colour) == AI_SUCCESS) w.ambient(toVec3(colour));
    if (m.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS) w.diffuse(toVec3(colour));
    if (m.Get(AI_MATKEY_COLOR_SPECULAR, colour) == AI_SUCCESS) w.specular(toVec3(colour));
    // The world stores transparency; an opaque material says 0 so that its
    // opacity reads 1.
    float opacity = 1.0f;
    m.Get(AI_MATKEY_OPACITY, opacity);
    w.transparency(1.0f - std::clamp(opacity, 0.0f, 1.0f));
    int twoSided = 0;
    if (m.Get(AI_MATKEY_TWOSIDED, twoSided) == AI_SUCCESS && twoSided) w.twoSided();
    float shininess = 0.0f;
    if (m.Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS && shininess > 0.0f) w.shininess(shininess);
    aiString texture;
    const bool hasTexture = m.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS ||
                            m.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS;
    // "*N" names a picture embedded in the model, which the player cannot load.
    if (hasTexture && texture.length > 0 && texture.data[0] != '*')
        w.diffuseMap().mapFileName(std::string(texture.C_Str()).substr(0, 499));
}

void writeBody(WorldWriter& w, const aiScene& scene, const Placement& placement) {
    const aiMesh& mesh = *placement.mesh;
    const aiMatrix4x4 global = globalTransform(placement.node);
    // The node's translation becomes the body's position (and its track);
    // rotation and scale are baked into the vertices.
    aiMatrix4x4 shape = global;
    shape.a4 = shape.b4 = shape.c4 = 0.0f;

    std::vector<Vec3> positions(mesh.mNumVertices);
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) positions[i] = toVec3(shape * mesh.mVertices[i]);
    std::vector<FaceRecord> faces;
    std::vector<TextureFaceRecord> textureFaces;
    const int32_t material = int32_t(mesh.mMaterialIndex);
    for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
        const aiFace& face = mesh.mFaces[i];
        if (face.mNumIndices != 3) continue;
        const int32_t a = int32_t(face.mIndices[0]), b = int32_t(face.mIndices[1]), c = int32_t(face.mIndices[2]);
        faces.push_back({material, a, b, c});
        textureFaces.push_back({a, b, c});
    }

    w.newBody().vertices(positions).faces(faces);
    if (mesh.HasTextureCoords(0)) {
        std::vector<TextureVertex> uvs(mesh.mNumVertices);
        for (unsigned i = 0; i < mesh.mNumVertices; ++i)
            uvs[i] = {mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y};
        w.textureVertices(uvs).textureFaces(textureFaces);
    }
    w.objectTransform(placedAt(translationOf(global)));
    w.bodyMaterial(material);
    const std::vector<PositionSample> track = resampledTrack(scene, placement.node, {});
    if (!track.empty()) w.positionSamples(track);
}

// assimp's glTF 2.0 reader before 5.3 copies the camera node's translation
// into the camera's own position as well (assimp issue 5054), which would
// count it twice.
bool cameraPositionRepeatsNode(const char* model) {
    const std::string name = model;
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool gltf = extension == "gltf" || extension == "glb";
    return gltf && (aiGetVersionMajor() < 5 || (aiGetVersionMajor() == 5 && aiGetVersionMinor() < 3));
}

void writeCamera(WorldWriter& w, const aiScene& scene, const aiCamera& camera, bool positionRepeatsNode) {
    const aiNode* node = scene.mRootNode->FindNode(camera.mName);
    const aiMatrix4x4 global = node ? globalTransform(node) : aiMatrix4x4();
    aiMatrix4x4 rotation = global;
    rotation.a4 = rotation.b4 = rotation.c4 = 0.0f;
    const aiVector3D position = node && positionRepeatsNode ? aiVector3D() : camera.mPosition;
    const aiVector3D eye = global * position;
    const aiVector3D center = eye + rotation * camera.mLookAt;
    w.newCamera();
    w.cameraEye(placedAt(eye));
    if (node) {
        const std::vector<PositionSample> track = resampledTrack(scene, node, position);
        if (!track.empty()) w.positionSamples(track);
    }
    w.cameraCenter(placedAt(center));
    if (node) {
        const std::vector<PositionSample> track = resampledTrack(scene, node, position + camera.mLookAt);
        if (!track.empty()) w.positionSamples(track);
    }
    constexpr float degreesPerRadian = 57.2957795f;
    w.cameraFov(camera.mHorizontalFOV * degreesPerRadian);
}

void writeLight(WorldWriter& w, const aiScene& scene, const aiLight& light) {
    const aiNode* node = scene.mRootNode->FindNode(light.mName);
    const aiMatrix4x4 global = node ? globalTransform(node) : aiMatrix4x4();
    aiMatrix4x4 rotation = global;
    rotation.a4 = rotation.b4 = rotation.c4 = 0.0f;
    const aiVector3D eye = global * light.mPosition;
    // Colours above 1 carry the light's strength: it goes to the intensity.
    const aiColor3D colour = light.mColorDiffuse;
    const float strength = std::max({colour.r, colour.g, colour.b, 1.0f});
    w.newLight().lightType(int32_t(light.mType));
    w.lightEye(placedAt(eye));
    if (node) {
        const std::vector<PositionSample> track = resampledTrack(scene, node, light.mPosition);
        if (!track.empty()) w.positionSamples(track);
    }
    w.lightTarget(placedAt(eye + rotation * light.mDirection));
    w.lightColor({colour.r / strength, colour.g / strength, colour.b / strength});
    w.lightIntensity(strength);
}

int lastKeyFrameOfScene(const aiScene& scene) {
    if (scene.mNumAnimations == 0) return 0;
    const aiAnimation& animation = *scene.mAnimations[0];
    int last = 0;
    for (unsigned i = 0; i < animation.mNumChannels; ++i)
        if (animation.mChannels[i]->mNumPositionKeys)
            last = std::max(last, lastKeyFrame(*animation.mChannels[i], ticksPerSecond(scene)));
    return last;
}

WorldWriter convert(const aiScene& scene, unsigned lightCount, bool cameraPositionRepeatsNode) {
    std::vector<Placement> placements;
    collectPlacements(scene, scene.mRootNode, placements);

    WorldWriter w;
    w.objectCount(int32_t(placements.size()))
        .cameraCount(int32_t(scene.mNumCameras))
        .materialCount(int32_t(scene.mNumMaterials))
        .animationInfo(0, lastKeyFrameOfScene(scene), keyFramesPerSecond)
        .lightCount(int32_t(lightCount));
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) writeMaterial(w, *scene.mMaterials[i]);
    for (const Placement& placement : placements) writeBody(w, scene, placement);
    for (unsigned i = 0; i < scene.mNumCameras; ++i)
        writeCamera(w, scene, *scene.mCameras[i], cameraPositionRepeatsNode);
    for (unsigned i = 0; i < lightCount; ++i) writeLight(w, scene, *scene.mLights[i]);
    w.endOfWorld();
    std::printf("%zu bodies, %u materials, %u cameras, %u lights\n", placements.size(), scene.mNumMaterials,
                scene.mNumCameras, lightCount);
    return w;
}

}  // namespace

int runWorldImport(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(usage, stdout);
        return exitSuccess;
    }
    const char* model = nullptr;
    const char* output = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "--output") == 0) {
            if (++i == argc) return usageError("world import", "-o needs a FILE");
            output = argv[i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usageError("world import", (std::string("unknown option ") + argv[i]).c_str());
        } else if (!model) {
            model = argv[i];
        } else {
            return usageError("world import", "more than one MODEL");
        }
    }
    if (!model) return usageError("world import", "missing MODEL");
    if (!output) return usageError("world import", "missing -o FILE");

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(
        model, aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_JoinIdenticalVertices | aiProcess_GenUVCoords);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        std::fprintf(stderr, "h7: cannot import %s: %s\n", model, importer.GetErrorString());
        return exitInputFailure;
    }
    if (scene->mNumMeshes == 0 && scene->mNumCameras == 0 && scene->mNumLights == 0) {
        std::fprintf(stderr, "h7: cannot import %s: it holds no mesh, camera or light\n", model);
        return exitInputFailure;
    }
    const unsigned lightCount = std::min(scene->mNumLights, maxLights);
    if (scene->mNumLights > maxLights)
        std::fprintf(stderr, "h7: %s: %u lights, a world keeps the first %u\n", model, scene->mNumLights, maxLights);
    if (!convert(*scene, lightCount, cameraPositionRepeatsNode(model)).save(output)) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", output, std::strerror(errno));
        return exitInputFailure;
    }
    return exitSuccess;
}
