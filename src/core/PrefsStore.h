#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd {

// The persistent integer key-value store. Keys are arbitrary strings; values 32-bit signed.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual bool Has(std::string_view key) const = 0;
  virtual int32_t Get(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual void Set(std::string_view key, int32_t value) = 0;
  virtual void Delete(std::string_view key) = 0;
  // Makes every set and delete since the last flush durable. False when the write failed (the change stays pending and is retried by the next flush).
  virtual bool Flush() = 0;
  // Every key with its current value, flushed or not, sorted by key (for reports and tools).
  virtual std::vector<std::pair<std::string, int32_t>> All() const = 0;
};

}  // namespace hd
