/*
 * Turns names found in game data into file paths below one root folder. A name first passes a
 * check of its text, then the joined path is resolved through links and compared with the root.
 * ResolveTemplate adds a stricter character check and then goes through Resolve, so both routes
 * share the same tests. On failure the output path is left untouched and the reason is given.
 */
#include "platform/scene/ContentFolder.h"

#include <system_error>

#include "core/Excerpt.h"

namespace hd {
namespace fs = std::filesystem;

namespace {

// Bounded: the value comes from a file and may be huge.
std::string Quoted(std::string_view s) { return QuotedExcerpt(s); }

// Spelled out as ASCII ranges, so the answer does not depend on the locale.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// A relative path made of plain segments: no root, no "..", no ".", no empty part.
bool IsPlainRelative(std::string_view path, bool strictNames, std::string& why) {
  if (path.empty()) {
    why = "the name is empty";
    return false;
  }
  // A leading '/' must be refused before joining: appending an absolute path to the root would
  // replace the root.
  if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    why = Quoted(path) + " must be a path relative to the content folder, with '/' between parts";
    return false;
  }
  size_t start = 0;
  // Runs while start equals the size, so that a trailing '/' is caught: for "a/" the second round
  // starts at 2 and finds an empty part. For "a" start becomes 2, past the size of 1, and the loop
  // ends.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") {
      why = Quoted(path) + " leaves the content folder or has an empty part";
      return false;
    }
    if (strictNames)
      for (char c : part)
        if (!IsNameChar(c)) {
          why = Quoted(path) + " may only use letters, digits, '_', '-', '.' and '/'";
          return false;
        }
    start = slash + 1;
  }
  return true;
}

// Lexical checks cannot see links: the resolved file must still be inside.
bool StaysInside(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  // The weak form accepts a file that does not exist yet; an error in resolving counts as outside.
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(file, ec);
  if (ec) return false;
  // Compares whole path parts, not characters, so a sibling "content2" does not pass as being
  // inside "content".
  auto ri = r.begin();
  auto fi = f.begin();
  for (; ri != r.end(); ++ri, ++fi)
    if (fi == f.end() || *ri != *fi) return false;
  return true;
}

}  // namespace

ContentFolder::ContentFolder(fs::path root) : root_(std::move(root)) {}

bool ContentFolder::Resolve(std::string_view relative, fs::path& out, std::string& why) const {
  if (!IsPlainRelative(relative, false, why)) return false;
  fs::path file = root_ / fs::path(std::string(relative));
  if (!StaysInside(root_, file)) {
    why = Quoted(relative) + " leads outside the content folder";
    return false;
  }
  out = std::move(file);
  return true;
}

bool ContentFolder::ResolveTemplate(std::string_view name, fs::path& out, std::string& why) const {
  if (!IsPlainRelative(name, true, why)) {
    why = "bad template name: " + why;
    return false;
  }
  std::string relative = "resources/";
  relative.append(name).append(".json");
  return Resolve(relative, out, why);
}

std::string ContentFolder::DisplayName(const fs::path& file) const {
  std::error_code ec;
  const fs::path rel = fs::relative(file, root_, ec);
  // A relative path that begins with ".." lies outside the folder, and the path is then shown as
  // it was given.
  if (!ec && !rel.empty() && *rel.begin() != "..") return rel.generic_string();
  return file.generic_string();
}

}  // namespace hd
