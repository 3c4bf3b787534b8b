# The app's sounds and videos, made from the recipes in assets/Audio/ and assets/Video/ into
# ${KELVAN_BUILD_ASSETS_DIR}: effects and music with sox, the robot's voice lines and the
# tutorial's narration with espeak-ng, the videos with ffmpeg. One command per file, so ninja
# remakes only what changed and runs them side by side.
find_program(KELVAN_SOX sox REQUIRED)
find_program(KELVAN_ESPEAK_NG espeak-ng REQUIRED)
find_program(KELVAN_FFMPEG ffmpeg REQUIRED)
find_program(KELVAN_MEDIA_RSVG rsvg-convert REQUIRED)
find_file(KELVAN_CAPTION_FONT BebasNeue-Bold.otf
  PATHS /usr/share/fonts/opentype/bebas-neue /usr/share/fonts/truetype/bebas-neue REQUIRED)

set(kelvan_media_audio "${CMAKE_SOURCE_DIR}/assets/Audio")
set(kelvan_media_video "${CMAKE_SOURCE_DIR}/assets/Video")
set(kelvan_media_tools "${CMAKE_CURRENT_LIST_DIR}")
set(kelvan_media_env "${CMAKE_COMMAND}" -E env "SOX=${KELVAN_SOX}" "ESPEAK=${KELVAN_ESPEAK_NG}"
  "FFMPEG=${KELVAN_FFMPEG}" "RSVG=${KELVAN_MEDIA_RSVG}" "FONT=${KELVAN_CAPTION_FONT}" bash)
set(kelvan_media_outputs)

# The recipes whose lines become command arguments are read here, so an edit must configure
# again; the command of each file then changes only when its own line does.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${kelvan_media_audio}/effects.txt" "${kelvan_media_audio}/voice-lines.txt"
  "${kelvan_media_audio}/music.txt" "${kelvan_media_audio}/tutorial-voice.txt")

# The '|'-separated fields of a recipe line, trimmed, into the list named by out_var.
function(kelvan_media_fields line out_var)
  string(REPLACE "|" ";" raw "${line}")
  set(fields)
  foreach(field IN LISTS raw)
    string(STRIP "${field}" field)
    list(APPEND fields "${field}")
  endforeach()
  set(${out_var} "${fields}" PARENT_SCOPE)
endfunction()

