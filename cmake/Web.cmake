# The browser build (Emscripten). The libraries the desktop build takes from
# Debian's binary packages are made here, in this one configure, from what
# tools/web.sh laid out in HD_WEB_DEPS:
#   bullet/   Debian's bullet source package, unpacked
#   sqlite/   sqlite3.c and sqlite3.h, made from Debian's sqlite3 source package
#   include/  the header folders of the header-only packages (nlohmann, stb)
# Each stands in for the target name the desktop's find_package gives, so the
# subsystems' own CMakeLists read the same in both builds.
set(HD_WEB_DEPS "" CACHE PATH "Libraries of the browser build, laid out by tools/web.sh")
if(NOT EXISTS "${HD_WEB_DEPS}/bullet/src/btBulletCollisionAll.cpp" OR NOT EXISTS "${HD_WEB_DEPS}/sqlite/sqlite3.c")
  message(FATAL_ERROR "HD_WEB_DEPS ('${HD_WEB_DEPS}') holds no Bullet or SQLite sources: build with tools/web.sh")
endif()

# Our libraries are linked whole (cmake/Modules.cmake); CMake knows no
# such feature for Emscripten, whose linker takes the usual flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Exceptions are caught inside the scene reader; everything else is built the
# same way so that one throw can cross any frame.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A sequence that awaits another hands over to it directly (symmetric
# transfer), which WebAssembly does with tail calls: Chrome 112, Firefox
# 121 and Safari 18.2 on.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# The libc++ here has only <experimental/coroutine> (core/Coroutine.h picks
# it), which this clang marks as going away.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# Bullet: only what rigid bodies, colliders and queries need. Each library's
# folders are compiled as one file that includes all of their sources (as
# Bullet's own btBullet*All.cpp do), which spends the time on its headers
# once rather than per source.
set(bt "${HD_WEB_DEPS}/bullet/src")
file(GLOB bt_math CONFIGURE_DEPENDS "${bt}/LinearMath/*.cpp")
file(GLOB bt_collision CONFIGURE_DEPENDS
  "${bt}/BulletCollision/BroadphaseCollision/*.cpp" "${bt}/BulletCollision/CollisionDispatch/*.cpp"
  "${bt}/BulletCollision/CollisionShapes/*.cpp" "${bt}/BulletCollision/NarrowPhaseCollision/*.cpp")
file(GLOB bt_dynamics CONFIGURE_DEPENDS
  "${bt}/BulletDynamics/ConstraintSolver/*.cpp" "${bt}/BulletDynamics/Dynamics/*.cpp")
foreach(part math collision dynamics)
  set(whole "${CMAKE_BINARY_DIR}/web_bullet_${part}.cpp")
  set(text "")
  foreach(src IN LISTS bt_${part})
    string(APPEND text "#include \"${src}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT "${whole}" CONTENT "${text}")
  add_library(web_bullet_${part} STATIC "${whole}")
  target_include_directories(web_bullet_${part} SYSTEM PUBLIC "${bt}")
  target_compile_options(web_bullet_${part} PRIVATE -w)
endforeach()
add_library(physics_bullet INTERFACE)
target_link_libraries(physics_bullet INTERFACE web_bullet_dynamics web_bullet_collision web_bullet_math)

# SQLite: the save store's file lives in the page's memory file system (and
# is copied to the browser's storage after each flush), so there is no
# shared memory for a write-ahead log and no second thread.
add_library(web_sqlite STATIC "${HD_WEB_DEPS}/sqlite/sqlite3.c")
target_include_directories(web_sqlite SYSTEM PUBLIC "${HD_WEB_DEPS}/sqlite")
target_compile_definitions(web_sqlite PRIVATE
  SQLITE_OMIT_WAL SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE SQLITE_DQS=0)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${HD_WEB_DEPS}/include"
  INTERFACE_INCLUDE_DIRECTORIES "${HD_WEB_DEPS}/include")

# stb: Debian's binary package holds the implementations; here they are
# compiled from its headers.
file(WRITE "${CMAKE_BINARY_DIR}/web_stb.c"
  "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#define STB_TRUETYPE_IMPLEMENTATION\n"
  "#include <stb_image.h>\n#include <stb_image_write.h>\n#include <stb_truetype.h>\n")
add_library(web_stb STATIC "${CMAKE_BINARY_DIR}/web_stb.c")
target_include_directories(web_stb SYSTEM PUBLIC "${HD_WEB_DEPS}/include/stb")
target_compile_options(web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS web_stb)

# Emscripten's own OpenAL, over Web Audio.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")
