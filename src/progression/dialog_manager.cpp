#include "progression/dialog_manager.h"

#include "engine/singleton.h"
#include "engine/world.h"

engine::Ref<DialogManager> DialogManager::instance;

DialogManager* DialogManager::Instance() { return engine::FindOrCreateInstance(instance, "DialogManager"); }

void DialogManager::Awake() {
  if (!dialogHolder) dialogHolder = engine::GameObject::Find("DialogHolder");
}

void DialogManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

// Least: the dialog panel is filled in below.
void DialogManager::ShowDialog(const std::string&, int) {}
