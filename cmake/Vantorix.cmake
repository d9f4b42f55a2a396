# Build helpers shared by every folder.
#
# Each subsystem folder gives a headless static library vantorix_<folder> from
# its top-level sources, and (when it has a ui/ sub-folder) a Qt Widgets library
# vantorix_<folder>_ui. Sources are globbed so a new file needs no CMake edit.
#
# The libraries form one chain (platform <- app <- cases <- analysis <- review
# <- results <- print), each *_ui above its headless sibling, the shell (shell/)
# on top. Every target names what it links; nothing links "everything", so a
# dependency that runs the wrong way fails to link instead of passing unseen.

# _vantorix_sources(<out> <dir>...): the .cpp/.c files of the folders, then
# their headers (shown in IDEs); empty when there is no source file.
function(_vantorix_sources out)
  set(srcs "")
  set(hdrs "")
  foreach(d ${ARGN})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    file(GLOB h CONFIGURE_DEPENDS ${d}/*.h)
    list(APPEND srcs ${s})
    list(APPEND hdrs ${h})
  endforeach()
  if(srcs)
    set(${out} ${srcs} ${hdrs} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# vantorix_library(<name> [DIRS <dir>...] [FILES <file>...] [EXCLUDE <file>...] [LINKS <target>...])
# A static library of the folders' sources and the files given. LINKS are its real dependencies
# (our libraries and the third-party packages its sources use); they are
# public, because the headers of a library name those of its dependencies.
function(vantorix_library name)
  cmake_parse_arguments(A "" "" "DIRS;FILES;EXCLUDE;LINKS" ${ARGN})
  _vantorix_sources(srcs ${A_DIRS})
  list(APPEND srcs ${A_FILES})
  foreach(x ${A_EXCLUDE})
    list(REMOVE_ITEM srcs ${x})
  endforeach()
  if(NOT srcs)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_LINKS)
    target_link_libraries(${name} PUBLIC ${A_LINKS})
  endif()
endfunction()

# vantorix_subsystem(<folder> [EXCLUDE <file>...] [LINKS <target>...] [UI_LINKS <target>...])
# vantorix_<folder> from the folder's sources (linking LINKS), and, when the
# folder has ui/, vantorix_<folder>_ui linking its headless sibling, Qt
# Widgets and UI_LINKS.
function(vantorix_subsystem folder)
  cmake_parse_arguments(A "" "" "EXCLUDE;LINKS;UI_LINKS" ${ARGN})
  vantorix_library(vantorix_${folder} DIRS ${CMAKE_CURRENT_SOURCE_DIR} EXCLUDE ${A_EXCLUDE} LINKS ${A_LINKS})
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ui)
    vantorix_library(vantorix_${folder}_ui DIRS ${CMAKE_CURRENT_SOURCE_DIR}/ui
                     LINKS vantorix_${folder} ${A_UI_LINKS} Qt6::Widgets)
  endif()
endfunction()

# vantorix_shared_library(<name> [LINKS <target>...]): lib<name>.so from the
# folder's sources; LINKS are private (the factory functions are the interface).
function(vantorix_shared_library name)
  cmake_parse_arguments(A "" "" "LINKS" ${ARGN})
  _vantorix_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT srcs)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_LINKS)
    target_link_libraries(${name} PRIVATE ${A_LINKS})
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
endfunction()

# vantorix_write_link_table(<file>): one line per target of the tree,
# "target|folder|linked,targets", for the layering check's link rules.
function(vantorix_write_link_table file)
  set(rows "")
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(subs DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subs})
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(src ${t} SOURCE_DIR)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      set(links "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(l ${t} LINK_LIBRARIES)
        if(l)
          list(APPEND links ${l})
        endif()
      endif()
      get_target_property(il ${t} INTERFACE_LINK_LIBRARIES)
      if(il)
        list(APPEND links ${il})
      endif()
      list(FILTER links EXCLUDE REGEX "[$<>]")
      list(REMOVE_DUPLICATES links)
      list(JOIN links "," joined)
      list(APPEND rows "${t}|${rel}|${joined}")
    endforeach()
  endwhile()
  list(JOIN rows "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()
