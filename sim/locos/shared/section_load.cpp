/*
 * Appends one section per table row to the shared section table, then fills in the models, the
 * pantograph ids and the icon, which the adding call does not take.
 */
#include "sim/locos/shared/section_load.h"

#include "sim/core/resources.h"
#include "sim/core/resources_engine.h"
#include "sim/core/running_gear.h"

void RegisterUnitSections(std::span<const UnitSectionRow> sections, const std::string& folder, const char* texture,
                          float iconScale) {
  for (const UnitSectionRow& k : sections) {
    AddLocoSection(2, k.Battery, k.Charger, 5760000, 0, 0);
    // The count is read after the add, so it indexes the new record.
    TLocoSection& s = LocoSections[static_cast<std::size_t>(LocoSectionCount)];
    s.BodyModel = static_cast<std::int32_t>(EngineLoadModel(folder + k.Body));
    // The file is read only for section 1; with three rows, sections 2 and 3 copy its handle.
    s.BodyTexture = LocoSectionCount == 1 ? static_cast<std::int32_t>(LoadTextureByExt(folder + texture, 0, NoColorKey))
                                          : LocoSections[1].BodyTexture;
    s.SectionParam5 = k.Pantograph;
    s.PantographVolumeId = k.Cylinder;
    s.PantographSymbols[0].X = k.IconX;
    s.PantographSymbols[0].Y = k.IconY;
    s.PantographSymbols[0].Scale = iconScale;
  }
}
