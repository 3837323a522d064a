/*
 * Reads assimp's node tree and the scene's first animation to tell where triangle meshes stand and
 * how nodes move. World transforms are built by climbing from a node to the root, anew on each
 * call. Tracks take only the position keys and turn assimp's ticks into whole key frames; rotation
 * and scale stay as the nodes give them. Placements point into the scene, which must outlive them.
 */
#include "tools/h7/import/scene_nodes.h"

#include <algorithm>
#include <cmath>

namespace {

// A mesh held by two nodes gives two placements. The recursion goes as deep as the tree, which is
// why sceneProblem measures the depth first.
void collectPlacements(const aiScene& scene, const aiNode* node, std::vector<Placement>& out) {
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene.mMeshes[node->mMeshes[i]];
        if (mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) out.push_back({node, mesh});
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i) collectPlacements(scene, node->mChildren[i], out);
}

double ticksPerSecond(const aiScene& scene) {
    // Formats that leave it open mean 25 ticks per second.
    const double rate = scene.mNumAnimations ? scene.mAnimations[0]->mTicksPerSecond : 0.0;
    return rate > 0.0 ? rate : 25.0;
}

// Needs at least one key, in ascending time. Between keys it blends linearly: x of 0 at tick 0 and
// 4 at tick 10 give 2 at tick 5. Outside the keys the nearest end holds.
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
    // Rounds up so that the last key is reached: tick 26 at 25 per second is frame 31.2, hence 32.
    // The small subtraction keeps rounding noise just above a whole frame from adding another.
    return std::max(0, int(std::ceil(seconds * keyFramesPerSecond - 1e-6)));
}

}  // namespace

std::vector<Placement> trianglePlacements(const aiScene& scene) {
    std::vector<Placement> placements;
    collectPlacements(scene, scene.mRootNode, placements);
    return placements;
}

bool hasMeshWithoutTriangles(const aiScene& scene) {
    for (unsigned i = 0; i < scene.mNumMeshes; ++i)
        if (!(scene.mMeshes[i]->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) return true;
    return false;
}

aiMatrix4x4 globalTransform(const aiNode* node) {
    aiMatrix4x4 m;
    // Each parent is multiplied on the left, so the node's own transform acts first; a null node
    // gives the identity.
    for (; node; node = node->mParent) m = node->mTransformation * m;
    return m;
}

// Works on a copy, and scale stays in the matrix as well as rotation.
aiMatrix4x4 rotationOf(aiMatrix4x4 m) {
    m.a4 = m.b4 = m.c4 = 0.0f;
    return m;
}

// Nodes are matched by name alone, so those that share a name get the same channel, the first one.
const aiNodeAnim* findChannel(const aiScene& scene, const aiString& nodeName) {
    if (scene.mNumAnimations == 0) return nullptr;
    const aiAnimation* animation = scene.mAnimations[0];
    for (unsigned i = 0; i < animation->mNumChannels; ++i)
        if (animation->mChannels[i]->mNodeName == nodeName) return animation->mChannels[i];
    return nullptr;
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

std::vector<PositionSample> resampledTrack(const aiScene& scene, const aiNode* node, const aiVector3D& offset) {
    const aiNodeAnim* channel = findChannel(scene, node->mName);
    if (!channel || channel->mNumPositionKeys == 0) return {};
    const double rate = ticksPerSecond(scene);
    const aiMatrix4x4 parent = node->mParent ? globalTransform(node->mParent) : aiMatrix4x4();
    const aiMatrix4x4 rotation = rotationOf(globalTransform(node));
    std::vector<PositionSample> samples;
    for (int frame = lastKeyFrame(*channel, rate); frame >= 0; --frame) {
        const double tick = double(frame) / keyFramesPerSecond * rate;
        // A key replaces the node's own translation and so lies in the parent's space, while the
        // offset needs the node's rotation and scale too.
        const aiVector3D position = parent * keyedPosition(*channel, tick) + rotation * offset;
        samples.push_back({frame, toVec3(position)});
    }
    return samples;
}

void Bounds::add(const aiVector3D& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Bounds modelBounds(const std::vector<Placement>& placements) {
    // With no vertices to add, the bounds keep their inverted start values and empty() is true.
    Bounds bounds;
    for (const Placement& placement : placements) {
        const aiMatrix4x4 global = globalTransform(placement.node);
        for (unsigned i = 0; i < placement.mesh->mNumVertices; ++i) bounds.add(global * placement.mesh->mVertices[i]);
    }
    return bounds;
}
