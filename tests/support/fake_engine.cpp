/*
 * Replaces the engine's function tables with stubs that write down the calls made through them.
 * The constructor swaps Vx and orv::Gl for tables whose slots lead to Stub::Call. That finds the
 * live fake through g_current, turns the arguments into text and values, fetches the prepared
 * result, hands the call to Record and returns the result converted by ResultAs. One mutex guards
 * the calls, results, actions and procedures, since stubs may run on several threads.
 */
#include "tests/support/fake_engine.h"

#include <charconv>
#include <stdexcept>
#include <type_traits>

namespace orvtest {
namespace {

FakeEngine* g_current = nullptr;

template <class T>
std::string ArgText(const T& v) {
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    return v ? std::string(v) : std::string("null");
  } else if constexpr (std::is_floating_point_v<T>) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
  } else if constexpr (std::is_integral_v<T>) {
    // Small integer types come out as numbers too: a std::uint8_t of 65 gives "65", not the letter
    // A.
    return std::to_string(static_cast<long long>(v));
  } else if constexpr (std::is_pointer_v<T>) {
    return v ? std::string("ptr") : std::string("null");
  } else {
    return std::string("{}");
  }
}

template <class R>
R ResultAs(const std::any& a) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    if (a.has_value()) {
      if (const R* r = std::any_cast<R>(&a)) return *r;
      if constexpr (std::is_arithmetic_v<R>) {
        // Lets a test give a plain 7 or 0.5 for any number type. Other types must match exactly: a
        // std::uint8_t given for an int export throws.
        if (const int* i = std::any_cast<int>(&a)) return static_cast<R>(*i);
        if (const double* d = std::any_cast<double>(&a)) return static_cast<R>(*d);
      }
      throw std::logic_error("FakeEngine: result of the wrong type");
    }
    // Text results are never null.
    if constexpr (std::is_same_v<R, const char*>) return "";
    return R{};
  }
}

// The tag gives each export a Call of its own, even where signatures are equal; a plain function
// pointer has no other way to carry the name.
template <class Tag, class Fn>
struct Stub;

template <class Tag, class R, class... A>
struct Stub<Tag, R (*)(A...)> {
  static R Call(A... a) {
    FakeEngine* e = FakeEngine::Current();
    // For text, args holds a copy but values just the pointer, which may dangle once the caller
    // has returned.
    EngineCall call{Tag::kName, {ArgText(a)...}, {std::any(a)...}};
    if (!e) throw std::logic_error("FakeEngine: called after the fake was removed");
    // Read before Record, whose action may already set the next result: with 1 set and an action
    // that sets 2, this call still returns 1.
    std::any result = e->Result(Tag::kName);
    e->Record(std::move(call));
    return ResultAs<R>(result);
  }
};

#define FAKE_ENGINE_TAG(ret, name, params)      \
  struct name##_Tag {                           \
    static constexpr const char* kName = #name; \
  };
// The tags and the slots below come from the same list, so an export added to it gets its stub
// without a change here.
VEXTREL_EXPORT_LIST(FAKE_ENGINE_TAG)
#undef FAKE_ENGINE_TAG

VextrelApi MakeStubTable() {
  VextrelApi api;
#define FAKE_ENGINE_SLOT(ret, name, params) api.name = &Stub<name##_Tag, ret(*) params>::Call;
  VEXTREL_EXPORT_LIST(FAKE_ENGINE_SLOT)
#undef FAKE_ENGINE_SLOT
  return api;
}

// The simulator's own OpenGL calls are recorded too, as "gl.<Name>", in the same order list.
#define FAKE_GL_TAG(name)                             \
  struct Gl##name##_Tag {                             \
    static constexpr const char* kName = "gl." #name; \
  };
FAKE_GL_TAG(AlphaTest)
FAKE_GL_TAG(MatrixMode)
FAKE_GL_TAG(LoadIdentity)
FAKE_GL_TAG(Perspective)
FAKE_GL_TAG(LookAt)
FAKE_GL_TAG(AlphaFuncGreater)
FAKE_GL_TAG(Blend)
FAKE_GL_TAG(TextureRowsTurned)
#undef FAKE_GL_TAG

