/*
 * Turns a text whose first statement is `base` into a full description, by reading the named base
 * and applying the text's changes to its lines in order. Each line is held both as text and as
 * words: the words are searched and edited, the text is what gets written out. Each change works
 * on the result of the ones before it, so a later one can name an element that an earlier block
 * inserted. A text without a `base` statement passes through unchanged. On failure `out` is left
 * alone and `why` holds the reason.
 */
#include "tools/circuitgen/delta.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/circuitgen/parse.h"

namespace circuitgen {
namespace {

namespace fs = std::filesystem;

// Whoever changes Words must rebuild Text with Join, since only Text reaches the output.
struct SourceLine {
  std::string Text;
  std::vector<std::string> Words;
};

// An empty result does not tell failure apart; callers test `why`, which must therefore be empty
// on entry.
std::vector<SourceLine> SplitLines(const std::string& text, std::string& why) {
  std::vector<SourceLine> lines;
  std::size_t pos = 0;
  // The `<=` lets a final newline yield one more, empty line: "a\n" gives "a" and "". Empty text
  // gives one empty line.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    SourceLine l;
    l.Text = text.substr(pos, end - pos);
    if (!l.Text.empty() && l.Text.back() == '\r') l.Text.pop_back();
    std::string lineWhy;
    if (!SplitWords(l.Text, l.Words, lineWhy)) {
      why = lineWhy + ": " + l.Text;
      return {};
    }
    lines.push_back(std::move(l));
    pos = end + 1;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& words) {
  std::string s;
  for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// Words with equal keys count as the same attribute: `x=1` and `x=2` both give `x=`. A quoted word
// is its own key, even with an equals sign inside it.
std::string KeyOf(const std::string& word) {
  if (word.empty() || word[0] == '"') return word;
  if (word[0] == '<') return "<";
  const auto eq = word.find('=');
  if (eq == std::string::npos) return word;
  return word.substr(0, eq + 1);
}

bool IsParentWord(const std::string& w) {
  return w.starts_with("<") || w == "root" || w.starts_with("follow=");
}

// Keeps the element's first three words (`e`, id, parent) and the attributes `keep` accepts.
template <class Keep>
void KeepAttributes(std::vector<std::string>& words, Keep keep) {
  // Needs at least three words; findElement accepts no shorter `e` line.
  std::vector<std::string> kept(words.begin(), words.begin() + 3);
  for (std::size_t k = 3; k < words.size(); ++k)
    if (keep(words[k])) kept.push_back(words[k]);
  words = std::move(kept);
}

// The changes of an `edit` statement applied to an element's words (`e`, id, parent, attributes).
void EditWords(std::vector<std::string>& words, const std::vector<std::string>& changes) {
  // Values wait here until all changes are read, so that several with one key survive together:
  // `x=1 x=2` replaces each old `x=` word with both. It also means `-x` cannot remove an `x=`
  // given in the same edit, whichever comes first.
  std::map<std::string, std::vector<std::string>> replaced;
  for (const auto& c : changes) {
    if (IsParentWord(c)) {
      words[2] = c;
    } else if (c.starts_with("-")) {
      const std::string key = c.substr(1);
      // `-x` removes both the bare word `x` and any `x=...`.
      KeepAttributes(words, [&](const std::string& w) { return KeyOf(w) != key + "=" && w != key; });
    } else if (c.find('=') != std::string::npos) {
      replaced[KeyOf(c)].push_back(c);
    } else if (std::find(words.begin() + 3, words.end(), c) == words.end()) {
      words.push_back(c);
    }
  }
  for (const auto& [key, values] : replaced) {
    // The old values go first, then the new ones are added at the end, key by key in the map's
    // sorted order.
    KeepAttributes(words, [&](const std::string& w) { return KeyOf(w) != key; });
    words.insert(words.end(), values.begin(), values.end());
  }
}

bool IsPinStatement(const std::string& w) {
  return w == "page" || w == "board" || w == "grid" || w == "pin" || w == "pingroup";
}

}  // namespace

bool ExpandDelta(const std::string& text, const std::string& fileName, std::string& out,
                 std::vector<std::string>& files, std::string& why) {
  std::vector<SourceLine> delta = SplitLines(text, why);
  if (!why.empty()) return false;
  // Leading lines without words do not count, so `base` may follow blank lines.
  auto first = std::find_if(delta.begin(), delta.end(), [](const SourceLine& l) { return !l.Words.empty(); });
  if (first == delta.end() || first->Words[0] != "base") {
    out = text;
    return true;
  }
  if (first->Words.size() < 2) {
    why = "base: no file named";
    return false;
  }
  // The base is looked up relative to the directory of the delta, not the working directory; an
  // absolute path replaces that directory.
  const fs::path basePath = fs::path(fileName).parent_path() / Unquote(first->Words[1]);
  bool noPins = false, noPositions = false;
  for (std::size_t k = 2; k < first->Words.size(); ++k) {
    if (first->Words[k] == "nopins")
      noPins = true;
    else if (first->Words[k] == "nopositions")
      noPositions = true;
    else {
      why = "base: unknown option " + first->Words[k];
      return false;
    }
  }
  std::ifstream in(basePath, std::ios::binary);
  if (!in) {
    why = basePath.string() + ": cannot be read";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  // Recorded as soon as the base has been read, so the path is listed even if a later step fails.
  files.push_back(basePath.string());
  std::vector<SourceLine> base = SplitLines(s.str(), why);
  if (!why.empty()) {
    why = basePath.string() + ": " + why;
    return false;
  }

  // The base, less what the options leave out.
  std::vector<SourceLine> lines;
  for (auto& l : base) {
    if (!l.Words.empty() && noPins && IsPinStatement(l.Words[0])) continue;
    if (!l.Words.empty() && noPositions && l.Words[0] == "expect") continue;
    if (!l.Words.empty() && noPositions && l.Words[0] == "group") {
      const auto n = l.Words.size();
      std::erase_if(l.Words, [](const std::string& w) { return w.starts_with("positions="); });
      // Text is rebuilt only if a word was removed, so untouched groups keep their spacing.
      if (l.Words.size() != n) l.Text = Join(l.Words);
    }
    lines.push_back(std::move(l));
  }

  // The element's `e` line and the `line`s that follow it: [begin, end).
  auto findElement = [&](const std::string& id, std::size_t& begin, std::size_t& end) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The first element with this id wins. A blank line or any other statement ends its run of
      // `line`s.
      if (lines[i].Words.size() < 3 || lines[i].Words[0] != "e" || lines[i].Words[1] != id) continue;
      begin = i;
      end = i + 1;
      while (end < lines.size() && !lines[end].Words.empty() && lines[end].Words[0] == "line") ++end;
      return true;
    }
    why = "element " + id + " is not in the base";
    return false;
  };

