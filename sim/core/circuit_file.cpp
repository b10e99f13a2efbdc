#include "sim/core/circuit_file.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

#include "common/msgbox.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "sim/core/circuits.h"

namespace {

enum class RecordType { Element, Line, Link, Timer, Block, Variant };

struct Record {
  RecordType Type;
  int LineNumber;
  bool Replayed;               // false inside a variant block that is left out
  std::int64_t V[9];           // numeric fields in file order
  bool HasOwner;               // line: an explicit owner was given
  std::vector<int> Positions;  // element: closed control positions
};

struct FieldSpec {
  const char* Name;
  std::int64_t Min;
  std::int64_t Max;
};

constexpr std::int64_t kId = MaxCircuitId;

// Numeric fields of each record type, with the range each must fall in.
constexpr FieldSpec kElementFields[] = {{"Id", 0, kId},        {"ParentId", -kId, kId}, {"Load", 0, 255},
                                        {"Contact", 0, 255},   {"TimerId", 0, kId},     {"InverseTimerId", 0, kId},
                                        {"ClickGain", 0, 255}, {"ControlId", 0, kId}};
constexpr FieldSpec kLineFields[] = {{"Sheet", 0, 255}, {"X1", 0, 65535}, {"Y1", 0, 65535}, {"X2", 0, 65535},
                                     {"Y2", 0, 65535},  {"Kind", 0, 255}, {"Owner", 0, kId}};
constexpr FieldSpec kLinkFields[] = {{"IdA", 0, kId}, {"IdB", 0, kId}, {"Flag", 0, 255}};
constexpr FieldSpec kTimerFields[] = {{"coil Id", 0, kId}, {"Limit", INT16_MIN, INT16_MAX}, {"LinkedId", 0, kId}};
constexpr FieldSpec kBlockFields[] = {
    {"slot", 1, MaxCircuitBlocks}, {"first element id", 0, kId}, {"last element id", 0, kId}};
constexpr FieldSpec kVariantFields[] = {{"variant flag", 0, 1}};

struct LoadError {
  int LineNumber;
  std::string What;
};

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

bool ParsePositions(std::string_view text, Record& r, std::string& what) {
  if (text.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    const FieldSpec spec{"control position", MinControlPosition, MaxControlPosition};
    const std::optional<std::int64_t> p = ParseField(item, spec, what);
    if (!p) return false;
    r.Positions.push_back(static_cast<int>(*p));
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

struct RecordSpec {
  std::string_view Keyword;
  RecordType Type;
  const FieldSpec* Fields;
  std::size_t FieldCount;  // numeric fields
  bool TrailingField;      // one more, optional field: an element's positions, a line's owner
};

constexpr RecordSpec kRecordSpecs[] = {
    {"element", RecordType::Element, kElementFields, std::size(kElementFields), true},
    {"line", RecordType::Line, kLineFields, std::size(kLineFields) - 1, true},
    {"link", RecordType::Link, kLinkFields, std::size(kLinkFields), false},
    {"timer", RecordType::Timer, kTimerFields, std::size(kTimerFields), false},
    {"block", RecordType::Block, kBlockFields, std::size(kBlockFields), false},
    {"variant", RecordType::Variant, kVariantFields, std::size(kVariantFields), false},
};

// Parses one non-empty line into r; false with a reason in what.
bool ParseRecord(std::string_view line, Record& r, std::string& what) {
  const std::vector<std::string_view> f = SplitTabs(line);
  const std::size_t n = f.size() - 1;
  const RecordSpec* spec = nullptr;
  for (const RecordSpec& s : kRecordSpecs) {
    if (s.Keyword == f[0]) spec = &s;
  }
  if (!spec) {
    what = "unknown record type \"" + std::string(f[0].substr(0, 40)) + "\"";
    return false;
  }
  r.Type = spec->Type;
  // An empty last field may be left out: editors tend to strip trailing TABs.
  const std::size_t full = spec->FieldCount + (spec->TrailingField ? 1 : 0);
  if (n != full && !(spec->TrailingField && n == spec->FieldCount)) {
    what = "expected " + std::to_string(full);
    if (spec->TrailingField) what += " or " + std::to_string(spec->FieldCount);
    what += " fields after the record type, found " + std::to_string(n);
    return false;
  }
  for (std::size_t i = 0; i < spec->FieldCount; ++i) {
    const std::optional<std::int64_t> v = ParseField(f[i + 1], spec->Fields[i], what);
    if (!v) return false;
    r.V[i] = *v;
  }
  if (n == full && spec->Type == RecordType::Element) return ParsePositions(f[full], r, what);
  if (n == full && spec->Type == RecordType::Line && !f[full].empty()) {
    const std::optional<std::int64_t> owner = ParseField(f[full], kLineFields[full - 1], what);
    if (!owner) return false;
    r.V[full - 1] = *owner;
    r.HasOwner = true;
  }
  return true;
}

// Reads and checks the whole file; the records come back only when every one of them can be
// replayed into the current tables.
std::optional<std::vector<Record>> ReadAndCheck(std::string_view fileName, bool withVariant, LoadError& err) {
  const std::optional<std::string> text = orv::ReadWholeFile(fileName);
  if (!text) {
    err = {0, "the file cannot be read"};
    return std::nullopt;
  }
  std::vector<Record> records;
  bool inVariant = false;
  int variantLine = 0;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text->size()) {
    std::size_t end = text->find('\n', pos);
    if (end == std::string::npos) end = text->size();
    std::string_view line(text->data() + pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    Record r{};
    std::string what;
    if (!ParseRecord(line, r, what)) {
      err = {lineNumber, what};
      return std::nullopt;
    }
    r.LineNumber = lineNumber;
    if (r.Type == RecordType::Variant) {
      const bool start = r.V[0] == 1;
      if (start == inVariant) {
        err = {lineNumber,
               start ? "a variant block starts inside another one" : "a variant block ends without a start"};
        return std::nullopt;
      }
      inVariant = start;
      variantLine = lineNumber;
      continue;
    }
    r.Replayed = !inVariant || withVariant;
    records.push_back(std::move(r));
  }
  if (inVariant) {
    err = {variantLine, "the variant block started here has no end"};
    return std::nullopt;
  }

  // Follow the replay: element indexes, the owner of lines and the ids blocks may name.
  std::int64_t elementCount = CircuitElementCount;
  std::unordered_set<std::int64_t> declared;
  bool anyElementInFile = false;
  bool anyElementReplayed = false;
  for (const Record& r : records) {
    if (r.Type == RecordType::Element) anyElementInFile = true;
    if (r.Type == RecordType::Line && !r.HasOwner && !anyElementInFile) {
      err = {r.LineNumber, "a line without an owner comes before any element"};
      return std::nullopt;
    }
    if (!r.Replayed) continue;
    switch (r.Type) {
      case RecordType::Element:
        if (++elementCount > MaxCircuitElements) {
          err = {r.LineNumber, "more than " + std::to_string(MaxCircuitElements) + " circuit elements"};
          return std::nullopt;
        }
        declared.insert(r.V[0]);
        anyElementReplayed = true;
        break;
      case RecordType::Line:
        if (!r.HasOwner && !anyElementReplayed) {
          err = {r.LineNumber, "a line without an owner follows only elements of a variant that is left out"};
          return std::nullopt;
        }
        break;
      case RecordType::Block:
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

void Replay(const std::vector<Record>& records) {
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
        TCircuitElement& e = CircuitElements[static_cast<std::size_t>(CircuitElementCount)];
        for (int p : r.Positions) *e.PositionFlag(p) = 1;
        lastElementId = e.Id;
        break;
      }
      case RecordType::Line:
        AddSchemeLine(r.HasOwner ? static_cast<std::uint32_t>(v[6]) : lastElementId, static_cast<std::uint8_t>(v[0]),
                      static_cast<std::uint16_t>(v[1]), static_cast<std::uint16_t>(v[2]),
                      static_cast<std::uint16_t>(v[3]), static_cast<std::uint16_t>(v[4]),
                      static_cast<std::uint8_t>(v[5]));
        break;
      case RecordType::Link:
        AddCircuitLink(static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1]),
                       static_cast<std::uint8_t>(v[2]));
        break;
      case RecordType::Timer: {
        TElementTimer& t = ElementTimers[v[0]];
        t.Limit = static_cast<std::int16_t>(v[1]);
        t.LinkedId = static_cast<std::uint32_t>(v[2]);
        break;
      }
      case RecordType::Block: {
        const auto slot = static_cast<std::size_t>(v[0]);
        CircuitBlocks[slot].FirstIndex = static_cast<std::int16_t>(ElementIndexOf(v[1]));
        CircuitBlocks[slot].LastIndex = static_cast<std::int16_t>(ElementIndexOf(v[2]));
        if (CircuitBlockCount < static_cast<std::int8_t>(slot)) CircuitBlockCount = static_cast<std::int8_t>(slot);
        break;
      }
      case RecordType::Variant:
        break;
    }
  }
}

}  // namespace

bool LoadCircuitDescription(std::string_view fileName, bool withVariant, std::string* error) {
  LoadError err{};
  const std::optional<std::vector<Record>> records = ReadAndCheck(fileName, withVariant, err);
  if (!records) {
    std::string message = "Circuit description \"" + std::string(fileName) + "\"";
    if (err.LineNumber > 0) message += ", line " + std::to_string(err.LineNumber);
    message += ": " + err.What + ". Nothing of the file was loaded.";
    if (error) *error = message;
    orv::ShowMessageBox("Kestrun", message, orv::MessageKind::Error);
    return false;
  }
  Replay(*records);
  return true;
}
