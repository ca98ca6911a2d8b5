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
class TemplateLibrary final : public TemplateSource {
 public:
  explicit TemplateLibrary(ContentFolder content) : content_(std::move(content)) {}

  TemplateLookup FindTemplate(std::string_view name, std::vector<std::string>& chain) override;
  TemplateLookup FindTemplate(std::string_view name) {
    std::vector<std::string> chain;
    return FindTemplate(name, chain);
  }

  const ContentFolder& content() const { return content_; }

 private:
  const ContentFolder content_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const ScenePlan>> plans_;
};

}  // namespace hd
