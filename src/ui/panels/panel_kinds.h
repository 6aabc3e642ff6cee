#pragma once
#include "data/enums.h"

// Facility panels that serve more than one facility: the opener sets the kind
// right after creating the panel, before its Start, so the panel fills itself
// in Start. A panel class derives from its kind beside engine::Component.
class CraftPanelKind {
 public:
  virtual ~CraftPanelKind() = default;
  CraftType craftType = CraftType::Forge;
};

class ShopPanelKind {
 public:
  virtual ~ShopPanelKind() = default;
  ShopType shopType = ShopType::GeneralShop;
};
