/*
 * Wraps another PrefsStore so that a flush after a change also has the page copy the save. Reads
 * go straight to the inner store; Set and Delete also raise a flag, which the next successful
 * flush uses up.
 */
#include "platform/web/BrowserSave.h"

#include <emscripten.h>

#include <string>

namespace hd {
namespace {

class BrowserSaveStore final : public PrefsStore {
 public:
  explicit BrowserSaveStore(std::unique_ptr<PrefsStore> inner) : inner_(std::move(inner)) {}

  bool Has(std::string_view key) const override { return inner_->Has(key); }
  int32_t Get(std::string_view key, int32_t defaultValue) const override { return inner_->Get(key, defaultValue); }
  void Set(std::string_view key, int32_t value) override {
    inner_->Set(key, value);
    changed_ = true;
  }
  void Delete(std::string_view key) override {
    inner_->Delete(key);
    changed_ = true;
  }
  std::vector<std::pair<std::string, int32_t>> All() const override { return inner_->All(); }

 protected:
  bool FlushNow() override {
    // A failed inner flush leaves the flag raised, so a later flush that succeeds still starts the
    // copy.
    if (!inner_->Flush()) return false;
    if (changed_) {
      changed_ = false;
      EM_ASM({ Module['syncSave'](); });
    }
    return true;
  }

 private:
  std::unique_ptr<PrefsStore> inner_;
  bool changed_ = false;
};

}  // namespace

std::unique_ptr<PrefsStore> KeepInBrowser(std::unique_ptr<PrefsStore> store) {
  return std::make_unique<BrowserSaveStore>(std::move(store));
}

}  // namespace hd
