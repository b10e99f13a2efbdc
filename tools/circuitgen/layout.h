#pragma once
// Layout of the diagram sheets: element ladders, link routing, copies of the twin sheets, zone
// rectangles; and the count fitting between them.
#include <map>

#include "tools/circuitgen/model.h"

namespace circuitgen {

// Elements and links of every sheet that is not a copy; the picture notes.
void LayOutSheets(Model& m, Diagnostics& diag);

// The place the viewer writes the names in over the drawing of a sheet that is not a copy: its
// own name's and those of the copies that repeat its coordinates. The layout keeps it clear.
SheetBox NamesBoxOf(const Model& m, int sheet);

// Target counts of primitives: sheet → kind → count (kinds 0..6), from the manifest.
using KindTargets = std::map<int, std::map<int, std::int64_t>>;
KindTargets TargetsFromManifest(const Model& m);
// Adjusts the drawing of every sheet that is not a copy to the targets it has.
void FitCounts(Model& m, const KindTargets& targets, Diagnostics& diag);

// Section-2 twins on the sheets that repeat section 1 moved (twin=, shift=): before the fitting.
void DeriveSheetTwins(Model& m);
// The copy sheets (twins, also= on a copy, twin links) and the zone rectangles.
void DeriveCopies(Model& m, Diagnostics& diag);
void BoxZones(Model& m);

// The section-1 link whose wire a section-2 link repeats, or -1: the link between the twins'
// pairs, or else (a one-way link of a twin consumer into a node of its own section's that the
// pair's link does not have, such as a return through another root) the pair's one-way link
// at the same place among its links, so that the copy sheet shows every wire of the pair.
int TwinLinkSource(const Model& m, const LinkRec& l);

}  // namespace circuitgen
