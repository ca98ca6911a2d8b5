#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace hd {

// The game's content/ folder: scenes by relative path, templates by name.
// Names and paths that come from files (build.json, "template" entries,
// LoadResource calls) are checked so that none can reach outside it.
class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // A file under the folder named by a relative path such as
  // "scenes/boot.json". False, with the reason, when the path is absolute,
  // climbs out ("..") or (through a link) ends up outside the folder.
  bool Resolve(std::string_view relative, std::filesystem::path& out, std::string& why) const;
  // resources/<name>.json; a name is one or more segments of letters,
  // digits, '_', '-' or '.' joined by '/', none of them "." or "..".
  bool ResolveTemplate(std::string_view name, std::filesystem::path& out, std::string& why) const;

  // How a file is named in messages: relative to the folder when inside it.
  std::string DisplayName(const std::filesystem::path& file) const;

 private:
  std::filesystem::path root_;
};

}  // namespace hd
