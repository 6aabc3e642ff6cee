#include "items/item_templates.h"

#include "engine/world.h"

// Filled in below, with the panel.
void RegisterItemTemplates(engine::World&) {}
