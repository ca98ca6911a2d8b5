#include "app/FrameRunner.h"

#include "app/InputRecorder.h"
#include "core/World.h"

#if HD_HAS_INPUT
#include "core/Input.h"
#endif

namespace hd {

void FeedScriptEvent(World& world, const ScriptEvent& e) {
  if (e.kind == ScriptEvent::Kind::Screen) {
    // Only a change: the same size again keeps the safe area the run was given.
    if (!(world.screenSize == e.position)) world.SetScreenSize(e.position);
    return;
  }
  const bool pause = e.kind == ScriptEvent::Kind::Pause || e.kind == ScriptEvent::Kind::Resume;
#if HD_HAS_INPUT
  // The same path as the window's: a pause also lets go of the pointer.
  if (Input* input = world.Get<Input>()) {
    switch (e.kind) {
      case ScriptEvent::Kind::Down: input->FeedPointerDown(e.position); break;
      case ScriptEvent::Kind::Move: input->FeedPointerMove(e.position); break;
      case ScriptEvent::Kind::Up: input->FeedPointerUp(); break;
      case ScriptEvent::Kind::Key: input->FeedKey(e.key, e.keyDown); break;
      case ScriptEvent::Kind::Pause: input->FeedPause(world, true); break;
      case ScriptEvent::Kind::Resume: input->FeedPause(world, false); break;
      case ScriptEvent::Kind::Screen: break;
    }
    return;
  }
#endif
  if (pause) world.SetPaused(e.kind == ScriptEvent::Kind::Pause);
}

FrameRunner::FrameRunner(World& world, const InputScript& script, InputRecorder* recorder)
    : world_(world), script_(script), recorder_(recorder) {
  if (recorder_) recorder_->SetFrame(0);
}

void FrameRunner::RunFrame() {
  if (recorder_) recorder_->SetFrame(frame_);
  const auto& events = script_.events;
  while (next_ < events.size() && events[next_].frame <= frame_) FeedScriptEvent(world_, events[next_++]);
  if (recorder_ && (frame_ == 0 || !(world_.screenSize == recordedScreen_))) {
    recorder_->OnScreen(world_.screenSize);
    recordedScreen_ = world_.screenSize;
  }
  // Whatever is fed from here on is latched by the next frame.
  if (recorder_) recorder_->SetFrame(frame_ + 1);
  if (!world_.paused()) world_.Tick(kFrame);
  ++frame_;
}

}  // namespace hd
