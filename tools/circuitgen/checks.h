#pragma once
// The checks of a unit's sources and of the drawing made from them.
#include <set>
#include <vector>

#include "tools/circuitgen/model.h"
#include "tools/circuitgen/replay.h"

namespace circuitgen {

// The manifest's lists that other checks use.
struct ManifestSets {
  std::set<std::uint32_t> Undeclared, Unregistered, Redeclare, Controls, LoadFreeReturns;
  bool HasControls = false, HasLoadFreeReturns = false;
};
ManifestSets CollectSets(const Model& m);

// Ids, references, controls, order: everything that needs no drawing.
void CheckStructure(const Model& m, const ManifestSets& sets, Diagnostics& diag);
// Lints of the circuit as a graph: coils without a way to the return, load-free returns fed
// without a consumer (errors for those the manifest does not list when it has the list).
void CheckReturns(const Model& m, const ManifestSets& sets, Diagnostics& diag);
// The manifest's lines, the source's "expect" lines, primitives and pins (after layout and fitting).
void CheckManifest(const Model& m, const ManifestSets& sets, Diagnostics& diag);
void CheckDrawing(const Model& m, Diagnostics& diag);
void CheckPins(const Model& m, const ManifestSets& sets, Diagnostics& diag);

// Every primitive the description writes under a choice, in file order.
std::vector<const Prim*> ReplayedPrims(const Model& m, const Replay& r);

}  // namespace circuitgen
