// The whole boundary of the Vextrel engine library: its records and the one list of its 230 exports.
//
// Rules for everything that crosses this boundary:
// - Booleans are one byte (uint8_t, 0 = false, anything else = true); coordinates, sizes and angles (degrees)
//   are 32-bit floats unless the signature says double.
// - Texts are zero-terminated Windows-1251 byte strings. Text arguments belong to the caller; the engine copies
//   whatever it keeps.
// - A text result is a const char* into a buffer owned by the engine. It stays valid until the next call of the
//   same export; copy it if you need it longer. The engine never returns NULL where the description says "text";
//   exports described as "text or nil" return NULL for nil.
// - A "var" argument is a pointer to the caller's variable.
// - Records are the plain structs below, passed and returned by value unless a pointer is written.
// - Client procedures (TEngineProc) are parameterless and run on the window thread (the thread that called
//   StartEngine) with the GL context current. The free procedure (pkFree) can be called WITHOUT a preceding
//   init procedure: when start-up fails after the window was made, shutdown still calls it. Clients must
//   tolerate that (free only what exists).
// - Every export except the input queries IsKeyPressed, GetMousePos, IsLeftMouseButtonPressed and
//   IsRightMouseButtonPressed must be called on the window thread.
//
// Usage: the engine defines each export (extern "C", see vextrel.h); a client generates its binding from
// VEXTREL_EXPORT_LIST(X), where X(ReturnType, Name, (Parameters)) is expanded once per export.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Handles and basic types -------------------------------------------------------------------------------

typedef uint32_t TTextureHandle;  // OpenGL texture name; 0 = none or failure
typedef int32_t TModelHandle;     // model id counted from 1; 0 = failed load
typedef int32_t TFontHandle;      // 0-based index of a bitmap font
typedef int32_t TFont3DHandle;    // 0-based index of a 3D outline font
typedef uint32_t TEngineColor;    // 0x00BBGGRR; alpha travels separately as 0..255
typedef uint16_t TEngineProcKind;  // pkDraw .. pkFree
typedef void (*TEngineProc)(void);
// A window handle is an X11 window id (the engine window, or the host window in panel mode).
typedef uintptr_t TWindowHandle;

enum {
  pkDraw = 0,     // once per frame, between the clear and the buffer swap
  pkProcess = 1,  // once per process tick
  pkInit = 2,     // once, at the end of start-up, GL context current
  pkFree = 3      // once, at the start of shutdown (also after a failed start-up; see above)
};

// ---- Records -----------------------------------------------------------------------------------------------

typedef struct TScreenPoint {
  int32_t X, Y;  // client-area pixels, origin top-left
} TScreenPoint;

typedef struct TVector3f {
  float X, Y, Z;
} TVector3f;

typedef struct TVector3d {
  double X, Y, Z;
} TVector3d;

// A registry entry of a texture.
typedef struct TTextureInfo {
  uint32_t Index;  // the GL texture name (= TTextureHandle)
  int32_t Width, Height;
  uint8_t Detail;  // 0 full, 1 half, 2 quarter
  uint8_t Kind;    // 1 TGA, 2 keyed/alpha-mapped bitmap, 3 plain bitmap, 4 render target, 5 depth, 6 alpha only, 7 O3TC
} TTextureInfo;

// A length-prefixed text of up to 128 characters: a length byte, then the characters (no terminator needed).
typedef struct TShortText128 {
  uint8_t Length;
  char Chars[128];
} TShortText128;

// A model's material. Packed: 396 bytes, no padding anywhere.
typedef struct __attribute__((packed)) TModelMaterial {
  uint32_t Color;   // 0x00BBGGRR
  float Shininess;
  uint8_t Alpha;    // 0..255
  TShortText128 Texture1, Texture2, Texture3;  // "None" when the slot has no texture
} TModelMaterial;

// One vertex's tangent basis of a textured model.
typedef struct TTangentBasis {
  TVector3f Binormal;
  TVector3f Tangent;
  float Handedness;  // +1 or -1
} TTangentBasis;

