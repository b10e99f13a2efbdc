#pragma once
// Picture decoders of the texture loaders: pure functions from file bytes to pixel buffers,
// no GL. Every size read from a file is checked before anything is allocated.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// One size limit for every picture the engine reads (textures, font atlases, video frames): no
// side beyond 8192 pixels and no more than 16 million pixels in all. No picture of the system
// comes near it (the largest diagram sheets are under 3000 by 2200), and a header of a few bytes
// claiming more must not cost hundreds of megabytes and seconds of decoding.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(4096) * 4096;

// Sides beyond the limit (either side or the product); says nothing of sides below 1.
constexpr bool PictureTooLarge(std::int64_t width, std::int64_t height) {
  return width > kMaxPictureSide || height > kMaxPictureSide ||
         (width > 0 && height > 0 && width * height > kMaxPicturePixels);
}
// Both sides at least 1 and the picture within the limit.
constexpr bool PictureSizeSane(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && !PictureTooLarge(width, height);
}
// The one message of a refused large picture, whatever reader refused it.
std::string PictureTooLargeText(std::string_view name);
// What the decoders below put into `why` for a picture beyond the limit.
inline constexpr std::string_view kPictureTooLargeWhy = "The picture is too large.";

// A 24-bit picture, three bytes R, G, B per pixel, rows from the top of the picture first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// ---- TGA ----
enum class TgaStatus {
  Ok,
  NotTrueColour,   // image type other than 2 or 10
  ColourMapped,    // colour-map type other than 0
  DepthBelow24,    // fewer than 24 bits per pixel
  DepthNot24Or32,  // 24 bits or more, but neither 24 nor 32
  TooLarge,        // sides beyond the sane maximum
  ShortRead,       // the file ends before its pixels do, or a run overruns the picture
};

struct TgaImage {
  int width = 0;
  int height = 0;
  int channels = 0;                  // 3 (RGB) or 4 (RGBA)
  std::vector<std::uint8_t> pixels;  // rows as stored in the file
};

TgaStatus DecodeTga(std::string_view file, TgaImage& out);
// The message for a refused TGA; `fromStream` picks the stream wording of a short read.
std::string TgaStatusText(TgaStatus status, std::string_view name, bool fromStream);

// ---- BMP (1, 4, 8, 16, 24 and 32 bits; RLE4 and RLE8) ----
// False for anything that is not a readable bitmap; `why` says what was wrong.
bool DecodeBmp(std::string_view file, Picture& out, std::string* why = nullptr);

// ---- JPEG ----
bool DecodeJpeg(std::string_view file, Picture& out, std::string* why = nullptr);

// ---- Bitmap loader: colour key, alpha map, detail reduction ----
// Nearest-neighbour resampling (no smoothing), as the detail reduction wants.
Picture ResamplePicture(const Picture& src, int width, int height);

struct BitmapTexture {
  int width = 0, height = 0;        // of the pixels below, after detail reduction
  int regWidth = 0, regHeight = 0;  // the size registered: the picture's, before reduction
  int channels = 0;                 // 1 alpha, 3 RGB, 4 RGBA
  std::uint8_t kind = 0;            // 2 keyed/alpha-mapped, 3 plain, 6 alpha only
  std::vector<std::uint8_t> pixels;
};

// Builds the texel data the bitmap loader uploads. False when both pictures are missing.
// transparentColor -1: no key. tolerance in percent.
bool BuildBitmapTexture(const Picture* main, std::uint8_t detail, std::int32_t transparentColor, std::uint8_t tolerance,
                        const Picture* alphaMap, BitmapTexture& out);

// ---- O3TC ----
inline constexpr std::size_t kO3tcLevelsOffset = 184;

enum class O3tcStatus { Ok, BadHeader, Ati2n, UnknownFormat, BadSize, TooLarge, Truncated };

struct O3tcImage {
  std::uint32_t format = 0;  // 1 DXT1, 4 DXT5
  std::uint32_t width = 0, height = 0;
  struct Level {
    std::uint32_t width, height;
    std::size_t offset, size;  // within the file
  };
  std::vector<Level> levels;
};

// Bytes of one compressed level.
std::size_t O3tcLevelSize(std::uint32_t width, std::uint32_t height, std::uint32_t format);
O3tcStatus ParseO3tc(std::string_view file, O3tcImage& out);
std::string O3tcStatusText(O3tcStatus status, std::string_view name);

// ---- CreateTexture sizing ----
// The smallest of 2, 4, ..., 4096 that is at least n (4096 for anything larger).
int PowerOfTwoSide(int n);
bool IsPowerOfTwoSide(int n);

// The loader chosen by the last four characters of a name, upper-cased.
enum class TextureFileKind { Unknown, Bmp, Jpg, O3tc, Tga };
TextureFileKind TextureKindOfName(std::string_view name);

}  // namespace vx
