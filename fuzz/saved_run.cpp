// Saved runs (saved.sc1, saved.sc2): the reader's checks of every value against a small line, and
// for a run that passes them the loading itself, which puts the train and the traffic on the line.
#include "sim/main/saved_run.h"
#include "fuzz/line.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/world/event_table.h"
#include "sim/world/scenario.h"
#include "sim/world/vehicles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::LoadLine();
  FillEventTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvfuzz::RestoreLine();
  const std::string text(orvfuzz::Text(data, size));
  TSavedRun run;
  std::string error;
  if (!ParseSavedRun(text, run, error)) return 0;
  if (!CheckSavedRunOnTrack(run, error)) return 0;
  (void)CheckSavedRunAgainstScenario(run, error);
  // Each input starts from the same run: what a loaded one leaves is emptied again.
  ClearScenario();
  TrafficTrain = TTrainConsist{};
  MissingFileCount = 0;
  Route = 1;
  RouteDirection = 1;
  orvfuzz::WriteFile("routes/f/scenaries/saved.sc1", text);
  SceneryName = "saved.sc1";
  LoadSavedScenario();
  ClearScenario();
  return 0;
}
