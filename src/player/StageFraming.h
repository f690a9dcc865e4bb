#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// On a camera that frames a fixed stage (the skin selection's row of pedestals): keeps `viewWidth` world units in
// view on any screen shape. A screen narrower than the stage (4:3) shows more above and below instead of cutting
// the stage's ends off; a wider one keeps the camera's own size.
class StageFraming : public Component {
public:
    float viewWidth = 0.0f;

    static void Reflect(TypeBuilder<StageFraming>& type);

    void OnStart() override;
    void OnFrame() override;

private:
    float designSize_ = 0.0f;
};

}  // namespace leapling
