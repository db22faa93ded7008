# orv_add_panel(<Name> SOURCES <files...> [BUNDLE <folder>])
#
# Builds one print-dialog panel deliverable: build/lib/<Name>.so with its
# resources copied beside it as build/lib/<Name>.bundle (string table, help
# books), and installs both into the folder pdehost searches when installed.
# The bundle folder defaults to <Name>.bundle next to the calling CMakeLists.
function(orv_add_panel name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "BUNDLE" "SOURCES")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "orv_add_panel(${name}): no SOURCES")
  endif()
  if(NOT ARG_BUNDLE)
    set(ARG_BUNDLE ${CMAKE_CURRENT_SOURCE_DIR}/${name}.bundle)
  endif()

  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvpanelcommon)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN/..")
  if(EXISTS ${ARG_BUNDLE})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${name}.bundle
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${ARG_BUNDLE}
              ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${name}.bundle
      VERBATIM)
    install(DIRECTORY ${ARG_BUNDLE}/ DESTINATION ${ORV_PDE_DIR}/${name}.bundle)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${ORV_PDE_DIR}
          PERMISSIONS ${ORV_SHARED_OBJECT_PERMISSIONS})
endfunction()
