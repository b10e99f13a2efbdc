#pragma once
// Registering the sections of an electric unit whose sections each have a body model of their own
// and share one body texture. Window thread, at load.
#include <cstdint>
#include <span>
#include <string>

// A section: its battery and charger elements, its body model (a file of the numbered folder),
// its pantograph element and the pantograph cylinder's air volume, and the pantograph's icon on
// the plan.
struct UnitSectionRow {
  std::uint32_t Battery, Charger;
  const char* Body;
  std::uint32_t Pantograph, Cylinder;
  std::int16_t IconX, IconY;
};

// Adds the sections in turn, each body loaded from `folder` + Body. Every section wears the texture
// of section 1, loaded from `folder` + `texture` (the same handle, even a failed one); the
// pantograph icons are drawn at `iconScale`.
void RegisterUnitSections(std::span<const UnitSectionRow> sections, const std::string& folder, const char* texture,
                          float iconScale);
