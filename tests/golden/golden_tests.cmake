# particulas_add_golden_tests(NAME COMMAND [WORD...])
#
# One ctest test per golden case (every tests/golden/*/command), named
# golden.<case>.<NAME> and labelled "golden": the case's command line run
# through COMMAND, the program under test with whatever runs it before it,
# and every file it writes compared with the case's (tests/golden/check).
# The run is kept in <build>/golden/<case>.<NAME>.  For example:
#
#   particulas_add_golden_tests(fast $<TARGET_FILE:particulas>)
#   particulas_add_golden_tests(arm64 qemu-aarch64 ${arm64_program})
#   particulas_add_golden_tests(node node ${site}/particulas-cli.js)
function(particulas_add_golden_tests name)
  if(ARGC LESS 2)
    message(FATAL_ERROR "particulas_add_golden_tests(${name}) needs the command to run")
  endif()
  set(golden ${PROJECT_SOURCE_DIR}/tests/golden)
  file(GLOB commands CONFIGURE_DEPENDS ${golden}/*/command)
  foreach(command ${commands})
    get_filename_component(case_dir ${command} DIRECTORY)
    get_filename_component(case ${case_dir} NAME)
    add_test(NAME golden.${case}.${name}
      COMMAND bash ${golden}/check ${case_dir} ${CMAKE_BINARY_DIR}/golden/${case}.${name} ${ARGN})
    set_tests_properties(golden.${case}.${name} PROPERTIES LABELS golden TIMEOUT 300)
  endforeach()
endfunction()
