#pragma once
#include <atomic>

#include "core/SceneManager.h"

namespace hd {

// The progress of one background load: the worker writes progress while it
// reads; the main thread sets the rest when the scene is placed or fails.
class SceneLoadState final : public AsyncLoad {
 public:
  float progress() const override { return progressValue.load(std::memory_order_relaxed); }
  bool isDone() const override { return done.load(); }
  bool ok() const override { return !failed.load(); }  // true while running and once placed

  std::atomic<float> progressValue{0};
  std::atomic<bool> done{false};
  std::atomic<bool> failed{false};
};

}  // namespace hd
