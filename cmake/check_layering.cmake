# Fails when a library includes a header of a library above it.
#
#   cmake -DROOT=<source tree> -P check_layering.cmake
#
# The headless chain: platform <- app <- cases <- analysis <- review <- results
# <- print. controls sits on the core services; each <folder>/ui library sits
# above its headless sibling and may use the windows of the folders below it,
# controls/ui and platform/ui; app/ui (the shell) and app/program are on top.
# The shared libraries use the platform layer, the globals-free readers and
# one another's interface headers only. Tools, tests and benchmarks are not
# libraries and are not checked.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layering.cmake")
endif()

set(chain platform app cases analysis review results print)
set(shared_libs Mutrel Parlow Folvane Pourvin Marbish Glimbert Sheltra)
# Headers of globals-free readers the shared libraries may use.
# The TX41 report record is a plain data layout shared with the spreadsheet library.
set(shared_readers app/ini_profile_file.h results/report_info_tx41.h)

# The library a file belongs to ("" for files outside every library).
function(_unit path out)
  set(u "")
  set(top "")
  set(rest "")
  if(path MATCHES "^([^/]+)/(.*)$")
    set(top "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
  endif()
  if(top STREQUAL "platform")
    if(rest MATCHES "^ui/")
      set(u platform_ui)
    else()
      set(u platform)
    endif()
  elseif(top IN_LIST chain OR top STREQUAL "controls")
    if(rest MATCHES "^ui/")
      set(u ${top}_ui)
    elseif(top STREQUAL "app" AND rest MATCHES "^program/")
      set(u program)
    elseif(NOT rest MATCHES "/")
      set(u ${top})
    endif()
  elseif(top IN_LIST shared_libs)
    set(u ${top})
  endif()
  set(${out} "${u}" PARENT_SCOPE)
endfunction()

# The libraries a library may include from, besides its own headers.
set(allowed_platform "")
set(allowed_controls platform app)
set(allowed_platform_ui platform)
set(allowed_controls_ui platform platform_ui app controls)
set(below "")
set(below_ui "")
foreach(f ${chain})
  set(allowed_${f} ${below})
  if(NOT f STREQUAL "platform")
    set(allowed_${f}_ui ${below} ${f} ${below_ui} platform_ui controls controls_ui)
  endif()
  list(APPEND below ${f})
  # The shell (app/ui) is on top, not below the other windows.
  if(NOT f STREQUAL "platform" AND NOT f STREQUAL "app")
    list(APPEND below_ui ${f}_ui)
  endif()
endforeach()
set(everything ${chain} controls platform_ui controls_ui ${below_ui} ${shared_libs})
set(allowed_app_ui ${everything})
set(allowed_program ${everything} app_ui)
foreach(s ${shared_libs})
  set(allowed_${s} platform ${shared_libs})
endforeach()
# The program links the spreadsheet library directly; the report results
# (and everything above them) call it.
foreach(f results results_ui print print_ui)
  list(APPEND allowed_${f} Sheltra)
endforeach()

set(files "")
foreach(top ${chain} controls ${shared_libs})
  file(GLOB_RECURSE f RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.c)
  list(APPEND files ${f})
endforeach()
set(faults "")
foreach(f ${files})
  _unit("${f}" from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    if(NOT EXISTS ${ROOT}/${inc})
      continue()
    endif()
    _unit("${inc}" to)
    if(to STREQUAL "" OR to STREQUAL from OR to IN_LIST allowed_${from})
      continue()
    endif()
    if(from IN_LIST shared_libs AND inc IN_LIST shared_readers)
      continue()
    endif()
    list(APPEND faults "${f} (${from}) includes ${inc} (${to})")
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${n} include(s) reach a library above the includer:\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "layering: ${n} files, every include points down the chain")
