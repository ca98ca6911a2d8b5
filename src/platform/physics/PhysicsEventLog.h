#pragma once
#include "core/Physics.h"

namespace hd {

// Counts (and, when `logEvents` is set, logs) the trigger and collision
// callbacks its object receives: sample scenes and debugging use it to show
// that contacts arrive. Stays are counted, never logged.
class PhysicsEventLog : public Behaviour {
 public:
  bool logEvents = true;  // scene data

  int triggerEnters = 0;
  int triggerStays = 0;
  int triggerExits = 0;
  int collisionEnters = 0;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(Collider& other) override;
};

}  // namespace hd
