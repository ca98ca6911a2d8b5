/*
 * Turns input events into lines of an input script as they happen. The handlers fill a ScriptEvent
 * and hand it to Write, which stamps it with the frame last given to SetFrame and puts its line in
 * the file. Open must come first, as it writes the header a replay takes its seed and scene from;
 * Finish adds the closing notes and closes the file.
 */
#include "app/InputRecorder.h"

namespace hd {

bool InputRecorder::Open(const std::string& path, const ScriptHeader& header, const std::string& saveNote,
                         std::string& error) {
  path_ = path;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = path + ": cannot write the recording";
    return false;
  }
  // The parser passes over these first two lines as plain comments: what stands before their first
  // colon is none of the keys HeaderLine accepts.
  out_ << "# hoverdig recording: replay it with  hoverdig --replay " << path << "  (add --headless for no window)\n"
       << "# It replays exactly from the same starting save: " << saveNote << "\n"
       << "# version: " << header.version << "\n";
  if (header.seed) out_ << "# seed: " << *header.seed << "\n";
  out_ << "# scene: " << header.scene << "\n";
  return static_cast<bool>(out_);
}

void InputRecorder::Write(ScriptEvent e) {
  e.frame = frame_;
  std::string line;
  if (FormatScriptEvent(e, line)) {
    out_ << line << "\n";
  } else {
    ++skipped_;  // a key the game reads by no name a line can hold
  }
}

void InputRecorder::OnPointerDown(Vec2 position) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Down;
  e.position = position;
  Write(e);
}

void InputRecorder::OnPointerMove(Vec2 position) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Move;
  e.position = position;
  Write(e);
}

void InputRecorder::OnPointerUp() {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Up;
  Write(e);
}

void InputRecorder::OnKey(std::string_view name, bool down) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Key;
  e.key = std::string(name);
  e.keyDown = down;
  Write(e);
}

void InputRecorder::OnPause(bool paused) {
  ScriptEvent e;
  e.kind = paused ? ScriptEvent::Kind::Pause : ScriptEvent::Kind::Resume;
  Write(e);
}

void InputRecorder::OnScreen(Vec2 size) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Screen;
  e.position = size;
  Write(e);
}

bool InputRecorder::Finish(int64_t frames, std::string& error) {
  if (skipped_ > 0) out_ << "# " << skipped_ << " key events with a '#' in the key's name are not in this recording\n";
  out_ << "# frames: " << frames << "\n";
  // Flushed before the test, so that a failed write of lines still in the buffer is reported here.
  out_.flush();
  if (!out_) {
    error = path_ + ": cannot write the recording";
    return false;
  }
  out_.close();
  return true;
}

}  // namespace hd