// Filled by GetModelGeometry. The arrays belong to the engine and stay valid until the next GetModelGeometry
// call or until the model is freed.
typedef struct TModelGeometry {
  int32_t VertexCount, FaceCount;
  const TVector3f* Vertices;          // VertexCount, scaled by the model's scale mode
  const TVector3f* Normals;           // VertexCount
  const TTangentBasis* TangentBasis;  // TangentCount entries (VertexCount when textured, else 0)
  int32_t TangentCount;
  const int32_t* Faces;               // 3 vertex indices (0-based) per face, FaceCount faces
  const TVector3f* TexVertices;       // VertexCount entries of (U, V, W)
  const int32_t* TexFaces;            // 3 indices per face, TexFaceCount faces (FaceCount when textured, else 0)
  int32_t TexFaceCount;
} TModelGeometry;

// One scene entity (natural alignment).
typedef struct TSceneEntity {
  uint8_t Active;
  TShortText128 Name;
  TVector3f Position;
  float Scale;
  TModelMaterial Material;
  TTextureHandle Texture1;
  uint8_t BumpMapped;
  TTextureHandle Texture2, Texture3;
  int32_t Frame;
  uint8_t Smooth;
  TModelHandle Model;
} TSceneEntity;

// A point of DrawPolygon2D_VertexColor.
typedef struct TPolygon2DVertex {
  int32_t X, Y;
  TEngineColor Color;
  uint8_t Alpha;
  uint8_t Reserved[3];
} TPolygon2DVertex;

// A point of DrawPolygon3D.
typedef struct TPolygon3DVertex {
  float X, Y, Z;
  TEngineColor Color;
  uint8_t Alpha;
  uint8_t Reserved[3];
  float S, T;
} TPolygon3DVertex;

// A window message as the engine window procedure sees it: passed by a panel-mode host to
// EngineProcessMessages and handed to the plugins' "OnMessage". Message uses the VX_MSG_* codes.
typedef struct TEngineMessage {
  TWindowHandle Window;
  uint32_t Message;
  uintptr_t WParam;
  intptr_t LParam;
} TEngineMessage;

// Message codes of TEngineMessage (the values of the classic window messages, so hosts can pass them through).
enum {
  VX_MSG_SIZE = 0x0005,       // LParam: width in the low 16 bits, height in the next 16
  VX_MSG_SETFOCUS = 0x0007,
  VX_MSG_KILLFOCUS = 0x0008,
  VX_MSG_CLOSE = 0x0010,
  VX_MSG_KEYDOWN = 0x0100,    // WParam: virtual-key code
  VX_MSG_KEYUP = 0x0101,      // WParam: virtual-key code
  VX_MSG_CHAR = 0x0102,       // WParam: Windows-1251 character code
  VX_MSG_TIMER = 0x0113,      // WParam: timer id (1 = once a second, 2 = panel-mode process tick)
  VX_MSG_MOUSEMOVE = 0x0200,  // LParam: x in the low 16 bits, y in the next 16, both signed
  VX_MSG_LBUTTONDOWN = 0x0201,
  VX_MSG_LBUTTONUP = 0x0202,
  VX_MSG_RBUTTONDOWN = 0x0204,
  VX_MSG_RBUTTONUP = 0x0205,
  VX_MSG_MBUTTONDOWN = 0x0207,
  VX_MSG_MBUTTONUP = 0x0208,
  VX_MSG_MOUSEWHEEL = 0x020A  // WParam: signed delta in the high 16 bits (one notch = 120)
};

// A picture handed to LoadTexture: 24-bit, 3 bytes per pixel in the order red, green, blue, rows top first,
// no row padding. Owned by the caller.
typedef struct TEnginePicture {
  int32_t Width, Height;
  const uint8_t* Pixels;
} TEnginePicture;

// An in-memory stream. LoadFromPackage returns one made as a single malloc block (record and bytes together):
// the caller owns it and releases it with free(). LoadTGATexture reads from Position to Size.
typedef struct TEngineStream {
  uint8_t* Data;
  uint32_t Size;
  uint32_t Position;
} TEngineStream;

#ifdef __cplusplus
}  // extern "C"
#endif

// ---- The exports, by family --------------------------------------------------------------------------------

