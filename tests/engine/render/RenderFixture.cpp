/*
 * Builds an engine, an offscreen device and a renderer tied to both, then puts a camera and
 * sprites into the engine's world for tests to draw. Draw copies the device's pixels into a buffer
 * that Pixel reads, so a change to the scene shows only after the next Draw.
 */
#include "RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "support/TestEngine.h"

namespace leapling::test {

RenderFixture::RenderFixture() {
    TestEngineOptions options;
    options.assetsRoot = std::filesystem::path(__FILE__).parent_path() / "fixtures";
    options.project.pixelsPerUnit = 4.0f;
    options.project.qualityPresets = {{"Very Low", 0.125f}, {"Low", 0.25f}, {"Medium", 0.5f}, {"High", 1.0f}};
    engine = MakeEngine(std::move(options));
    device = SdlRenderDevice::CreateOffscreen({32, 32});
    renderer = std::make_unique<Renderer>(*engine, *device);
}

RenderFixture::~RenderFixture() = default;

SceneObject& RenderFixture::Camera(Vector3 position) {
    SceneObject& object = engine->GetWorld().CreateObject("Camera");
    object.GetTransform().SetPosition(position);
    auto& camera = object.AddComponent<leapling::Camera>();
    camera.orthographicSize = 2.0f;
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return object;
}

SceneObject& RenderFixture::SpriteObject(const std::string& name, const std::string& sprite, Vector3 position) {
    SceneObject& object = engine->GetWorld().CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<SpriteRenderer>().sprite = Sprite(sprite);
    return object;
}

void RenderFixture::Draw() {
    renderer->Draw(engine->GetWorld());
    pixels = device->ReadPixels();
}

// Rows are stored from the top, 32 pixels each, so (13, 18) is index 18 * 32 + 13 = 589. Before
// the first Draw the buffer is empty and at() throws.
uint32_t RenderFixture::Pixel(int x, int y) const { return pixels.at(static_cast<size_t>(y * 32 + x)); }

}  // namespace leapling::test
