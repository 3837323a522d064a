/*
 * Builds the matrices behind OpenGL's and GLU's matrix calls and keeps the model-view and
 * projection stacks they act on. The builders return a matrix by value, and multiplyCurrent puts
 * it to the right of the selected stack's top, so the latest call acts on a vertex first.
 * normalMatrix and transform apply the results to normals and points. Degenerate input to several
 * builders gives the identity instead of a division by zero.
 */
#include "platform/gles2/matrix.h"

#include "platform/gl_calls.h"

#include <cmath>
#include <numbers>

namespace gles2 {

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The product goes into a new matrix, so the result may be assigned over an operand, as
// multiplyCurrent does.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    return m;
}

Matrix translation(float x, float y, float z) {
    Matrix m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix rotation(float degrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // An axis of no length has no direction, and dividing by it would fill the matrix with NaN.
    if (length == 0.0f) return identity();
    x /= length;
    y /= length;
    z /= length;
    const float radians = degrees * float(std::numbers::pi / 180.0);
    const float s = std::sin(radians), c = std::cos(radians), t = 1.0f - c;
    // Each line of four here is a column. With 90 degrees about z, s is 1 and c is 0, so the first
    // column is (0, 1, 0): the x axis turns to the y axis.
    return {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,
            t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,
            t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,
            0,                 0,                 0,                 1};
}

// Maps each range to -1..1, so the two limits of a pair must differ. With left 0 and right 640,
// m[0] is 0.003125 and m[12] is -1: x = 0 goes to -1 and x = 640 to 1.
Matrix orthographic(double left, double right, double bottom, double top, double zNear, double zFar) {
    Matrix m = identity();
    m[0] = float(2.0 / (right - left));
    m[5] = float(2.0 / (top - bottom));
    m[10] = float(-2.0 / (zFar - zNear));
    m[12] = float(-(right + left) / (right - left));
    m[13] = float(-(top + bottom) / (top - bottom));
    m[14] = float(-(zFar + zNear) / (zFar - zNear));
    return m;
}

Matrix perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    const double radians = fovyDegrees / 2.0 * std::numbers::pi / 180.0;
    const double depth = zFar - zNear, sine = std::sin(radians);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return identity();  // GLU leaves the matrix alone
    const double cotangent = std::cos(radians) / sine;
    Matrix m{};
    m[0] = float(cotangent / aspect);
    m[5] = float(cotangent);
    m[10] = float(-(zFar + zNear) / depth);
    // Makes w the distance in front of the eye, -z, for the later divide. With zNear 1 and zFar 3,
    // m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3, the two ends of the
    // depth range.
    m[11] = -1.0f;
    m[14] = float(-2.0 * zNear * zFar / depth);
    return m;
}

namespace {

void normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

// `out` must be neither `a` nor `b`: its first element is written before theirs are last read.
void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix lookAtMatrix(const double eye[3], const double centre[3], const double up[3]) {
    double forward[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    normalise(forward);
    double side[3], newUp[3];
    cross(forward, up, side);
    // `up` need not be perpendicular to the view, so the product can be shorter than 1. It must
    // not be parallel to it, or `side` stays zero.
    normalise(side);
    // Both operands are perpendicular unit vectors here, so this one needs no normalising.
    cross(side, forward, newUp);
    Matrix m = identity();
    for (int i = 0; i < 3; ++i) {
        // The axes go into the rows, which makes this the inverse of the camera's own rotation.
        // `forward` is negated because eye space looks down -z.
        m[i * 4 + 0] = float(side[i]);
        m[i * 4 + 1] = float(newUp[i]);
        m[i * 4 + 2] = float(-forward[i]);
    }
    // The translation acts first: the eye moves to the origin, then the world is turned about it.
    return multiply(m, translation(float(-eye[0]), float(-eye[1]), float(-eye[2])));
}

Matrix3 normalMatrix(const Matrix& m) {
    // The upper 3 x 3's cofactors over its determinant: its inverse transposed.
    auto at = [&](int r, int c) { return m[c * 4 + r]; };
    Matrix3 cofactor{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the indices cyclically gives each cofactor its sign without a separate
            // factor: row 0, column 1 comes out as at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2).
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[c * 3 + r] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    // Expands along row 0, whose cofactors lie at 0, 3 and 6. A scale by (2, 1, 1) has diagonal
    // cofactors 1, 2, 2 and determinant 2, giving 0.5, 1, 1.
    const float determinant = at(0, 0) * cofactor[0] + at(0, 1) * cofactor[3] + at(0, 2) * cofactor[6];
    // A singular matrix has no inverse; the undivided cofactors stay finite where the division
    // would not.
    if (determinant == 0.0f) return cofactor;
    for (float& value : cofactor) value /= determinant;
    return cofactor;
}

std::array<float, 4> transform(const Matrix& m, const std::array<float, 4>& v) {
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r) out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    return out;
}

// Each stack starts with one identity, which pop never removes, so back() always has an entry to
// return.
MatrixStacks::MatrixStacks() : modelView_{identity()}, projection_{identity()}, mode_(GL_MODELVIEW) {}

bool MatrixStacks::select(unsigned mode) {
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) return false;
    mode_ = mode;
    return true;
}

std::vector<Matrix>& MatrixStacks::stack() { return mode_ == GL_PROJECTION ? projection_ : modelView_; }

bool MatrixStacks::push() {
    std::vector<Matrix>& s = stack();
    // The bottom entry counts towards the depth, so a fresh projection stack takes one push and a
    // model-view stack 31.
    if (s.size() >= (mode_ == GL_PROJECTION ? 2u : 32u)) return false;
    // This may move the stack's storage, so a reference from current() must not be kept across a
    // push.
    s.push_back(s.back());
    return true;
}

bool MatrixStacks::pop() {
    std::vector<Matrix>& s = stack();
    if (s.size() <= 1) return false;
    s.pop_back();
    return true;
}

}  // namespace gles2