// Frame (11)
#define VEXTREL_EXPORTS_FRAME(X)                                              \
  X(int32_t, StartEngine, (void))                                             \
  X(uint8_t, StartEngine_DrawToPanel, (TWindowHandle panel))                  \
  X(void, EngineMainDraw, (void))                                             \
  X(void, EngineProcessMessages, (const TEngineMessage* msg))                 \
  X(void, UpdateRenderRect, (int32_t width, int32_t height))                  \
  X(void, QuitEngine, (void))                                                 \
  X(void, RegProcedure, (TEngineProcKind kind, TEngineProc proc))             \
  X(TWindowHandle, GetWindowHandle, (void))                                   \
  X(void, ApplicationName, (const char* name))                                \
  /* version: a 256-byte buffer; receives a length byte and the text */       \
  X(void, EngineVersion, (uint8_t* version))                                  \
  X(uint8_t, DLL_ver, (void))

// Input (12); the first four queries listed in the rules above may be called from any thread
#define VEXTREL_EXPORTS_INPUT(X)                                              \
  X(uint8_t, IsKeyPressed, (int32_t vk))                                      \
  X(uint8_t, IsLeftMouseButtonPressed, (void))                                \
  X(uint8_t, IsRightMouseButtonPressed, (void))                               \
  X(uint8_t, GetMouseButtonPressed, (void))                                   \
  X(TScreenPoint, GetMousePos, (void))                                        \
  X(uint8_t, IsMouseMoveing, (void))                                          \
  X(int32_t, MouseWheelDelta, (void))                                         \
  X(void, StartKeyboardTextInput, (void))                                     \
  X(void, EndKeyboardTextInput, (void))                                       \
  X(const char*, GetKeyboardText, (void))                                     \
  X(uint8_t, Input_JoyDown, (uint8_t joystick, uint8_t buttons))              \
  X(uint8_t, Input_JoyDirections, (uint8_t joystick, uint8_t direction))

// Settings and queries (28)
#define VEXTREL_EXPORTS_SETTINGS(X)                                           \
  X(void, SetEngineInitParametrs, (int32_t resX, int32_t resY, int32_t pixelDepth, int32_t displayFrequency, \
                                   uint8_t fullscreen, uint8_t vsync, uint8_t useIni, uint8_t log))          \
  X(void, SetEngineInifileName, (const char* name))                           \
  X(void, SetGameProcessInterval, (uint8_t ms))                               \
  X(uint8_t, EngineProcessInterval, (void))                                   \
  X(void, SetWindowPosition, (int32_t x, int32_t y))                          \
  X(void, PleaseNoLogo, (void))                                               \
  X(void, AutoPause, (uint8_t on))                                            \
  X(void, EnableStencilBuffer, (void))                                        \
  X(void, SetZBufferDepth, (uint8_t bits))                                    \
  X(void, SetCutingPlanes, (float zNear, float zFar))                         \
  X(void, SetViewAngle, (float angle))                                        \
  X(void, TextureFiltering, (uint8_t on))                                     \
  X(void, TextureMipMapping, (uint8_t on))                                    \
  X(void, TextureCompression, (uint8_t on))                                   \
  X(void, UseVBO, (uint8_t on))                                               \
  X(void, UseFBO, (uint8_t on))                                               \
  X(void, SceneUseMaterial, (uint8_t on))                                     \
  X(int32_t, GetScreenResX, (void))                                           \
  X(int32_t, GetScreenResY, (void))                                           \
  X(int32_t, GetFPS, (void))                                                  \
  X(uint8_t, MaxMultiTexturingLayers, (void))                                 \
  X(uint8_t, IsShadowMapsSupported, (void))                                   \
  X(uint8_t, IsVShadersSupported, (void))                                     \
  X(uint8_t, IsPShadersSupported, (void))                                     \
  X(uint8_t, IsFBOSupported, (void))                                          \
  X(uint8_t, IsVBOSupported, (void))                                          \
  X(uint8_t, IsTexCompressionSupported, (void))                               \
  X(uint8_t, IsDOT3Supported, (void))

// Timers (4)
#define VEXTREL_EXPORTS_TIMERS(X)                                             \
  X(int32_t, AddTimer, (TEngineProc proc, int32_t interval))                  \
  X(void, DisableTimer, (int32_t index))                                      \
  X(void, EnableTimer, (int32_t index))                                       \
  X(void, SetTimerInterval, (int32_t index, int32_t interval))

