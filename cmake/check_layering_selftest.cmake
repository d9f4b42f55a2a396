# Shows that the layering check catches upward includes and links: a copy of the
# libraries' sources passes, the same copy with planted includes fails and
# names each planted one, and a planted include that is allowed stays unnamed.
#
#   cmake -DROOT=<source tree> -DWORK=<scratch folder> -P check_layering_selftest.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DWORK=<scratch folder> -P check_layering_selftest.cmake")
endif()

set(check ${CMAKE_CURRENT_LIST_DIR}/check_layering.cmake)
set(copy ${WORK}/tree)
file(REMOVE_RECURSE ${copy})
file(MAKE_DIRECTORY ${copy})
foreach(top platform app cases analysis review results print controls shell engine tools Mutrel Parlow Folvane Pourvin Marbish Glimbert
        Sheltra)
  if(IS_DIRECTORY ${ROOT}/${top})
    file(COPY ${ROOT}/${top} DESTINATION ${copy} FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp" PATTERN "*.c")
  endif()
endforeach()

function(run_check out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${copy} ${ARGN} -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${o}${e}" PARENT_SCOPE)
endfunction()

run_check(rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unchanged copy should pass:\n${text}")
endif()

# file | header it is made to include | 1 when that must be caught
set(plants
  "app/error_log.cpp|cases/case_record.h|1"
  "cases/edf_file.cpp|analysis/case_processor.h|1"
  "cases/edf_file.h|cases/ui/case_delete_dlg.h|1"
  "cases/ui/case_delete_dlg.cpp|shell/qel_psg_app.h|1"
  "controls/ui/ui_text.cpp|review/ui/wave_child_frame.h|1"
  "Parlow/src/language_store.cpp|app/settings_set.h|1"
  "review/ui/wave_parent_form.cpp|cases/ui/case_delete_dlg.h|0"
  "analysis/case_processor.cpp|tools/fixtures/fixtures.h|1"
  "shell/main_frame.cpp|print/ui/print_frame.h|0")
foreach(p ${plants})
  string(REPLACE "|" ";" f "${p}")
  list(GET f 0 file)
  list(GET f 1 header)
  if(NOT EXISTS ${copy}/${file} OR NOT EXISTS ${copy}/${header})
    message(FATAL_ERROR "the plant ${file} -> ${header} needs both files in the tree")
  endif()
  file(APPEND ${copy}/${file} "\n#include \"${header}\"\n")
endforeach()

run_check(rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "planted upward includes passed the check:\n${text}")
endif()
foreach(p ${plants})
  string(REPLACE "|" ";" f "${p}")
  list(GET f 0 file)
  list(GET f 1 header)
  list(GET f 2 caught)
  string(REGEX MATCH "${file} \\([A-Za-z_]+\\) includes ${header} " reported "${text}")
  if(caught AND NOT reported)
    message(FATAL_ERROR "${file} including ${header} was not reported:\n${text}")
  endif()
  if(NOT caught AND (reported OR text MATCHES "${file} "))
    message(FATAL_ERROR "${file} including ${header} is allowed but was reported:\n${text}")
  endif()
endforeach()

# Links: a table in the configure step's form passes while every link points
# down, and fails naming each upward one.
set(table ${WORK}/links.txt)
file(WRITE ${table} "vantorix_app|app|vantorix_ini,vantorix_platform,Qt6::Core\n"
                    "vantorix_ini|app|vantorix_platform\n"
                    "vantorix_platform|platform|\n"
                    "vantorix_controls|controls|vantorix_app\n"
                    "vantorix_controls_ui|controls/ui|vantorix_controls\n"
                    "vantorix_cases|cases|vantorix_app\n"
                    "vantorix_cases_ui|cases/ui|vantorix_cases,vantorix_controls_ui\n"
                    "vantorix_shell|shell|vantorix_cases_ui\n"
                    "vantorix_fixtures|tools/fixtures|vantorix_cases\n")
file(REMOVE_RECURSE ${copy})
file(MAKE_DIRECTORY ${copy})
run_check(rc text -DLINKS=${table})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a table of downward links should pass:\n${text}")
endif()
file(APPEND ${table} "vantorix_app|app|vantorix_ini,vantorix_shell\n"
                     "vantorix_cases|cases|vantorix_fixtures\n")
run_check(rc text -DLINKS=${table})
if(rc EQUAL 0)
  message(FATAL_ERROR "upward links passed the check:\n${text}")
endif()
foreach(l "vantorix_app \\(app\\) links vantorix_shell " "vantorix_cases \\(cases\\) links vantorix_fixtures ")
  if(NOT text MATCHES "${l}")
    message(FATAL_ERROR "the upward link ${l} was not reported:\n${text}")
  endif()
endforeach()
message(STATUS "layering check: the planted upward includes and links are caught")
