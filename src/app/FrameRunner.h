#pragma once
#include <cstddef>

#include "app/InputScript.h"

namespace hd {

class InputRecorder;
class World;

// Runs the game frame after frame, each of 1/60 s: an input script's
// events of a frame are fed just before it, a paused game lets frames pass
// without moving, and a recorder (if any) labels what is fed with the
// frame that first sees it: before a frame, that frame; during one, the
// next. The screen's size is recorded at the start and at every change.
class FrameRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  FrameRunner(World& world, const InputScript& script, InputRecorder* recorder);

  void RunFrame();
  long long frame() const { return frame_; }  // frames run so far

 private:
  World& world_;
  const InputScript& script_;
  InputRecorder* recorder_;
  size_t next_ = 0;
  long long frame_ = 0;
  Vec2 recordedScreen_;  // the size last written to the recording
};

// Feeds one scripted event the way the window feeds the player's.
void FeedScriptEvent(World& world, const ScriptEvent& e);

}  // namespace hd