// Textures (10)
#define VEXTREL_EXPORTS_TEXTURES(X)                                           \
  X(TTextureHandle, LoadTextureFromFile, (const char* fileName, uint8_t detail, int32_t transparentColor))   \
  X(TTextureHandle, LoadTextureFromPackage,                                   \
    (const char* package, const char* entry, uint8_t detail, int32_t transparentColor))                      \
  X(uint8_t, LoadTGATexture, (const char* fileName, TTextureHandle* tex, TEngineStream* stream))             \
  X(TTextureHandle, LoadTexture, (const TEnginePicture* bitmap, uint8_t detail, int32_t transparentColor,    \
                                  uint8_t tolerance, const TEnginePicture* alphaMap))                        \
  /* format: GL_ALPHA, GL_RGB or GL_RGBA */                                   \
  X(TTextureHandle, CreateTexture, (int32_t width, int32_t height, uint32_t format, const void* data))       \
  X(void, WriteTextureInfo, (TTextureHandle tex, int32_t width, int32_t height, uint8_t detail, uint8_t kind)) \
  X(TTextureInfo, GetTextureInfo, (TTextureHandle tex))                       \
  X(void, FreeTexture, (TTextureHandle tex))                                  \
  X(void, TextureParametrs, (TTextureHandle tex, uint8_t wrap))               \
  X(void, SetDefaultJPGTransparentColorTolerance, (uint8_t tolerance))

