# The DOS flags, from machine/dos/flags.mk, which the library kit builds
# with too: make reads the file and prints each value.
# -DDOS_SIZE_FLAGS='...' replaces its size flags (scripts/flag_study.sh).

find_program(MAKE_COMMAND NAMES make gmake REQUIRED)
set(DOS_FLAG_NAMES FREESTANDING_FLAGS DOS_CXXFLAGS DOS_LDFLAGS DOS_LTO_FLAGS DOS_LTO_LDFLAGS)
set(dos_flag_query "")
foreach(name IN LISTS DOS_FLAG_NAMES)
  string(APPEND dos_flag_query "$(info ${name}=$(${name}))")
endforeach()
set(dos_flag_overrides "")
if(DEFINED DOS_SIZE_FLAGS)
  set(dos_flag_overrides "DOS_SIZE_FLAGS=${DOS_SIZE_FLAGS}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
    ${MAKE_COMMAND} -s --no-print-directory -f ${CMAKE_SOURCE_DIR}/machine/dos/flags.mk
    "--eval=flags: ; @:${dos_flag_query}" ${dos_flag_overrides} flags
  OUTPUT_VARIABLE dos_flag_lines RESULT_VARIABLE dos_flag_status ERROR_VARIABLE dos_flag_error)
if(NOT dos_flag_status EQUAL 0)
  message(FATAL_ERROR "machine/dos/flags.mk: make cannot read it: ${dos_flag_error}")
endif()
string(REPLACE "\n" ";" dos_flag_lines "${dos_flag_lines}")
foreach(line IN LISTS dos_flag_lines)
  if(line MATCHES "^([A-Z_]+)=(.*)$")
    separate_arguments(${CMAKE_MATCH_1} UNIX_COMMAND "${CMAKE_MATCH_2}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS machine/dos/flags.mk)
