/*
 * Connects the world's three analytics services to a single sink. Each adapter turns a service
 * call into an AnalyticsCall and hands it to Record; the adapters share ownership of the sink, so
 * it lives as long as one of them does. InstallAnalytics and InstallAnalyticsRecorder differ only
 * in the sink they create: a file or memory.
 */
#include "platform/analytics/InstallAnalytics.h"

#include <filesystem>
#include <utility>

#include "core/World.h"

namespace hd {
namespace {

// The adapters turn service calls into AnalyticsCalls. The local outbox
// needs no keys; a service that did would take them from settings.

class GameplayAnalyticsAdapter final : public GameplayAnalyticsService {
 public:
  explicit GameplayAnalyticsAdapter(std::shared_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {}
  void Initialize() override { sink_->Record(AnalyticsCall::Initialize()); }
  void ProgressionEvent(ProgressionStatus status, std::string_view progression) override {
    sink_->Record(AnalyticsCall::Progression(status, progression));
  }
  void DesignEvent(std::string_view eventId) override { sink_->Record(AnalyticsCall::Design(eventId)); }

 private:
  std::shared_ptr<AnalyticsSink> sink_;
};

class AttributionAdapter final : public AttributionService {
 public:
  explicit AttributionAdapter(std::shared_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {}
  void TrackEvent(std::string_view eventName, const std::map<std::string, std::string>& values) override {
    sink_->Record(AnalyticsCall::Attribution(eventName, values));
  }

 private:
  std::shared_ptr<AnalyticsSink> sink_;
};

class EventLogAdapter final : public EventLogService {
 public:
  explicit EventLogAdapter(std::shared_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {}
  void LogEvent(std::string_view eventName, const std::map<std::string, int>& parameters) override {
    sink_->Record(AnalyticsCall::EventLog(eventName, parameters));
  }

 private:
  std::shared_ptr<AnalyticsSink> sink_;
};

}  // namespace

void InstallAnalyticsServices(World& world, std::shared_ptr<AnalyticsSink> sink) {
  world.Set<GameplayAnalyticsService>(std::make_shared<GameplayAnalyticsAdapter>(sink));
  world.Set<AttributionService>(std::make_shared<AttributionAdapter>(sink));
  // Only the last adapter may take the pointer by move; an earlier move would leave the adapters
  // after it with a null sink.
  world.Set<EventLogService>(std::make_shared<EventLogAdapter>(std::move(sink)));
}

AnalyticsOutbox& InstallAnalytics(World& world, const std::string& outboxPath) {
  auto outbox = std::make_shared<AnalyticsOutbox>(outboxPath);
  // Taken before the move below, which leaves the local pointer empty. The returned reference owns
  // nothing, so it must not be used once the adapters are gone.
  AnalyticsOutbox& raw = *outbox;
  InstallAnalyticsServices(world, std::move(outbox));
  return raw;
}

AnalyticsRecorder& InstallAnalyticsRecorder(World& world) {
  auto recorder = std::make_shared<AnalyticsRecorder>();
  AnalyticsRecorder& raw = *recorder;
  InstallAnalyticsServices(world, std::move(recorder));
  return raw;
}

std::string OutboxPathBeside(const std::string& savePath) {
  // An empty path stays empty, which tells AnalyticsOutbox to keep nothing. Without this test the
  // result would be a bare file name in the working directory.
  if (savePath.empty()) return "";
  // For example, "saves/game.json" gives "saves/analytics-outbox.jsonl".
  return (std::filesystem::path(savePath).parent_path() / "analytics-outbox.jsonl").string();
}

}  // namespace hd
