#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class SceneObject;
class World;
class Collider;
struct ComponentType;

// Anything attached to a scene object. The world calls the lifecycle hooks:
// Awake once when the object is first active, OnEnable / OnDisable as the
// component becomes live or stops being live, Start once before its first
// frame, OnDestroy when it is freed.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject* object() const { return object_; }
  World& world() const;
  const ComponentType* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  // The hooks its type overrides (TickBits in TypeDesc.inl); 0 for a plain component.
  unsigned hookMask() const { return tickMask_; }

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class World;
  friend void InitComponentType(Component&, const ComponentType*, unsigned);

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  unsigned tickMask_ = 0;
  int32_t tickIndex_[3] = {-1, -1, -1};
  bool enabled_ = true;
  bool live_ = false;      // OnEnable ran and OnDisable has not since
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool destroyed_ = false;  // OnDestroy has run
};

// A component with per-frame hooks, physics callbacks and timed sequences.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Runs the sequence's first step now; the rest follows on later frames.
  // Switching this behaviour's object off or destroying it ends the sequence.
  SequenceHandle StartSequence(TimedSequence sequence);
  void StopSequence(SequenceHandle& handle);
  void StopAllSequences();
  // Calls the bindable method `method` of this behaviour after `delaySeconds` of game clock.
  void Invoke(std::string_view method, float delaySeconds);
  // Cancels every pending Invoke of this behaviour.
  void CancelInvoke();

 private:
  std::vector<SequenceHandle> invokes_;
};

}  // namespace hd
