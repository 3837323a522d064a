#include "tools/h7/import/scene_to_world.h"

#include "tools/h7/import/scene_nodes.h"

#include <assimp/commonMetaData.h>
#include <assimp/version.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Lights 1 to 7 of OpenGL; light 0 is never a world's.
constexpr unsigned maxLights = 7;
constexpr float degreesPerRadian = 57.2957795f;
// The player's vertical field of view, whatever a camera says.
constexpr float playerFovDegrees = 35.0f;
// The added camera looks down on the model's front (+z) from this height.
constexpr float framingElevationDegrees = 30.0f;

Transform placedAt(const aiVector3D& position) {
    Transform t;
    t.position = toVec3(position);
    return t;
}

// The player hands a light's position to OpenGL with y and z exchanged: the
// world stores it that way round.
Transform lightPlacedAt(const aiVector3D& position) { return placedAt({position.x, position.z, position.y}); }

std::vector<PositionSample> lightTrack(std::vector<PositionSample> samples) {
    for (PositionSample& sample : samples) std::swap(sample.position.y, sample.position.z);
    return samples;
}

void warn(const ConversionChoices& choices, const std::string& message) {
    std::fprintf(stderr, "h7: %s: %s\n", choices.model.c_str(), message.c_str());
}

// How the import library expresses a format's cameras and lights.
enum class Format {
    usual,        // position and direction in the node's space
    gltfBefore53, // assimp issue 5054: the node's translation is repeated in the camera's position
    threeDs,      // positions and directions in world space, and the node repeats the position
    ase,          // the node's transform alone; cameras look down their -z, targets in a child node
};

Format formatOf(const std::string& model) {
    const size_t dot = model.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : model.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "3ds" || extension == "prj") return Format::threeDs;
    if (extension == "ase" || extension == "ask") return Format::ase;
    const bool oldAssimp = aiGetVersionMajor() < 5 || (aiGetVersionMajor() == 5 && aiGetVersionMinor() < 3);
    if ((extension == "gltf" || extension == "glb") && oldAssimp) return Format::gltfBefore53;
    return Format::usual;
}

// Where a camera or light is at frame 0 and what it looks at; the tracks
// follow its node, offset in the node's space.
struct Pose {
    aiVector3D eye, target;
    const aiNode* node = nullptr;  // null when nothing moves it
    aiVector3D eyeOffset, targetOffset;
    bool targetMoves = true;  // with the node
};

Pose poseOf(const aiScene& scene, const aiString& name, aiVector3D position, aiVector3D direction, Format format,
            const Bounds& bounds) {
    Pose pose;
    const aiNode* node = scene.mRootNode->FindNode(name);
    if (format == Format::threeDs) {
        // Only the root's turn from z-up to y-up applies. A keyed camera has
        // lost its direction in the library: it looks at the model.
        const aiMatrix4x4 root = scene.mRootNode->mTransformation;
        pose.eye = root * position;
        pose.target = root * (position + direction);
        if (node && findChannel(scene, node->mName)) {
            pose.node = node;
            pose.targetMoves = false;
            if (!bounds.empty()) pose.target = bounds.centre();
        }
        return pose;
    }
    if (!node) {
        pose.eye = position;
        pose.target = position + direction;
        return pose;
    }
    if (format == Format::gltfBefore53) position = aiVector3D();
    const aiMatrix4x4 global = globalTransform(node);
    pose.node = node;
    pose.eye = global * position;
    pose.eyeOffset = position;
    pose.targetOffset = position + direction;
    pose.target = global * pose.targetOffset;
    return pose;
}

Pose cameraPose(const aiScene& scene, const aiCamera& camera, Format format, const Bounds& bounds) {
    if (format != Format::ase) return poseOf(scene, camera.mName, camera.mPosition, camera.mLookAt, format, bounds);
    // A target camera's ".Target" child holds the target's offset from the
    // camera in the parent's space, not in the camera's own.
    Pose pose = poseOf(scene, camera.mName, {}, {0.0f, 0.0f, -1.0f}, format, bounds);
    const aiNode* target = scene.mRootNode->FindNode((std::string(camera.mName.C_Str()) + ".Target").c_str());
    if (target && pose.node && pose.node->mParent) {
        const aiVector3D offset = translationOf(target->mTransformation);
        pose.target = pose.eye + rotationOf(globalTransform(pose.node->mParent)) * offset;
        pose.targetOffset = aiMatrix4x4(rotationOf(globalTransform(pose.node))).Inverse() * (pose.target - pose.eye);
    }
    return pose;
}

