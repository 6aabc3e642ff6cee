#pragma once
#include <limits>

// How full the hero's bag is, in percent of the carrying capacity: the one
// rule of the over-weight buffs and the bag panel. Without a capacity an empty
// bag is 0 % and anything carried counts as over any limit (infinity).
inline double CarryLoadPercent(double carried, int capacity) {
  if (capacity <= 0) return carried > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return carried / capacity * 100.0;
}
