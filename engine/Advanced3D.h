#pragma once
// Advanced 3D services beside the fixed-function state: ARB assembly programs, texture projection
// and shadow maps, picking, clip planes, video textures, client display lists and 3D outline fonts.
// The exports are in Advanced3D*.cpp; the shutdown release procedures are declared in DrawFunc3D.h.
#include <cstdint>
#include <vector>

namespace vx {

struct ShaderEntry {
  uint32_t Target = 0;   // GL_VERTEX_PROGRAM_ARB or GL_FRAGMENT_PROGRAM_ARB
  uint32_t Program = 0;  // GL program name
  int32_t Id = 0;
};
extern std::vector<ShaderEntry> Shaders;

// 4 x 4 matrices in OpenGL's column-major order.
struct Mat4 {
  float m[16];
};
Mat4 MatIdentity();
Mat4 MatMul(const Mat4& a, const Mat4& b);  // a × b
Mat4 MatPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
Mat4 MatLookAt(float ex, float ey, float ez, float cx, float cy, float cz);  // up is +y
// The texture-projection matrix: translate 0.5 and scale 0.5 (bias) × P × V.
Mat4 ProjectionTextureMatrix(float fovyDegrees, float aspect, float zNear, float zFar, float ex, float ey, float ez,
                             float cx, float cy, float cz);

// Window point of a projected window coordinate: (round(x), viewportHeight − round(y) − 1).
void WindowToClient(double wx, double wy, int32_t viewportHeight, int32_t& x, int32_t& y);

}  // namespace vx