// 2D drawing and bitmap fonts (28)
#define VEXTREL_EXPORTS_2D(X)                                                 \
  X(void, Begin2D, (void))                                                    \
  X(void, End2D, (void))                                                      \
  X(TFontHandle, LoadFontFromFile, (const char* fileName))                    \
  X(void, FreeFont, (TFontHandle font))                                       \
  X(void, DrawText2D, (TFontHandle font, int32_t x, int32_t y, const char* text, TEngineColor color,         \
                       uint8_t alpha, double scale))                                                         \
  X(int32_t, GetTextWidth, (TFontHandle font, const char* text, double scale))                               \
  X(int32_t, GetTextHeight, (TFontHandle font, const char* text, double scale))                              \
  X(void, RenderTexture2D, (TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h,                  \
                            TEngineColor color, uint8_t alpha, int32_t angle, uint8_t frame, uint8_t framesX, \
                            uint8_t framesY, float scaleX, float scaleY, uint8_t vertexColors,               \
                            TEngineColor c1, TEngineColor c2, TEngineColor c3, TEngineColor c4,              \
                            uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4, uint8_t additive, uint8_t flipX, \
                            uint8_t flipY))                                                                  \
  X(void, DrawTexture2D_Simple, (TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h,             \
                                 uint8_t flipX, uint8_t flipY))                                              \
  X(void, DrawTexture2D, (TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle,     \
                          uint8_t alpha, TEngineColor color, uint8_t additive, uint8_t flipX, uint8_t flipY)) \
  X(void, DrawTexture2D_VertexColor, (TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h,        \
                                      int32_t angle, TEngineColor c1, TEngineColor c2, TEngineColor c3,      \
                                      TEngineColor c4, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4,       \
                                      uint8_t flipX, uint8_t flipY))                                         \
  X(void, DrawSprite2D_Simple, (TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h,              \
                                uint8_t framesX, uint8_t framesY, uint8_t frame, uint8_t flipX, uint8_t flipY)) \
  X(void, DrawSprite2D, (TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t framesX,    \
                         uint8_t framesY, uint8_t frame, int32_t angle, uint8_t alpha, TEngineColor color,   \
                         uint8_t additive, uint8_t flipX, uint8_t flipY))                                    \
  X(void, DrawSprite2D_VertexColor, (TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h,         \
                                     uint8_t framesX, uint8_t framesY, uint8_t frame, int32_t angle,         \
                                     TEngineColor c1, TEngineColor c2, TEngineColor c3, TEngineColor c4,     \
                                     uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4, uint8_t flipX,          \
                                     uint8_t flipY))                                                         \
  X(void, DrawTexture2D_Split, (TTextureHandle tex, int32_t x, int32_t y, int32_t texWidth,                  \
                                int32_t texHeight, int32_t angle, uint8_t alpha, TEngineColor color,         \
                                int32_t rx1, int32_t ry1, int32_t rx2, int32_t ry2, float scale,             \
                                uint8_t flipX, uint8_t flipY))                                               \
  X(void, DrawSprite2D_Tile, (TTextureHandle tex, int32_t x, int32_t y, int32_t texWidth, int32_t texHeight, \
                              int32_t tileW, int32_t tileH, int32_t columns, int32_t rows, int32_t frame,    \
                              int32_t angle, uint8_t alpha, TEngineColor color, float scale, uint8_t flipX,  \
                              uint8_t flipY))                                                                \
  X(void, PutPoint2D, (int32_t x, int32_t y, TEngineColor color, uint8_t alpha))                             \
  X(void, DrawLine2D, (int32_t x1, int32_t y1, int32_t x2, int32_t y2, TEngineColor color, uint8_t alpha,    \
                       double width, uint8_t smooth))                                                        \
  X(void, DrawColorLine2D, (int32_t x1, int32_t y1, int32_t x2, int32_t y2, TEngineColor color1,             \
                            TEngineColor color2, uint8_t alpha, double width, uint8_t smooth))               \
  X(void, DrawRectangle2D, (int32_t x, int32_t y, int32_t w, int32_t h, TEngineColor color, uint8_t alpha,   \
                            uint8_t fill))                                                                   \
  X(void, DrawRectangle2D_Fill_VertexColor, (int32_t x, int32_t y, int32_t w, int32_t h, TEngineColor c1,    \
                                             TEngineColor c2, TEngineColor c3, TEngineColor c4, uint8_t a1,  \
                                             uint8_t a2, uint8_t a3, uint8_t a4))                            \
  /* highIndex: index of the last point (count - 1) */                        \
  X(void, DrawPolygon2D, (const TScreenPoint* points, int32_t highIndex, TEngineColor color, uint8_t alpha)) \
  X(void, DrawPolygon2D_VertexColor, (const TPolygon2DVertex* points, int32_t highIndex))                    \
  X(void, DrawCircle2D, (int32_t x, int32_t y, int32_t radius, TEngineColor color, uint8_t alpha))           \
  X(void, DrawCircle2D_Fill, (int32_t x, int32_t y, int32_t radius, TEngineColor color, uint8_t alpha))      \
  X(void, DrawEllipse2D, (int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t segments, TEngineColor color, \
                          uint8_t alpha))                                                                    \
  X(void, DrawEllipse2D_Fill, (int32_t x, int32_t y, int32_t rx, int32_t ry, TEngineColor color,             \
                               uint8_t alpha))                                                               \
  /* angles: 256 units per full turn */                                       \
  X(void, DrawCircleArc2D, (int32_t x, int32_t y, int32_t radius, int32_t startAngle, int32_t endAngle,      \
                            TEngineColor color, uint8_t alpha))

