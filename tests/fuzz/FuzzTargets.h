#pragma once

#include <cstddef>
#include <cstdint>

namespace leapling::fuzz {

// Loads bytes as a Tiled map / a prefab file into a fresh engine. Content errors are expected and swallowed;
// anything else (a crash, a sanitizer report, another exception) is a bug.
void LoadMapBytes(const uint8_t* data, size_t size);
void LoadPrefabBytes(const uint8_t* data, size_t size);
// A tileset file (.tsj) that a small map's tile layer uses.
void LoadTilesetBytes(const uint8_t* data, size_t size);
// An animator file, played on an object with a child and animated fields while its parameters change.
void LoadAnimatorBytes(const uint8_t* data, size_t size);
// An input script, fed into a running engine frame by frame (at most a few hundred frames).
void LoadInputScriptBytes(const uint8_t* data, size_t size);
// A saved-state file: loaded, written back and loaded again, which must give the same store.
void LoadSavedStateBytes(const uint8_t* data, size_t size);

}  // namespace leapling::fuzz
