// Saved runs (saved.sc1, saved.sc2): the reader's checks of every value, against a small line.
#include "sim/main/saved_run.h"
#include "fuzz/line.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::LoadLine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvfuzz::RestoreLine();
  TSavedRun run;
  std::string error;
  if (!ParseSavedRun(std::string(orvfuzz::Text(data, size)), run, error)) return 0;
  (void)CheckSavedRunOnTrack(run, error);
  (void)CheckSavedRunAgainstScenario(run, error);
  return 0;
}
