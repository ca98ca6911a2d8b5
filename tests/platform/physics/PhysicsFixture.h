// A headless world with the physics service, and helpers that build the
// small scenes of these tests in code.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Physics.h"
#include "core/World.h"
#include "platform/physics/InstallPhysics.h"

namespace hd::test {

// Writes every physics callback its object receives as "<object>.<event>:<other>".
struct ContactRecorder : Behaviour {
  std::vector<std::string>* log = nullptr;
  void Note(const char* what, Collider& other) {
    if (log) log->push_back(object()->name + "." + what + ":" + other.object()->name);
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(Collider& other) override { Note("hit", other); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    Physics::gravity = {0, -9.81f, 0};
    Physics::queriesHitTriggers = true;
    world.SetFixedDeltaTime(0.02f);
    InstallPhysics(world);
  }

  SceneObject* Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3::One(),
                   bool trigger = false, int layer = 0) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(position);
    o->SetLayer(layer);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }

  // A sphere with a dynamic body (or static with withBody false).
  SceneObject* Ball(const std::string& name, const Vec3& position, float radius = 0.5f, bool withBody = true) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(position);
    if (withBody) o->AddComponent<PhysicsBody>();
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o;
  }

  ContactRecorder* Record(SceneObject* o) {
    auto* r = o->AddComponent<ContactRecorder>();
    r->log = &log;
    return r;
  }

  // n whole physics steps (one per frame).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Tick(world.fixedDeltaTime());
  }

  // How many times `entry` is in the log.
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : log) n += e == entry;
    return n;
  }

  World world;
  std::vector<std::string> log;
};

}  // namespace hd::test
