// The demo scenarios: one run on each main track with a timetable for the four stations, speed
// restrictions with their boards, a briefing, a locomotive fault, a standing and an oncoming
// traffic train, an extra object of the scenario's own and a branch into a side track.
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/picture.h"
#include "tools/demoworld/route_layout.h"

namespace {

namespace r = demoworld::route;

std::string Time(int minutes) {
  const int h = minutes / 60, m = minutes % 60;
  return std::to_string(h) + "." + (m < 10 ? "0" : "") + std::to_string(m);
}

// The header: type, wagon count and start segment follow the settings ("*"); the clock is the
// settings' 10:30; the launcher's fields: number and wagon set from its lists, passenger train,
// its weight, no shunting start.
constexpr const char* kHeader = "*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t10\t30\t*\t*\t0\t3000\t0\n";
// Departure at 10:32; faults may be cleared by the driver. The ten event rates are no chances:
// each pass compares rate k with a fixed value (10000 for the first, then 1000, 2000, ..., 9000)
// and a rate above its value acts every second, so the demo runs keep them all at 0 (no event).
constexpr const char* kSecondLine = "10\t32\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n";

std::string Timetable(int track) {
  std::string text = "[timetable]\n";
  const int n = static_cast<int>(std::size(r::kStations));
  const int minutes[] = {10 * 60 + 30, 10 * 60 + 41, 10 * 60 + 47, 10 * 60 + 55};
  const int stops[] = {2, 1, 1, 0};
  for (int i = 0; i < n; ++i) {
    const r::Station& s = r::kStations[track == 1 ? i : n - 1 - i];
    const int arrival = minutes[i], departure = minutes[i] + stops[i];
    text +=
        std::to_string(r::StopSegment(s, track)) + "\t" + s.name + "\t" + Time(arrival) + "\t" + Time(departure) + "\n";
  }
  return text;
}

std::string Scenario(int track) {
  const bool forward = track == 1;
  std::string text = "; Demo run on main track " + std::to_string(track) + "\n";
  text += kHeader;
  text += "; departure hour, minute, ten event rates (0 = never), fault lock\n";
  text += kSecondLine;
  text += Timetable(track);
  text += "[restrictions]\n";
  text += forward ? "120\t60\t140\n" : "300\t60\t280\n";
  text +=
      forward ? ": Путевые работы у Каменки, будьте внимательны\n" : ": Путевые работы у Озёрной, будьте внимательны\n";
  text += "[briefing]\n";
  text += "Учебная поездка по демонстрационному участку.\n";
  text += forward ? "Следуйте по расписанию до станции Заречье.\n" : "Следуйте по расписанию до станции Ольховка.\n";
  text += "На станции Каменка приём на боковой путь.\n";
  text += "Впереди на перегоне стоит состав, соблюдайте сигналы.\n";
  text += "[loc_troubles]\n";
  text += "100\t0\t900\n";
  text += "[static]\n";
  text += "scen_cistern\t300\t-9\n";
  text += "scen_cistern\t320\t-9\t0.5\n";
  // The train ahead starts three blocks beyond the start point of either direction (Olkhovka,
  // segment 20 on track 1; Ozernaya, segment 335 on track 2), so the first blocks are clear.
  text += "[removal traffic]\n";
  text += forward ? "170\t0\tplac_wagon\t24.5\tcup_wagon\t24.5\n" : "190\t0\tplac_wagon\t24.5\tcup_wagon\t24.5\n";
  text += "[oncoming traffic]\n";
  text += "1\t10\t36\t80\t3000\ter9_gol\t20.6\ter9_pric\t20.6\ter9_hv\t20.6\n";
  text += "[ref]\n";
  text += "scen_cistern\tscen_cistern.dmd\tscen_cistern.bmp\n";
  text += "[troubles]\n";
  text += forward ? "150\t18\t1\t5\tЖёлтые огни на перегоне\n" : "290\t18\t1\t5\tЖёлтые огни на перегоне\n";
  text += forward ? "190\t18\t0\t60\t\n" : "250\t18\t0\t60\t\n";
  text += "[branch_tracks]\n";
  // Into the side track 2 of Kamenka and out again; its exit signal gets the route's name.
  text += forward ? "208\t5.0\t2\t\n" : "230\t5.0\t2\t\n";
  text += forward ? "222\t0\t-226\tЧ2П\n" : "216\t0\t-212\tН2П\n";
  return text;
}

}  // namespace

DEMOWORLD_STEP(13, RouteScenarios) {
  out.Folder("routes/demo/scenaries");
  out.Text("routes/demo/scenaries/demo_run.sc1", Scenario(1));
  out.Text("routes/demo/scenaries/demo_run.sc2", Scenario(2));
  // The scenario's own lineside object: a small tank on a frame.
  using namespace demoworld;
  out.Text("routes/demo/scenaries/scen_cistern.dmd",
           WriteDmd(Combined({Translated(MakeBox(2.6f, 8.0f, 2.6f), 0, 0, 1.8f), MakeBox(2.0f, 6.0f, 0.5f)})));
  Picture pic(64, 64, 0x5A6E78);
  pic.Fill(0, 28, 64, 8, 0xC8C8C8);
  out.Bytes("routes/demo/scenaries/scen_cistern.bmp", pic.Bmp());
}
