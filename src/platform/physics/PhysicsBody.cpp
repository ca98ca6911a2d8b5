/*
 * Carries the calls on a body component over to its Bullet rigid body. The fields are the source
 * of truth for settings: setters write them and ask the service to refresh the body. Velocities
 * live in Bullet while the body is registered, and in the held fields otherwise. Forces and
 * torques need a registered, non-kinematic body and are dropped without one. Angular velocity is
 * in degrees per second on this side and in radians in Bullet.
 */
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"

namespace hd {

HD_COMPONENT(PhysicsBody, Component) {
  type.OnePerObject();
  type.Field("mass", &PhysicsBody::mass)
      .Field("drag", &PhysicsBody::drag)
      .Field("angularDrag", &PhysicsBody::angularDrag)
      .Field("useGravity", &PhysicsBody::useGravity)
      .Field("isKinematic", &PhysicsBody::isKinematic)
      .Field("freezeRotationX", &PhysicsBody::freezeRotationX)
      .Field("freezeRotationY", &PhysicsBody::freezeRotationY)
      .Field("freezeRotationZ", &PhysicsBody::freezeRotationZ)
      .Field("maxAngularVelocity", &PhysicsBody::maxAngularVelocity)
      .Method("SetKinematic", &PhysicsBody::SetKinematic)
      .Method("SetUseGravity", &PhysicsBody::SetUseGravity)
      .Method("WakeUp", &PhysicsBody::WakeUp);
}

namespace {

// The service and the Bullet body of a body that is in a physics world.
struct Live {
  PhysicsSystem* physics = nullptr;
  btRigidBody* body = nullptr;
  explicit operator bool() const { return body != nullptr; }
};

// Converts to false when there is no service or the service has no Bullet body for this component;
// physics may be set even then.
Live LiveOf(const PhysicsBody& b) {
  Live l;
  l.physics = PhysicsOf(b);
  l.body = l.physics ? l.physics->RigidBodyOf(b) : nullptr;
  return l;
}

}  // namespace

void PhysicsBody::OnEnable() {
  if (PhysicsSystem* p = PhysicsOf(*this)) p->AddBody(*this);
}

void PhysicsBody::OnDisable() {
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RemoveBody(*this);
}

Vec3 PhysicsBody::velocity() const {
  Live l = LiveOf(*this);
  return l ? FromBt(l.body->getLinearVelocity()) : heldVelocity_;
}

void PhysicsBody::SetVelocity(const Vec3& v) {
  Live l = LiveOf(*this);
  // Not in a physics world: the value is kept, and velocity() returns it until there is a Bullet
  // body to ask.
  if (!l) {
    heldVelocity_ = v;
    return;
  }
  if (isKinematic) return;
  // The factor works per axis, so an axis whose factor is 0 gets no speed.
  l.body->setLinearVelocity(ToBt(v) * l.body->getLinearFactor());
  // Bullet doesn't move a sleeping body, so a new speed has to wake it. Setting zero leaves a
  // sleeper asleep.
  if (!(v == Vec3::Zero())) l.body->activate(true);
}

Vec3 PhysicsBody::angularVelocity() const {
  Live l = LiveOf(*this);
  return l ? FromBt(l.body->getAngularVelocity()) * Mathf::Rad2Deg : heldAngularVelocity_;
}

void PhysicsBody::SetAngularVelocity(const Vec3& degreesPerSecond) {
  Live l = LiveOf(*this);
  if (!l) {
    heldAngularVelocity_ = degreesPerSecond;
    return;
  }
  if (isKinematic) return;
  // 180 degrees per second reaches Bullet as about 3.14 radians per second.
  l.body->setAngularVelocity(ToBt(degreesPerSecond * Mathf::Deg2Rad) * l.body->getAngularFactor());
  // Comes after the new spin is set, since it works on what the body now has.
  l.physics->ClampSpin(*this);
  if (!(degreesPerSecond == Vec3::Zero())) l.body->activate(true);
}

void PhysicsBody::SetMass(float m) {
  mass = m;
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RefreshBody(*this);
}

void PhysicsBody::SetDrag(float d) {
  drag = d;
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RefreshBody(*this);
}

void PhysicsBody::SetAngularDrag(float d) {
  angularDrag = d;
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RefreshBody(*this);
}

void PhysicsBody::SetUseGravity(bool on) {
  useGravity = on;
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RefreshBody(*this);
}

void PhysicsBody::SetKinematic(bool on) {
  // A real change in either direction drops the held velocities, so that a speed stored under the
  // old mode doesn't show up later. Setting the same value again keeps them.
  if (isKinematic != on) {
    heldVelocity_ = {};
    heldAngularVelocity_ = {};
  }
  isKinematic = on;
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RefreshBody(*this);
}

void PhysicsBody::SetFreezeRotation(bool x, bool y, bool z) {
  freezeRotationX = x;
  freezeRotationY = y;
  freezeRotationZ = z;
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RefreshBody(*this);
}

void PhysicsBody::AddForce(const Vec3& force, ForceMode mode) {
  Live l = LiveOf(*this);
  if (!l || isKinematic) return;
  // Fields written directly (mass, kinematic) are taken up first.
  l.physics->RefreshBody(*this);
  btRigidBody& rb = *l.body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    // Dividing by the inverse mass multiplies by the mass: for mass 2 the inverse is 0.5, and an
    // acceleration of 10 becomes a force of 20.
    case ForceMode::Acceleration: rb.applyCentralForce(f / rb.getInvMass()); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    // Added straight to the velocity, so the mass plays no part; the factor is applied by hand
    // because setLinearVelocity doesn't do it.
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
  }
  rb.activate(true);
}

void PhysicsBody::AddTorque(const Vec3& torque, ForceMode mode) {
  Live l = LiveOf(*this);
  if (!l || isKinematic) return;
  // As in AddForce, directly written fields come first, so that the inertia used below fits the
  // current mass.
  l.physics->RefreshBody(*this);
  btRigidBody& rb = *l.body;
  const btVector3 t = ToBt(torque);
  // Continuous torques accumulate in Bullet until the step; an angular
  // acceleration becomes the torque the body's inertia needs for it.
  auto inertiaTimes = [&rb](const btVector3& alpha) {
    const btMatrix3x3& inv = rb.getInvInertiaTensorWorld();
    // A zero inverse inertia on one axis is enough to make the matrix impossible to invert; the
    // torque is then zero on all axes.
    return inv.determinant() != 0 ? inv.inverse() * alpha : btVector3(0, 0, 0);
  };
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Acceleration: rb.applyTorque(inertiaTimes(t)); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
  }
  // Only these two modes change the spin at once. The other two just add to the torque for the
  // coming step, so there is nothing to clamp yet.
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) l.physics->ClampSpin(*this);
  rb.activate(true);
}

// False for a kinematic body and for one that isn't in a physics world.
bool PhysicsBody::IsSleeping() const {
  Live l = LiveOf(*this);
  return l && !isKinematic && l.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::WakeUp() {
  if (Live l = LiveOf(*this); l && !isKinematic) l.body->activate(true);
}

}  // namespace hd

