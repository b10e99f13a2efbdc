// The texture, package and 3D families leave the built library under their names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/include/vextrel_exports.h"
#include "tests/support/e2e.h"

TEST(GraphicsExports, EveryTextureDrawingAndPackageExportIsBound) {
  void* lib = dlopen((orvtest::DistDir() / "libVextrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  int count = 0;
#define VX_CHECK(ret, name, params)               \
  EXPECT_NE(dlsym(lib, #name), nullptr) << #name; \
  ++count;
  VEXTREL_EXPORTS_TEXTURES(VX_CHECK)
  VEXTREL_EXPORTS_3D(VX_CHECK)
  VEXTREL_EXPORTS_PACKAGES(VX_CHECK)
#undef VX_CHECK
  EXPECT_EQ(count, 10 + 45 + 2);
  // Engine internals stay inside.
  EXPECT_EQ(dlsym(lib, "_ZN2vx13UploadTextureEiijPKv"), nullptr);
  dlclose(lib);
}