// 3D drawing state, lights, fog, primitives and render to texture (45)
#define VEXTREL_EXPORTS_3D(X)                                                 \
  X(void, BeginObj3D, (void))                                                 \
  X(void, EndObj3D, (void))                                                   \
  X(void, Position3D, (float x, float y, float z))                            \
  X(void, Scale3D, (float s))                                                 \
  X(void, RotateX, (float angle))                                             \
  X(void, RotateY, (float angle))                                             \
  X(void, RotateZ, (float angle))                                             \
  X(void, ResetMatrix, (void))                                                \
  X(void, SetCamera, (float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ))      \
  X(void, AdductingMatrix3Dto2D, (void))                                      \
  X(void, ReturnStandartMatrix3D, (void))                                     \
  X(void, Position2D, (int32_t x, int32_t y))                                 \
  X(void, Color3D, (TEngineColor color, uint8_t alpha, uint8_t additive, float shininess))                   \
  X(void, SetTexture, (TTextureHandle tex))                                   \
  X(void, CullFace, (int32_t mode))                                           \
  X(void, ZBuffer, (uint8_t on))                                              \
  X(void, ClearZBuffer, (void))                                               \
  X(void, SetFog, (TEngineColor color, float fogStart, float fogEnd))         \
  X(void, DeactiveFog, (void))                                                \
  X(void, EnableSphereMapping, (void))                                        \
  X(void, DisableSphereMapping, (void))                                       \
  X(void, ActivateMultitexturingLayer, (int32_t layer))                       \
  X(void, DeactiveMultytexturing, (void))                                     \
  X(void, SetMultytexturingLayerOffset, (int32_t layer, float offsetS, float offsetT))                       \
  X(void, SetMultytexturingLayerTexCoordMulti, (int32_t layer, float multS, float multT))                    \
  X(void, _glTexCoord2f, (float s, float t, int32_t layer))                   \
  X(void, SetLight, (int32_t light, float x, float y, float z, TEngineColor color, float radius,             \
                     uint8_t visualize, float pointSize))                                                    \
  X(void, DeactiveLight, (int32_t light))                                     \
  X(void, DrawPolygon3D, (const TPolygon3DVertex* points, int32_t highIndex))                                \
  X(void, DrawPlane, (float width, float height))                             \
  X(void, DrawSprite, (float width, float height, int32_t framesX, int32_t framesY, int32_t frame))          \
  X(void, DrawSprite_BillBoard, (float width, float height, int32_t framesX, int32_t framesY, int32_t frame)) \
  X(void, DrawCube, (float sx, float sy, float sz))                           \
  X(void, DrawSphere, (float radius))                                         \
  X(void, DrawEllipse, (float rx, float ry, float rz))                        \
  X(void, DrawCylinder, (float radius, float height))                         \
  X(void, DrawLine, (float x1, float y1, float z1, float x2, float y2, float z2, double width, uint8_t smooth)) \
  X(void, DrawPoint, (float x, float y, float z))                             \
  X(void, DrawAxes, (float length))                                           \
  X(TTextureHandle, CreateTextureToRenderIn, (int32_t width, int32_t height)) \
  X(void, StartRenderToTexture, (TTextureHandle tex))                         \
  X(void, EndRenderToTexture, (void))                                         \
  X(void, RenderTexToTexFBO, (TTextureHandle target, TTextureHandle overlay, TTextureHandle base, int32_t x,  \
                              int32_t y))                                                                     \
  X(void, DrawTextureToTexture, (TTextureHandle src, TTextureHandle dst, int32_t x, int32_t y))              \
  X(void, DrawTextureToTextureTransparentColor, (TTextureHandle src, TTextureHandle dst, int32_t x, int32_t y, \
                                                 TEngineColor key))

// DMD models (9)
#define VEXTREL_EXPORTS_MODELS(X)                                             \
  X(TModelHandle, LoadModel, (const char* fileName, uint8_t scaleMode, uint8_t invertNormals))               \
  X(void, DrawModel, (TModelHandle model, int32_t frame, uint8_t smooth))     \
  X(void, FreeModel, (TModelHandle model))                                    \
  X(int32_t, ModelFramesCount, (TModelHandle model))                          \
  X(int32_t, ModelTrianglesCount, (TModelHandle model, int32_t frame))        \
  X(TVector3f, ModelBoundingBox, (TModelHandle model, int32_t frame))         \
  X(void, GetModelGeometry, (TModelHandle model, int32_t frame, TModelGeometry* geometry))                   \
  X(TModelMaterial, ModelMaterial, (TModelHandle model))                      \
  X(void, ModelsBump, (uint8_t on))

// Console (8)
#define VEXTREL_EXPORTS_CONSOLE(X)                                            \
  X(void, CreateConsole, (TFontHandle font, double scale, TTextureHandle background))                        \
  X(void, AddStringToConsole, (const char* text))                             \
  X(void, ClearConsole, (void))                                               \
  X(void, RegisterCommandProcedure, (const char* name, TEngineProc proc))     \
  /* the maximum comes before the minimum */                                  \
  X(void, RegisterCommandValue, (const char* name, int32_t* variable, int32_t max, int32_t min))             \
  X(const char*, GetLastComParam, (void))                                     \
  X(void, ProcessConsole, (void))                                             \
  X(void, DrawConsole, (void))

