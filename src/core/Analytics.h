#pragma once
#include <map>
#include <string>
#include <string_view>

namespace hd {

// The three outside analytics services the game reports progress to, each a
// world service (world.Get<GameplayAnalyticsService>() and so on; null when
// none is installed). Every call is fire-and-forget: it returns at once,
// gives nothing back and never stops the game, whatever becomes of the event.

enum class ProgressionStatus { Start, Complete };

// Progression (a level started or completed) and free-form design events.
class GameplayAnalyticsService {
 public:
  virtual ~GameplayAnalyticsService() = default;
  virtual void Initialize() = 0;
  // `progression` is the level's text, e.g. "3".
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
  // `eventId` has colon-separated parts, e.g. "Upgrade:Level3:Power:2".
  virtual void DesignEvent(std::string_view eventId) = 0;
};

// Named events with text parameters.
class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void TrackEvent(std::string_view eventName, const std::map<std::string, std::string>& values) = 0;
};

// Predefined events with named integer parameters.
class EventLogService {
 public:
  virtual ~EventLogService() = default;
  // The predefined event sent when a level is completed.
  static constexpr std::string_view kLevelCompleted = "level_completed";
  virtual void LogEvent(std::string_view eventName, const std::map<std::string, int>& parameters) = 0;
};

}  // namespace hd
