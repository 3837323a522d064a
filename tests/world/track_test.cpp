/*
 * Checks the playback of position keys, the vector helpers and the normals of a body. The playback
 * tests give a node keys in frames and sample it at clock times in milliseconds; 30 frames make
 * one second, counted from the first sampling. Sampling changes the node, so the order of calls
 * within a test matters: each result rests on the start time, current key and finished flag left
 * by earlier calls.
 */
#include "world/body.h"
#include "world/node.h"
#include "world/vector_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The track must be sized first, because the loop writes its samples by index.
Node nodeWithKeys(const std::vector<PositionSample>& keys) {
    Node node;
    node.track.allocatePositionSamples(int32_t(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) node.track.positionSamples[i] = keys[i];
    return node;
}

// Returns only x; y and z stay in the node's transform, where some tests read them.
float sampleAt(Node& node, int32_t ms) {
    node.samplePosition(ms);
    return node.transform.position.x;
}

TEST(Track, InterpolatesThenFinishesBeyondTheLastKey) {
    Node node = nodeWithKeys({{0, {0, 0, 0}}, {30, {3, 0, 0}}});
    EXPECT_EQ(sampleAt(node, 2000), 0.0f);  // the first sampling starts playback
    EXPECT_NEAR(sampleAt(node, 2500), 1.5f, 1e-6);
    EXPECT_NEAR(sampleAt(node, 3000), 3.0f, 1e-6);
    EXPECT_FALSE(node.finished);
    // 1016 ms is frame 30.48, so the segment runs on to 3 * 30.48 / 30 = 3.048, and that value is
    // then held.
    EXPECT_NEAR(sampleAt(node, 3016), 3.048f, 1e-5);
    EXPECT_TRUE(node.finished);
    EXPECT_EQ(node.currentPositionKey, 0);
    EXPECT_NEAR(sampleAt(node, 9000), 3.048f, 1e-5);

    // Restarting leaves the position alone; the next sampling makes its own time the new start.
    node.restart();
    EXPECT_FALSE(node.finished);
    EXPECT_NEAR(node.transform.position.x, 3.048f, 1e-5);
    EXPECT_EQ(sampleAt(node, 10000), 0.0f);
    EXPECT_EQ(node.track.startTimeMs, 10000);
}

TEST(Track, ExtrapolatesBeforeTheFirstKey) {
    Node node = nodeWithKeys({{15, {0, 0, 0}}, {45, {1, 0, 0}}});
    // Frame 0 lies half a segment before the first key: (0 - 15) / (45 - 15) = -0.5.
    EXPECT_NEAR(sampleAt(node, 0), -0.5f, 1e-6);
}

TEST(Track, AdvancesOneKeyPerSampling) {
    Node node = nodeWithKeys({{0, {0, 0, 0}}, {30, {1, 0, 0}}, {60, {1, 1, 0}}, {90, {1, 1, 1}}});
    sampleAt(node, 0);
    // Four seconds later: beyond every key, yet playback moves on one segment
    // per call, extrapolating along each.
    EXPECT_NEAR(sampleAt(node, 4000), 4.0f, 1e-5);
    EXPECT_EQ(node.currentPositionKey, 1);
    // Frame 120 on the segment from 30 to 60 gives y = 90 / 30 = 3; the next call, on 60 to 90,
    // gives z = 60 / 30 = 2.
    sampleAt(node, 4000);
    EXPECT_NEAR(node.transform.position.y, 3.0f, 1e-5);
    EXPECT_EQ(node.currentPositionKey, 2);
    sampleAt(node, 4000);
    EXPECT_NEAR(node.transform.position.z, 2.0f, 1e-5);
    EXPECT_TRUE(node.finished);
}

TEST(Track, NodeWithoutKeysKeepsItsPosition) {
    Node node;
    node.transform.position = {1, 2, 3};
    sampleAt(node, 500);
    EXPECT_FALSE(node.restartPending);
    EXPECT_EQ(node.track.startTimeMs, 500);
    EXPECT_EQ(node.transform.position.y, 2.0f);
}

TEST(Track, OneKeyHoldsItsPosition) {
    Node node = nodeWithKeys({{30, {4, 5, 6}}});
    for (int32_t ms : {0, 1000, 5000}) {
        sampleAt(node, ms);
        EXPECT_EQ(node.transform.position.x, 4.0f);
        EXPECT_EQ(node.transform.position.z, 6.0f);
    }
}

TEST(Track, KeysOnTheSameFrameJumpToTheSecond) {
    Node node = nodeWithKeys({{30, {1, 0, 0}}, {30, {2, 0, 0}}, {60, {3, 0, 0}}});
    // The first two keys span no time, so there is no distance to divide by and the second key's
    // value is expected. The key index moves on only once frame 30 is passed: 1100 ms is frame 33.
    EXPECT_EQ(sampleAt(node, 0), 2.0f);
    EXPECT_EQ(node.currentPositionKey, 0);
    EXPECT_EQ(sampleAt(node, 1100), 2.0f);
    EXPECT_EQ(node.currentPositionKey, 1);
    EXPECT_NEAR(sampleAt(node, 1500), 2.5f, 1e-5);
}

TEST(VectorMath, NormalizeAndFaceNormal) {
    Vec3 zero;
    normalize(zero);
    EXPECT_EQ(zero.x, 0.0f);
    Vec3 v{3, 0, 4};
    EXPECT_EQ(length(v), 5.0f);
    normalize(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    // Seen from +z these corners run clockwise, the opposite of face 0 in the body below, whose
    // normal is also +z when not reversed.
    Vec3 n = faceNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 1.0f);
}

Body triangleWithSpareVertex() {
    Body body;
    body.allocateVertices(5);
    body.setVertex(0, 0, 0, 0);
    body.setVertex(1, 2, 0, 0);
    body.setVertex(2, 0, 2, 0);
    body.setVertex(4, 0, 0, 2);  // vertex 3 belongs to no face
    body.allocateFaces(2);
    body.setFaceVertices(0, 0, 1, 2);
    body.setFaceVertices(1, 0, 4, 1);
    return body;
}

TEST(Normals, FaceAndVertexNormalsFollowTheWinding) {
    for (bool reverse : {false, true}) {
        Body body = triangleWithSpareVertex();
        body.computeNormals(reverse);
        float sign = reverse ? -1.0f : 1.0f;
        EXPECT_EQ(body.faces[0].normal.z, sign);
        EXPECT_EQ(body.faces[1].normal.y, sign);
        EXPECT_EQ(body.vertices[2].normal.z, sign);
        // Shared by both faces of equal area: halfway between their normals.
        EXPECT_FLOAT_EQ(body.vertices[0].normal.y, sign * 0.70710677f);
        EXPECT_FLOAT_EQ(body.vertices[0].normal.z, sign * 0.70710677f);
        // No face adds to this vertex; dividing by a zero length would give NaN, which fails the
        // comparison.
        EXPECT_EQ(body.vertices[3].normal.x, 0.0f);
        EXPECT_EQ(body.vertices[4].normal.y, sign);
    }
}

TEST(Normals, SecondComputationKeepsTheNormals) {
    Body body = triangleWithSpareVertex();
    body.computeNormals(false);
    Vec3 first = body.vertices[1].normal;
    body.computeNormals(false);
    // Recomputing may move a vertex normal by a rounding step, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(body.vertices[1].normal.y, first.y);
    EXPECT_FLOAT_EQ(body.vertices[1].normal.z, first.z);
    EXPECT_EQ(body.faces[0].normal.z, 1.0f);
}

}  // namespace
