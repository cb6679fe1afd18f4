# Configures one layering fixture in a fresh build folder and checks how it
# ends: EXPECT "pass", or "fail" with MESSAGE (a regular expression) in the
# output. FIXTURE, BUILD and GENERATOR name the project, its build folder and
# the generator; LOWER_DEPS, when set, is what the lower folder declares.
file(REMOVE_RECURSE "${BUILD}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${FIXTURE}" -B "${BUILD}" -G "${GENERATOR}" "-DLOWER_DEPS=${LOWER_DEPS}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(EXPECT STREQUAL "pass")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The fixture should configure, but failed:\n${output}")
  endif()
elseif(EXPECT STREQUAL "fail")
  if(result EQUAL 0)
    message(FATAL_ERROR "The fixture should fail to configure, but configured:\n${output}")
  endif()
  # The message is wrapped at the console width; compare it on one line.
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  if(NOT flat MATCHES "${MESSAGE}")
    message(FATAL_ERROR "The fixture failed, but not with \"${MESSAGE}\":\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT must be pass or fail, not \"${EXPECT}\"")
endif()
