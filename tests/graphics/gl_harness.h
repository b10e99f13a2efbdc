#pragma once
// Shared helpers of the engine gl tests: the tests run inside the engine's init procedure.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gltest {

// The folder the engine runs in (its log is written there), fresh for the run.
const std::filesystem::path& WorkDir();
// Writes a file into the work folder.
void WriteFile(const std::string& name, const std::string& bytes);
// The engine log so far.
std::string EngineLog();
// Level 0 of a texture as RGBA bytes, with its real size.
std::vector<std::uint8_t> TexturePixels(std::uint32_t tex, int& width, int& height);
int TextureLevelWidth(std::uint32_t tex, int level = 0);
int TextureLevelHeight(std::uint32_t tex, int level = 0);
// Any GL error since the last call, as text (empty when none).
std::string GlErrors();

}  // namespace gltest