// Writes the tracks of the pose's node after the chunk that opened them.
void writeTrack(WorldWriter& w, const aiScene& scene, const Pose& pose, const aiVector3D& offset, bool light) {
    if (!pose.node) return;
    std::vector<PositionSample> track = resampledTrack(scene, pose.node, offset);
    if (light) track = lightTrack(std::move(track));
    if (!track.empty()) w.positionSamples(track);
}

void writeCamera(WorldWriter& w, const aiScene& scene, const Pose& pose, float fovDegrees) {
    w.newCamera();
    w.cameraEye(placedAt(pose.eye));
    writeTrack(w, scene, pose, pose.eyeOffset, false);
    w.cameraCenter(placedAt(pose.target));
    if (pose.targetMoves) writeTrack(w, scene, pose, pose.targetOffset, false);
    w.cameraFov(fovDegrees);
}

void writeLight(WorldWriter& w, const aiScene& scene, const Pose& pose, int32_t type, const aiColor3D& colour) {
    // Colours above 1 carry the light's strength: it goes to the intensity.
    const float strength = std::max({colour.r, colour.g, colour.b, 1.0f});
    w.newLight().lightType(type);
    w.lightEye(lightPlacedAt(pose.eye));
    writeTrack(w, scene, pose, pose.eyeOffset, true);
    w.lightTarget(lightPlacedAt(pose.target));
    w.lightColor({colour.r / strength, colour.g / strength, colour.b / strength});
    w.lightIntensity(strength);
}

// The player's default depth range, in units of the world's largest positive
// coordinate (its extent; 1 when there is none).
constexpr float nearPlane = 0.01f;
constexpr float farPlane = 30.0f;

float largestPositiveCoordinate(const aiVector3D& a, const aiVector3D& b) {
    return std::max({0.0f, a.x, a.y, a.z, b.x, b.y, b.z});
}

// The whole model in view at the player's field of view: its bounding sphere
// fits the frame's height, seen from the front and above. A model far from
// the origin for its size is seen from farther back, so that the near plane,
// which grows with the coordinates, does not cut it.
// Warns through `choices` when the camera is to be written.
Pose framingPose(const Bounds& bounds, const ConversionChoices& choices, bool written) {
    const float radius = std::max(bounds.radius(), 1e-3f);
    const float elevation = framingElevationDegrees / degreesPerRadian;
    const aiVector3D direction(0.0f, std::sin(elevation), std::cos(elevation));
    Pose pose;
    pose.target = bounds.centre();
    float distance = radius / std::sin(playerFovDegrees / 2.0f / degreesPerRadian);
    const auto scale = [&] {
        const float extent = largestPositiveCoordinate(bounds.max, pose.target + direction * distance);
        return extent > 0.0f ? extent : 1.0f;
    };
    const float fitting = distance;
    for (int step = 0; step < 100 && distance - radius < 2.0f * nearPlane * scale(); ++step) distance *= 1.25f;
    if (written && distance > fitting)
        warn(choices, "the model lies far from the origin for its size: the camera stands back to keep it past the "
                      "player's near plane, and it looks small");
    if (written && distance + radius > farPlane * scale() / 2.0f)
        warn(choices, "the model is large for its coordinates: the player's far plane may cut it");
    pose.eye = pose.target + direction * distance;
    return pose;
}

// A photographer's key light: from 45 degrees beside the view and 45 degrees
// above it, as far from the model as the camera.
Pose keyLightPose(const Pose& view) {
    const aiVector3D towardsViewer = view.eye - view.target;
    const float distance = towardsViewer.Length();
    const aiVector3D up(0.0f, 1.0f, 0.0f);
    aiVector3D side = towardsViewer ^ up;  // to the viewer's left
    side = side.Length() > 1e-6f * distance ? side.Normalize() : aiVector3D(-1.0f, 0.0f, 0.0f);
    aiVector3D level = towardsViewer;
    level.y = 0.0f;
    level = level.Length() > 1e-6f * distance ? level.Normalize() : aiVector3D(0.0f, 0.0f, 1.0f);
    const aiVector3D beside = (level + side).Normalize();
    Pose pose;
    pose.target = view.target;
    pose.eye = view.target + (beside + up).Normalize() * distance;
    return pose;
}

