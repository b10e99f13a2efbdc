// JPEG decoding through libjpeg into 24-bit pictures. libjpeg reports fatal errors through a
// callback that must not return: it jumps back here, and only plain data lives in the frame
// that set the jump.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

#include "engine/Textures_decode.h"

namespace vx {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (a damaged stream that libjpeg can still decode) are not worth a line each.
void OnMessage(j_common_ptr, int) {}

// Decodes into `pixels` (owned by the caller, so nothing here needs unwinding). Returns
// false with a message on failure.
bool Decode(const unsigned char* data, unsigned long size, Picture* out, std::vector<std::uint8_t>* row,
            char* message) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  if (!PictureSizeSane(cinfo.image_width, cinfo.image_height)) {
    const bool large = PictureTooLarge(cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", large ? kPictureTooLargeWhy.data() : "bad picture size");
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const std::size_t w = cinfo.output_width, h = cinfo.output_height;
  const int comps = cinfo.output_components;
  // Adobe writes CMYK inverted; such files are the only CMYK JPEGs in practice.
  const bool inverted = cinfo.saw_Adobe_marker;
  out->width = int(w);
  out->height = int(h);
  out->rgb.assign(w * h * 3, 0);
  row->assign(w * std::size_t(comps), 0);
  while (cinfo.output_scanline < h) {
    const std::size_t y = cinfo.output_scanline;
    JSAMPROW r = row->data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    std::uint8_t* d = out->rgb.data() + y * w * 3;
    if (!cmyk) {
      std::copy(row->begin(), row->begin() + std::ptrdiff_t(w * 3), d);
      continue;
    }
    for (std::size_t i = 0; i < w; ++i) {
      unsigned c = (*row)[4 * i], m = (*row)[4 * i + 1], yy = (*row)[4 * i + 2], k = (*row)[4 * i + 3];
      if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
      d[3 * i] = std::uint8_t(c * k / 255);
      d[3 * i + 1] = std::uint8_t(m * k / 255);
      d[3 * i + 2] = std::uint8_t(yy * k / 255);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(std::string_view file, Picture& out, std::string* why) {
  out = {};
  if (file.size() < 4) {
    if (why) *why = "not a JPEG";
    return false;
  }
  std::vector<std::uint8_t> row;
  char message[JMSG_LENGTH_MAX] = {};
  if (!Decode(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()), &out, &row,
              message)) {
    out = {};
    if (why) *why = message;
    return false;
  }
  return true;
}

}  // namespace vx
