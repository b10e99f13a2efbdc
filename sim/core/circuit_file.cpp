/*
 * Turns two kinds of tab-separated text file into calls on the circuit tables: circuit
 * descriptions and terminal-pin lists. Both take the same path: ReadRecords parses lines into
 * Record values with the help of a table of record specs, a check pass looks at how the records
 * fit together, and only then are they replayed in file order. The replay reports no errors
 * itself, so whatever it relies on must be proved by the field ranges or the check pass. A failure
 * travels back as a LoadError and ends in Refuse, before a table has been touched.
 */
#include "sim/core/circuit_file.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "common/msgbox.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"

namespace {

// Variant does not outlive ResolveVariants, which turns the markers into Replayed flags and drops
// them.
enum class RecordType { Element, Line, Link, Timer, Block, Variant, Label, Pin, PinGroup, PinDead };

// What may follow a record's numeric fields: nothing, an element's closed positions, a line's
// owner, a variant's flag or a label's name (text), a pin's crossed node.
enum class Trailing { None, Positions, Number, Text };

// One flat shape serves every record type. The position of a value in V follows the type's
// FieldSpec array, so reordering that array changes what the check and replay code reads.
struct Record {
  RecordType Type;
  int LineNumber;
  bool Replayed;               // false inside a variant branch that is left out
  // Element fills the most slots, 8 of the 9. ParseRecord writes here without a bounds check, so a
  // longer field table needs a larger array.
  std::int64_t V[9];           // numeric fields in file order
  // Needed because a missing number leaves 0 in V, and 0 is also a valid owner or crossed node.
  bool HasTrailing;            // the trailing field was given (and not empty)
  std::vector<int> Positions;  // element: closed control positions
  std::string Text;            // variant flag, label name
};

// Both bounds are inclusive, and Name is what the user sees in an error message. The bounds also
// fit the integer types the replay casts to, so those casts lose nothing; widen a range only
// together with its target type.
struct FieldSpec {
  const char* Name;
  std::int64_t Min;
  std::int64_t Max;
};

// The arrays indexed by id have MaxCircuitId + 1 entries, so this value itself is still a valid
// subscript.
constexpr std::int64_t kId = MaxCircuitId;

// Numeric fields of each record type, with the range each must fall in.
constexpr FieldSpec kElementFields[] = {{"Id", 0, kId},        {"ParentId", -kId, kId}, {"Load", 0, 255},
                                        {"Contact", 0, 255},   {"TimerId", 0, kId},     {"InverseTimerId", 0, kId},
                                        {"ClickGain", 0, 255}, {"ControlId", 0, kId}};
constexpr FieldSpec kLineFields[] = {{"Sheet", 0, 255}, {"X1", 0, 65535}, {"Y1", 0, 65535}, {"X2", 0, 65535},
                                     {"Y2", 0, 65535},  {"Kind", 0, 255}, {"Owner", 0, kId}};
constexpr FieldSpec kLinkFields[] = {{"IdA", 0, kId}, {"IdB", 0, kId}, {"Flag", 0, 255}};
// The range of the coil id is what keeps the direct write to ElementTimers in Replay inside the
// array.
constexpr FieldSpec kTimerFields[] = {{"coil Id", 0, kId}, {"Limit", INT16_MIN, INT16_MAX}, {"LinkedId", 0, kId}};
constexpr FieldSpec kBlockFields[] = {
    {"slot", 1, MaxCircuitBlocks}, {"first element id", 0, kId}, {"last element id", 0, kId}};
constexpr FieldSpec kVariantFields[] = {{"variant flag", 0, 2}};
constexpr FieldSpec kLabelFields[] = {
    {"Sheet", 0, 255}, {"X1", 0, 65535}, {"Y1", 0, 65535}, {"X2", 0, 65535}, {"Y2", 0, 65535}};
constexpr FieldSpec kPinFields[] = {{"Page", 0, 255},   {"X", 0, 65535},  {"Y", 0, 65535},
                                    {"Radius", 0, 255}, {"Node", 0, kId}, {"crossed node", 0, kId}};
// These ranges alone would let the pick reach or pass the draw range; CheckPinRecords compares the
// two.
constexpr FieldSpec kPinGroupFields[] = {{"group", 1, INT16_MAX}, {"draw range", 1, INT16_MAX}, {"pick", 0, INT16_MAX}};
constexpr FieldSpec kPinDeadFields[] = {{"Page", 0, 255},      {"X", 0, 65535},  {"Y", 0, 65535},
                                        {"Radius", 0, 255},    {"Node", 0, kId}, {"draw range", 1, INT16_MAX},
                                        {"pick", 0, INT16_MAX}};

// LineNumber 0 means the error concerns the file as a whole, and Refuse then leaves the line out
// of the message.
struct LoadError {
  int LineNumber;
  std::string What;
};

// Keeps empty fields, so "a", TAB, TAB, "b" gives three fields with an empty one in the middle,
// and a trailing TAB gives an empty last one. The result has at least one entry, even for an empty
// line. The views point into the caller's text and are valid only as long as it is.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Gives the number, or nothing with the reason in what; on success what is left alone. A Load of
// 300, for instance, gives "Load 300 is outside 0..255".
std::optional<std::int64_t> ParseField(std::string_view text, const FieldSpec& spec, std::string& what) {
  const std::optional<std::int64_t> v = orv::ParseInt(text);
  if (!v) {
    // Quote only the start of a field: a broken file may hold a whole line in one.
    what = std::string(spec.Name) + " \"" + std::string(text.substr(0, 40)) + "\" is not a whole number";
    return std::nullopt;
  }
  if (*v < spec.Min || *v > spec.Max) {
    what = std::string(spec.Name) + " " + std::to_string(*v) + " is outside " + std::to_string(spec.Min) + ".." +
           std::to_string(spec.Max);
    return std::nullopt;
  }
  return v;
}

// Reads a list such as "-1,0,3" item by item. A repeated position is kept and merely sets the same
// flag again in Replay. On failure the positions read so far stay in r, so the caller has to drop
// the record.
bool ParsePositions(std::string_view text, Record& r, std::string& what) {
  if (text.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    // Bounds each position here because Replay passes it to PositionFlag without another check.
    const FieldSpec spec{"control position", MinControlPosition, MaxControlPosition};
    const std::optional<std::int64_t> p = ParseField(item, spec, what);
    if (!p) return false;
    r.Positions.push_back(static_cast<int>(*p));
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// Drives ParseRecord, so a new record type needs an entry here and its field table, not a parser
// of its own.
struct RecordSpec {
  std::string_view Keyword;
  RecordType Type;
  const FieldSpec* Fields;
  std::size_t FieldCount;  // required numeric fields
  Trailing Last;           // one more, optional field
};

// A number trailing field is described by the field spec just after the required ones.
constexpr RecordSpec kDescriptionRecords[] = {
    {"element", RecordType::Element, kElementFields, std::size(kElementFields), Trailing::Positions},
    {"line", RecordType::Line, kLineFields, std::size(kLineFields) - 1, Trailing::Number},
    {"link", RecordType::Link, kLinkFields, std::size(kLinkFields), Trailing::None},
    {"timer", RecordType::Timer, kTimerFields, std::size(kTimerFields), Trailing::None},
    {"block", RecordType::Block, kBlockFields, std::size(kBlockFields), Trailing::None},
    {"variant", RecordType::Variant, kVariantFields, std::size(kVariantFields), Trailing::Text},
    {"label", RecordType::Label, kLabelFields, std::size(kLabelFields), Trailing::Text},
};

// Kept apart from the description records so that a pin in a description, or an element in a pin
// file, is refused as an unknown record type.
constexpr RecordSpec kPinRecords[] = {
    {"pin", RecordType::Pin, kPinFields, std::size(kPinFields) - 1, Trailing::Number},
    {"pingroup", RecordType::PinGroup, kPinGroupFields, std::size(kPinGroupFields), Trailing::None},
    {"pindead", RecordType::PinDead, kPinDeadFields, std::size(kPinDeadFields), Trailing::None},
};

// Parses one non-empty line into r; false with a reason in what.
bool ParseRecord(std::string_view line, std::span<const RecordSpec> specs, Record& r, std::string& what) {
  const std::vector<std::string_view> f = SplitTabs(line);
  // The keyword is f[0] and does not count as a field.
  const std::size_t n = f.size() - 1;
  const RecordSpec* spec = nullptr;
  for (const RecordSpec& s : specs) {
    // The match is exact: another letter case or a space beside the keyword makes the type
    // unknown.
    if (s.Keyword == f[0]) spec = &s;
  }
  if (!spec) {
    what = "unknown record type \"" + std::string(f[0].substr(0, 40)) + "\"";
    return false;
  }
  r.Type = spec->Type;
  // An empty last field may be left out: editors tend to strip trailing TABs.
  const bool trailing = spec->Last != Trailing::None;
  // For an element FieldCount is 8 and full is 9, so 8 or 9 fields pass. For a link both are 3,
  // and nothing else passes.
  const std::size_t full = spec->FieldCount + (trailing ? 1 : 0);
  if (n != full && !(trailing && n == spec->FieldCount)) {
    what = "expected " + std::to_string(full);
    if (trailing) what += " or " + std::to_string(spec->FieldCount);
    what += " fields after the record type, found " + std::to_string(n);
    return false;
  }
  for (std::size_t i = 0; i < spec->FieldCount; ++i) {
    const std::optional<std::int64_t> v = ParseField(f[i + 1], spec->Fields[i], what);
    if (!v) return false;
    r.V[i] = *v;
  }
  // A last field that is present but empty is treated like a missing one: HasTrailing stays false,
  // and a line then belongs to the last element.
  if (n != full || f[full].empty()) return true;
  r.HasTrailing = true;
  switch (spec->Last) {
    case Trailing::Positions:
      return ParsePositions(f[full], r, what);
    case Trailing::Number: {
      // For a line full is 7: the owner is read from f[7], checked against Fields[6] and stored in
      // V[6]. The shift by one comes from the keyword in f[0].
      const std::optional<std::int64_t> v = ParseField(f[full], spec->Fields[full - 1], what);
      if (!v) return false;
      r.V[full - 1] = *v;
      return true;
    }
    case Trailing::Text:
      r.Text = std::string(f[full]);
      return true;
    case Trailing::None:
      break;
  }
  return true;
}

// Reads every record of a file; the first malformed one stops it.
std::optional<std::vector<Record>> ReadRecords(std::string_view fileName, std::span<const RecordSpec> specs,
                                               LoadError& err) {
  // Must live until the loop ends, since the lines and their fields are views into it. The records
  // own copies of their text and can outlast it.
  const std::optional<std::string> text = orv::ReadWholeFile(fileName);
  if (!text) {
    err = {0, "the file cannot be read"};
    return std::nullopt;
  }
  std::vector<Record> records;
  int lineNumber = 0;
  std::size_t pos = 0;
  // A final line end does not produce an extra empty line, and a last line without one is still
  // read: end becomes the text size and pos then passes it.
  while (pos < text->size()) {
    std::size_t end = text->find('\n', pos);
    if (end == std::string::npos) end = text->size();
    std::string_view line(text->data() + pos, end - pos);
    pos = end + 1;
    // Counted before empty lines are skipped, so the number in a message matches what an editor
    // shows.
    ++lineNumber;
    // The CR has to go before the test for an empty line, or a blank CR LF line would be parsed as
    // an unknown record.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // The braces zero V and HasTrailing; ParseRecord sets only what it finds in the line.
    Record r{};
    std::string what;
    if (!ParseRecord(line, specs, r, what)) {
      err = {lineNumber, what};
      return std::nullopt;
    }
    r.LineNumber = lineNumber;
    r.Replayed = true;
    records.push_back(std::move(r));
  }
  return records;
}

// Decides the variant branches: marks the records left out and drops the markers. A branch
// structure that does not nest is an error.
bool ResolveVariants(std::vector<Record>& records, const CircuitVariantChoice& choice, LoadError& err) {
  // Left-out records are kept with Replayed false instead of being dropped, because ReadAndCheck
  // uses left-out elements to choose its message. They have also been parsed by now, so a
  // malformed line in a branch not taken still refuses the file.
  std::vector<Record> kept;
  int state = 0;  // 0 outside, 1 in the start branch, 2 in the else branch
  int startLine = 0;
  bool taken = true;
  for (Record& r : records) {
    if (r.Type != RecordType::Variant) {
      // With taken false, records after the start get false, those after the else get true, and
      // those after the end get true again.
      r.Replayed = state == 0 || (state == 1 && taken) || (state == 2 && !taken);
      kept.push_back(std::move(r));
      continue;
    }
    const std::int64_t flag = r.V[0];
    if (flag == 1) {
      if (state != 0) {
        err = {r.LineNumber, "a variant block starts inside another one"};
        return false;
      }
      state = 1;
      // Remembered for the error after the loop, where a block without an end has no line of its
      // own to point to.
      startLine = r.LineNumber;
      // Asked once per block, at its start; the else branch uses the same answer. Without a
      // callback the else branches are replayed.
      taken = choice.Taken ? choice.Taken(r.Text) : false;
    } else if (flag == 2) {
      if (state != 1) {
        err = {r.LineNumber, state == 0 ? "an else outside a variant block" : "a second else in one variant block"};
        return false;
      }
      state = 2;
    } else {
      // The flag is 0 here, as the field range allows only 0 to 2. An end may follow the start
      // directly, since the else is optional.
      if (state == 0) {
        err = {r.LineNumber, "a variant block ends without a start"};
        return false;
      }
      state = 0;
    }
  }
  if (state != 0) {
    err = {startLine, "the variant block started here has no end"};
    return false;
  }
  // Reached only on success. After an error the caller's records may already be partly moved out
  // and must not be used.
  records = std::move(kept);
  return true;
}

// Reads and checks the whole description; the records come back only when every one of them can
// be replayed into the current tables.
std::optional<std::vector<Record>> ReadAndCheck(std::string_view fileName, const CircuitVariantChoice& choice,
                                                LoadError& err) {
  std::optional<std::vector<Record>> records = ReadRecords(fileName, kDescriptionRecords, err);
  if (!records || !ResolveVariants(*records, choice, err)) return std::nullopt;

  // Follow the replay: element indexes, the owner of lines and the ids blocks may name.
  std::int64_t elementCount = CircuitElementCount;
  // Ids of this file are not in the index until Replay runs, so ElementIndexOf alone would miss
  // them. Filling the set in file order also means a block must come after the elements it names,
  // unless an earlier load registered them.
  std::unordered_set<std::int64_t> declared;
  // Two flags tell apart a file with no element before the line and one whose elements so far are
  // all left out.
  bool anyElementInFile = false;
  bool anyElementReplayed = false;
  for (const Record& r : *records) {
    if (r.Type == RecordType::Element) anyElementInFile = true;
    // Stands before the Replayed test, so a line in a left-out branch must meet it too.
    if (r.Type == RecordType::Line && !r.HasTrailing && !anyElementInFile) {
      err = {r.LineNumber, "a line without an owner comes before any element"};
      return std::nullopt;
    }
    if (!r.Replayed) continue;
    switch (r.Type) {
      case RecordType::Element:
        // The count starts from the elements already in the table, so several files share one
        // limit. With room for 5 more, the sixth replayed element is refused. A repeated id counts
        // again, as each registration appends an element.
        if (++elementCount > MaxCircuitElements) {
          err = {r.LineNumber, "more than " + std::to_string(MaxCircuitElements) + " circuit elements"};
          return std::nullopt;
        }
        declared.insert(r.V[0]);
        anyElementReplayed = true;
        break;
      case RecordType::Line:
        if (!r.HasTrailing && !anyElementReplayed) {
          err = {r.LineNumber, "a line without an owner follows only elements of a variant that is left out"};
          return std::nullopt;
        }
        break;
      case RecordType::Block:
        // V[1] and V[2] are the first and last element ids; V[0] is the slot.
        for (int k = 1; k <= 2; ++k) {
          if (!declared.count(r.V[k]) && ElementIndexOf(r.V[k]) == 0) {
            err = {r.LineNumber,
                   "block " + std::to_string(r.V[0]) + " names " + std::to_string(r.V[k]) + ", which is no element"};
            return std::nullopt;
          }
        }
        break;
      default:
        break;
    }
  }
  return records;
}

// Expects records that passed ReadAndCheck: it neither tests ranges nor reports failures, and a
// refusal halfway would leave the tables partly filled.
void Replay(const std::vector<Record>& records) {
  // The 0 is never used as an owner, because the check refuses a line without an owner before the
  // first replayed element.
  std::uint32_t lastElementId = 0;
  for (const Record& r : records) {
    if (!r.Replayed) continue;
    const std::int64_t* v = r.V;
    switch (r.Type) {
      case RecordType::Element: {
        RegisterCircuitElement(static_cast<std::uint32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                               static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]),
                               static_cast<std::uint32_t>(v[4]), static_cast<std::uint32_t>(v[5]),
                               static_cast<std::uint8_t>(v[6]), static_cast<std::uint32_t>(v[7]));
        // The element just registered is the last one, at the index equal to the count. This holds
        // only if the registration was not refused, which is why the check covers both the id
        // range and the element limit.
        TCircuitElement& e = CircuitElements[static_cast<std::size_t>(CircuitElementCount)];
        for (int p : r.Positions) *e.PositionFlag(p) = 1;
        lastElementId = e.Id;
        break;
      }
      case RecordType::Line:
        AddSchemeLine(r.HasTrailing ? static_cast<std::uint32_t>(v[6]) : lastElementId, static_cast<std::uint8_t>(v[0]),
                      static_cast<std::uint16_t>(v[1]), static_cast<std::uint16_t>(v[2]),
                      static_cast<std::uint16_t>(v[3]), static_cast<std::uint16_t>(v[4]),
                      static_cast<std::uint8_t>(v[5]));
        break;
      case RecordType::Link:
        AddCircuitLink(static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1]),
                       static_cast<std::uint8_t>(v[2]));
        break;
      case RecordType::Timer: {
        // Written straight by coil id, so the coil need not be a registered element. A later
        // record for the same coil overwrites these two values.
        TElementTimer& t = ElementTimers[v[0]];
        t.Limit = static_cast<std::int16_t>(v[1]);
        t.LinkedId = static_cast<std::uint32_t>(v[2]);
        break;
      }
      case RecordType::Block: {
        const auto slot = static_cast<std::size_t>(v[0]);
        // A block stores table indexes, not ids, so both elements have to be registered by this
        // point.
        CircuitBlocks[slot].FirstIndex = static_cast<std::int16_t>(ElementIndexOf(v[1]));
        CircuitBlocks[slot].LastIndex = static_cast<std::int16_t>(ElementIndexOf(v[2]));
        // The count is the highest slot used, not the number of block records: a lone block in
        // slot 3 gives 3, and a later one in slot 1 does not lower it.
        if (CircuitBlockCount < static_cast<std::int8_t>(slot)) CircuitBlockCount = static_cast<std::int8_t>(slot);
        break;
      }
      case RecordType::Label:
        RegisterSchemeLabel(static_cast<std::uint8_t>(v[0]), static_cast<std::uint16_t>(v[1]),
                            static_cast<std::uint16_t>(v[2]), static_cast<std::uint16_t>(v[3]),
                            static_cast<std::uint16_t>(v[4]), r.Text);
        break;
      default:
        break;
    }
  }
}

