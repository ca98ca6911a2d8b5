// Linked programs kept on disk: a program comes back linked for the same
// sources, never for others, and a damaged or refused file is passed over
// (the program is compiled and the file written again).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CacheFolder.h"
#include "RenderTestSupport.h"
#include "platform/render/RenderCache.h"
#include "platform/render/Gl.h"
#include "platform/render/ProgramCache.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

const char* const kVertex = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
const char* const kFragment = "uniform vec4 uTint;\nout vec4 fragColor;\nvoid main() { fragColor = uTint; }\n";

TEST(ProgramCache, AProgramComesBackForItsOwnSourcesAndADamagedOrRefusedFileIsPassedOver) {
  CacheFolder folder("HD_RENDER_CACHE", "hd_program_cache");
  World world;
  std::string error;
  std::unique_ptr<WindowFrontEnd> frontEnd = OffscreenFrontEnd(world, 16, 16, error);
  if (!frontEnd) {
    GTEST_SKIP() << "no OpenGL context here: " << error;
  }
  const uint64_t key = ProgramCacheKey({GlslPreamble(kGlslTarget), "", "", kVertex, kFragment});
  const fs::path file = RenderCacheFile("program", key);
  EXPECT_FALSE(LoadCachedProgram(key));

  ASSERT_TRUE(LinkProgram(kVertex, kFragment, error)) << error;
  if (!fs::exists(file)) {
    GTEST_SKIP() << "this driver hands out no program binaries";
  }
  {
    GlProgram cached = LoadCachedProgram(key);
    ASSERT_TRUE(cached);
    EXPECT_GE(glGetUniformLocation(cached.id(), "uTint"), 0);
  }
  EXPECT_FALSE(LoadCachedProgram(ProgramCacheKey({GlslPreamble(kGlslTarget), "#define OTHER\n", "", kVertex,
                                                  kFragment})));

  // One byte changed on disk: the checksum no longer matches.
  {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(40);
    io.put('\x5a');
  }
  EXPECT_FALSE(LoadCachedProgram(key));
  ASSERT_TRUE(LinkProgram(kVertex, kFragment, error)) << error;
  EXPECT_TRUE(LoadCachedProgram(key)) << "written again after it was compiled";

  // A whole file of ours holding what the driver does not take (as after a driver update).
  std::string body;
  ASSERT_TRUE(disk_cache::Read(file, 1 << 20, body));
  for (size_t i = 24; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
  disk_cache::Write(file, body);
  EXPECT_FALSE(LoadCachedProgram(key));
  EXPECT_TRUE(LinkProgram(kVertex, kFragment, error)) << error;
}

}  // namespace
}  // namespace hd::test