# The recipe's lines that are neither blank nor comments, into the list named by out_var.
function(kelvan_media_lines file out_var)
  file(STRINGS "${file}" all ENCODING UTF-8)
  set(lines)
  foreach(line IN LISTS all)
    if(NOT line MATCHES "^[ \t]*(#|$)")
      list(APPEND lines "${line}")
    endif()
  endforeach()
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# One generated file: its script, the script's arguments and what else it is made from.
function(kelvan_media_file out script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ARGS;DEPENDS")
  set(path "${KELVAN_BUILD_ASSETS_DIR}/${out}")
  add_custom_command(OUTPUT "${path}"
    COMMAND ${kelvan_media_env} "${kelvan_media_tools}/${script}" ${arg_ARGS}
    DEPENDS "${kelvan_media_tools}/${script}" "${kelvan_media_tools}/media-common.sh" ${arg_DEPENDS}
    COMMENT "Making ${out}"
    VERBATIM)
  set(kelvan_media_outputs ${kelvan_media_outputs} "${path}" PARENT_SCOPE)
endfunction()

# Every generated file, in a function so its loop variables stay out of the folder's scope.
function(kelvan_media_commands)
  set(kelvan_media_outputs)
  # The videos first: they take longest, and ninja starts jobs roughly in this order.
  file(GLOB video_pictures CONFIGURE_DEPENDS "${kelvan_media_video}/*.svg")
  foreach(video TutorialVideo:tutorial SurfaceVideo:surface)
    string(REPLACE ":" ";" parts "${video}")
    list(GET parts 0 name)
    list(GET parts 1 recipe)
    kelvan_media_file("Video/${name}.webm" make-video.sh
      ARGS "${kelvan_media_video}/${recipe}.txt" "${KELVAN_BUILD_ASSETS_DIR}/Video/${name}.webm"
      DEPENDS "${kelvan_media_video}/${recipe}.txt" ${video_pictures} "${KELVAN_CAPTION_FONT}")
  endforeach()

  # Sound effects: Name | level | segment...
  kelvan_media_lines("${kelvan_media_audio}/effects.txt" lines)
  foreach(line IN LISTS lines)
    kelvan_media_fields("${line}" fields)
    list(LENGTH fields count)
    if(count LESS 3)
      message(FATAL_ERROR "effects.txt: a line needs a name, a level and a segment: ${line}")
    endif()
    list(POP_FRONT fields name level)
    kelvan_media_file("${name}.ogg" make-effect.sh
      ARGS "${KELVAN_BUILD_ASSETS_DIR}/${name}.ogg" "${level}" ${fields})
  endforeach()

  # Music: every clip named by a tempo line.
  file(STRINGS "${kelvan_media_audio}/music.txt" music_tempos REGEX "^[^# \t]+[ \t]+tempo[ \t]")
  foreach(line IN LISTS music_tempos)
    string(REGEX MATCH "^[^ \t]+" name "${line}")
    kelvan_media_file("${name}.ogg" make-music.sh
      ARGS "${kelvan_media_audio}/music.txt" "${name}" "${KELVAN_BUILD_ASSETS_DIR}/${name}.ogg"
      DEPENDS "${kelvan_media_audio}/music.txt")
  endforeach()

  # Voice lines: Suffix | NN | infix | French infix | English | French | German | Italian | Spanish.
  # English is named after the line; the others after their recording's number and infix.
  set(voice_folders English French German Italian Spanish)
  set(voice_prefixes "" FRP GER ITA SPC)
  set(voice_voices en-us fr-fr de it es)
  kelvan_media_lines("${kelvan_media_audio}/voice-lines.txt" lines)
  foreach(line IN LISTS lines)
    kelvan_media_fields("${line}" fields)
    list(LENGTH fields count)
    if(NOT count EQUAL 9)
      message(FATAL_ERROR "voice-lines.txt: a line needs 9 fields, not ${count}: ${line}")
    endif()
    list(POP_FRONT fields suffix number infix french_infix)
    foreach(i RANGE 4)
      list(GET voice_folders ${i} folder)
      list(GET voice_prefixes ${i} prefix)
      list(GET voice_voices ${i} voice)
      list(GET fields ${i} text)
      if(i EQUAL 0)
        set(name "Audio/VO/English/Ch3_Final_DxVox_BX_${suffix}")
      else()
        set(this_infix "${infix}")
        if(folder STREQUAL "French")
          set(this_infix "${french_infix}")
        endif()
        if(this_infix STREQUAL "-")
          set(this_infix "")
        endif()
        set(name "Audio/VO/${folder}/${prefix}_71_DST_MOONRISE_${number}_${this_infix}BX_${suffix}")
      endif()
      kelvan_media_file("${name}.ogg" make-voice-line.sh
        ARGS "${KELVAN_BUILD_ASSETS_DIR}/${name}.ogg" "${voice}" "${text}")
    endforeach()
  endforeach()

  # The tutorial's voice tracks: every track named by a voice line.
  file(STRINGS "${kelvan_media_audio}/tutorial-voice.txt" tracks REGEX "^voice[ \t]")
  foreach(line IN LISTS tracks)
    string(REGEX REPLACE "^voice[ \t]+([^ \t]+).*" "\\1" track "${line}")
    set(name "Audio/TutorialVideo/Grand_B-X_HOW_TO_${track}")
    kelvan_media_file("${name}.ogg" make-tutorial-voice.sh
      ARGS "${kelvan_media_audio}/tutorial-voice.txt" "${track}" "${KELVAN_BUILD_ASSETS_DIR}/${name}.ogg"
      DEPENDS "${kelvan_media_audio}/tutorial-voice.txt")
  endforeach()

  set(kelvan_media_outputs ${kelvan_media_outputs} PARENT_SCOPE)
endfunction()

set(kelvan_media_outputs)
kelvan_media_commands()
add_custom_target(kelvan_media DEPENDS ${kelvan_media_outputs})
add_dependencies(kelvan_assets kelvan_media)
