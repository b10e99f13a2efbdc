#pragma once
// A topology written as the changes to another unit's (a variant of a locomotive): its first
// statement names the base, the rest says what differs. The expansion gives the whole source,
// which the reader then takes like any other.
#include <string>
#include <vector>

namespace circuitgen {

// When `text` starts (after blanks and comments) with `base "<file>" [nopins] [nopositions]`, the
// base file (relative to `fileName`'s folder) is read and changed by the statements that follow,
// and `out` is the result; else `out` is `text`. The statements:
//   unit <name>              replaces the base's unit line
//   drop <id>                removes element <id> (its `e` line and the `line`s written with it)
//   edit <id> <word> …       changes words of element <id>: `<P`, `root` or `follow=C` set the
//                            parent; `key=value` replaces every word with that key (several
//                            words of one key form the new set); `-key` removes them; a bare
//                            word is added when missing, `-word` removes it
//   after <id> … end         inserts the lines in between after element <id> (and its `line`s)
//   before <id> … end        inserts them before it
//   replace <id> … end       puts them in place of element <id>
//   append … end             adds them at the end of the base
//   restate <words> … end    puts them in place of the base's statement of exactly these words
// `nopins` leaves out the base's terminal pins (page, board, grid, pin, pingroup statements);
// `nopositions` its `positions=` assertions and `expect` lines, which an inserted or dropped
// element would shift. `files` receives the base's name (a dependency of the output).
// False with the reason in `why`.
bool ExpandDelta(const std::string& text, const std::string& fileName, std::string& out,
                 std::vector<std::string>& files, std::string& why);

}  // namespace circuitgen
