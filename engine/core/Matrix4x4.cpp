/*
 * Builds, combines, applies and inverts affine transforms. The upper left 3x3 block holds rotation
 * and scale, the last column the translation. The point, vector and inverse methods take the
 * bottom row to be 0 0 0 1 and do not read it, so a projection matrix would give wrong results
 * there.
 */
#include "engine/core/Matrix4x4.h"

#include "engine/core/Mathf.h"

#include <cmath>

namespace eng {

// With e.z = 90 and unit scale, r00 is about 0 and r10 about 1, so the x axis turns onto the y
// axis.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Vector3 e, Vector3 s)
{
    const float cx = std::cos(e.x * Mathf::Deg2Rad), sx = std::sin(e.x * Mathf::Deg2Rad);
    const float cy = std::cos(e.y * Mathf::Deg2Rad), sy = std::sin(e.y * Mathf::Deg2Rad);
    const float cz = std::cos(e.z * Mathf::Deg2Rad), sz = std::sin(e.z * Mathf::Deg2Rad);
    // R = Ry * Rx * Rz
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Matrix4x4 r;
    // Scale multiplies whole columns because it acts before the rotation; multiplying rows would
    // scale along the rotated axes. The bottom row keeps its default.
    r.m[0][0] = r00 * s.x; r.m[0][1] = r01 * s.y; r.m[0][2] = r02 * s.z; r.m[0][3] = p.x;
    r.m[1][0] = r10 * s.x; r.m[1][1] = r11 * s.y; r.m[1][2] = r12 * s.z; r.m[1][3] = p.y;
    r.m[2][0] = r20 * s.x; r.m[2][1] = r21 * s.y; r.m[2][2] = r22 * s.z; r.m[2][3] = p.z;
    return r;
}

// The right operand acts first: (A * B) applied to p equals A applied to B applied to p. The
// separate result keeps both operands intact while they are read.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation, as suits directions and offsets; scale still changes the length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::inverse() const
{
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant is the volume factor, so even a uniform scale of 0.00005 (about 1.25e-13)
    // counts as singular.
    if (std::fabs(det) < 1e-12f)
        return {};
    const float inv = 1.0f / det;
    Matrix4x4 r;
    // Transposed cofactors divided by the determinant invert the 3x3 block.
    r.m[0][0] = (e * i - f * h) * inv; r.m[0][1] = (c * h - b * i) * inv; r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = (f * g - d * i) * inv; r.m[1][1] = (a * i - c * g) * inv; r.m[1][2] = (c * d - a * f) * inv;
    r.m[2][0] = (d * h - e * g) * inv; r.m[2][1] = (b * g - a * h) * inv; r.m[2][2] = (a * e - b * d) * inv;
    const Vector3 t{m[0][3], m[1][3], m[2][3]};
    // Undoing p' = A * p + t gives p = inverse(A) * p' - inverse(A) * t. For scale 2 and
    // translation 6 that is scale 0.5 and translation -3.
    const Vector3 it = r.MultiplyVector(t);
    r.m[0][3] = -it.x; r.m[1][3] = -it.y; r.m[2][3] = -it.z;
    return r;
}

} // namespace eng
