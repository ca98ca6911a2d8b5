# The UI's pictures are drawn as SVG under content/sprites and turned into
# PNG files at build time (librsvg's rsvg-convert), into a folder beside the
# build that the game reads after content/: the window, the browser build and
# the tests all read the same PNG files, and no program rasterises SVG itself.
set(HD_GENERATED_DIR "${CMAKE_BINARY_DIR}/content")
find_program(HD_RSVG_CONVERT rsvg-convert)
if(NOT HD_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert was not found: install librsvg2-bin (bash tools/deps.sh)")
endif()

file(GLOB_RECURSE hd_svgs CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/content" "${CMAKE_SOURCE_DIR}/content/sprites/*.svg")
set(hd_pngs)
foreach(svg IN LISTS hd_svgs)
  string(REGEX REPLACE "\\.svg$" ".png" png "${svg}")
  set(out "${HD_GENERATED_DIR}/${png}")
  get_filename_component(dir "${out}" DIRECTORY)
  # Each SVG states its own pixel size (width and height), which the PNG keeps.
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${HD_RSVG_CONVERT} --format=png --output "${out}" "${CMAKE_SOURCE_DIR}/content/${svg}"
    DEPENDS "${CMAKE_SOURCE_DIR}/content/${svg}"
    COMMENT "sprite ${png}"
    VERBATIM)
  list(APPEND hd_pngs "${out}")
endforeach()
add_custom_target(hd_sprites ALL DEPENDS ${hd_pngs})
