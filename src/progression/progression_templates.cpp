/*
 * Registers the dialog templates with the world it is given.
 */
#include "progression/progression_templates.h"

#include "progression/dialog_ui.h"

void RegisterProgressionTemplates(engine::World& world) { RegisterDialogTemplates(world); }
