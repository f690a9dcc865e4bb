#pragma once

#include <cstddef>
#include <cstdint>

namespace leapling::fuzz {

// Loads bytes as a Tiled map / a prefab file into a fresh engine. Content errors are expected and swallowed;
// anything else (a crash, a sanitizer report, another exception) is a bug.
void LoadMapBytes(const uint8_t* data, size_t size);
void LoadPrefabBytes(const uint8_t* data, size_t size);

}  // namespace leapling::fuzz
