#pragma once
// What the drawings of the two-section AC electric units (the VL80T and the VL82M) share: the
// cab's shell, windscreen wipers and desk on the lead section with section 1's running gear in
// the outside views, and section 2's pantograph and wheelsets. Each unit names its models and
// its pantograph. Window thread, every frame.
#include <cstdint>

// A pantograph's drawing at (x, y, z) turned by angleZ, raised by `raise`, at the given scale.
using PantographDrawing = void (*)(float x, float y, float z, float angleZ, float raise, float scale);

// Opens the cab's object block on the lead section with the eye's nod: the rear mirror, the cab
// light as the scene light, the shell (alpha-tested) with the cab texture, section 1's running
// gear, body and pantograph when the eye is outside the cab or in an outside view, both
// windscreen wipers and the desk with the desk texture. The unit draws the rest of its cab and
// closes the block.
void BeginAcCab(std::uint32_t shellModel, std::uint32_t cabTexture, std::uint32_t deskModel, std::uint32_t deskTexture,
                PantographDrawing pantograph);

// Section 2 (only with two sections): the pantograph at y -4.25 raised by section 2's first
// pantograph, wheelsets 5-8 at the given y.
void DrawAcSecondSection(std::int32_t section, PantographDrawing pantograph, const float (&wheelsetY)[4]);