// The player colours a body with its ambient colour: the model's surface
// colour goes there. Under a diffuse map that colour multiplies the map, and
// formats that take the map in place of the colour leave it black (glTF 1.0)
// or say none: the map is then drawn as it is, under white.
aiColor3D surfaceColour(const aiMaterial& m, bool mapped) {
    aiColor3D colour(0.6f, 0.6f, 0.6f);
    const bool given = m.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS;
    if (mapped && (!given || colour.IsBlack())) return aiColor3D(1.0f, 1.0f, 1.0f);
    return colour;
}

void writeMaterial(WorldWriter& w, const aiMaterial& m, const std::string& diffuseMap) {
    w.newMaterial();
    aiString name;
    if (m.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) w.materialName(std::string(name.C_Str()).substr(0, 49));
    aiColor3D colour = surfaceColour(m, !diffuseMap.empty());
    w.ambient({colour.r, colour.g, colour.b});
    w.diffuse({colour.r, colour.g, colour.b});
    if (m.Get(AI_MATKEY_COLOR_SPECULAR, colour) == AI_SUCCESS) w.specular({colour.r, colour.g, colour.b});
    // The world stores transparency; an opaque material says 0 so that its
    // opacity reads 1.
    float opacity = 1.0f;
    m.Get(AI_MATKEY_OPACITY, opacity);
    w.transparency(1.0f - std::clamp(opacity, 0.0f, 1.0f));
    int twoSided = 0;
    if (m.Get(AI_MATKEY_TWOSIDED, twoSided) == AI_SUCCESS && twoSided) w.twoSided();
    float shininess = 0.0f;
    if (m.Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS && shininess > 0.0f) w.shininess(shininess);
    if (!diffuseMap.empty()) w.diffuseMap().mapFileName(diffuseMap);
}

// Coordinates for a mapped mesh that has none: the picture projected once
// across the mesh along its thinnest axis.
std::vector<TextureVertex> projectedCoordinates(const aiMesh& mesh) {
    Bounds box;
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) box.add(mesh.mVertices[i]);
    const aiVector3D size = box.max - box.min;
    int thinnest = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (size[axis] < size[thinnest]) thinnest = axis;
    const int u = thinnest == 0 ? 1 : 0;
    const int v = thinnest == 2 ? 1 : 2;
    std::vector<TextureVertex> uvs(mesh.mNumVertices);
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        const aiVector3D p = mesh.mVertices[i] - box.min;
        uvs[i] = {size[u] > 0.0f ? p[u] / size[u] : 0.0f, size[v] > 0.0f ? p[v] / size[v] : 0.0f};
    }
    return uvs;
}

void writeBody(WorldWriter& w, const aiScene& scene, const Placement& placement, const ConversionChoices& choices) {
    const aiMesh& mesh = *placement.mesh;
    const aiMatrix4x4 global = globalTransform(placement.node);
    // The node's translation becomes the body's position (and its track);
    // rotation and scale are baked into the vertices.
    const aiMatrix4x4 shape = rotationOf(global);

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
    std::vector<TextureVertex> uvs;
    if (mesh.HasTextureCoords(0)) {
        for (unsigned i = 0; i < mesh.mNumVertices; ++i)
            uvs.push_back({mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y});
    } else if (!choices.diffuseMaps[mesh.mMaterialIndex].empty()) {
        warn(choices, "mesh '" + std::string(mesh.mName.C_Str()) +
                          "' has no texture coordinates for its map: the picture is projected across it");
        uvs = projectedCoordinates(mesh);
    }
    if (!uvs.empty()) w.textureVertices(uvs).textureFaces(textureFaces);
    w.objectTransform(placedAt(translationOf(global)));
    w.bodyMaterial(material);
    const std::vector<PositionSample> track = resampledTrack(scene, placement.node, {});
    if (!track.empty()) w.positionSamples(track);
}

