#pragma once
// Scenes: lists of placed models read from scene text files, drawn in one call and tested for box collisions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/include/vextrel_exports.h"

namespace vx {

// One "Entity()" block of a scene file.
struct SceneBlock {
  std::string Name;  // the model name without extension
  float X = 0, Y = 0, Z = 0;
  float Scale = 1;
};

// Reads every "Entity()" block: eight lines follow it, line 4 the model name, line 6 "x y z", line 8 the scale.
// A block cut short by the end of the file, or whose numbers do not read, is left out and described in
// `problems` (one line each, for the log).
std::vector<SceneBlock> ParseSceneText(std::string_view text, std::vector<std::string>* problems = nullptr);

struct TScene {
  int32_t Id = 0;
  std::vector<TSceneEntity> Entities;
};

// The scene list as it stands.
const std::vector<TScene>& Scenes();

// The entity's name as text.
std::string EntityName(const TSceneEntity& e);

// Shutdown: frees every scene; returns how many.
int32_t FreeAllScenes();

}  // namespace vx
