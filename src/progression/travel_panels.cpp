#include "progression/travel_panels.h"

#include "engine/world.h"

// Filled in below, with the templates.
void RegisterTravelPanels(engine::World&) {}
