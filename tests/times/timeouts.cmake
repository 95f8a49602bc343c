# Run by ctest after every test is defined. A test's time limit follows its stored cost
# (scripts/ctest-costs.txt, seconds of a sanitizer run on eight cores) with a margin for a machine
# that carries other work as well: the long whole-battle runs take five times as long there, so that a
# flat limit either stops them on a busy machine or waits minutes for a short test that hangs. No
# stored test gets less than 300 s (the display tests' own 120 s are too short on a busy machine);
# tests without a stored cost keep the limit of their definition.
set(_vask_costs "${CMAKE_CURRENT_LIST_DIR}/../../scripts/ctest-costs.txt")
if(EXISTS "${_vask_costs}")
  file(STRINGS "${_vask_costs}" _vask_lines)
  foreach(_vask_line IN LISTS _vask_lines)
    if(_vask_line MATCHES "^([^ ]+) [0-9]+ ([0-9]+)")
      math(EXPR _vask_limit "${CMAKE_MATCH_2} * 5 + 60")
      if(_vask_limit LESS 300)
        set(_vask_limit 300)
      endif()
      set_tests_properties("${CMAKE_MATCH_1}" PROPERTIES TIMEOUT ${_vask_limit})
    endif()
  endforeach()
endif()
