#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/ContentFolder.h"
#include "platform/scene/SceneReader.h"

namespace hd {

// Template plans by name (content/resources/<name>.json), each read once and
// shared. Safe to use from the loading thread and the main thread at once.
//
// Collecting (the content check): a template with faults is still handed
// out with what could be read, and its faults are kept, each template's once.
class TemplateLibrary final : public TemplateSource {
 public:
  explicit TemplateLibrary(ContentFolder content, ReadMode mode = ReadMode::FirstFault)
      : content_(std::move(content)), mode_(mode) {}

  TemplateLookup FindTemplate(std::string_view name, std::vector<std::string>& chain) override;
  TemplateLookup FindTemplate(std::string_view name) {
    std::vector<std::string> chain;
    return FindTemplate(name, chain);
  }

  const ContentFolder& content() const { return content_; }
  // Collecting: the faults of every template read so far, in reading order.
  std::vector<std::string> faults() const;

 private:
  const ContentFolder content_;
  const ReadMode mode_;
  std::vector<std::string> faults_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const ScenePlan>> plans_;
};

}  // namespace hd
