#pragma once
#include "data/tables.h"

class Player;

// Lookups the item screens share, made at the moment of asking.
// The Items row of an id; null without the row or the data manager.
const ItemEntity* ItemRowOf(int itemId);
// The hero of the running map (MainScene.player); null when there is none.
Player* SceneHero();
