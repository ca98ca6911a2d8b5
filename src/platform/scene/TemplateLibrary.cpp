#include "platform/scene/TemplateLibrary.h"

#include <algorithm>

namespace hd {

TemplateLookup TemplateLibrary::FindTemplate(std::string_view name, std::vector<std::string>& chain) {
  TemplateLookup out;
  const std::string key(name);
  if (std::find(chain.begin(), chain.end(), key) != chain.end()) {
    std::string loop;
    for (const std::string& c : chain) loop += c + " -> ";
    out.error = "template \"" + key + "\" uses itself (" + loop + key + ")";
    return out;
  }
  {
    std::lock_guard lock(mutex_);
    if (auto it = plans_.find(key); it != plans_.end()) {
      out.plan = it->second;
      return out;
    }
  }
  std::filesystem::path file;
  std::string why;
  if (!content_.ResolveTemplate(name, file, why)) {
    out.error = why;
    return out;
  }
  // Read without the lock: templates read templates, and a slow file must
  // not hold up the other thread. Two threads may read one file at once;
  // the first to finish is kept.
  chain.push_back(key);
  PlanResult read = ReadTemplatePlan(file, content_.DisplayName(file), *this, chain, mode_);
  chain.pop_back();
  // A file that is not there is the fault of the one naming it, not the file's.
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  if (!read.faults.empty() && exists) {
    std::lock_guard lock(mutex_);
    if (!plans_.count(key)) faults_.insert(faults_.end(), read.faults.begin(), read.faults.end());
  }
  if (!read.plan) {
    out.error = std::move(read.error);
    out.faultInFile = exists;
    if (!out.faultInFile) out.error = "no template \"" + key + "\" (" + out.error + ")";
    return out;
  }
  std::lock_guard lock(mutex_);
  auto [it, fresh] = plans_.emplace(key, std::move(read.plan));
  (void)fresh;
  out.plan = it->second;
  return out;
}

std::vector<std::string> TemplateLibrary::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

}  // namespace hd
