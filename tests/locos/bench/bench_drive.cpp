// Drive scripts: the text format of tests/locos/README.md, parsed whole before anything runs,
// then played against the bench's clock. Expectations with a window ("within", "for") are watched
// after every pass while later steps go on.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "tests/locos/bench/bench_impl.h"
#include "tests/support/e2e.h"

namespace orvbench {
namespace {

// Slack in seconds for comparing clock times. The clock is a sum of small steps, so it may read a
// hair under 0.3 when a step is due at 0.3; without the slack that step would run a tick late.
constexpr double kTimeEpsilon = 1e-9;

// Splits at any run of blanks, so no word is ever empty. There is no quoting: an argument cannot
// contain a blank.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Accepts a text only if all of it is one finite number; "5s", "inf" and an empty text give
// nullopt. from_chars takes no leading plus sign, so it is stepped over first.
std::optional<double> Number(const std::string& text) {
  double v = 0;
  const char* first = text.data();
  if (!text.empty() && text[0] == '+') ++first;
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Whole numbers below 1e12 are printed in full, so 1000000 does not turn into 1e+06; the others
// get four significant digits, 0.123456 becoming 0.1235.
std::string NumberText(double v) {
  char buf[40];
  if (v == std::floor(v) && std::fabs(v) < 1e12)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// Thrown anywhere in Parser and caught per step in ParseAndPlay, which puts the place of the step
// in front. It is not derived from std::exception, so it has to be caught by its own type.
struct ParseError {
  std::string Text;
};

// A value the expectations compare: what it is called and how to read it.
struct Subject {
  std::string Name;
  // Called anew for each look at the value, so it must fetch the current state and not one copied
  // at parse time.
  std::function<double()> Read;
};

// A is the operand of each operator; B is used only by "in", whose two ends both belong to the
// range. Equality is exact, which suits states and positions better than measured values such as
// pressures.
struct Comparison {
  std::string Op;
  double A = 0, B = 0;
  bool Holds(double v) const {
    if (Op == "=") return v == A;
    if (Op == "!=") return v != A;
    if (Op == "<") return v < A;
    if (Op == "<=") return v <= A;
    if (Op == ">") return v > A;
    if (Op == ">=") return v >= A;
    // Any operator not matched above ends up here, so ParseComparison has to turn unknown ones
    // away.
    return v >= A && v <= B;  // "in"
  }
};

// One step, ready to run.
struct Step {
  // Seconds from the start of the drive, not bench time.
  double Time = 0;
  std::string Where;  // "sample.drive:12", "drive step 3"
  std::string Text;   // as written
  // Set for an action and empty for an expectation; Play tells the two apart by it.
  std::function<void()> Do;
  std::function<bool(std::string& found)> Holds;  // an expectation
  // Now is judged once, when the step is reached. Within has to hold at least once up to its
  // deadline, For at the start and after every pass until then.
  enum class Window { Now, Within, For } Window = Window::Now;
  double WindowSeconds = 0;
};

// Turns the words of one step into closures. Ids are checked against what the unit has registered,
// so the unit must be set up before parsing, and a mistyped id is reported before the drive moves
// anything. The closures keep a reference to the bench and must not outlive it.
class Parser {
 public:
  explicit Parser(UnitBench& bench, UnitBench::Impl& impl) : bench_(bench), impl_(impl) {}

  Step Parse(double time, const std::string& where, const std::string& text) {
    Step step;
    step.Time = time;
    step.Where = where;
    step.Text = text;
    words_ = Words(text);
    at_ = 0;
    if (words_.empty()) throw ParseError{"an empty step"};
    const std::string verb = Next("a verb");
    if (verb == "expect") {
      ParseExpectation(step);
    } else {
      step.Do = ParseAction(verb);
    }
    // Leftover words are an error, so "repair 5" is refused instead of silently losing the 5.
    if (at_ != words_.size()) throw ParseError{"\"" + words_[at_] + "\" is more than the step takes"};
    return step;
  }

 private:
  // Consumes the next word; the argument only names what was expected, for the error text.
  std::string Next(const char* what) {
    if (at_ >= words_.size()) throw ParseError{std::string("missing ") + what};
    return words_[at_++];
  }
  // Looks without consuming; the caller advances at_ itself once the word is recognised.
  bool Peek(const char* word) const { return at_ < words_.size() && words_[at_] == word; }
  double NextNumber(const char* what) {
    const std::string w = Next(what);
    const auto v = Number(w);
    if (!v) throw ParseError{std::string(what) + " \"" + w + "\" is not a number"};
    return *v;
  }
  // Every 32-bit whole number is exact in a double, so nothing is lost on the way. The range has
  // to be checked before the cast, which is undefined for a value that does not fit.
  std::uint32_t NextId(const char* what) {
    const double v = NextNumber(what);
    if (v < 0 || v > 4294967295.0 || v != std::floor(v))
      throw ParseError{std::string(what) + " must be a whole number"};
    return static_cast<std::uint32_t>(v);
  }
  std::uint32_t NextElement() {
    const std::uint32_t id = NextId("an element id");
    if (ElementIndexOf(id) == 0) throw ParseError{"the unit registered no circuit element " + std::to_string(id)};
    return id;
  }
  std::string NextKeys() {
    const std::string keys = Next("keys");
    // Splits at plus signs. The <= lets the loop look once more after a trailing one: "Shift+"
    // yields "Shift" and then an empty name, which KeyCode rejects.
    std::size_t at = 0;
    while (at <= keys.size()) {
      std::size_t plus = keys.find('+', at + 1);
      if (plus == std::string::npos) plus = keys.size();
      const std::string name = keys.substr(at, plus - at);
      if (KeyCode(name) == 0) throw ParseError{"no key is named \"" + name + "\""};
      at = plus + 1;
    }
    return keys;
  }

  // Reads and checks the arguments now and returns a closure that Play runs when the step's time
  // comes. What the closure needs is captured by value, apart from the bench.
  std::function<void()> ParseAction(const std::string& verb) {
    UnitBench& b = bench_;
    if (verb == "key") {
      const std::string how = Next("down, up, press or hold");
      const std::string keys = NextKeys();
      // A press is a hold of a fixed 0.1 s; the click below uses the same time unless "hold" gives
      // another.
      if (how == "press") return [&b, keys] { b.PressKeys(keys, 0.1); };
      if (how == "hold") {
        const double seconds = NextNumber("the time to hold");
        if (seconds <= 0) throw ParseError{"a key is held for more than 0 s"};
        return [&b, keys, seconds] { b.PressKeys(keys, seconds); };
      }
      if (how != "down" && how != "up") throw ParseError{"key " + how + ": a key goes down, up, press or hold"};
      const bool down = how == "down";
      // Splits the keys just as NextKeys did, so each name is known to have a code. Keys go down,
      // or up, in the order written.
      return [&b, keys, down] {
        std::size_t at = 0;
        while (at <= keys.size()) {
          std::size_t plus = keys.find('+', at + 1);
          if (plus == std::string::npos) plus = keys.size();
          const std::int32_t vk = KeyCode(std::string_view(keys).substr(at, plus - at));
          if (down)
            b.KeyDown(vk);
          else
            b.KeyUp(vk);
          at = plus + 1;
        }
      };
    }
    if (verb == "click") {
      // The words a script may use after "click". The error text below spells out the same list
      // and has to be kept in step with it.
      static const std::pair<const char*, PageObject> kObjects[] = {
          {"breaker", PageObject::Breaker}, {"switch", PageObject::Switch}, {"control", PageObject::Control},
          {"door", PageObject::Door},       {"cock", PageObject::Cock},     {"handbrake", PageObject::Handbrake},
          {"valve", PageObject::Valve}};
      const std::string what = Next("what to click");
      for (const auto& [name, kind] : kObjects) {
        if (what != name) continue;
        const std::uint32_t id = NextId(kind == PageObject::Door ? "a door number" : "an id");
        double hold = 0.1;
        if (Peek("hold")) {
          ++at_;
          hold = NextNumber("the time to hold");
          if (hold <= 0) throw ParseError{"a click is held for more than 0 s"};
        }
        return [&b, kind, id, hold] { b.Click(kind, id, hold); };
      }
      throw ParseError{"cannot click a \"" + what +
                       "\" (a breaker, switch, control, door, cock, handbrake or valve can be clicked)"};
    }
    if (verb == "control") {
      const std::uint32_t id = NextId("a control id");
      if (ControlIndexOf(id) == 0) throw ParseError{"the unit registered no cab control " + std::to_string(id)};
      const double position = NextNumber("a position");
      if (position < -2 || position > 9 || position != std::floor(position))
        throw ParseError{"a control position is a whole number from -2 to 9"};
      return [&b, id, position] { b.SetControl(id, static_cast<int>(position)); };
    }
    if (verb == "jumper") {
      // Two forms: "jumper 3 7" names pins, "jumper element 12 40" names elements, whose pins are
      // looked up now, while parsing.
      std::int32_t a = 0, c = 0;
      if (Peek("element")) {
        ++at_;
        std::int32_t* pins[] = {&a, &c};
        for (std::int32_t* pin : pins) {
          const std::uint32_t id = NextId("an element id");
          *pin = b.PinOf(id);
          if (*pin == 0) throw ParseError{"no terminal pin is on element " + std::to_string(id)};
        }
      } else {
        // An id too large for a signed pin number turns negative here, 4294967295 into -1, and is
        // refused by the range check that both forms pass through.
        a = static_cast<std::int32_t>(NextId("a pin number"));
        c = static_cast<std::int32_t>(NextId("a pin number"));
      }
      for (std::int32_t pin : {a, c})
        if (pin < 1 || pin > TerminalPinCount)
          throw ParseError{"no terminal pin " + std::to_string(pin) + " (the unit has " +
                           std::to_string(TerminalPinCount) + ")"};
      return [&b, a, c] { b.AddJumper(a, c); };
    }
    if (verb == "unjumper") return [&b] { b.RemoveJumper(); };
    if (verb == "repair") return [&b] { b.Repair(); };
    if (verb == "fault") {
      const std::uint32_t id = NextElement();
      const double kind = NextNumber("a fault kind");
      // Only these three values get through, so the cast to a byte in the closure loses nothing.
      if (kind != 0 && kind != 1 && kind != 2) throw ParseError{"a circuit fault is of kind 0, 1 or 2"};
      return [&b, id, kind] { b.InjectFault(id, static_cast<std::uint8_t>(kind)); };
    }
    if (verb == "normal") return [&b] { b.SetNormalRunning(true); };
    if (verb == "abnormal") return [&b] { b.SetNormalRunning(false); };
    if (verb == "settled") {
      // The check puts the circuit back as it found it, so this step can stand in the middle of a
      // drive.
      return [&b] {
        const ScheduleCheck check = b.CheckScheduleSufficiency();
        if (!check.Sufficient()) b.Fail(check.Text());
      };
    }
    // Actions added to the bench are looked up last, so one that carries the name of a built-in
    // step is never reached.
    const auto custom = impl_.Actions.find(verb);
    if (custom != impl_.Actions.end()) {
      // A custom action takes all remaining words, and each must be a number. Their count is not
      // checked here; that is up to the action.
      std::vector<double> args;
      while (at_ < words_.size()) args.push_back(NextNumber("an argument"));
      auto action = custom->second;
      return [action, args] { action(args); };
    }
    throw ParseError{"unknown step \"" + verb + "\""};
  }

  // Finds the id and table slot once, while parsing, and returns a closure that reads that slot
  // afresh at each call. Registration must therefore be finished before a drive is parsed, and
  // slots must not move during it.
  Subject ParseSubject(const std::string& name) {
    if (name == "element") {
      const std::uint32_t id = NextElement();
      const std::string field = Next("potential, flow or contact");
      const std::string label = "element " + std::to_string(id) + " " + field;
      if (field == "potential") return {label, [id] { return double(ElementById(id).Potential); }};
      if (field == "flow") return {label, [id] { return double(ElementById(id).Flow); }};
      if (field == "contact") return {label, [id] { return double(ElementById(id).Contact); }};
      throw ParseError{"an element's " + field + "? (potential, flow or contact)"};
    }
    if (name == "breaker") {
      const std::uint32_t id = NextId("a breaker id");
      // The id is compared with MaxCircuitId before it is used as an index; a larger one becomes
      // slot 0 and is reported as unregistered by the next line.
      const std::int32_t i = id <= std::uint32_t(MaxCircuitId) ? BreakerIndex[id] : 0;
      if (i <= 0 || i > BreakerCount) throw ParseError{"the unit registered no breaker " + std::to_string(id)};
      const std::string field = Next("state, armed or heat");
      const std::string label = "breaker " + std::to_string(id) + " " + field;
      const auto index = static_cast<std::size_t>(i);
      if (field == "state") return {label, [index] { return double(Breakers[index].State); }};
      if (field == "armed") return {label, [index] { return double(Breakers[index].Armed); }};
      if (field == "heat") return {label, [index] { return double(Breakers[index].Heat); }};
      throw ParseError{"a breaker's " + field + "? (state, armed or heat)"};
    }
    if (name == "control") {
      const std::uint32_t id = NextId("a control id");
      const std::int32_t i = ControlIndexOf(id);
      if (i <= 0) throw ParseError{"the unit registered no cab control " + std::to_string(id)};
      const auto index = static_cast<std::size_t>(i);
      return {"control " + std::to_string(id), [index] { return double(CabControls[index].Position); }};
    }
    if (name == "pressure") {
      const auto id = static_cast<std::int32_t>(NextId("an air volume id"));
      const std::int32_t i = AirVolumeIndexOf(id);
      if (i <= 0) throw ParseError{"the unit registered no air volume " + std::to_string(id)};
      const auto index = static_cast<std::size_t>(i);
      return {"pressure " + std::to_string(id), [index] { return double(AirVolumes[index].Pressure); }};
    }
    // The brake pipe, the cylinder and the battery further down are read from section 1 only, also
    // on a unit with several sections.
    if (name == "brakepipe") return {name, [] { return double(LocoSections[1].Brake.BrakePipe.Pressure); }};
    if (name == "cylinder") return {name, [] { return double(LocoSections[1].Brake.BrakeCylinder.Pressure); }};
    if (name == "current") {
      const auto n = static_cast<int>(NextId("a wheelset number"));
      if (n < 1 || n > WheelsetCount)
        throw ParseError{"no wheelset " + std::to_string(n) + " (the unit has " + std::to_string(WheelsetCount) + ")"};
      return {"current " + std::to_string(n),
              [n] { return double(Wheelsets[static_cast<std::size_t>(n)].MotorCurrent); }};
    }
    if (name == "speed") return {name, [] { return SpeedKmh; }};
    if (name == "force") return {name, [] { return TotalTractionForce; }};
    if (name == "battery") return {name, [] { return LocoSections[1].BatteryVoltage; }};
    if (name == "load") return {name, [] { return double(ElectricalLoad); }};
    // Values added to the bench come after the built-in names, which take precedence.
    const auto custom = impl_.Values.find(name);
    if (custom != impl_.Values.end()) return {name, custom->second};
    throw ParseError{"nothing to expect is named \"" + name + "\""};
  }

  Comparison ParseComparison() {
    Comparison c;
    c.Op = Next("a comparison (=, !=, <, <=, >, >= or in)");
    static const char* kOps[] = {"=", "!=", "<", "<=", ">", ">=", "in"};
    // This is what allows Comparison::Holds to treat everything it does not recognise as "in".
    if (std::find_if(std::begin(kOps), std::end(kOps), [&](const char* op) { return c.Op == op; }) == std::end(kOps))
      throw ParseError{"\"" + c.Op + "\" is no comparison (=, !=, <, <=, >, >= or in)"};
    c.A = NextNumber("a number");
    // "in 4.5 5" takes two numbers, every other operator one. Equal ends are allowed and stand for
    // a single value.
    if (c.Op == "in") {
      c.B = NextNumber("the upper end of the range");
      if (c.B < c.A) throw ParseError{"the range runs from its lower end to its upper end"};
    }
    return c;
  }

  // Reads what to look at, then the comparison, then an optional window, and leaves a Holds
  // closure that also writes the value it found, for the failure text.
  void ParseExpectation(Step& step) {
    const std::string name = Next("what to expect");
    if (name == "hint") {
      const std::string what = Next("a language entry number or none");
      if (what == "none") {
        step.Holds = [](std::string& found) {
          found = "\"" + HintLine.Get() + "\"";
          return HintLine.Get().empty();
        };
      } else {
        const auto n = Number(what);
        if (!n || *n < 1 || *n > LangTextMax || *n != std::floor(*n))
          throw ParseError{"a hint is a language entry from 1 to " + std::to_string(LangTextMax) + ", or none"};
        const auto entry = static_cast<std::size_t>(*n);
        // "keys K ...": the entry followed by the keys it names ("hint 172 keys Shift+P, K").
        std::string keys;
        // Words are gathered up to the window or the end of the step, each with one blank in
        // front: "keys Shift+P, K" becomes " Shift+P, K", ready to be appended to the entry's
        // text.
        if (Peek("keys")) {
          Next("keys");
          while (at_ < words_.size() && !Peek("within") && !Peek("for")) keys += " " + Next("a key");
          if (keys.empty()) throw ParseError{"keys name at least one key"};
        }
        step.Holds = [entry, keys](std::string& found) {
          const std::string line = HintLine.Get();
          found = "\"" + line + "\"";
          // An empty text would be found in every line, so an entry without text counts as not
          // met. The hint line may hold more before and after the text looked for.
          return !LangText[entry].empty() && line.find(LangText[entry] + keys) != std::string::npos;
        };
      }
    } else {
      Subject subject;
      Comparison cmp;
      // The short form, such as "element 12 closed". "element" is already consumed, so at_ is on
      // the id and the state is the word after it; any other word there leads to the long form,
      // "element 12 potential = 1".
      if (name == "element" && at_ + 1 < words_.size() &&
          (words_[at_ + 1] == "closed" || words_[at_ + 1] == "open" || words_[at_ + 1] == "energised" ||
           words_[at_ + 1] == "dead")) {
        const std::uint32_t id = NextElement();
        const std::string state = Next("a state");
        const bool contact = state == "closed" || state == "open";
        subject = ParseSubjectFor(id, contact ? "contact" : "potential");
        // Closed and open mean contact 1 and 0, energised and dead mean potential 1 and 0. The
        // comparison is exact, so any other potential satisfies neither of the last two.
        cmp = {"=", (state == "closed" || state == "energised") ? 1.0 : 0.0, 0};
      } else {
        subject = ParseSubject(name);
        cmp = ParseComparison();
      }
      auto read = subject.Read;
      step.Holds = [read, cmp](std::string& found) {
        const double v = read();
        found = NumberText(v);
        return cmp.Holds(v);
      };
    }
    if (Peek("within") || Peek("for")) {
      const std::string window = Next("within or for");
      // Without one of these words the step keeps its default, Now.
      step.Window = window == "within" ? Step::Window::Within : Step::Window::For;
      step.WindowSeconds = NextNumber("the time of the window");
      if (step.WindowSeconds <= 0) throw ParseError{"a window lasts more than 0 s"};
    }
  }

  // For the short form, where the id is already read; ParseSubject would try to take it from the
  // words again. Every field but "contact" reads the potential.
  Subject ParseSubjectFor(std::uint32_t id, const std::string& field) {
    const std::string label = "element " + std::to_string(id) + " " + field;
    if (field == "contact") return {label, [id] { return double(ElementById(id).Contact); }};
    return {label, [id] { return double(ElementById(id).Potential); }};
  }

  UnitBench& bench_;
  UnitBench::Impl& impl_;
  // The words of the current step and the next one to read. Parse resets both, so one Parser
  // serves a whole drive, one step at a time.
  std::vector<std::string> words_;
  std::size_t at_ = 0;
};

// An expectation with a window, watched after every pass.
struct Watcher {
  // Points into the steps handed to Play, which must stay unchanged while the drive runs.
  const Step* Watched;
  // In bench time; the start of the drive is subtracted when it is reported.
  double Deadline;
};

// The cast matters: isspace is undefined for a negative char. The carriage return left at the end
// of a line by Windows line endings counts as space and is removed too.
std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

std::string Seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", t);
  return buf;
}

// Plays parsed steps against the bench's clock; true when nothing failed meanwhile.
bool Play(UnitBench& bench, UnitBench::Impl& impl, const std::vector<Step>& steps) {
  const int failuresBefore = impl.Failures;
  // Step times count from here, so a second drive on the same bench starts again at 0.
  const double start = bench.Time();
  std::vector<Watcher> watchers;
  auto fail = [&](const Step& s, const std::string& what) {
    bench.Fail(s.Where + " (" + bench.When() + "): " + s.Text + ": " + what);
  };
  // After every pass: the watched expectations.
  auto check = [&] {
    for (auto it = watchers.begin(); it != watchers.end();) {
      const Step& s = *it->Watched;
      std::string found;
      const bool holds = s.Holds(found);
      // Whether the expectation holds is asked before this is acted on, so a Within met in the
      // very pass of its deadline still passes.
      const bool due = bench.Time() + kTimeEpsilon >= it->Deadline;
      bool done = false;
      if (s.Window == Step::Window::Within) {
        if (holds) {
          done = true;
        } else if (due) {
          fail(s, "not met by " + Seconds(it->Deadline - start) + " of the drive; found " + found);
          done = true;
        }
      } else if (!holds) {
        // The first pass that breaks a For ends its watch, so it is reported once and not after
        // each later pass.
        fail(s, "broken; found " + found);
        done = true;
      } else {
        done = due;
      }
      // erase returns the element after the removed one, so no watcher is skipped.
      it = done ? watchers.erase(it) : it + 1;
    }
  };
  // Runs tick by tick until t and returns at once if t is already reached, so steps with the same
  // time run in written order with no tick between them.
  auto runTo = [&](double t) {
    while (bench.Time() + kTimeEpsilon < t) {
      const int pass = bench.Passes();
      const long tick = bench.Ticks();
      bench.RunTicks(1);
      // A tick that does not advance the counter means no more will come; without this exit the
      // loop would never end.
      if (bench.Ticks() == tick) return false;  // the bench stopped
      // The watched values are looked at only when a pass has been completed; a tick does not
      // always bring one.
      if (bench.Passes() != pass) check();
    }
    return true;
  };

  bool running = true;
  for (const Step& s : steps) {
    // Once the bench has stopped, the remaining steps are not run.
    if (!(running = runTo(start + s.Time))) break;
    if (s.Do) {
      // Set only while the action runs, so that it names the step at work and is empty between
      // steps.
      impl.Context = s.Where + ": " + s.Text;
      s.Do();
      impl.Context.clear();
      continue;
    }
    std::string found;
    const bool holds = s.Holds(found);
    // A For that does not hold at its start fails right here and is not watched.
    if (s.Window == Step::Window::Now || (s.Window == Step::Window::For && !holds)) {
      if (!holds) fail(s, "found " + found);
      continue;
    }
    // A Within that already holds is met without waiting for a pass.
    if (s.Window == Step::Window::Within && holds) continue;
    // The window opens when the step is reached, so its deadline is counted from the present bench
    // time.
    watchers.push_back({&s, bench.Time() + s.WindowSeconds});
  }
  // The drive ends when its windows have closed and its clicks and key presses are done.
  auto busy = [&] {
    // A Z key that the bench pressed by itself does not count, so it cannot keep the drive from
    // ending.
    const bool keys = std::any_of(impl.Releases.begin(), impl.Releases.end(),
                                  [&](const KeyRelease& r) { return !(r.Vk == 'Z' && impl.ZPressedByBench); });
    return !watchers.empty() || !impl.Clicks.empty() || impl.Clicking || keys;
  };
  while (running && busy()) running = runTo(bench.Time() + 0.025);
  return impl.Failures == failuresBefore;
}

}  // namespace

// Gives the Windows virtual-key code for a name, or 0 for an unknown one, which NextKeys turns
// into an error. Single letters work in either case, "p" and "P" both giving 80; longer names must
// be written exactly, so "shift" is unknown.
std::int32_t KeyCode(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return c;
    // The codes of the punctuation keys as they lie on a US keyboard. There is no plus sign, which
    // separates the keys of a combination.
    static const std::pair<char, std::int32_t> kPunctuation[] = {{';', 186},  {'=', 187}, {',', 188}, {'-', 189},
                                                                 {'.', 190},  {'/', 191}, {'`', 192}, {'[', 219},
                                                                 {'\\', 220}, {']', 221}, {'\'', 222}};
    for (const auto& [key, vk] : kPunctuation)
      if (key == c) return vk;
    return 0;
  }
  static const std::pair<const char*, std::int32_t> kNames[] = {
      {"Backspace", 8}, {"Tab", 9},       {"Enter", 13},    {"Shift", 16},     {"Ctrl", 17},      {"Alt", 18},
      {"Esc", 27},      {"Space", 32},    {"PageUp", 33},   {"PageDown", 34},  {"End", 35},       {"Home", 36},
      {"Left", 37},     {"Up", 38},       {"Right", 39},    {"Down", 40},      {"Insert", 45},    {"Delete", 46},
      {"Apps", 93},     {"NumStar", 106}, {"NumPlus", 107}, {"NumMinus", 109}, {"NumPoint", 110}, {"NumSlash", 111}};
  for (const auto& [key, vk] : kNames)
    if (name == key) return vk;
  // The digits of the number pad have their own codes, apart from the top row: "Num7" is 103, "7"
  // is 55.
  if (name.size() == 4 && name.starts_with("Num") && name[3] >= '0' && name[3] <= '9') return 96 + (name[3] - '0');
  // Everything after the prefix must be a number. 0 stands for failure, which the ranges below
  // exclude, so a name like "F1x" is not taken for F1.
  auto numberAfter = [&](std::size_t prefix) -> int {
    int v = 0;
    const auto [end, ec] = std::from_chars(name.data() + prefix, name.data() + name.size(), v);
    return ec == std::errc() && end == name.data() + name.size() ? v : 0;
  };
  if (name.size() >= 2 && name[0] == 'F') {
    const int f = numberAfter(1);
    // "F1" gives 112 and "F12" gives 123.
    if (f >= 1 && f <= 12) return 111 + f;
  }
  // Reaches keys without a name by their decimal code; "vk13" is the same as "Enter".
  if (name.starts_with("vk")) {
    const int vk = numberAfter(2);
    if (vk >= 1 && vk <= 255) return vk;
  }
  return 0;
}

std::filesystem::path UnitDriveFile(const std::string& unit) {
  return orvtest::SourceDir() / "sim" / "locos" / unit / (unit + ".drive");
}

namespace {

// A step as written, before it is parsed.
struct SourceStep {
  double Time;
  std::string Where;
  std::string Text;
  // Set only for a step given as C++ code. The text is then not parsed and only describes the step
  // in reports.
  std::function<void()> Action;
};

// Parses every step (reporting each one that does not parse, and time going back), then plays
// the drive if all of them did.
bool ParseAndPlay(UnitBench& bench, UnitBench::Impl& impl, const std::vector<SourceStep>& source,
                  std::vector<std::string> errors) {
  std::vector<Step> steps;
  Parser parser(bench, impl);
  double last = 0;
  for (const SourceStep& s : source) {
    // Written as !(>= 0) so that NaN is refused too, since every comparison with it is false. A
    // refused step leaves last as it was, and the next one is compared with the last good time.
    // Equal times are allowed.
    if (!(s.Time >= 0) || s.Time + kTimeEpsilon < last) {
      errors.push_back(s.Where + ": " + Seconds(s.Time) + " lies before the step before it (" + Seconds(last) + ")");
      continue;
    }
    last = s.Time;
    if (s.Action) {
      Step step;
      step.Time = s.Time;
      step.Where = s.Where;
      step.Text = s.Text.empty() ? "C++ action" : s.Text;
      step.Do = s.Action;
      steps.push_back(std::move(step));
      continue;
    }
    // Each step is caught by itself, so one bad step does not hide the errors in those after it.
    try {
      steps.push_back(parser.Parse(s.Time, s.Where, s.Text));
    } catch (const ParseError& e) {
      errors.push_back(s.Where + ": " + e.Text);
    }
  }
  for (const std::string& e : errors) bench.Fail(e);
  // A single error keeps the whole drive from starting, so no drive runs with steps left out.
  return errors.empty() && Play(bench, impl, steps);
}

}  // namespace

// Splits the text into timed steps and notes lines with a bad time, but leaves the steps
// themselves to ParseAndPlay, so errors of both kinds are reported in one go.
bool UnitBench::DriveText(std::string_view text, const std::string& name) {
  if (!impl_) {
    Fail(name + ": the bench is not running");
    return false;
  }
  std::vector<SourceStep> source;
  std::vector<std::string> errors;
  double last = 0;
  std::size_t lineNumber = 0;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Everything from the first # on is a comment, so a step cannot contain that character.
    // Without one, find gives npos and the whole line is kept.
    const std::string step = Trim(std::string_view(line).substr(0, line.find('#')));
    if (step.empty()) continue;
    const std::string where = name + ":" + std::to_string(lineNumber);
    const std::size_t space = step.find_first_of(" \t");
    const std::string timeText = step.substr(0, space);
    const auto time = Number(timeText);
    if (!time || *time < 0) {
      errors.push_back(where + ": \"" + timeText + "\" is no time (seconds, or +seconds after the step before)");
      continue;
    }
    // "10", "+2.5" and "+1" on successive lines give 10, 12.5 and 13.5. A line with a bad time
    // does not change last.
    last = timeText[0] == '+' ? last + *time : *time;
    // A line with a time and nothing after it is passed on with an empty text, which the parser
    // reports as an empty step.
    source.push_back({last, where, space == std::string::npos ? "" : Trim(step.substr(space)), {}});
  }
  return ParseAndPlay(*this, *impl_, source, std::move(errors));
}

// The same drive given as C++ data. Times are plain seconds from the start, without the + form,
// and reports number the steps from 1.
bool UnitBench::Drive(const std::vector<DriveLine>& lines, const std::string& name) {
  if (!impl_) {
    Fail(name + ": the bench is not running");
    return false;
  }
  std::vector<SourceStep> source;
  for (std::size_t i = 0; i < lines.size(); ++i)
    source.push_back({lines[i].Time, name + " step " + std::to_string(i + 1), lines[i].Step, lines[i].Action});
  return ParseAndPlay(*this, *impl_, source, {});
}

bool UnitBench::DriveFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail("cannot read the drive " + file.string());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Only the file name goes into the reports, without its folder, which gives places such as
  // "sample.drive:12".
  return DriveText(text.str(), file.filename().string());
}

}  // namespace orvbench
