/*
 * Turns plain descriptions of materials, meshes, tracks and polylines into calls on a WorldWriter.
 * Each function opens a new entry first and then fills it in, so an entry has to be finished
 * before the next one is begun. The functions keep no state of their own: everything gathers in
 * the writer, and a body names its material by the number the caller passes.
 */
#include "scene_parts.h"

void writeMaterial(WorldWriter &writer, const MaterialSpec &material) {
    writer.newMaterial().materialName(material.name).ambient(material.colour).diffuse(material.colour);
    writer.transparency(material.transparency);
    if (material.twoSided) writer.twoSided();
    if (material.faceted) writer.faceted();
    // Zero writes neither chunk; any other value brings a white highlight, whatever the material's
    // own colour.
    if (material.shininess != 0.0f) writer.specular({1, 1, 1}).shininess(material.shininess);
    if (material.selfIlluminated) writer.selfIlluminated();
    if (material.wired) writer.wired();
    if (material.faceMap) writer.faceMap();
    if (material.soften) writer.soften();
    if (material.glossy != 0.0f) writer.glossy(material.glossy);
    if (!material.diffuseMap.empty()) {
        writer.diffuseMap().mapName(material.name + " map").mapFileName(material.diffuseMap);
        writer.mapScale(material.mapRepeat, material.mapRepeat).mapOffset(0, 0);
    }
    if (material.environmentMap) writer.environmentMap();
    if (!material.reflectionMap.empty())
        writer.reflectionMap().mapName(material.name + " mirror").mapFileName(material.reflectionMap);
}

void writeBody(WorldWriter &writer, const Mesh &mesh, int material, const Transform &pose,
               const std::vector<PositionSample> &path) {
    std::vector<FaceRecord> faces;
    std::vector<TextureFaceRecord> textureFaces;
    for (const auto &t : mesh.triangles) {
        // Texture faces reuse the position indices, so mesh.textureVertices must run parallel to
        // mesh.vertices. The material number goes on every face and again on the body below.
        faces.push_back({material, t[0], t[1], t[2]});
        textureFaces.push_back({t[0], t[1], t[2]});
    }
    writer.newBody();
    if (!path.empty()) writer.positionSamples(path);
    writer.vertices(mesh.vertices).faces(faces).textureVertices(mesh.textureVertices).textureFaces(textureFaces);
    writer.objectTransform(pose).bodyMaterial(material);
}

void writeCamera(WorldWriter &writer, const std::vector<PositionSample> &eye, const std::vector<PositionSample> &center) {
    // Both lists need at least one key, since back() is taken from each. A single key gives a
    // fixed place and no track.
    writer.newCamera();
    // Samples are stored last frame first: the first key is the back of the list.
    writer.cameraEye(placedAt(eye.back().position));
    if (eye.size() > 1) writer.positionSamples(eye);
    writer.cameraCenter(placedAt(center.back().position));
    if (center.size() > 1) writer.positionSamples(center);
    writer.cameraFov(35.0f);
}

void writeLight(WorldWriter &writer, Vec3 colour, float intensity, Vec3 place, const std::vector<PositionSample> &path) {
    writer.newLight().lightType(1).lightColor(colour).lightIntensity(intensity);
    writer.lightEye(placedAt(lightPoint(place)));
    if (!path.empty()) {
        // The path is const, so a copy is converted; its keys then share the axes of the resting
        // place above.
        std::vector<PositionSample> stored = path;
        for (PositionSample &sample : stored) sample.position = lightPoint(sample.position);
        writer.positionSamples(stored);
    }
    writer.lightTarget(placedAt(lightPoint({0, 0, 0})));
}

void writeShape(WorldWriter &writer, const std::vector<Polyline> &lines, Vec3 offset, bool flagged) {
    // The offset goes into the shape's transform and the points stay unshifted. An empty polyline
    // still counts as a line, with zero points.
    writer.newShape().lineCount(static_cast<int32_t>(lines.size())).shapeTransform(placedAt(offset));
    for (const Polyline &line : lines) {
        writer.newLine();
        if (flagged) writer.lineFlag();
        writer.pointCount(static_cast<int32_t>(line.size())).points(line);
    }
}
