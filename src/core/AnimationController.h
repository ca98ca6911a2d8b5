#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimationClip.h"
#include "core/Component.h"

namespace hd {

// Scene-data records of a controller's graph.
struct AnimationParameter {
  std::string name;
  bool defaultValue = false;
};

struct AnimationState {
  std::string name;
  std::string clip;  // a clip of the controller; "" for a state that keys nothing
  float speed = 1;
};

// Moves from `from` ("" or "Any": from every other state) to `to` when the
// bool `parameter` equals `value` ("" as the parameter: no condition). At
// once, checked at the start of each frame; or, with hasExitTime, at the
// moment the pass of `from` reaches exitTime (0..1 of its clip), so that a
// swing finishes before the next state takes over. States switch without a
// blend; what the new clip does not key stays where it was.
struct AnimationTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
  bool hasExitTime = false;
  float exitTime = 1;
};

// Plays one state at a time of a small graph: bool parameters, states
// holding clips, transitions on the parameters. The animation system moves
// it on every frame, on the game clock times `speed` times the state's
// speed, keying objects below it and firing the clips' events. The graph is
// read on first use; call Rebuild after changing it later.
class AnimationController : public Component {
 public:
  std::vector<AnimationParameter> parameters;
  std::vector<AnimationClipData> clips;
  std::vector<AnimationState> states;  // the first is where it starts
  std::vector<AnimationTransition> transitions;
  float speed = 1;  // below 0 is taken as 0

  AnimationController();
  ~AnimationController() override;

  // An unknown name is warned about once and otherwise ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false for an unknown name
  // Switches to the state at once, from normalizedTime (0..1) of its clip;
  // events from that time on fire. There is one layer: 0 (or -1, the default).
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);

  std::string_view currentState() const;  // "" when there are no states
  bool IsInState(std::string_view name) const { return currentState() == name; }
  // Passes completed plus the fraction of the current one.
  float normalizedTime() const;
  void Rebuild();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct Runtime;  // the graph resolved to indices and the playback state
  Runtime& Built() const;
  void Advance(float dt);

  mutable std::unique_ptr<Runtime> rt_;
  bool advancing_ = false;  // an event handler is running: the graph must stay put
};

}  // namespace hd
