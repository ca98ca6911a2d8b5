#pragma once
#include "core/Component.h"

namespace hd {

// Stands in for a level's goal in a level scene that has no dig site yet:
// the goal counts as met when the scene starts, so the next-level button
// shows and the level cycle can be played through end to end. A filled
// level scene drops it; its museum shows the button instead.
class PlaceholderLevel : public Behaviour {
 public:
  void Start() override;
};

}  // namespace hd
