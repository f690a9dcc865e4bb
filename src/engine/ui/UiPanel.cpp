/*
 * Tells UiSystem when the panel is enabled or disabled; it registers no fields of its own.
 */
#include "engine/ui/UiPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace leapling {

void UiPanel::Reflect(TypeBuilder<UiPanel>&) {}

void UiPanel::OnEnable() { GetEngine().GetUi().OpenPanel(*this); }

void UiPanel::OnDisable() { GetEngine().GetUi().ClosePanel(*this); }

}  // namespace leapling