// A world's coordinates stay within this many units of its origin: a model
// placed beyond it would overflow the framing camera's and the renderer's
// arithmetic (and a camera looking from infinity shows nothing).
constexpr float coordinateLimit = 1e9f;
// Nodes nest no deeper: the import library and the conversion walk the tree
// by recursion.
constexpr size_t nodeDepthLimit = 1000;

bool bounded(float value) { return std::isfinite(value) && std::fabs(value) <= coordinateLimit; }

bool bounded(const aiVector3D& v) { return bounded(v.x) && bounded(v.y) && bounded(v.z); }

bool bounded(const aiMatrix4x4& m) {
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            if (!bounded(m[row][column])) return false;
    return true;
}

std::string quoted(const aiString& name) { return "'" + std::string(name.C_Str()) + "'"; }

std::string unbounded(const std::string& where) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", double(coordinateLimit));
    return "a number that is not finite or beyond +-" + std::string(limit) + " in " + where;
}

// Depth first without recursion, so that any depth is measured: the depth
// limit, and every node's transform in world space bounded.
std::string nodeTreeProblem(const aiNode* root) {
    struct Visit {
        const aiNode* node;
        aiMatrix4x4 parent;
        size_t depth;
    };
    std::vector<Visit> pending = {{root, aiMatrix4x4(), 1}};
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        if (visit.depth > nodeDepthLimit)
            return "its nodes nest deeper than " + std::to_string(nodeDepthLimit) + " levels (at node " +
                   quoted(visit.node->mName) + ")";
        const aiMatrix4x4 global = visit.parent * visit.node->mTransformation;
        if (!bounded(visit.node->mTransformation) || !bounded(global))
            return unbounded("the transform of node " + quoted(visit.node->mName));
        for (unsigned i = 0; i < visit.node->mNumChildren; ++i)
            pending.push_back({visit.node->mChildren[i], global, visit.depth + 1});
    }
    return "";
}

}  // namespace

std::string sceneProblem(const aiScene& scene) {
    if (const std::string nodes = nodeTreeProblem(scene.mRootNode); !nodes.empty()) return nodes;
    if (trianglePlacements(scene).empty() && hasMeshWithoutTriangles(scene))
        return "it holds no triangles, only lines or points";
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        const aiMesh& mesh = *scene.mMeshes[i];
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            if (!bounded(mesh.mVertices[v]))
                return unbounded("mesh " + quoted(mesh.mName) + " vertex " + std::to_string(v));
            if (mesh.HasTextureCoords(0) && !bounded(mesh.mTextureCoords[0][v]))
                return unbounded("mesh " + quoted(mesh.mName) + " texture coordinate " + std::to_string(v));
        }
    }
    const Bounds placed = modelBounds(trianglePlacements(scene));
    if (!placed.empty() && (!bounded(placed.min) || !bounded(placed.max)))
        return unbounded("the meshes as their nodes place them");
    for (unsigned i = 0; i < scene.mNumCameras; ++i) {
        const aiCamera& camera = *scene.mCameras[i];
        if (!bounded(camera.mPosition) || !bounded(camera.mLookAt)) return unbounded("camera " + quoted(camera.mName));
    }
    for (unsigned i = 0; i < scene.mNumLights; ++i) {
        const aiLight& light = *scene.mLights[i];
        const aiColor3D& c = light.mColorDiffuse;
        if (!bounded(light.mPosition) || !bounded(light.mDirection) || !bounded(aiVector3D(c.r, c.g, c.b)))
            return unbounded("light " + quoted(light.mName));
    }
    for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
        for (unsigned c = 0; c < scene.mAnimations[a]->mNumChannels; ++c) {
            const aiNodeAnim& channel = *scene.mAnimations[a]->mChannels[c];
            for (unsigned k = 0; k < channel.mNumPositionKeys; ++k)
                if (!bounded(channel.mPositionKeys[k].mValue) || !std::isfinite(channel.mPositionKeys[k].mTime))
                    return unbounded("the keys of node " + quoted(channel.mNodeName));
        }
    }
    return "";
}

// The import library reads glTF 1.0 only in part (techniques, shaders and
// most material values are dropped); the model may not look as made.
void warnAboutPartialFormat(const aiScene& scene, const ConversionChoices& choices) {
    aiString format, version;
    if (!scene.mMetaData || !scene.mMetaData->Get(AI_METADATA_SOURCE_FORMAT_VERSION, version)) return;
    scene.mMetaData->Get(AI_METADATA_SOURCE_FORMAT, format);
    const std::string name = format.C_Str(), number = version.C_Str();
    if (name.find("glTF") != std::string::npos && number.rfind("1.", 0) == 0)
        warn(choices, "glTF " + number + " is read only in part by the import library (its materials' techniques "
                                         "and most of their values are lost); glTF 2.0 is read whole");
}

