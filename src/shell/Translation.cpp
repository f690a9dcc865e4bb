#include "shell/Translation.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace leapling {

void Translation::Reflect(TypeBuilder<Translation>& type) {
    type.Field("EnglishText", &Translation::EnglishText).Field("PortugueseText", &Translation::PortugueseText);
}

bool Translation::IsPortuguese(const std::string& language) {
    return language == "pt" || language.starts_with("pt-") || language.starts_with("pt_");
}

const std::string& Translation::TextFor(const std::string& language) const {
    const bool portuguese = IsPortuguese(language);
    return portuguese ? PortugueseText : EnglishText;
}

void Translation::OnStart() {
    if (Text* label = GetObject().GetComponent<Text>()) label->text = TextFor(GetEngine().GetDevice().language);
}

}  // namespace leapling
