#pragma once
// What the recording engine saw a cab drawing do with its models: where the n-th drawing of a
// model handle was placed in its own block (position, rotations in the order made, alpha), how
// often a handle was drawn, and whether the blocks were all closed.
#include <cstdint>
#include <vector>

#include "sim/core/resources.h"
#include "sim/world/shared_resources.h"
#include "tests/support/fake_engine.h"

namespace orvtest {

struct DrawnPlacement {
  std::vector<float> position;
  std::vector<float> rotate;
  int alpha = -1;
  bool found = false;
};

inline DrawnPlacement PlacementOfModel(const FakeEngine& engine, TModelHandle handle, int n = 0) {
  const auto calls = engine.Calls();
  DrawnPlacement p;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != handle || n-- > 0) continue;
    p.found = true;
    for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
      const auto& c = calls[j];
      if (c.name == "Position3D" && p.position.empty())
        p.position = {c.Value<float>(0), c.Value<float>(1), c.Value<float>(2)};
      if (c.name == "RotateZ" || c.name == "RotateY" || c.name == "RotateX")
        p.rotate.insert(p.rotate.begin(), c.Value<float>(0));
      if (c.name == "Color3D" && p.alpha < 0) p.alpha = c.Value<std::uint8_t>(1);
    }
    break;
  }
  return p;
}

inline int TimesDrawn(const FakeEngine& engine, TModelHandle handle) {
  int n = 0;
  for (const auto& c : engine.Calls("DrawModel"))
    if (c.Value<TModelHandle>(0) == handle) ++n;
  return n;
}

// BeginObj3D calls less EndObj3D calls: 0 when every block was closed.
inline int BlockBalance(const FakeEngine& engine) {
  return engine.Count("BeginObj3D") - engine.Count("EndObj3D");
}

// The shared model slots as handles base + slot, so a drawing of one can be told by its handle;
// ForgetSharedModels empties them again.
inline void NumberSharedModels(int base) {
  CommonModels.Resize(1);
  for (int i = 1; i <= SharedModelSlotCount; ++i) CommonModels.Append() = static_cast<std::uint16_t>(base + i);
  CommonModelCount = SharedModelSlotCount;
}
inline void ForgetSharedModels() {
  CommonModels.Resize(1);
  CommonModelCount = 0;
}

}  // namespace orvtest
