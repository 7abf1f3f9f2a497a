# Runs the digest tool of the core (DEFAULT) and of its reference build
# (REFERENCE) and fails unless the two print the same digest.
foreach(build DEFAULT REFERENCE)
  execute_process(COMMAND ${${build}} OUTPUT_VARIABLE out_${build} RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${${build}} failed: ${status}")
  endif()
  message(STATUS "${build}: ${out_${build}}")
endforeach()
if(NOT out_DEFAULT STREQUAL out_REFERENCE)
  message(FATAL_ERROR "the core and its reference build differ; run both with --list and "
    "compare the lines to find the parents")
endif()
