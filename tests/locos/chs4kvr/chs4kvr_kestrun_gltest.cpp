// Kestrun with the ChS4 KVR (number 001) on the demo world: the cab view shows the desk, page 9 the
// drum picture; errors.log and the engine log name no file of the unit.
#include <gtest/gtest.h>

#include "tests/locos/shared/chs4_family_kestrun.h"

namespace {

TEST(Chs4kvrKestrun, CabViewShowsTheDeskAndPage9TheDrum) {
  orvtest::chs4family::CabViewShowsTheDeskAndPage9TheDrum("524", "chs4kvr");
}

}  // namespace
