#pragma once
// A recording fake of the engine for simulator tests. While a FakeEngine exists, every slot of
// Vx points to a stub that records the call (name, arguments as text and as values) and
// returns the result the test gave for that export (zero, or "" for text, by default). The
// simulator's direct OpenGL calls (orv::Gl) are recorded in the same list as "gl.AlphaTest" etc.
//
//   orvtest::FakeEngine engine;
//   engine.SetResult("LoadTextureFromFile", TTextureHandle{7});
//   engine.OnCall("StartEngine", [&] { engine.Procedure(pkInit)(); });
//   RunTheCode();
//   EXPECT_EQ(engine.Count("FreeTexture"), 1);
//   EXPECT_EQ(engine.Calls("SetViewAngle")[0].args[0], "60");
//
// Stubs may be called from several threads (the simulation thread reads input through Vx).
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"

namespace orvtest {

struct EngineCall {
  std::string name;
  std::vector<std::string> args;  // numbers in "." text (floats shortest), texts as given, "null"
  std::vector<std::any> values;   // the arguments as passed (pointers and procedures too)

  template <class T>
  T Value(size_t i) const {
    return std::any_cast<T>(values.at(i));
  }
};

class FakeEngine {
 public:
  // Installs the stubs into Vx; the previous table comes back on destruction. One at a time.
  FakeEngine();
  ~FakeEngine();
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  static FakeEngine* Current();

  // Every call in order, or those of one export.
  std::vector<EngineCall> Calls() const;
  std::vector<EngineCall> Calls(std::string_view name) const;
  // Names of all calls in order, optionally only those in the given set.
  std::vector<std::string> CallNames() const;
  int Count(std::string_view name) const;
  void ClearCalls();

  // The value an export returns from now on. The type must be the export's result type
  // (TTextureHandle, uint8_t, TScreenPoint ...); an int is accepted for any number type.
  template <class R>
  void SetResult(std::string_view name, R value) {
    std::lock_guard lock(mutex_);
    results_[std::string(name)] = std::any(value);
  }
  // An action run after the call is recorded. The call's result was read before it ran: an
  // action that calls SetResult sets the result of the next call (handles counting up, say).
  void OnCall(std::string_view name, std::function<void(const EngineCall&)> action);
  void OnCall(std::string_view name, std::function<void()> action);

  // The procedure last registered with RegProcedure for a kind, or nullptr.
  TEngineProc Procedure(TEngineProcKind kind) const;

  // Used by the stubs.
  void Record(EngineCall call);
  std::any Result(std::string_view name) const;

 private:
  VextrelApi saved_;
  orv::DirectGl savedGl_;
  mutable std::mutex mutex_;
  std::vector<EngineCall> calls_;
  std::map<std::string, std::any, std::less<>> results_;
  std::map<std::string, std::function<void(const EngineCall&)>, std::less<>> actions_;
  TEngineProc procs_[4] = {};
};

}  // namespace orvtest