// The player draws every camera with its own lens; a model's camera with
// another one shows less or more than its author framed.
void warnAboutLens(const aiCamera& camera, const ConversionChoices& choices) {
    constexpr float radiansPerDegree = 1.0f / degreesPerRadian;
    const float across = camera.mHorizontalFOV * degreesPerRadian;
    const float playerAcross =
        2.0f * std::atan(4.0f / 3.0f * std::tan(playerFovDegrees / 2.0f * radiansPerDegree)) * degreesPerRadian;
    if (!(across > 0.0f) || std::fabs(across - playerAcross) < 1.0f) return;
    char text[200];
    std::snprintf(text, sizeof text,
                  "camera %s has a lens of %.1f degrees across; the player draws every camera with its own "
                  "%.0f degrees high (%.1f across at 4:3), so the view is %s than the model's",
                  quoted(camera.mName).c_str(), double(across), double(playerFovDegrees), double(playerAcross),
                  across > playerAcross ? "narrower" : "wider");
    warn(choices, text);
}

ConvertedWorld convertScene(const aiScene& scene, const ConversionChoices& choices) {
    warnAboutPartialFormat(scene, choices);
    const std::vector<Placement> placements = trianglePlacements(scene);
    const Bounds bounds = modelBounds(placements);
    const Format format = formatOf(choices.model);

    ConvertedWorld out;
    out.bodies = placements.size();
    out.materials = scene.mNumMaterials;
    out.cameras = scene.mNumCameras;
    out.lights = std::min(scene.mNumLights, maxLights);
    if (scene.mNumLights > maxLights)
        warn(choices, std::to_string(scene.mNumLights) + " lights, a world keeps the first " +
                          std::to_string(maxLights));
    out.addedCamera = choices.frameCamera && out.cameras == 0 && !bounds.empty();
    out.addedLight = choices.keyLight && out.lights == 0 && !bounds.empty();

    // A world whose frame rate is 0 never loops: a still model does not
    // restart its animation every frame.
    const int lastFrame = lastKeyFrameOfScene(scene);
    WorldWriter& w = out.writer;
    w.objectCount(int32_t(out.bodies))
        .cameraCount(int32_t(out.cameras + (out.addedCamera ? 1 : 0)))
        .materialCount(int32_t(out.materials))
        .animationInfo(0, lastFrame, lastFrame > 0 ? keyFramesPerSecond : 0)
        .lightCount(int32_t(out.lights + (out.addedLight ? 1 : 0)));
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) writeMaterial(w, *scene.mMaterials[i], choices.diffuseMaps[i]);
    for (const Placement& placement : placements) writeBody(w, scene, placement, choices);

    Pose view = bounds.empty() ? Pose() : framingPose(bounds, choices, out.addedCamera);
    for (unsigned i = 0; i < scene.mNumCameras; ++i) {
        const aiCamera& camera = *scene.mCameras[i];
        const Pose pose = cameraPose(scene, camera, format, bounds);
        if (format == Format::threeDs && pose.node)
            warn(choices, "camera " + quoted(camera.mName) +
                              " moves, and the import library loses where it looks: it looks at the model's centre");
        warnAboutLens(camera, choices);
        writeCamera(w, scene, pose, camera.mHorizontalFOV * degreesPerRadian);
        if (i == 0) view = pose;
    }
    if (out.addedCamera) writeCamera(w, scene, view, playerFovDegrees);

    for (unsigned i = 0; i < out.lights; ++i) {
        const aiLight& light = *scene.mLights[i];
        writeLight(w, scene, poseOf(scene, light.mName, light.mPosition, light.mDirection, format, bounds),
                   int32_t(light.mType), light.mColorDiffuse);
    }
    if (out.addedLight) writeLight(w, scene, keyLightPose(view), aiLightSource_POINT, aiColor3D(1.0f, 1.0f, 1.0f));
    w.endOfWorld();
    return out;
}
