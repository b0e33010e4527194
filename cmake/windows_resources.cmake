# The Windows resources of wexel.exe and wexel.com: the icon (the desktop
# entry's SVG, turned into an .ico here), the manifest and the version
# information, both filled in from project().
enable_language(RC)
find_program(WEXEL_RSVG_CONVERT rsvg-convert REQUIRED)   # librsvg2-bin
find_program(WEXEL_MAGICK_CONVERT convert REQUIRED)      # imagemagick

set(WEXEL_RESOURCE_DIR ${CMAKE_BINARY_DIR}/generated/windows)
set(WEXEL_ICON ${WEXEL_RESOURCE_DIR}/wexel.ico)
set(icon_pngs)
set(icon_commands)
# The sizes Windows asks for at 100 to 250 % (the 256 one is stored as PNG).
foreach(size 16 20 24 32 40 48 64 256)
  set(png ${WEXEL_RESOURCE_DIR}/wexel-${size}.png)
  list(APPEND icon_pngs ${png})
  list(APPEND icon_commands COMMAND ${WEXEL_RSVG_CONVERT} -w ${size} -h ${size}
       -o ${png} ${CMAKE_SOURCE_DIR}/data/wexel.svg)
endforeach()
add_custom_command(OUTPUT ${WEXEL_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEXEL_RESOURCE_DIR}
  ${icon_commands}
  COMMAND ${WEXEL_MAGICK_CONVERT} ${icon_pngs} ${WEXEL_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/wexel.svg
  COMMENT "Making wexel.ico from data/wexel.svg" VERBATIM)
add_custom_target(wexel_icon DEPENDS ${WEXEL_ICON})

set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND version_parts 0)
  else()
    list(APPEND version_parts ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN version_parts "," WEXEL_VERSION_COMMAS)
list(JOIN version_parts "." WEXEL_VERSION_QUAD)
set(WEXEL_MANIFEST ${WEXEL_RESOURCE_DIR}/wexel.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/wexel.manifest.in ${WEXEL_MANIFEST} @ONLY)

# Compiles the resources into `target`, an executable named `file`.
function(wexel_add_windows_resources target file description)
  set(WEXEL_RC_FILE ${file})
  set(WEXEL_RC_DESCRIPTION ${description})
  set(WEXEL_RC_ICON ${WEXEL_ICON})
  set(WEXEL_RC_MANIFEST ${WEXEL_MANIFEST})
  set(rc ${WEXEL_RESOURCE_DIR}/${file}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/wexel.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${WEXEL_ICON};${WEXEL_MANIFEST}")
  add_dependencies(${target} wexel_icon)
endfunction()
