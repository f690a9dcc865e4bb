#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace leapling {

class Image;
class SceneObject;
class Text;
class Sprite;

// Small null-safe operations on the interface's widgets: the hub's references may be left empty by a scene
// that has no such widget.
namespace InterfaceWidgets {

void SetShown(const Ref<SceneObject>& object, bool shown);
// The group of a label: its parent, holding the label and its icon.
void SetGroupShown(const Ref<Text>& label, bool shown);
void SetText(const Ref<Text>& label, std::string text);
// Every place that shows a setting's state shows the same icon.
void ShowIcon(const std::vector<Ref<Image>>& images, const Sprite& icon);
void MakeInteractable(const Ref<SceneObject>& object);

}  // namespace InterfaceWidgets

}  // namespace leapling
