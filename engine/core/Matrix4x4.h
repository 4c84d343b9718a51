#pragma once
// Column-vector 4x4 affine matrix: p' = M * p. m[row][col].
#include "engine/core/Vector3.h"

namespace eng {

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    // Translation * rotation (Euler degrees, applied Z, then X, then Y) * scale.
    static Matrix4x4 TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Inverse of an affine matrix; identity when singular.
    Matrix4x4 inverse() const;
    Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
};

} // namespace eng
