// What the importer asks of assimp's node graph: where each mesh is placed,
// node transforms in world space, and the node tracks resampled at the 30 key
// frames per second that a world's tracks count.
#pragma once
#include "world/node.h"

#include <assimp/scene.h>

#include <vector>

constexpr int keyFramesPerSecond = 30;

inline Vec3 toVec3(const aiVector3D& v) { return {v.x, v.y, v.z}; }

// A mesh of triangles placed by the node that holds it.
struct Placement {
    const aiNode* node;
    const aiMesh* mesh;
};

std::vector<Placement> trianglePlacements(const aiScene& scene);
bool hasMeshWithoutTriangles(const aiScene& scene);

aiMatrix4x4 globalTransform(const aiNode* node);
// The matrix without its translation.
aiMatrix4x4 rotationOf(aiMatrix4x4 m);
inline aiVector3D translationOf(const aiMatrix4x4& m) { return {m.a4, m.b4, m.c4}; }

const aiNodeAnim* findChannel(const aiScene& scene, const aiString& nodeName);
// The last key frame any position channel reaches; 0 when nothing moves.
int lastKeyFrameOfScene(const aiScene& scene);

// The node's global position at every key frame, offset by `offset` in the
// node's rotated space; last frame first, as the file stores them. Empty
// when the node has no position keys.
std::vector<PositionSample> resampledTrack(const aiScene& scene, const aiNode* node, const aiVector3D& offset);

// The smallest box around every triangle mesh as placed at frame 0.
struct Bounds {
    aiVector3D min{1e30f, 1e30f, 1e30f};
    aiVector3D max{-1e30f, -1e30f, -1e30f};

    void add(const aiVector3D& p);
    bool empty() const { return min.x > max.x; }
    aiVector3D centre() const { return (min + max) * 0.5f; }
    float radius() const { return (max - min).Length() * 0.5f; }
};
Bounds modelBounds(const std::vector<Placement>& placements);
