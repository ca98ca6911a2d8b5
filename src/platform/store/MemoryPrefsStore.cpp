/*
 * Keeps preferences in an ordered in-memory map, so a flush has nothing to write.
 */
#include "platform/store/PrefsStores.h"

namespace hd {

bool MemoryPrefsStore::Has(std::string_view key) const { return values.find(key) != values.end(); }

int32_t MemoryPrefsStore::Get(std::string_view key, int32_t defaultValue) const {
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void MemoryPrefsStore::Set(std::string_view key, int32_t value) {
  // Looked up by view first, so a key string is built only for a new entry.
  auto it = values.find(key);
  if (it == values.end())
    values.emplace(std::string(key), value);
  else
    it->second = value;
}

void MemoryPrefsStore::Delete(std::string_view key) {
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
}

bool MemoryPrefsStore::FlushNow() { return true; }

// A copy in key order, unaffected by later changes.
std::vector<std::pair<std::string, int32_t>> MemoryPrefsStore::All() const {
  return {values.begin(), values.end()};
}

}  // namespace hd
