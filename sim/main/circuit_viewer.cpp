// The circuit-diagram viewer. Element states are written by the simulation thread's equipment
// step without locks; colours are taken only while SchemeSettled is 1, so a half-propagated state
// is never shown, while the blade positions and timer counts are read every frame.
#include "sim/main/circuit_viewer.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "sim/core/circuits.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/hud_format.h"
#include "sim/main/input_state.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/panels_2d.h"

namespace {

using orv::Shared;

// Ids above MaxCircuitId are turned away before ElementTimers is indexed. The result 0 doubles as
// "no timer running", so DrawSheet writes nothing for such an owner.
std::int16_t TimerCountOf(std::uint32_t id) {
  if (id > static_cast<std::uint32_t>(MaxCircuitId)) return 0;
  return Shared(ElementTimers[id].Counter);
}

// The open sheet with its screen mapping.
struct SheetView {
  // A sheet coordinate becomes a pixel as origin + coordinate * zoom, rounded after the sum:
  // origin 100, zoom 1.2 and x 50 give 160. Cx and Cy leave the origin out, so their callers must
  // add it.
  double ox, oy, zoom;
  std::int32_t X(double x) const { return hud::RoundEven(ox + x * zoom); }
  std::int32_t Y(double y) const { return hud::RoundEven(oy + y * zoom); }
  // Centre of a primitive relative to the origin, and its radius.
  std::int32_t Cx(const TSchemeLine& l) const { return hud::RoundEven((l.X1 + l.X2) * zoom / 2); }
  std::int32_t Cy(const TSchemeLine& l) const { return hud::RoundEven((l.Y1 + l.Y2) * zoom / 2); }
  // Only the horizontal extent sets the radius: X1 = 10 and X2 = 30 at zoom 1.5 give 15. The Y
  // values of a round primitive affect just its centre.
  std::int32_t R(const TSchemeLine& l) const { return hud::RoundEven(std::abs(l.X1 - l.X2) * zoom / 2); }
  double LineWidth() const { return hud::RoundEven(2 * zoom); }
};

void Circle(std::int32_t x, std::int32_t y, std::int32_t r, TEngineColor c) {
  if (Vx.DrawCircle2D) Vx.DrawCircle2D(x, y, r, c, 255);
}

// The corners are converted once and shared by the four edges, so neighbouring edges meet on the
// same pixel.
void DrawRectangleLines(const SheetView& v, const TSchemeLine& l, TEngineColor c, double w) {
  const std::int32_t x1 = v.X(l.X1), y1 = v.Y(l.Y1), x2 = v.X(l.X2), y2 = v.Y(l.Y2);
  hud::Line(x1, y1, x2, y1, c, 255, w);
  hud::Line(x2, y1, x2, y2, c, 255, w);
  hud::Line(x2, y2, x1, y2, c, 255, w);
  hud::Line(x1, y2, x1, y1, c, 255, w);
}

// Draws one primitive without looking at its owner's state. The caller has to choose the colour
// and leave out the blade (kind 0 or 1) that is not in effect.
void DrawPrimitive(const SheetView& v, const TSchemeLine& l, TEngineColor c) {
  const double w = v.LineWidth();
  switch (l.Kind) {
    case 0:
    case 1:
    case 2:
      hud::Line(v.X(l.X1), v.Y(l.Y1), v.X(l.X2), v.Y(l.Y2), c, 255, w);
      break;
    case 3:
      DrawRectangleLines(v, l, c, w);
      hud::Line(v.X(l.X1), v.Y(l.Y2), v.X(l.X2), v.Y(l.Y1), c, 255, w);
      break;
    case 5:
      DrawRectangleLines(v, l, c, w);
      break;
    case 4:
    case 6: {
      const std::int32_t cx = v.Cx(l), cy = v.Cy(l), r = v.R(l);
      const std::int32_t x = hud::RoundEven(v.ox) + cx, y = hud::RoundEven(v.oy) + cy;
      if (l.Kind == 4) {
        // Three circles one pixel apart make a thick outline. Unlike the line width, this
        // thickness does not grow with the zoom.
        Circle(x, y, r, c);
        Circle(x, y, r + 1, c);
        Circle(x, y, r - 1, c);
        // 0.707 is about the cosine of 45 degrees, so the ends of the cross lie on the circle: r =
        // 20 gives about 14 pixels each way.
        const double d = 0.707 * r;
        auto px = [&](double dx) { return hud::RoundEven(v.ox + cx + dx); };
        auto py = [&](double dy) { return hud::RoundEven(v.oy + cy + dy); };
        hud::Line(px(-d), py(-d), px(d), py(d), c, 255, w);
        hud::Line(px(d), py(-d), px(-d), py(d), c, 255, w);
      } else {
        Circle(x, y, r - 1, c);
        Circle(x, y, r, c);
        Circle(x, y, r + 1, c);
      }
      break;
    }
    default:
      break;  // a kind no description registers draws nothing
  }
}

void DrawSheet(std::int32_t s) {
  // The index is not checked here; DrawSchemeViewer calls this only after SheetExists has accepted
  // the sheet.
  TSchemeSheet& sheet = SchemeSheets[static_cast<std::size_t>(s)];
  const SheetView v{static_cast<double>(sheet.OriginX), static_cast<double>(sheet.OriginY),
                    static_cast<double>(sheet.Zoom)};
  // The sheet's picture goes down first, because everything after it is painted on top.
  if (Vx.DrawTexture2D_Simple)
    Vx.DrawTexture2D_Simple(sheet.Texture, sheet.OriginX, sheet.OriginY, hud::RoundEven(sheet.Width * v.zoom),
                            hud::RoundEven(sheet.Height * v.zoom), 0, 0);

  const std::int32_t lines = hud::UsableRows(SchemeLineCount, SchemeLines.size());
  const bool stateMode = InfoOverlay == 1;
  if (stateMode) {
    // Paper over the blade position not in effect first, so paper never covers a coloured line.
    const double paperWidth = hud::RoundEven(5 * v.zoom);
    for (std::int32_t i = 1; i <= lines; ++i) {
      const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
      // Kinds 0 and 1 are the two blade positions of a contact, matched to Contact 0 and 1. With
      // Contact 1 the kind 0 blade is papered over, with Contact 0 the kind 1 blade; the paper is
      // 5 wide against 2 for a line, so it hides the blade in the picture.
      if (l.Sheet != s || l.Kind > 1) continue;
      const std::uint8_t contact = Shared(ElementById(l.OwnerId).Contact);
      if ((l.Kind == 0 && contact == 1) || (l.Kind == 1 && contact == 0))
        hud::Line(v.X(l.X1), v.Y(l.Y1), v.X(l.X2), v.Y(l.Y2), SchemePaper, 255, paperWidth);
    }
    // The acquire load pairs with the release store at the end of RunEquipmentStep, so a 1 read
    // here also makes the states written by that step visible.
    const bool settled = SchemeSettled.load(std::memory_order_acquire) == 1;
    for (std::int32_t i = 1; i <= lines; ++i) {
      TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
      if (l.Sheet != s) continue;
      const TCircuitElement& owner = ElementById(l.OwnerId);
      // While a step is running the colour kept in the line from an earlier settled frame is used
      // again, so the diagram does not flicker.
      if (settled) l.Color = SchemeStateColour(owner);
      const bool blade = l.Kind <= 1;
      if (!blade || Shared(owner.Contact) == l.Kind) DrawPrimitive(v, l, l.Color);
      // The count is shown divided by ten, without its sign and rounded: 34 is written as 3 and
      // -50 as 5. A running count of 4 still shows, as 0.
      const std::int16_t count = TimerCountOf(l.OwnerId);
      if (count != 0)
        hud::Text(v.X(l.X1), v.Y(l.Y1), std::to_string(hud::RoundEven(std::abs(count / 10.0))), SchemeIdText, 255,
                  0.75);
    }
  } else {
    // Inspection: ids near the mouse, a run of primitives of one element labelled once, ids of
    // neighbours on one row kept apart.
    TScreenPoint mouse{};
    if (Vx.GetMousePos) mouse = Vx.GetMousePos();
    bool first = true;
    std::uint32_t previousOwner = 0;
    std::int32_t previousY = 0;
    for (std::int32_t i = 1; i <= lines; ++i) {
      const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
      if (l.Sheet != s) continue;
      // The first flag is needed because previousOwner starts at 0, and an opening primitive owned
      // by id 0 would otherwise pass for a repeat.
      const bool repeat = !first && l.OwnerId == previousOwner;
      first = false;
      // Stored before the distance test, so a run of one element is labelled at its first
      // primitive or not at all.
      previousOwner = l.OwnerId;
      if (repeat) continue;
      const std::int32_t cx = v.Cx(l), cy = v.Cy(l);
      // Cx and Cy are relative to the origin, so the origin is taken off the mouse position too.
      // Labels appear for centres less than 256 pixels away on both axes.
      if (std::abs(mouse.X - sheet.OriginX - cx) >= 256 || std::abs(mouse.Y - sheet.OriginY - cy) >= 256) continue;
      std::int32_t y = cy;
      // The comparison is with the last label written, at its shifted height and whatever its x.
      // After a label at 100, one at 105 moves to 117, and a following one at 110 moves to 122.
      if (std::abs(y - previousY) < 12) y += 12;
      hud::Text(sheet.OriginX + cx, sheet.OriginY + y, std::to_string(l.OwnerId), SchemeIdText, 255, 0.75);
      previousY = y;
    }
  }

  if (!sheet.Name.empty()) hud::Text(10, 10, sheet.Name, 0x000000, 255, 1.0);

  TScreenPoint mouse{};
  if (Vx.GetMousePos) mouse = Vx.GetMousePos();
  const std::int32_t labels = hud::UsableRows(SchemeLabelCount, SchemeLabels.size());
  for (std::int32_t i = 1; i <= labels; ++i) {
    const TSchemeLabel& l = SchemeLabels[static_cast<std::size_t>(i)];
    if (l.Sheet != s) continue;
    // The label's corners are scaled without rounding and its edges count as inside. X1 must not
    // exceed X2, nor Y1 exceed Y2, or the label can never be hit.
    const double mx = mouse.X, my = mouse.Y;
    if (v.ox + l.X1 * v.zoom <= mx && mx <= v.ox + l.X2 * v.zoom && v.oy + l.Y1 * v.zoom <= my &&
        my <= v.oy + l.Y2 * v.zoom)
      DrawTextBox(l.Name, static_cast<std::int16_t>(mouse.X + 5), static_cast<std::int16_t>(mouse.Y + 5), 0x000000,
                  0xffffff, 255, 200, 0.5);
  }
}

bool SheetExists(std::int32_t s) {
  return s >= 1 && s <= SchemeSheetCount && static_cast<std::size_t>(s) < SchemeSheets.size();
}

}  // namespace

