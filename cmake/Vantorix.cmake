# Build helpers shared by every folder.
#
# Each subsystem folder gives a headless static library vantorix_<folder> from
# its top-level sources, and (when it has a ui/ sub-folder) a Qt Widgets library
# vantorix_<folder>_ui. Sources are globbed so a new file needs no CMake edit.
#
# Subsystems call one another both ways (as the program's design has it), so
# the libraries are linked into executables as one rescanned group:
# vantorix_headless (no widgets) and vantorix_gui (everything).

set_property(GLOBAL PROPERTY VANTORIX_HEADLESS_LIBS "")
set_property(GLOBAL PROPERTY VANTORIX_UI_LIBS "")

function(_vantorix_add_lib name kind)
  set(dirs ${ARGN})
  set(srcs "")
  foreach(d ${dirs})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "\\.h$")
  if(srcs STREQUAL "")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  else()
    foreach(d ${dirs})
      file(GLOB h CONFIGURE_DEPENDS ${d}/*.h)
      list(APPEND srcs ${h})
    endforeach()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui PkgConfig::TINYXML PkgConfig::LUA51
                        PkgConfig::SQLITE3 PkgConfig::SODIUM PkgConfig::FFTW3 PkgConfig::LIBZIP
                        PkgConfig::HIDAPI PkgConfig::UDEV liquid_dsp Threads::Threads dl)
  if(kind STREQUAL "UI")
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
    set_property(GLOBAL APPEND PROPERTY VANTORIX_UI_LIBS ${name})
  else()
    set_property(GLOBAL APPEND PROPERTY VANTORIX_HEADLESS_LIBS ${name})
  endif()
endfunction()

# vantorix_subsystem(<folder>): vantorix_<folder> (+ vantorix_<folder>_ui from ui/).
function(vantorix_subsystem folder)
  _vantorix_add_lib(vantorix_${folder} HEADLESS ${CMAKE_CURRENT_SOURCE_DIR})
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ui)
    _vantorix_add_lib(vantorix_${folder}_ui UI ${CMAKE_CURRENT_SOURCE_DIR}/ui)
  endif()
endfunction()

# vantorix_shared_library(<name>): lib<name>.so from the folder's sources.
function(vantorix_shared_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui PkgConfig::TINYXML PkgConfig::LUA51 Threads::Threads dl)
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
endfunction()

function(vantorix_finish_link_groups)
  get_property(h GLOBAL PROPERTY VANTORIX_HEADLESS_LIBS)
  get_property(u GLOBAL PROPERTY VANTORIX_UI_LIBS)
  list(JOIN h "," hj)
  list(JOIN u "," uj)
  add_library(vantorix_headless INTERFACE)
  target_link_libraries(vantorix_headless INTERFACE "$<LINK_GROUP:RESCAN,${hj}>" ${h})
  add_library(vantorix_gui INTERFACE)
  target_link_libraries(vantorix_gui INTERFACE "$<LINK_GROUP:RESCAN,${hj},${uj}>" ${h} ${u}
                        Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
endfunction()