// Log, ini files and screenshots (4)
#define VEXTREL_EXPORTS_UTILS(X)                                              \
  X(void, AddToLogFile, (const char* fileName, const char* text, uint8_t withDate, uint8_t withTime,         \
                         uint8_t recreate))                                                                  \
  X(const char*, ReadValueFromIniFile, (const char* fileName, const char* section, const char* key))         \
  X(void, WriteValueToIniFile, (const char* fileName, const char* section, const char* key, const char* value)) \
  X(int32_t, PrintScreen, (const char* folder))

// DPC packages (2)
#define VEXTREL_EXPORTS_PACKAGES(X)                                           \
  /* result: NULL on failure, else one malloc block the caller frees with free() */                          \
  X(TEngineStream*, LoadFromPackage, (const char* package, const char* entry))                               \
  X(void, ExtractFromPackage, (const char* package, const char* entry, const char* outFile))

// Scenes (11)
#define VEXTREL_EXPORTS_SCENES(X)                                             \
  X(int32_t, LoadScene, (const char* fileName, const char* modelsPath, const char* texturesPath))            \
  X(void, FreeScene, (int32_t scene))                                         \
  X(void, DrawScene, (int32_t scene))                                         \
  X(int32_t, SceneObjCount, (int32_t scene))                                  \
  X(TSceneEntity, SceneGetObj, (int32_t scene, int32_t index))                \
  X(void, SceneSetObj, (int32_t scene, int32_t index, TSceneEntity entity))   \
  X(void, SceneSetObjActive, (int32_t scene, int32_t index, uint8_t active))  \
  X(int32_t, GetSceneObjectIdent, (int32_t scene, const char* name))          \
  X(uint8_t, CollideBoxWithScene, (int32_t scene, float x, float y, float z, float sx, float sy, float sz))  \
  X(int32_t, SceneGetLastCollideObjectIndex, (void))                          \
  X(TVector3f, SceneBoundingBox, (int32_t scene))

// Frustum, shaders, projected textures, shadow maps, picking, AVI textures, display lists, 3D fonts (31)
#define VEXTREL_EXPORTS_ADVANCED(X)                                           \
  X(void, CalculateFrustum, (void))                                           \
  X(uint8_t, IsPointInFrustum, (float x, float y, float z))                   \
  X(uint8_t, IsSphereInFrustum, (float x, float y, float z, float radius))    \
  X(uint8_t, IsBoxInFrustum, (float x, float y, float z, float hx, float hy, float hz))                      \
  X(int32_t, LoadShader, (int32_t target, const char* source))                \
  X(void, SetShader, (int32_t id))                                            \
  X(void, GiveShaderParams, (int32_t id, int32_t index, float x, float y, float z, float w))                 \
  X(void, FreeShader, (int32_t id))                                           \
  X(void, SetupProjector, (void))                                             \
  X(void, PrepareSceneForProjecting, (void))                                  \
  X(void, EndDrawingProjectedScene, (void))                                   \
  X(void, RenderProjectedTexture, (TTextureHandle tex, float eyeX, float eyeY, float eyeZ, float centerX,    \
                                   float centerY, float centerZ, uint8_t darken))                            \
  X(void, RenderProjection, (TTextureHandle tex, TEngineProc draw, float eyeX, float eyeY, float eyeZ,       \
                             float centerX, float centerY, float centerZ, uint8_t darken))                   \
  X(void, DisableProjector, (void))                                           \
  X(TTextureHandle, CreateShadowMap, (int32_t size))                          \
  X(void, SetShadowRenderAngle, (float angle))                                \
  X(void, CastShadowMap, (TTextureHandle tex, float eyeX, float eyeY, float eyeZ, float centerX,             \
                          float centerY, float centerZ))                                                     \
  X(void, GiveVShaderTexProjectMatrix, (int32_t shader, int32_t index, TTextureHandle tex, float eyeX,       \
                                        float eyeY, float eyeZ, float centerX, float centerY, float centerZ)) \
  X(TVector3f, Get3DPos, (void))                                              \
  X(TVector3f, Get3DPosFree, (int32_t x, int32_t y))                          \
  X(TScreenPoint, Get2DPos, (float x, float y, float z))                      \
  X(void, SetClipPlane, (int32_t plane, float px, float py, float pz, float tx, float ty, float tz))         \
  X(int32_t, CreateAVITexture, (const char* fileName))                        \
  X(TTextureHandle, SetAviTexture, (int32_t index))                           \
  X(void, FreeAVITexture, (int32_t index))                                    \
  X(int32_t, StartWriteToVideoMemory, (void))                                 \
  X(void, EndWriteToVideoMemory, (void))                                      \
  X(void, DrawFromVM, (int32_t list))                                         \
  X(void, FreeFromVideoMemory, (int32_t list))                                \
  X(TFont3DHandle, CreateFont3D, (const char* fontName))                      \
  X(void, Write3D, (TFont3DHandle font, const char* text))

