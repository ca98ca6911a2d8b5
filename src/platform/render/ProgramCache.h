// Linked shader programs kept on disk between runs (see RenderCache.h), as
// the driver hands them out (glGetProgramBinary): a start loads them instead
// of compiling, which on Mesa spares its compiler's set-up on the first
// program. Keyed by every source part and the driver's name and version; a
// driver that refuses a binary (another build of it) gets the program
// compiled and the file written again. Only where the driver offers program
// binaries: the browser's WebGL has none.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/render/Gl.h"

namespace hd {

// The key of a program made from these source parts on this context's driver.
uint64_t ProgramCacheKey(std::initializer_list<std::string_view> parts);
// The cached program for the key, linked; empty when there is none or the driver refuses it.
GlProgram LoadCachedProgram(uint64_t key);
// Asks the driver to keep the program retrievable; before glLinkProgram.
void PrepareToCacheProgram(GLuint program);
void StoreCachedProgram(uint64_t key, GLuint program);

}  // namespace hd
