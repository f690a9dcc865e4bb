#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

namespace leapling {

// The two versions of the text of the label on the same object; the system language picks one before the first
// frame: Portuguese for a Portuguese system, English for any other.
class Translation : public Component {
public:
    std::string EnglishText;
    std::string PortugueseText;

    static void Reflect(TypeBuilder<Translation>& type);

    void OnStart() override;
    // The text for a system language ("pt", "pt-BR", "en", or empty when unknown).
    const std::string& TextFor(const std::string& language) const;

    static bool IsPortuguese(const std::string& language);
    // A title of the level catalogue as the player reads it. The catalogue keeps its English titles ("WORLD",
    // "LEVEL 2", "BOSS"), which stay the keys; a Portuguese system shows "MUNDO", "NÍVEL 2", "CHEFE".
    static std::string CatalogueTitle(const std::string& title, const std::string& language);
};

}  // namespace leapling
