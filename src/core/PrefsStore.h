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
  // Makes every set and delete since the last flush durable. False when the
  // write failed (the change stays pending and is retried by the next flush).
  // Inside a Batch the flush is made when the batch ends, together with the
  // batch's other writes.
  bool Flush();
  // Every key with its current value, flushed or not, sorted by key (for reports and tools).
  virtual std::vector<std::pair<std::string, int32_t>> All() const = 0;

  // Writes from several places that belong together (the end of a level:
  // the next level's counters and the finished level's deletions) reach the
  // file in one flush, so that a crash sees all of them or none. Batches
  // nest; the outermost one flushes when it ends if any flush was asked for.
  class Batch {
   public:
    explicit Batch(PrefsStore& store) : store_(store) { ++store_.batches_; }
    ~Batch() {
      if (--store_.batches_ == 0 && store_.flushDue_) store_.Flush();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore& store_;
  };

 protected:
  // The flush itself: every pending change, durable at once.
  virtual bool FlushNow() = 0;

 private:
  int batches_ = 0;
  bool flushDue_ = false;
};

inline bool PrefsStore::Flush() {
  if (batches_ > 0) {
    flushDue_ = true;
    return true;
  }
  flushDue_ = false;
  return FlushNow();
}

}  // namespace hd
