#pragma once
// The few fixed-function GL calls the frame makes itself besides the engine's exports: the
// alpha test, blending and the look-at camera with z up (the engine's own camera export keeps
// y up). They go through this table so that tests record them instead of needing a context.
#include <cstdint>

inline constexpr std::uint32_t FrameGlAlphaTest = 0x0BC0;  // GL_ALPHA_TEST
inline constexpr std::uint32_t FrameGlBlend = 0x0BE2;      // GL_BLEND
inline constexpr std::uint32_t FrameGlGreater = 0x0204;    // GL_GREATER

struct TFrameGl {
  void (*AlphaFunc)(std::uint32_t func, float ref);
  void (*Enable)(std::uint32_t cap);
  void (*Disable)(std::uint32_t cap);
  void (*LookAt)(double eyeX, double eyeY, double eyeZ, double targetX, double targetY, double targetZ, double upX,
                 double upY, double upZ);
};

// The real GL calls by default.
extern TFrameGl FrameGl;
TFrameGl RealFrameGl();
