#pragma once
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/analytics/AnalyticsRecorder.h"

namespace hd {

class World;

// Installs the three analytics services (GameplayAnalyticsService,
// AttributionService, EventLogService) in the world, each handing its calls
// to `sink`. The services keep the sink alive.
void InstallAnalyticsServices(World& world, std::shared_ptr<AnalyticsSink> sink);

// The game's set-up: the three services over one outbox file at outboxPath.
AnalyticsOutbox& InstallAnalytics(World& world, const std::string& outboxPath);

// For tests: the three services over a recorder.
AnalyticsRecorder& InstallAnalyticsRecorder(World& world);

// The outbox's place: "analytics-outbox.jsonl" in the save file's folder
// (the working folder when the save has no folder; "" when there is no save).
std::string OutboxPathBeside(const std::string& savePath);

}  // namespace hd
