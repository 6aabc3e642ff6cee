#include "ui/item_ui_templates.h"

#include "engine/world.h"

// Filled in below, with the templates.
void RegisterItemUiTemplates(engine::World&) {}
