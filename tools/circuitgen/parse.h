#pragma once
// Readers of the two sources: the topology (.topo) and the binding manifest (.bind).
#include <string>
#include <string_view>
#include <vector>

#include "tools/circuitgen/model.h"

namespace circuitgen {

// Splits a source line into words: blanks separate, "…" keeps blanks, # starts a comment.
// Quotes stay in the words (value helpers remove them). False with a reason on an open quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& why);

// "key=value" → key and value without quotes; false when the word has no '='.
bool KeyValue(const std::string& word, std::string& key, std::string& value);
std::string Unquote(std::string_view text);

// Reads the topology into model; problems go to diag with "file:line".
void ParseTopo(std::string_view text, const std::string& fileName, Model& model, Diagnostics& diag);
// Reads the manifest into model.Expects.
void ParseBind(std::string_view text, const std::string& fileName, Model& model, Diagnostics& diag);

}  // namespace circuitgen