orv::DirectGl MakeGlStubTable() {
  orv::DirectGl gl;
  gl.AlphaTest = &Stub<GlAlphaTest_Tag, decltype(gl.AlphaTest)>::Call;
  gl.MatrixMode = &Stub<GlMatrixMode_Tag, decltype(gl.MatrixMode)>::Call;
  gl.LoadIdentity = &Stub<GlLoadIdentity_Tag, decltype(gl.LoadIdentity)>::Call;
  gl.Perspective = &Stub<GlPerspective_Tag, decltype(gl.Perspective)>::Call;
  gl.LookAt = &Stub<GlLookAt_Tag, decltype(gl.LookAt)>::Call;
  gl.AlphaFuncGreater = &Stub<GlAlphaFuncGreater_Tag, decltype(gl.AlphaFuncGreater)>::Call;
  gl.Blend = &Stub<GlBlend_Tag, decltype(gl.Blend)>::Call;
  gl.TextureRowsTurned = &Stub<GlTextureRowsTurned_Tag, decltype(gl.TextureRowsTurned)>::Call;
  return gl;
}

}  // namespace

FakeEngine::FakeEngine() : saved_(Vx), savedGl_(orv::Gl) {
  // Checked before the tables are touched: a second fake throws and leaves the first one working,
  // as no destructor runs for it.
  if (g_current) throw std::logic_error("FakeEngine: only one at a time");
  g_current = this;
  Vx = MakeStubTable();
  orv::Gl = MakeGlStubTable();
}

FakeEngine::~FakeEngine() {
  Vx = saved_;
  orv::Gl = savedGl_;
  g_current = nullptr;
}

FakeEngine* FakeEngine::Current() {
  return g_current;
}

void FakeEngine::Record(EngineCall call) {
  // A copy, so that the action may replace itself through OnCall while it runs.
  std::function<void(const EngineCall&)> action;
  {
    std::lock_guard lock(mutex_);
    if (call.name == "RegProcedure") {
      const auto kind = std::any_cast<TEngineProcKind>(call.values[0]);
      // Stored before the action runs, so an action on RegProcedure can already fetch it with
      // Procedure. Kinds from 4 up are just listed as calls.
      if (kind < 4) procs_[kind] = std::any_cast<TEngineProc>(call.values[1]);
    }
    calls_.push_back(call);
    auto it = actions_.find(call.name);
    if (it != actions_.end()) action = it->second;
  }
  // Outside the lock: the action may call the engine again.
  if (action) action(call);
}

std::any FakeEngine::Result(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = results_.find(name);
  return it == results_.end() ? std::any() : it->second;
}

// Returns a copy made under the lock, so a test can walk it while other threads go on recording.
std::vector<EngineCall> FakeEngine::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<EngineCall> FakeEngine::Calls(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::vector<EngineCall> out;
  for (const EngineCall& c : calls_) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}

std::vector<std::string> FakeEngine::CallNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const EngineCall& c : calls_) out.push_back(c.name);
  return out;
}

int FakeEngine::Count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const EngineCall& c : calls_) n += c.name == name;
  return n;
}

// Results, actions and registered procedures stay in force.
void FakeEngine::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void FakeEngine::OnCall(std::string_view name, std::function<void(const EngineCall&)> action) {
  std::lock_guard lock(mutex_);
  // One action per name: a later one replaces the earlier.
  actions_[std::string(name)] = std::move(action);
}

void FakeEngine::OnCall(std::string_view name, std::function<void()> action) {
  OnCall(name, std::function<void(const EngineCall&)>([a = std::move(action)](const EngineCall&) { a(); }));
}

TEngineProc FakeEngine::Procedure(TEngineProcKind kind) const {
  std::lock_guard lock(mutex_);
  return kind < 4 ? procs_[kind] : nullptr;
}

}  // namespace orvtest
