// The demo line's signals: block signals about every 1.5 km on both tracks and entry and exit
// signals at the stations with their names.
#include "tools/demoworld/signals.h"

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/route_layout.h"

namespace demoworld::signals {

// Out of each start point (Olkhovka on track 1, the Ozernaya halt on track 2) the first blocks are
// short: the start-up puts a traffic train 1000 m ahead on the driven track, and a train standing
// at the start sees a green signal only when that train is past the next two signals, i.e. when
// three signals lie within those 1000 m.
std::vector<Signal> SignalTable(int track) {
  if (track == 1) {
    return {
        {26, "ab_exit", "Ч1", ""},   // leaving Olkhovka
        {40, "ab_line", "3", ""},    // short blocks out of the station: see below
        {54, "ab_line", "5", ""},    //
        {86, "ab_line", "9", ""},    //
        {146, "ab_line", "2", ""},   // warning signal before Kamenka
        {206, "ab_entr", "Н", "I"},  // entry Kamenka; diverging while the points are not set
        {228, "ab_exit", "Ч2", ""},  // leaving Kamenka
        {288, "ab_line", "15", ""},  //
        {348, "ab_line", "17", ""},  // past the Ozernaya halt
        {408, "ab_line", "1", ""},   // warning signal before Zarechye
        {458, "ab_entr", "НЗ", ""},  // entry Zarechye
        {478, "ab_rout", "М1", ""},  // end of the line
    };
  }
  return {
      {462, "ab_exit", "Н1", ""},  // leaving Zarechye
      {402, "ab_line", "16", ""},  //
      {338, "ab_line", "14", ""},  // at the Ozernaya halt
      {324, "ab_line", "12", ""},  // short blocks from the halt: see below
      {310, "ab_line", "10", ""},  //
      {296, "ab_line", "6", ""},   //
      {278, "ab_line", "2", ""},   // warning signal before Kamenka
      {232, "ab_entr", "Ч", "Y"},  // entry Kamenka into the side track
      {210, "ab_exit", "Н2", ""},  // leaving Kamenka
      {150, "ab_line", "8", ""},   //
      {90, "ab_line", "1", ""},    // warning signal before Olkhovka
      {30, "ab_entr", "ЧО", ""},   // entry Olkhovka
      {8, "ab_rout", "М2", ""},    // end of the line
  };
}

std::string SignalFileText(int track) {
  std::string text =
      "; segment\tkind\ttitle\troute flag, in the direction of travel on track " + std::to_string(track) + "\n";
  for (const Signal& s : SignalTable(track))
    text += std::to_string(s.segment) + "\t" + s.kind + "\t" + s.title + "\t" + s.flag + "\n";
  return text;
}

}  // namespace demoworld::signals

DEMOWORLD_STEP(12, RouteSignals) {
  out.Text("routes/demo/svetofor1.dat", demoworld::signals::SignalFileText(1));
  out.Text("routes/demo/svetofor2.dat", demoworld::signals::SignalFileText(2));
}