// Returns false so that a loader can report and leave in one statement. The closing sentence of
// the message is true only if the caller has registered nothing yet.
bool Refuse(std::string_view kind, std::string_view fileName, const LoadError& err, std::string* error) {
  std::string message = std::string(kind) + " \"" + std::string(fileName) + "\"";
  if (err.LineNumber > 0) message += ", line " + std::to_string(err.LineNumber);
  message += ": " + err.What + ". Nothing of the file was loaded.";
  if (error) *error = message;
  orv::ShowMessageBox("Kestrun", message, orv::MessageKind::Error);
  return false;
}

// Pins of a group carry a crossed node; every other pin carries none.
bool CheckPinRecords(const std::vector<Record>& records, LoadError& err) {
  // A group has no end record. It lasts from its pingroup until a pindead or a pin without a
  // crossed node; a crossed pin after that is an error until the next pingroup.
  bool inGroup = false;
  for (const Record& r : records) {
    switch (r.Type) {
      case RecordType::PinGroup:
        // Draws run from 0 to the range minus 1, so with a range of 4 a pick of 3 can match and a
        // pick of 4 cannot.
        if (r.V[2] >= r.V[1]) {
          err = {r.LineNumber,
                 "pick " + std::to_string(r.V[2]) + " is never drawn from 0.." + std::to_string(r.V[1] - 1)};
          return false;
        }
        inGroup = true;
        break;
      case RecordType::PinDead:
        if (r.V[6] >= r.V[5]) {
          err = {r.LineNumber,
                 "pick " + std::to_string(r.V[6]) + " is never drawn from 0.." + std::to_string(r.V[5] - 1)};
          return false;
        }
        inGroup = false;
        break;
      case RecordType::Pin:
        if (r.HasTrailing && !inGroup) {
          err = {r.LineNumber, "a pin with a crossed node outside a pin group"};
          return false;
        }
        if (!r.HasTrailing) inGroup = false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool LoadCircuitDescription(std::string_view fileName, const CircuitVariantChoice& choice, std::string* error) {
  LoadError err{};
  const std::optional<std::vector<Record>> records = ReadAndCheck(fileName, choice, err);
  if (!records) return Refuse("Circuit description", fileName, err, error);
  Replay(*records);
  return true;
}

bool LoadCircuitDescription(std::string_view fileName, bool withVariant, std::string* error) {
  // Gives every variant block the same answer, whatever flag its start names.
  return LoadCircuitDescription(fileName, CircuitVariantChoice{[withVariant](std::string_view) { return withVariant; }},
                                error);
}

bool LoadTerminalPins(std::string_view fileName, const TerminalPinDraws& draws, std::string* error) {
  LoadError err{};
  const std::optional<std::vector<Record>> records = ReadRecords(fileName, kPinRecords, err);
  if (!records || !CheckPinRecords(*records, err)) return Refuse("Terminal pins", fileName, err, error);
  // A supplied Draw replaces the program's generator for the whole file and also learns the group
  // number, which Random does not take.
  auto draw = [&](int group, int range) {
    return draws.Draw ? draws.Draw(group, range) : static_cast<int>(Random(range));
  };
  // Holds the result of the latest group draw, so all pins of a group cross together or not at
  // all.
  bool crossed = false;
  for (const Record& r : *records) {
    const std::int64_t* v = r.V;
    switch (r.Type) {
      case RecordType::PinGroup:
        crossed = draw(static_cast<int>(v[0]), static_cast<int>(v[1])) == v[2];
        break;
      case RecordType::Pin: {
        // For node 42 and crossed node 43 this gives 43 after a hit and 42 otherwise. Testing
        // HasTrailing keeps a hit from affecting later pins outside the group, whose V[5] is 0.
        const std::int64_t node = r.HasTrailing && crossed ? v[5] : v[4];
        // The file has the page first, while AddTerminalPin takes X, Y and the node before page
        // and radius.
        AddTerminalPin(static_cast<std::uint16_t>(v[1]), static_cast<std::uint16_t>(v[2]),
                       static_cast<std::uint32_t>(node), static_cast<std::uint8_t>(v[0]),
                       static_cast<std::uint8_t>(v[3]));
        break;
      }
      case RecordType::PinDead: {
        // Each dead-terminal record makes its own draw, in file order, so moving records changes
        // which draw they get. Group numbers start at 1, which leaves 0 free for this case. On a
        // hit the pin is still registered, only with node 0.
        const bool dead = draw(0, static_cast<int>(v[5])) == v[6];
        AddTerminalPin(static_cast<std::uint16_t>(v[1]), static_cast<std::uint16_t>(v[2]),
                       dead ? 0u : static_cast<std::uint32_t>(v[4]), static_cast<std::uint8_t>(v[0]),
                       static_cast<std::uint8_t>(v[3]));
        break;
      }
      default:
        break;
    }
  }
  return true;
}
