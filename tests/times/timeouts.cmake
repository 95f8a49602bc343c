# Run by ctest after every test is defined. A test's time limit follows its stored cost
# (scripts/ctest-costs.txt, seconds of a sanitizer run on eight quiet cores): five times the cost and
# a minute, at least 300 s, and that again times the load of the machine per core when the run
# starts, when above one. A busy machine stretches the long whole-battle runs by as much (a load of
# 60 on 15 cores made a 48 s battle take over 300 s), so that a flat limit either stops them there
# or waits many minutes for a short test that hangs. Tests without a stored cost keep the limit of
# their definition.
set(_vask_costs "${CMAKE_CURRENT_LIST_DIR}/../../scripts/ctest-costs.txt")
set(_vask_load_tenths 0)
if(EXISTS /proc/loadavg)
  file(READ /proc/loadavg _vask_loadavg)
  if(_vask_loadavg MATCHES "^([0-9]+)\\.([0-9])")
    math(EXPR _vask_load_tenths "${CMAKE_MATCH_1} * 10 + ${CMAKE_MATCH_2}")
  endif()
endif()
cmake_host_system_information(RESULT _vask_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(NOT _vask_cores GREATER 0)
  set(_vask_cores 1)
endif()
math(EXPR _vask_stretch "${_vask_load_tenths} / ${_vask_cores}") # tenths
if(_vask_stretch LESS 10)
  set(_vask_stretch 10)
endif()
if(EXISTS "${_vask_costs}")
  file(STRINGS "${_vask_costs}" _vask_lines)
  foreach(_vask_line IN LISTS _vask_lines)
    if(_vask_line MATCHES "^([^ ]+) [0-9]+ ([0-9]+)")
      math(EXPR _vask_limit "${CMAKE_MATCH_2} * 5 + 60")
      if(_vask_limit LESS 300)
        set(_vask_limit 300)
      endif()
      math(EXPR _vask_limit "${_vask_limit} * ${_vask_stretch} / 10")
      set_tests_properties("${CMAKE_MATCH_1}" PROPERTIES TIMEOUT ${_vask_limit})
    endif()
  endforeach()
endif()
