# Our libraries register their component types from static initialisers, so
# every object file of theirs must reach the program: they are always linked
# whole. hd_link_list turns a list of targets into that form.
# The hd_ libraries a target links, directly or through others.
function(hd_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(NOT libs)
      continue()
    endif()
    foreach(l IN LISTS libs)
      if(l MATCHES "WHOLE_ARCHIVE,(hd_[A-Za-z0-9_]+)>")
        set(l ${CMAKE_MATCH_1})
      endif()
      if(l MATCHES "^hd_" AND NOT l IN_LIST seen)
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(hd_link_list out)
  # A library that another listed one already brings is left out: linked
  # whole twice, its symbols would be defined twice.
  set(implied)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^hd_")
      hd_closure(${dep} c)
      list(APPEND implied ${c})
    endif()
  endforeach()
  set(result)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^hd_")
      if(NOT dep IN_LIST implied AND NOT dep IN_LIST result)
        list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
      endif()
    else()
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# hd_module(NAME DEPS <targets...> [EXCLUDE <files...>]): a static library of
# every .cpp in this folder but the EXCLUDE ones (those a build leaves out,
# such as the window's files in the browser build).
function(hd_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  hd_link_list(M_DEPS ${M_DEPS})
  hd_link_list(M_PRIVATE_DEPS ${M_PRIVATE_DEPS})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(file IN LISTS M_EXCLUDE)
    list(REMOVE_ITEM srcs "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# The rest of the tests' environment (no sound card needed) is set by the
# test presets: discovered tests take only one ENVIRONMENT entry here.
# hd_test(NAME DEPS <targets...> [NO_LEAK_CHECK]): one test program of every
# .cpp in this folder. NO_LEAK_CHECK is for tests that start the GL driver,
# whose own allocations LeakSanitizer would report.
function(hd_test name)
  cmake_parse_arguments(T "NO_LEAK_CHECK" "" "DEPS" ${ARGN})
  set(leaks 1)
  if(T_NO_LEAK_CHECK)
    set(leaks 0)
  endif()
  hd_link_list(T_DEPS ${T_DEPS})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    HD_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content"
    HD_GENERATED_DIR="${HD_GENERATED_DIR}"
    HD_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests")
  add_dependencies(${name} hd_sprites)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=${leaks}")
endfunction()

# hd_bench(NAME SOURCES <files> DEPS <targets...>)
function(hd_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  hd_link_list(B_DEPS ${B_DEPS})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE HD_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content"
                                             HD_GENERATED_DIR="${HD_GENERATED_DIR}")
  add_dependencies(${name} hd_sprites)
endfunction()
