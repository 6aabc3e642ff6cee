#pragma once

namespace engine {
class World;
}  // namespace engine

// The development scene "DevPopups": opens each generic window from a toolbar,
// in the languages, with a button to switch (needs RegisterUiTemplates).
void RegisterDevPopupsScene(engine::World& world);
