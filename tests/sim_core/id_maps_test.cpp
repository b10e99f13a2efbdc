// The id maps span millions of ids but must cost memory only for the ids a locomotive uses:
// registration may touch a page per registered id, never the whole map.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"

namespace {

struct Residency {
  std::size_t Pages = 0;
  std::size_t Resident = 0;
};

Residency ResidentPages(const void* begin, std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
  const auto last = (reinterpret_cast<std::uintptr_t>(begin) + bytes + page - 1) / page * page;
  Residency r;
  r.Pages = (last - first) / page;
  std::vector<unsigned char> vec(r.Pages);
  if (mincore(reinterpret_cast<void*>(first), last - first, vec.data()) != 0) {
    ADD_FAILURE() << "mincore failed";
    return r;
  }
  for (unsigned char v : vec) r.Resident += v & 1;
  return r;
}

template <class T, std::size_t N>
Residency ResidentPagesOf(const T (&array)[N]) {
  return ResidentPages(array, sizeof array);
}

TEST(IdMaps, RegistrationTouchesOnlyThePagesOfRegisteredIds) {
  // A locomotive's worth of registrations with ids spread over the whole range.
  for (std::uint32_t i = 1; i <= 200; ++i) {
    const std::uint32_t id = i * 49'000;
    RegisterCircuitElement(id, static_cast<std::int32_t>(id), 0, 1, 0, 0, 0, 0);
    RegisterCabControl(id, 0, 0, 3, 0, 0, 0, 1.0f);
    RegisterBreaker(id, 0, 0, 1, 1, 1, 1.0f);
    RegisterThermalElement(1, 0, 0, 1, 1, 1.0f, 1.0f, i * 100, nullptr);
    RegisterAirVolume(static_cast<std::int32_t>(i * 10), 1.0f, 0.0f);
    ElementTimers[id].Limit = 5;
  }
  // Lookups of unregistered ids read the maps too.
  for (std::uint32_t id = 0; id <= MaxCircuitId; id += 100'003) (void)ElementIndexOf(id);

  struct Map {
    const char* Name;
    Residency R;
    std::size_t MostResident;  // about one page per registered id, plus the lookups
  };
  const Map maps[] = {{"CircuitElementIndex", ResidentPagesOf(CircuitElementIndex), 310},
                      {"ElementTimers", ResidentPagesOf(ElementTimers), 210},
                      {"CabControlIndex", ResidentPagesOf(CabControlIndex), 210},
                      {"BreakerIndex", ResidentPagesOf(BreakerIndex), 210},
                      {"ThermalElementIndex", ResidentPagesOf(ThermalElementIndex), 20},
                      {"AirVolumeIndex", ResidentPagesOf(AirVolumeIndex), 20}};
  for (const Map& m : maps) {
    SCOPED_TRACE(m.Name);
    EXPECT_GT(m.R.Pages, 190u);
    EXPECT_LE(m.R.Resident, m.MostResident) << "of " << m.R.Pages << " pages";
  }
}

}  // namespace
