// The body builder: a locomotive body round its cabs, with its underframe, bogie frames, lights
// and coupler, and a roof with its equipment (pantograph platforms, resistor covers and bus bar
// of an electric; exhaust stacks and fan grilles of a diesel).
#include <algorithm>
#include <cmath>

#include "tools/demoworld/unit_kit.h"

namespace demoworld::kit {
namespace {

using Outline = std::vector<std::array<float, 2>>;

constexpr float kSkin = 0.06f;  // the body's skin outside the cab's walls

struct EndShape {
  float ScreenFootY, ScreenTopY;  // distances inward from the body end
  bool Nose;
};

// The screen of a cab end, measured from the end: the cab room's windscreen plus the skin.
EndShape CabEnd(const Body& b) {
  const float end = b.Middle + b.Length / 2;
  const CabRoom& c = b.Cab;
  const float foot = std::max(0.0f, end - (c.Front + kSkin));
  const float top = std::max(0.0f, foot - c.ScreenLean);
  return {foot, top, foot > 0.2f};
}

}  // namespace

BodyShapes BuildBody(const Body& b) {
  BodyShapes out;
  Shape& body = out.Body;
  Shape& roof = out.Roof;
  const float hw = b.Width / 2, front = b.Middle + b.Length / 2, rear = b.Middle - b.Length / 2;
  const float rail = b.AxleZ - b.WheelRadius;
  const CabRoom& cab = b.Cab;
  const EndShape e = CabEnd(b);
  const float noseTop = cab.Sill - 0.15f;
  // The y of a point measured inward from one end (+1 the front end, -1 the rear end).
  auto at = [&](int end, float inward) { return end > 0 ? front - inward : rear + inward; };
  auto hasCab = [&](int end) { return end > 0 ? b.CabFront : b.CabRear; };

  // Side outline: along the bottom, up the front end, back along the eaves, down the rear end.
  Outline outline{{rear, b.FrameZ}, {front, b.FrameZ}};
  auto endPoints = [&](int end) {
    Outline p;
    if (hasCab(end)) {
      if (e.Nose) {
        p.push_back({at(end, 0), noseTop});
        p.push_back({at(end, e.ScreenFootY), cab.Sill});
      } else {
        p.push_back({at(end, e.ScreenFootY), cab.Sill});
      }
      p.push_back({at(end, e.ScreenTopY), cab.ScreenTop});
      if (b.EavesZ > cab.ScreenTop + 0.01f) p.push_back({at(end, e.ScreenTopY), b.EavesZ});
    } else {
      p.push_back({at(end, 0), b.EavesZ});
    }
    return p;
  };
  for (const auto& p : endPoints(1)) outline.push_back(p);
  auto rearPoints = endPoints(-1);
  std::reverse(rearPoints.begin(), rearPoints.end());
  for (const auto& p : rearPoints) outline.push_back(p);
  body.Extrude(outline, -hw, hw, Paint::Roof, Paint::Body);

  // Bands along both sides and across the ends: the skirt at the bottom and the stripe.
  const float stripe0 = std::min(cab.Sill, noseTop) - 0.45f, stripe1 = stripe0 + 0.16f;
  for (int side : {-1, 1}) {
    const float x = side * (hw + 0.004f);
    auto band = [&](float y0, float y1, float z0, float z1, Paint paint) {
      if (side > 0)
        body.Quad({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, paint);
      else
        body.Quad({x, y1, z0}, {x, y0, z0}, {x, y0, z1}, {x, y1, z1}, paint);
    };
    band(rear + 0.01f, front - 0.01f, b.FrameZ, b.FrameZ + 0.22f, Paint::Skirt);
    band(rear + 0.01f, front - 0.01f, stripe0, stripe1, Paint::Stripe);
    // Cab side windows, and the machine room's windows between the cabs.
    for (int end : {1, -1}) {
      if (!hasCab(end) || cab.SideTo <= cab.SideFrom) continue;
      const float y0 = end > 0 ? cab.SideFrom : 2 * b.Middle - cab.SideTo;
      const float y1 = end > 0 ? cab.SideTo : 2 * b.Middle - cab.SideFrom;
      band(y0, y1, cab.SideSill, cab.SideTop, Paint::DarkGlass);
    }
    const float span0 = b.CabRear ? 2 * b.Middle - cab.Back + 0.5f : rear + 1.0f;
    const float span1 = b.CabFront ? cab.Back - 0.5f : front - 1.0f;
    for (int i = 0; i < b.SideWindows && span1 > span0; ++i) {
      const float y = span0 + (span1 - span0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(b.SideWindows);
      band(y - 0.3f, y + 0.3f, b.EavesZ - 0.8f, b.EavesZ - 0.35f, Paint::DarkGlass);
    }
    if (b.Diesel)
      for (float y : b.RoofFans) band(y - 1.1f, y + 1.1f, b.EavesZ - 1.0f, b.EavesZ - 0.15f, Paint::Grille);
  }

  // The two ends: stripe across, windscreen panes, lights, coupler and plough.
  for (int end : {1, -1}) {
    const float y = at(end, 0) + end * 0.004f;
    auto across = [&](float x0, float x1, float z0, float z1, float yy, Paint paint) {
      if (end > 0)
        body.Quad({x1, yy, z0}, {x0, yy, z0}, {x0, yy, z1}, {x1, yy, z1}, paint);
      else
        body.Quad({x0, yy, z0}, {x1, yy, z0}, {x1, yy, z1}, {x0, yy, z1}, paint);
    };
    const float endTop = hasCab(end) ? (e.Nose ? noseTop : cab.Sill) : b.EavesZ;
    if (stripe1 < endTop) across(-hw, hw, stripe0, stripe1, y, Paint::Stripe);
    across(-hw, hw, b.FrameZ, b.FrameZ + 0.22f, y, Paint::Skirt);
    const Place facing(Pose{{0, 0, 0}, 0, 0, end > 0 ? 180.0f : 0.0f});  // local -y turned to face out
    auto lamp = [&](float x, float z, float r, Paint paint) {
      body.Disc(Place(Pose{{x, y + end * 0.002f, z}}) * facing, r, paint, 16);
    };
    const float lampZ = (b.FrameZ + endTop) / 2;
    if (hasCab(end)) {
      // Panes on the windscreen's slope, a little outside it.
      const float y0 = at(end, e.ScreenFootY), y1 = at(end, e.ScreenTopY);
      auto pane = [&](float x0, float x1) {
        const float z0 = cab.Sill + 0.06f, z1 = cab.ScreenTop - 0.06f;
        const float k0 = (z0 - cab.Sill) / (cab.ScreenTop - cab.Sill),
                    k1 = (z1 - cab.Sill) / (cab.ScreenTop - cab.Sill);
        const float ya = y0 + (y1 - y0) * k0 + end * 0.006f, yb = y0 + (y1 - y0) * k1 + end * 0.006f;
        if (end > 0)
          body.Quad({x1, ya, z0}, {x0, ya, z0}, {x0, yb, z1}, {x1, yb, z1}, Paint::DarkGlass);
        else
          body.Quad({x0, ya, z0}, {x1, ya, z0}, {x1, yb, z1}, {x0, yb, z1}, Paint::DarkGlass);
      };
      const float gap = cab.Pillar > 0 ? cab.Pillar / 2 + 0.02f : 0;
      if (cab.Pillar > 0) {
        pane(-hw + 0.18f, -gap);
        pane(gap, hw - 0.18f);
      } else {
        pane(-hw + 0.18f, hw - 0.18f);
      }
      // Headlight above the windscreen when there is room, else on the roof's edge.
      const float topZ = b.EavesZ > cab.ScreenTop + 0.2f ? (cab.ScreenTop + b.EavesZ) / 2 : b.EavesZ + 0.08f;
      body.Disc(Place(Pose{{0, at(end, e.ScreenTopY) + end * 0.01f, topZ}}) * facing, 0.13f, Paint::Headlight, 16);
    }
    lamp(-hw + 0.4f, lampZ, 0.1f, Paint::Headlight);
    lamp(hw - 0.4f, lampZ, 0.1f, Paint::Headlight);
    lamp(-hw + 0.4f, lampZ - 0.28f, 0.06f, Paint::TailLight);
    lamp(hw - 0.4f, lampZ - 0.28f, 0.06f, Paint::TailLight);
    // Buffer beam down to the plough, the automatic coupler in it, and the plough's V.
    const float beam = at(end, 0), plough = rail + 0.6f;
    body.Box({-hw, std::min(beam, beam + end * 0.12f), plough}, {hw, std::max(beam, beam + end * 0.12f), b.FrameZ},
             Paint::Frame);
    const float cz = rail + 1.06f;
    body.Box({-0.14f, std::min(beam, beam + end * 0.45f), cz - 0.1f},
             {0.14f, std::max(beam, beam + end * 0.45f), cz + 0.1f}, Paint::Buffer);
    for (int side : {-1, 1}) {
      const Vec3 tipLow{0, beam + end * 0.4f, rail + 0.12f}, tipHigh{0, beam + end * 0.2f, plough};
      const Vec3 wingLow{side * (hw - 0.3f), beam + end * 0.12f, rail + 0.12f},
          wingHigh{side * (hw - 0.3f), beam + end * 0.05f, plough};
      if (side * end > 0)
        body.Quad(wingLow, tipLow, tipHigh, wingHigh, Paint::Frame);
      else
        body.Quad(tipLow, wingLow, wingHigh, tipHigh, Paint::Frame);
    }
    if (!hasCab(end)) across(-0.35f, 0.35f, b.FrameZ + 0.25f, b.EavesZ - 0.2f, y + end * 0.002f, Paint::Trim);
  }

  // Underframe, handrails and steps.
  body.Box({-hw + 0.05f, rear + 0.12f, b.FrameZ - 0.3f}, {hw - 0.05f, front - 0.12f, b.FrameZ}, Paint::Frame);
  for (int side : {-1, 1}) {
    const float x = side * (hw + 0.06f);
    body.Bar({x, rear + 1.0f, b.FrameZ + 1.2f}, {x, front - 1.0f, b.FrameZ + 1.2f}, 0.03f, Paint::Steel);
  }

  // Bogie frames round the wheelsets, with axle boxes, springs and a bolster.
  const float half = (static_cast<float>(b.Axles) - 1) * b.AxleSpacing / 2;
  for (float yb : b.Bogies) {
    for (int side : {-1, 1}) {
      const float x = side * 1.02f;
      body.Box({x - 0.08f, yb - half - 0.75f, b.AxleZ - 0.05f}, {x + 0.08f, yb + half + 0.75f, b.AxleZ + 0.3f},
               Paint::Bogie);
      for (int k = 0; k < b.Axles; ++k) {
        const float ya = yb - half + static_cast<float>(k) * b.AxleSpacing;
        body.Box({x - 0.1f, ya - 0.2f, b.AxleZ - 0.2f}, {x + 0.1f, ya + 0.2f, b.AxleZ + 0.16f}, Paint::DarkSteel);
        for (float dy : {-0.28f, 0.28f})
          body.Cylinder({x, ya + dy, b.AxleZ + 0.3f}, {x, ya + dy, b.FrameZ - 0.3f}, 0.07f, Paint::Steel, 8);
      }
    }
    body.Box({-1.02f, yb - 0.25f, b.AxleZ + 0.1f}, {1.02f, yb + 0.25f, b.AxleZ + 0.3f}, Paint::Bogie);
  }
  if (b.Diesel && b.Bogies.size() >= 2) {
    // Fuel tank between the bogies.
    const float y0 = *std::min_element(b.Bogies.begin(), b.Bogies.end()) + half + 1.0f;
    const float y1 = *std::max_element(b.Bogies.begin(), b.Bogies.end()) - half - 1.0f;
    if (y1 > y0) body.Box({-hw + 0.35f, y0, rail + 0.5f}, {hw - 0.35f, y1, b.FrameZ - 0.3f}, Paint::Frame);
  }

  // The roof: a crowned profile from cab to cab.
  const float roof0 = b.CabRear ? at(-1, e.ScreenTopY) : rear, roof1 = b.CabFront ? at(1, e.ScreenTopY) : front;
  const float crown = b.EavesZ + b.RoofRise;
  {
    const Outline profile{{-hw, b.EavesZ},
                          {-hw + 0.25f, b.EavesZ + b.RoofRise * 0.75f},
                          {0, crown},
                          {hw - 0.25f, b.EavesZ + b.RoofRise * 0.75f},
                          {hw, b.EavesZ}};
    Shape r;
    r.Extrude(profile, -roof1, -roof0, Paint::Roof, Paint::Roof);
    // The outline's y is the body's x and its x runs backward along the body.
    roof.Add(r, Place(Pose{{0, 0, 0}, 0, 0, 90}));
  }
  roof.Box({-0.2f, roof0 + 0.6f, crown - 0.01f}, {0.2f, roof1 - 0.6f, crown + 0.02f}, Paint::Rubber);  // walkway
  if (b.Diesel) {
    for (float y : b.Exhausts) {
      roof.Cylinder({0, y, crown - 0.05f}, {0, y, crown + 0.35f}, 0.16f, Paint::Black, 14);
      roof.Cylinder({0, y, crown + 0.3f}, {0, y, crown + 0.38f}, 0.2f, Paint::DarkSteel, 14);
    }
    for (float y : b.RoofFans) {
      roof.Cylinder({0, y, crown - 0.05f}, {0, y, crown + 0.06f}, 0.6f, Paint::DarkSteel, 20);
      roof.Disc(Place(Pose{{0, y, crown + 0.065f}, 90}), 0.55f, Paint::Grille, 20);
    }
  } else {
    for (float y : b.Pantographs)
      roof.Box({-0.95f, y - 0.95f, crown - 0.02f}, {0.95f, y + 0.95f, crown + 0.04f}, Paint::DarkSteel);
    // Resistor covers between the pantographs and a bus bar on insulators joining them.
    if (b.Pantographs.size() >= 2) {
      const auto [lo, hi] = std::minmax_element(b.Pantographs.begin(), b.Pantographs.end());
      if (*hi - *lo > 3.0f)
        roof.Box({-0.7f, *lo + 1.3f, crown - 0.02f}, {0.7f, *hi - 1.3f, crown + 0.3f}, Paint::Grille, Paint::Grille);
      for (float y : {*lo + 1.0f, *hi - 1.0f})
        roof.Cylinder({0.85f, y, crown}, {0.85f, y, crown + 0.35f}, 0.05f, Paint::Insulator, 8);
      roof.Bar({0.85f, *lo + 1.0f, crown + 0.35f}, {0.85f, *hi - 1.0f, crown + 0.35f}, 0.04f, Paint::Brass);
    } else if (b.Pantographs.size() == 1) {
      const float y = b.Pantographs.front() + (b.Pantographs.front() > b.Middle ? -2.5f : 2.5f);
      roof.Box({-0.6f, y - 1.0f, crown - 0.02f}, {0.6f, y + 1.0f, crown + 0.3f}, Paint::Grille, Paint::Grille);
    }
  }
  return out;
}

}  // namespace demoworld::kit
