// 4 x 4 matrices as OpenGL keeps them (column-major floats), the products the
// matrix calls multiply in, and the matrix stacks.
#pragma once
#include <array>
#include <vector>

namespace gles2 {

using Matrix = std::array<float, 16>;  // element (row r, column c) at [c * 4 + r]
using Matrix3 = std::array<float, 9>;

Matrix identity();
Matrix multiply(const Matrix& a, const Matrix& b);  // a * b
Matrix translation(float x, float y, float z);
// A rotation by `degrees` about the axis (x, y, z), which need not be of unit length.
Matrix rotation(float degrees, float x, float y, float z);
Matrix orthographic(double left, double right, double bottom, double top, double zNear, double zFar);
// gluPerspective's and gluLookAt's matrices.
Matrix perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
Matrix lookAtMatrix(const double eye[3], const double centre[3], const double up[3]);
// The inverse transpose of the upper 3 x 3, which carries normals to eye space.
Matrix3 normalMatrix(const Matrix& modelView);
// m * (x, y, z, w)
std::array<float, 4> transform(const Matrix& m, const std::array<float, 4>& v);

// The model-view and projection stacks, each never empty. Push and pop
// report overflow and underflow (32 and 2 entries deep, as OpenGL's minimum).
class MatrixStacks {
public:
    MatrixStacks();
    // GL_MODELVIEW or GL_PROJECTION; false for any other mode.
    bool select(unsigned mode);
    unsigned selected() const { return mode_; }
    Matrix& current() { return stack().back(); }
    const Matrix& modelView() const { return modelView_.back(); }
    const Matrix& projection() const { return projection_.back(); }
    void multiplyCurrent(const Matrix& m) { current() = multiply(current(), m); }
    bool push();
    bool pop();

private:
    std::vector<Matrix>& stack();
    std::vector<Matrix> modelView_, projection_;
    unsigned mode_;
};

}  // namespace gles2
