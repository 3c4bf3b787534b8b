# The app's pictures: every SVG under assets/Sprites/ (and the few sprites the main menu names
# without a folder, at the top of assets/) rasterised by rsvg-convert at the size its width and
# height attributes give, into ${KELVAN_BUILD_ASSETS_DIR} under the same relative name.
find_program(KELVAN_RSVG_CONVERT rsvg-convert REQUIRED)

set(kelvan_sprite_sources_dir "${CMAKE_SOURCE_DIR}/assets")
file(GLOB_RECURSE kelvan_sprite_svgs CONFIGURE_DEPENDS RELATIVE "${kelvan_sprite_sources_dir}"
  "${kelvan_sprite_sources_dir}/Sprites/*.svg")
file(GLOB kelvan_top_svgs CONFIGURE_DEPENDS RELATIVE "${kelvan_sprite_sources_dir}"
  "${kelvan_sprite_sources_dir}/*.svg")
list(APPEND kelvan_sprite_svgs ${kelvan_top_svgs})

set(kelvan_sprite_pngs)
foreach(svg IN LISTS kelvan_sprite_svgs)
  string(REGEX REPLACE "\\.svg$" ".png" png "${svg}")
  set(out "${KELVAN_BUILD_ASSETS_DIR}/${png}")
  get_filename_component(out_dir "${out}" DIRECTORY)
  add_custom_command(OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND "${KELVAN_RSVG_CONVERT}" --format=png --output "${out}" "${kelvan_sprite_sources_dir}/${svg}"
    DEPENDS "${kelvan_sprite_sources_dir}/${svg}" "${CMAKE_CURRENT_LIST_FILE}"
    COMMENT "Rasterising ${svg}"
    VERBATIM)
  list(APPEND kelvan_sprite_pngs "${out}")
endforeach()

add_custom_target(kelvan_sprites DEPENDS ${kelvan_sprite_pngs})
add_dependencies(kelvan_assets kelvan_sprites)