  for (auto it = std::next(first); it != delta.end(); ++it) {
    const auto& w = it->Words;
    if (w.empty()) continue;
    const std::string& op = w[0];
    if (op == "unit") {
      // The delta's `unit` line takes the place of the base's, at the same position.
      for (auto& l : lines)
        if (!l.Words.empty() && l.Words[0] == "unit") l = *it;
      continue;
    }
    if (op == "drop" || op == "edit") {
      if (w.size() < 2) {
        why = op + ": no element named";
        return false;
      }
      std::size_t b = 0, e = 0;
      if (!findElement(w[1], b, e)) return false;
      if (op == "drop") {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(b), lines.begin() + static_cast<std::ptrdiff_t>(e));
      } else {
        // Only the `e` line changes; the `line`s after it stay.
        EditWords(lines[b].Words, {w.begin() + 2, w.end()});
        lines[b].Text = Join(lines[b].Words);
      }
      continue;
    }
    if (op == "after" || op == "before" || op == "replace" || op == "append" || op == "restate") {
      std::vector<SourceLine> body;
      // The body runs to a line holding just the word `end` and is copied as written, blank lines
      // included.
      auto end = std::next(it);
      while (end != delta.end() && !(end->Words.size() == 1 && end->Words[0] == "end")) body.push_back(*end++);
      if (end == delta.end()) {
        why = op + ": no end";
        return false;
      }
      // `append` keeps this value; the other operations set their own position.
      std::size_t at = lines.size();
      if (op == "restate") {
        const std::vector<std::string> statement(w.begin() + 1, w.end());
        // Whole statements are compared word by word, so differences in spacing do not matter.
        // Only the first match is replaced.
        auto found =
            std::find_if(lines.begin(), lines.end(), [&](const SourceLine& l) { return l.Words == statement; });
        if (found == lines.end()) {
          why = "no statement \"" + Join(statement) + "\" in the base";
          return false;
        }
        // The index is taken before the erase, which invalidates `found`.
        at = static_cast<std::size_t>(found - lines.begin());
        lines.erase(found);
      } else if (op != "append") {
        if (w.size() < 2) {
          why = op + ": no element named";
          return false;
        }
        std::size_t b = 0, e = 0;
        if (!findElement(w[1], b, e)) return false;
        if (op == "replace")
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(b), lines.begin() + static_cast<std::ptrdiff_t>(e));
        at = op == "after" ? e : b;
      }
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), body.begin(), body.end());
      // Stops on the `end` line, and the loop's increment then steps past it, so the body is not
      // read as changes.
      it = end;
      continue;
    }
    why = "unknown change \"" + op + "\"";
    return false;
  }
  out.clear();
  // Line ends come out as a plain newline, even where the input had a carriage return.
  for (const auto& l : lines) out += l.Text + "\n";
  return true;
}

}  // namespace circuitgen
