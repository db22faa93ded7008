# orv_add_panel(<Name> LIBRARY <lib> PLUGIN <file> SOURCES <files...>
#               [LINK <targets...>] [BUNDLE <folder>])
#
# Builds one print-dialog panel in the shape all four share:
#  - <lib>, a static library of the panel's class, layout and helpers
#    (SOURCES), which the deliverable and the panel's tests both link; it
#    links panel-common (and LINK) and offers the panel folder's headers;
#  - the deliverable build/lib/<Name>.so, made of the plug-in source (PLUGIN,
#    the one that holds the entry point) on top of <lib>, with its resources
#    copied beside it as build/lib/<Name>.bundle (string table, help books);
#  - the install of both into the folder pdehost searches when installed.
# The bundle folder defaults to <Name>.bundle next to the calling CMakeLists.
function(orv_add_panel name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LIBRARY;PLUGIN;BUNDLE" "SOURCES;LINK")
  if(NOT ARG_LIBRARY OR NOT ARG_PLUGIN OR NOT ARG_SOURCES)
    message(FATAL_ERROR "orv_add_panel(${name}): LIBRARY, PLUGIN and SOURCES are needed")
  endif()
  if(NOT ARG_BUNDLE)
    set(ARG_BUNDLE ${CMAKE_CURRENT_SOURCE_DIR}/${name}.bundle)
  endif()

  add_library(${ARG_LIBRARY} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_LIBRARY} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${ARG_LIBRARY} PUBLIC orvpanelcommon ${ARG_LINK})
  # Linked into a module that exports its entry point only.
  set_target_properties(${ARG_LIBRARY} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

  add_library(${name} MODULE ${ARG_PLUGIN})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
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
