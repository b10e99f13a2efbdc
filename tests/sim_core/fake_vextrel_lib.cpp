// Small stand-ins for libVextrel.so that the binding tests load: built in several variants
// (see CMakeLists.txt) to show each check of the loader.
#include <cstdint>
#include <type_traits>

#include "engine/include/vextrel_exports.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(FAKE_ALL_EXPORTS)
template <class R>
R Zero() {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    return R{};
  }
}
// Every export does nothing and returns zero, except the two defined below.
#define DLL_ver FakeUnused_DLL_ver
#define GetScreenResX FakeUnused_GetScreenResX
#define FAKE_DEFINE(ret, name, params) \
  FAKE_EXPORT ret name params {        \
    return Zero<ret>();                \
  }
VEXTREL_EXPORT_LIST(FAKE_DEFINE)
#undef FAKE_DEFINE
#undef DLL_ver
#undef GetScreenResX
FAKE_EXPORT int32_t GetScreenResX(void) {
  return 1234;
}
#elif defined(FAKE_SOME_EXPORTS)
FAKE_EXPORT int32_t GetScreenResX(void) {
  return 1234;
}
FAKE_EXPORT void UseFBO(uint8_t) {}
#endif

#if defined(FAKE_DLL_VER)
FAKE_EXPORT uint8_t DLL_ver(void) {
  return FAKE_DLL_VER;
}
#else
FAKE_EXPORT int FakeSomethingElse(void) {
  return 0;
}
#endif
