#pragma once
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace hd {

namespace check {
class CheckedFile;
}

// hoverdig --check: reads every scene of the build list, every template
// and every sample, makes their objects without waking them (no frame
// runs), and finds every problem, each as one line
//   "<file>: <json path>: <what is wrong> (<what was expected>)".
// The loader's own faults come first for each file (it goes on past each
// one), then the content's rules: materials, meshes, sprites, sound and
// animation clips, and the game's rules on tiers, prices, the museum and
// the save manager's registries.
class ContentCheck {
 public:
  explicit ContentCheck(std::filesystem::path contentDir);
  ~ContentCheck();
  ContentCheck(const ContentCheck&) = delete;
  ContentCheck& operator=(const ContentCheck&) = delete;

  void Run();

  // Every problem once, grouped by file in the order the files were checked.
  const std::vector<std::string>& lines() const { return lines_; }
  bool clean() const { return lines_.empty(); }
  // "content check: ..." with the counts of problems and files.
  std::string Summary() const;

 private:
  void Load();
  void Learn();
  void ApplyRules();
  void Note(std::string line);
  void Sort();

  std::filesystem::path dir_;
  std::vector<std::unique_ptr<check::CheckedFile>> files_;
  std::vector<std::string> order_;  // file names in checking order
  std::vector<std::string> lines_;
  int scenes_ = 0, templates_ = 0, samples_ = 0;
  struct Facts;
  std::unique_ptr<Facts> facts_;
};

// Runs the check and prints its lines and the summary: 0 when the content
// is clean, 1 when anything was found.
int RunContentCheck(const std::string& contentDir, std::ostream& out);

}  // namespace hd
