#include "world/vfx/damage_text.h"

// Least bodies: the floating texts are filled in below.
void DamageText::Awake() {}
void DamageText::Start() {}
void DamageText::Update() {}
