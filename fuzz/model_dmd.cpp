// DMD model text files: meshes, faces, texture coordinates and materials.
#include "engine/DMD_MultyMesh.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool invert : {false, true}) {
    vx::TGLMultyMesh model;
    std::string why;
    vx::ReadDmd(orvfuzz::Text(data, size), invert, model, &why);
  }
  return 0;
}
