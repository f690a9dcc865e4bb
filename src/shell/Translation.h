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
};

}  // namespace leapling
