/*
 * Registers the sprite renderer's five fields with the reflection builder, each under the same
 * name as its C++ member.
 */
#include "engine/render/SpriteRenderer.h"

namespace leapling {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace leapling
