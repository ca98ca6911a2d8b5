#pragma once
#include <memory>

#include "core/PrefsStore.h"

namespace hd {

// The save store in the browser. The store's file lives in the page's
// memory file system, in /save, a folder the page keeps in IndexedDB (read
// back before the game starts: page/pre.js). After every flush that wrote
// something the folder is copied on to IndexedDB, one copy at a time; a
// flush during a copy asks for one more when it ends. So the save is kept
// at the same moments as the desktop's file, and survives a reload.
std::unique_ptr<PrefsStore> KeepInBrowser(std::unique_ptr<PrefsStore> store);

// The folder kept in IndexedDB; the page mounts it.
inline constexpr const char* kBrowserSaveFolder = "/save";

}  // namespace hd
