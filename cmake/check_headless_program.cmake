# Fails when the headless maintainer program loads a drawing library.
#
#   cmake -DPROGRAM=<path to vantorix-cli> -P check_headless_program.cmake
#
# The commands that draw nothing start faster without Qt Gui and what it
# loads (X11, GL, fonts, D-Bus); the drawing commands live in another program.

cmake_minimum_required(VERSION 3.25)

if(NOT PROGRAM)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=<program> -P check_headless_program.cmake")
endif()
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed: ${err}")
endif()
if(NOT out MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd ${PROGRAM} names no QtCore; the check reads nothing:\n${out}")
endif()
set(found "")
foreach(lib Qt6Gui Qt6Widgets Qt6DBus Qt6PrintSupport Qt6Svg libX11 libxcb libGL libEGL libOpenGL libfontconfig libfreetype libharfbuzz)
  if(out MATCHES "[/\t ]${lib}[.-]")
    list(APPEND found ${lib})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "${PROGRAM} loads drawing libraries: ${found}\n${out}")
endif()
message(STATUS "${PROGRAM}: no drawing library")
