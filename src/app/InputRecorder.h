#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "app/InputScript.h"
#include "core/Input.h"

namespace hd {

// --record: every event fed to the input service (by the window, a script
// or anything else), labelled with the frame before which it reached the
// service, written as it comes as an input script. The header names the
// seed, the scene and the build's version; the last line the frames run,
// so that --replay runs the same frames with the same input.
class InputRecorder final : public InputObserver {
 public:
  // False, with `error`, when the file cannot be written.
  bool Open(const std::string& path, const ScriptHeader& header, const std::string& saveNote, std::string& error);
  // The frame the events fed from now on come before.
  void SetFrame(int64_t frame) { frame_ = frame; }
  // Ends the recording: the frames the run lasted. False when the file could not be written.
  bool Finish(int64_t frames, std::string& error);

  void OnPointerDown(Vec2 position) override;
  void OnPointerMove(Vec2 position) override;
  void OnPointerUp() override;
  void OnKey(std::string_view name, bool down) override;
  void OnPause(bool paused) override;
  // The screen's size from the current frame on.
  void OnScreen(Vec2 size);

 private:
  void Write(ScriptEvent e);

  std::ofstream out_;
  std::string path_;
  int64_t frame_ = 0;
  int skipped_ = 0;  // keys no script line can name
};

}  // namespace hd
