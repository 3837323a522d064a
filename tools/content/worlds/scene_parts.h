// The pieces every sample world is made of, written through the world writer in the order
// the format wants: materials, bodies, cameras, lights and shapes.
#pragma once

#include <string>
#include <vector>

#include "keys.h"
#include "mesh.h"
#include "strokes.h"
#include "tools/worldwriter/world_writer.h"

struct MaterialSpec {
    std::string name{};
    Vec3 colour{};  // the player lights a body with this (ambient) colour
    // Every material is written with a transparency chunk: one without it would be invisible.
    float transparency = 0.0f;
    bool twoSided = false;
    bool faceted = false;
    float shininess = 0.0f;  // non-zero without maps: a bright highlight
    std::string diffuseMap{};  // image file, or empty
    float mapRepeat = 1.0f;
    std::string reflectionMap{};  // sphere-map image file, or empty
    // Kept in the file for other tools; the player stores these and draws without them.
    bool selfIlluminated = false;
    bool wired = false;
    bool faceMap = false;
    bool soften = false;
    bool environmentMap = false;
    float glossy = 0.0f;
};

void writeMaterial(WorldWriter &writer, const MaterialSpec &material);

// A body drawn with `material`, resting at `pose` or, when `path` is given, following it.
void writeBody(WorldWriter &writer, const Mesh &mesh, int material, const Transform &pose = {},
               const std::vector<PositionSample> &path = {});

// A camera; the eye and the point looked at each start at their first key and follow their track.
void writeCamera(WorldWriter &writer, const std::vector<PositionSample> &eye, const std::vector<PositionSample> &center);

// A light of `colour` × `intensity` at `place` or, when given, moving along `path`
// (both given as places: the y/z swap of the player is applied here).
void writeLight(WorldWriter &writer, Vec3 colour, float intensity, Vec3 place, const std::vector<PositionSample> &path = {});

// A line drawing made of `lines`, drawn shifted by `offset`; `flagged` marks its lines (a mark
// the player keeps but does not draw).
void writeShape(WorldWriter &writer, const std::vector<Polyline> &lines, Vec3 offset = {}, bool flagged = false);
