# The app's font resources, each a link to one of Debian's font files. The glow materials are
# committed under assets/Fonts/ and need no build step.
set(kelvan_font_map
  "Fonts/BEBASNEUE REGULAR SDF GLOW.otf=/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"
  "Fonts/Bebas_Neue_Cyrillic SDF GLOW.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
  # A font collection; SDL_ttf opens its first face, the Japanese one, whatever the extension.
  "Fonts/NotoSansCJK-Regular SDF GLOW.otf=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
  "Fonts & Materials/ARIAL SDF.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")

set(kelvan_font_outputs)
foreach(entry IN LISTS kelvan_font_map)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} name)
  math(EXPR from "${split} + 1")
  string(SUBSTRING "${entry}" ${from} -1 source)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "Font file ${source} is missing (see tools/packages.txt)")
  endif()
  set(output "${KELVAN_BUILD_ASSETS_DIR}/${name}")
  get_filename_component(folder "${output}" DIRECTORY)
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND "${CMAKE_COMMAND}" -E create_symlink "${source}" "${output}"
    DEPENDS "${source}" "${CMAKE_CURRENT_LIST_FILE}"
    COMMENT "Font ${name}"
    VERBATIM)
  list(APPEND kelvan_font_outputs "${output}")
endforeach()
add_custom_target(kelvan_fonts DEPENDS ${kelvan_font_outputs})
add_dependencies(kelvan_assets kelvan_fonts)