// Sound (10)
#define VEXTREL_EXPORTS_SOUND(X)                                              \
  X(void, PlayMusic, (const char* fileName, uint8_t loop))                    \
  X(void, StopMusic, (void))                                                  \
  X(uint8_t, IsMusicPlaying, (void))                                          \
  X(void, DirectSoundInit, (void))                                            \
  X(int32_t, LoadSample, (const char* fileName, uint8_t fromPackage, const char* entry))                     \
  X(void, FreeSample, (int32_t slot))                                         \
  X(void, SetSampleVolume, (int32_t slot, uint8_t volume))                    \
  X(void, SetSample3DPosition, (int32_t slot, double x, double y, double z))  \
  X(TVector3d, GetSample3DPosition, (int32_t slot))                           \
  X(void, PlaySample, (int32_t slot))

// UDP messaging (13)
#define VEXTREL_EXPORTS_NET(X)                                                \
  X(uint8_t, NET_Init, (void))                                                \
  X(int32_t, NET_Free, (void))                                                \
  X(int32_t, NET_InitSocket, (int32_t port))                                  \
  X(void, NET_Clear, (void))                                                  \
  X(void, NET_ClearAPL, (void))                                               \
  X(uint8_t, NET_Write, (const void* data, int32_t len))                      \
  /* address: dotted IPv4 text, or NULL to broadcast */                       \
  X(int32_t, NET_Send, (const char* address, int32_t port, uint8_t reliable)) \
  X(int32_t, NET_Recv, (void* buffer, int32_t size, const char** address, int32_t* port, int32_t* len))      \
  X(void, NET_Update, (void))                                                 \
  X(const char*, NET_GetLocalIP, (void))                                      \
  X(const char*, NET_GetExternalIP, (void))                                   \
  X(const char*, NET_HostToIP, (const char* name))                            \
  X(const char*, NET_GetHost, (void))

// Plugins (4)
#define VEXTREL_EXPORTS_PLUGINS(X)                                            \
  X(const char*, LoadPlugin, (const char* fileName, int32_t param))           \
  X(void, FreePlugin, (const char* name))                                     \
  X(uint8_t, IsPluginLoaded, (const char* name))                              \
  X(void*, GetPluginHandle, (const char* name))

// All 230 exports.
#define VEXTREL_EXPORT_LIST(X)  \
  VEXTREL_EXPORTS_FRAME(X)      \
  VEXTREL_EXPORTS_INPUT(X)      \
  VEXTREL_EXPORTS_SETTINGS(X)   \
  VEXTREL_EXPORTS_TIMERS(X)     \
  VEXTREL_EXPORTS_TEXTURES(X)   \
  VEXTREL_EXPORTS_2D(X)         \
  VEXTREL_EXPORTS_3D(X)         \
  VEXTREL_EXPORTS_MODELS(X)     \
  VEXTREL_EXPORTS_CONSOLE(X)    \
  VEXTREL_EXPORTS_UTILS(X)      \
  VEXTREL_EXPORTS_PACKAGES(X)   \
  VEXTREL_EXPORTS_SCENES(X)     \
  VEXTREL_EXPORTS_ADVANCED(X)   \
  VEXTREL_EXPORTS_SOUND(X)      \
  VEXTREL_EXPORTS_NET(X)        \
  VEXTREL_EXPORTS_PLUGINS(X)

#define VEXTREL_EXPORT_COUNT 230
