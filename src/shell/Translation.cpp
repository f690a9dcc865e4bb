/*
 * Chooses between English and Portuguese text from the device's language code. A label takes its
 * text once, in OnStart, while catalogue titles are translated whenever a caller asks; both rely
 * on the same language test.
 */
#include "shell/Translation.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <utility>

namespace leapling {

void Translation::Reflect(TypeBuilder<Translation>& type) {
    type.Field("EnglishText", &Translation::EnglishText).Field("PortugueseText", &Translation::PortugueseText);
}

bool Translation::IsPortuguese(const std::string& language) {
    // The separator is required, so "pt-BR" and "pt_PT" match but a longer code that merely begins
    // with "pt" does not.
    return language == "pt" || language.starts_with("pt-") || language.starts_with("pt_");
}

const std::string& Translation::TextFor(const std::string& language) const {
    return IsPortuguese(language) ? PortugueseText : EnglishText;
}

std::string Translation::CatalogueTitle(const std::string& title, const std::string& language) {
    if (!IsPortuguese(language)) return title;
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"WORLD", "MUNDO"}, {"BOSS", "CHEFE"}, {"LEVEL ", "NÍVEL "}};
    for (const auto& [english, portuguese] : kWords) {
        // Whole titles, or the word before a level's number.
        if (title == english || (english.ends_with(' ') && title.starts_with(english))) {
            // For "LEVEL 2" the six characters of "LEVEL " are replaced and "2" is kept; for a
            // whole title the remainder is empty.
            return std::string(portuguese) + title.substr(english.size());
        }
    }
    return title;
}

void Translation::OnStart() {
    if (Text* label = GetObject().GetComponent<Text>()) label->text = TextFor(GetEngine().GetDevice().language);
}

}  // namespace leapling
