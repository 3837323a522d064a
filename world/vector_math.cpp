// Length, normalisation and face normals, computed in double precision and
// stored in single.
#include "world/vector_math.h"

#include <cmath>

float length(const Vec3& v) {
    double x = v.x, y = v.y, z = v.z;
    return float(std::sqrt(x * x + y * y + z * z));
}

void normalize(Vec3& v) {
    float size = length(v);
    // Without this return a degenerate face's zero normal would become NaN.
    if (size == 0.0f) return;
    double r = 1.0 / double(size);
    v.x = float(v.x * r);
    v.y = float(v.y * r);
    v.z = float(v.z * r);
}

// With a at the origin, b = (1,0,0) and c = (0,1,0) give (0,0,-1); the length, twice the
// triangle's area, weights computeNormals' sums.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    return {float(uz * vy - uy * vz), float(ux * vz - uz * vx), float(uy * vx - ux * vy)};
}