// Flow overrides Potential, so an element with Flow 2 is green even when its Potential is 0, as
// the return node 999 is seeded. Flow is read once so that both tests judge the same value.
TEngineColor SchemeStateColour(const TCircuitElement& element) {
  TEngineColor c = SchemeUnpowered;
  if (Shared(element.Potential) == 1) c = SchemeEnergised;
  const std::uint8_t flow = Shared(element.Flow);
  if (flow == 1) c = SchemeLoadCurrent;
  if (flow == 2) c = SchemeCurrentPath;
  return c;
}

void DrawSchemeViewer() {
  if (SheetExists(SchemeViewerSheet)) DrawSheet(SchemeViewerSheet);
  LocoDrawSchemeOverlay();
}

// The sheet number runs in a ring that includes 0: with three sheets, forward goes 1, 2, 3, 0 and
// backward from 0 gives 3. Without sheets it stays 0. A direction of 0 counts as backward.
void StepSchemeViewerSheet(int direction) {
  std::int32_t s = SchemeViewerSheet + (direction > 0 ? 1 : -1);
  if (s > SchemeSheetCount) s = 0;
  if (s < 0) s = SchemeSheetCount;
  SchemeViewerSheet = s;
  if (SheetExists(s)) SchemeSheets[static_cast<std::size_t>(s)].Zoom = 1.0f;
}

void ZoomSchemeViewerSheet(int wheelStep) {
  if (!SheetExists(SchemeViewerSheet) || wheelStep == 0) return;
  // The zoom lives in the sheet's own record, and this reference changes it in place. It lasts
  // until StepSchemeViewerSheet opens that sheet again.
  float& zoom = SchemeSheets[static_cast<std::size_t>(SchemeViewerSheet)].Zoom;
  // The lower limit relies on the rounding below: a remainder just above 1.0 would pass this test
  // and let the zoom drop to 0.8.
  if (wheelStep < 0 && zoom > 1.0f) zoom -= 0.2f;
  if (wheelStep > 0) zoom += 0.2f;
  // Steps of 0.2 kept exact, so zooming in and out again lands on 1.0.
  zoom = std::round(zoom * 5.0f) / 5.0f;
}

