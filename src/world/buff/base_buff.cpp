#include "world/buff/base_buff.h"

#include "engine/ui/ui.h"

void BaseBuff::Awake() {}

// Least bodies: the countdown, the saved record and the end are filled in below.
void BaseBuff::Init(int, std::string, float, engine::SpritePtr) {}
engine::SpritePtr BaseBuff::GetBuffBackground(const std::string&) const { return nullptr; }
void BaseBuff::Execute() {}
void BaseBuff::DeActivation() { ended_ = true; }
void BaseBuff::ClickBuff() {}
engine::Routine BaseBuff::Activation() { co_return; }
