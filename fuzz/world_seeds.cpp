// Seed corpus for world_fuzz: small sound worlds that use every chunk type,
// written into the directory given as the first argument.
#include "fuzz/seed_corpus.h"
#include "tools/worldwriter/world_writer.h"
#include "world/world_format.h"

#include <cstdio>
#include <string>

namespace {

// Transforms made here differ only in their position.
Transform at(Vec3 position) { return {{0, 1, 0}, 30.0f, position, {}}; }

// The calls append in order, so each count comes before the entries it announces and must match
// them: materialCount(2) is followed by two newMaterial calls, pointCount(3) by three points.
WorldWriter everyChunk() {
    WorldWriter w;
    w.materialCount(2).animationInfo(0, 99, 25);
    w.newMaterial().materialName("wood").ambient({0.2f, 0.1f, 0}).diffuse({0.8f, 0.6f, 0.2f}).transparency(0.25f);
    w.selfIlluminated().twoSided().wired().faceMap().soften().faceted().specular({1, 1, 1}).shininess(0.5f);
    w.glossy(0.1f).diffuseMap().mapName("grain").mapFileName("wood.jpg").mapScale(2, 2).mapOffset(0.5f, 0);
    w.reflectionMap().environmentMap().mapFileName("sky.jpg");
    w.newMaterial().diffuse({0, 0, 1});
    w.objectCount(2);
    // The face numbers stay within 0 to 3, as the body has four vertices.
    w.newBody().vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}).faces({{0, 0, 1, 2}, {0, 1, 3, 2}});
    w.textureVertices({{0, 0}, {1, 0}, {0, 1}, {1, 1}}).textureFaces({{0, 1, 2}, {1, 3, 2}});
    w.objectTransform(at({1, 2, 3})).bodyMaterial(0);
    // Position keys are listed from the latest time to the earliest, here 60, 30, 0; the camera
    // eye below does the same.
    w.positionSamples({{60, {2, 0, 0}}, {30, {1, 0, 0}}, {0, {0, 0, 0}}}).rotationSamples({{0, {0, 1, 0, 0}}});
    w.scaleSample();
    // This body leaves out texture vertices, transform and samples, so the seed also holds a body
    // with the optional parts absent.
    w.newBody().vertices({{0, 0, 5}, {0, 2, 5}, {2, 0, 5}}).faces({{1, 0, 1, 2}}).bodyMaterial(1);
    w.cameraCount(1).newCamera().cameraEye(at({0, 0, 10})).positionSamples({{30, {0, 0, 12}}, {0, {0, 0, 10}}});
    w.cameraCenter(at({0, 0, 0})).cameraFov(45.0f);
    w.lightCount(2).newLight().lightType(1).lightEye(at({5, 5, 5})).lightTarget(at({0, 0, 0}));
    w.lightColor({1, 1, 1}).lightIntensity(0.9f).newLight().lightEye(at({-5, 5, 5}));
    w.shapeCount(2).newShape().lineCount(2).shapeTransform(at({0, 0, 1}));
    w.newLine().lineFlag().pointCount(3).points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    w.newLine().pointCount(2).points({{0, 1, 0}, {0, 2, 0}});
    // A shape announcing zero lines covers the empty case.
    w.newShape().lineCount(0);
    return w.endOfWorld();
}

// Ids stand where everyChunk never puts them: two bare numbers after the object count, and
// mapScale directly inside a body with no values behind it. The material name is fifty letters
// with no zero among them, and three zero bytes take the place of endOfWorld.
WorldWriter tolerantRules() {
    WorldWriter w;
    w.objectCount(1).id(0x3704).id(0).newBody().id(worldformat::mapScale);
    w.materialCount(1).newMaterial().id(worldformat::materialName).rawBytes(std::vector<unsigned char>(50, 'a'));
    return w.rawBytes({0, 0, 0});
}

bool save(const WorldWriter& writer, const std::string& directory, const char* name) {
    std::string path = directory + "/" + name;
    if (writer.save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    return writeSeedCorpus(argc, argv, [](const std::string& directory) {
        // The last seed comes from a writer on which nothing was called. A failed save skips those
        // after it.
        return save(everyChunk(), directory, "seed-every-chunk.wld") &&
               save(tolerantRules(), directory, "seed-tolerant.wld") && save(WorldWriter(), directory, "seed-empty.wld");
    });
}
