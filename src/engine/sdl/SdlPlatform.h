#pragma once

#include "engine/core/DeviceInfo.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace leapling {

class Engine;
struct GameHooks;

// What differs between a desktop and a browser for the game in a window. The desktop's are in SdlPlatform.cpp, a
// browser's in browser/SdlPlatform.cpp; CMake builds one of them.
namespace SdlPlatform {

// SDL window flags beside the resizable window both have (a page's canvas follows the device pixel ratio).
uint32_t ExtraWindowFlags();

// What kind of device this is: a browser on a touch screen the size of a phone or tablet is a handheld.
DeviceKind Kind();

// Calls `frame` once a frame until it returns false. The desktop calls it back to back and returns at the end; a
// browser calls it from each animation frame and this returns at once, never to come back (everything the frames
// use must live on the heap, in `frame`). A page may also ask the game for its state and have it play an input
// script (see the browser's).
void RunFrames(Engine& engine, const GameHooks& game, std::function<bool()> frame);

// Waits until `due` when the game holds its own frame rate; false when it cannot. A browser never blocks: its
// animation frames keep the pace, and each frame moves the game on by its real length.
bool WaitUntil(std::chrono::steady_clock::time_point due);

}  // namespace SdlPlatform
}  // namespace leapling
