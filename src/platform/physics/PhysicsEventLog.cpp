/*
 * Counts each trigger and collision callback the object gets and, for all but the stays, passes it
 * to one helper that writes the log line.
 */
#include "platform/physics/PhysicsEventLog.h"

#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"

namespace hd {

HD_COMPONENT(PhysicsEventLog, Behaviour) { type.Field("logEvents", &PhysicsEventLog::logEvents); }

namespace {

void Note(const PhysicsEventLog& self, const char* what, const Collider& other) {
  // The counters are raised before this is called, so they keep running with logging off.
  if (!self.logEvents) return;
  // A collider without an object is logged as "?".
  Log::Info(self.object()->name + ": " + what + " " + (other.object() ? other.object()->name : std::string("?")));
}

}  // namespace

void PhysicsEventLog::OnTriggerEnter(Collider& other) {
  ++triggerEnters;
  Note(*this, "trigger enter", other);
}

void PhysicsEventLog::OnTriggerStay(Collider&) { ++triggerStays; }

void PhysicsEventLog::OnTriggerExit(Collider& other) {
  ++triggerExits;
  Note(*this, "trigger exit", other);
}

void PhysicsEventLog::OnCollisionEnter(Collider& other) {
  ++collisionEnters;
  Note(*this, "collision enter", other);
}

}  // namespace hd
