# velmora_app_fonts(FOLDER FAMILY...): the app's own fontconfig configuration in FOLDER
# (fonts.conf), naming only the given families: a folder of links to the files that hold
# them (files/, found with fc-list when CMake configures), and the cache of that folder
# made by fc-cache at build time (cache/). The first family is the system face, which
# generic names (sans-serif, serif, monospace) resolve to. Target: velmora_fonts.
find_program(VELMORA_FC_LIST fc-list REQUIRED)
find_program(VELMORA_FC_CACHE fc-cache REQUIRED)

function(velmora_app_fonts folder)
  set(families ${ARGN})
  list(GET families 0 VELMORA_SYSTEM_FAMILY)
  set(VELMORA_FONT_FILES ${folder}/files)
  set(VELMORA_FONT_CACHE ${folder}/cache)
  file(MAKE_DIRECTORY ${VELMORA_FONT_FILES})
  set(VELMORA_FONT_ACCEPT "")
  set(links)
  foreach(family ${families})
    execute_process(COMMAND ${VELMORA_FC_LIST} -f "%{file}\\n" "${family}"
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" found "${found}")
    list(REMOVE_DUPLICATES found)
    if(NOT found)
      message(FATAL_ERROR "No font of the family \"${family}\" is installed (scripts/deps.sh installs it)")
    endif()
    foreach(path ${found})
      get_filename_component(name ${path} NAME)
      # Made once: a folder changed after its cache was made is scanned again at start.
      if(NOT EXISTS ${VELMORA_FONT_FILES}/${name})
        file(CREATE_LINK ${path} ${VELMORA_FONT_FILES}/${name} SYMBOLIC)
      endif()
      list(APPEND links ${path})
    endforeach()
    string(APPEND VELMORA_FONT_ACCEPT
           "      <pattern><patelt name=\"family\"><string>${family}</string></patelt></pattern>\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/PRJ_Velmora/Fonts/fonts.conf.in ${folder}/fonts.conf @ONLY)
  add_custom_command(OUTPUT ${VELMORA_FONT_CACHE}/made
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELMORA_FONT_CACHE}
    COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${folder}/fonts.conf ${VELMORA_FC_CACHE} -f
    COMMAND ${CMAKE_COMMAND} -E touch ${VELMORA_FONT_CACHE}/made
    DEPENDS ${folder}/fonts.conf ${VELMORA_FONT_FILES} ${links}
    COMMENT "Making the app's font cache")
  add_custom_target(velmora_fonts DEPENDS ${VELMORA_FONT_CACHE}/made)
endfunction()
