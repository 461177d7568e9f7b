# The library kit for DOS programmers (build/dos/sdk/): the library with
# the Chinese system's presence query, its headers, the start-up code, the
# linker script, the flags and the make fragment that builds a program with
# them, what runs a program in DOSBox, a README, the licence and an example
# (kit/).  HELLO.COM is the example, built with the kit alone, as its README
# says.
set(SDK_DIR ${DOS_DIR}/sdk)
# What runs a program in a headless DOSBox (program.mk's run-NAME): the
# project's own runner.
set(SDK_RUNNER kit/run_program.sh scripts/dosbox_run.sh scripts/save_errorlevel.sh scripts/dosbox_machines.txt)
set(SDK_HEADERS machine/machine.h machine/bios.h machine/calling_convention.h machine/program.h
  runtime/console.h runtime/format.h runtime/dos_file.h screen/geometry.h screen/vid.h screen/scr.h probe/chinese.h)
add_library(vidscreen STATIC EXCLUDE_FROM_ALL
  $<TARGET_OBJECTS:dos_screen> $<TARGET_OBJECTS:dos_chinese> $<TARGET_OBJECTS:dos_runtime>
  $<TARGET_OBJECTS:dos_runtime_plain> $<TARGET_OBJECTS:dos_interrupt>)
set_target_properties(vidscreen PROPERTIES LINKER_LANGUAGE CXX ARCHIVE_OUTPUT_DIRECTORY ${SDK_DIR}/lib)
set(sdk_copies "")
foreach(header IN LISTS SDK_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  list(APPEND sdk_copies COMMAND ${CMAKE_COMMAND} -E make_directory ${SDK_DIR}/include/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${header} ${SDK_DIR}/include/${folder}/)
endforeach()
add_custom_command(OUTPUT ${SDK_DIR}/.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SDK_DIR}/lib ${SDK_DIR}/example
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_OBJECTS:dos_crt0> ${SDK_DIR}/lib/crt0.o
  COMMAND ${CMAKE_COMMAND} -E copy machine/dos/com.ld ${SDK_DIR}/lib/
  COMMAND ${CMAKE_COMMAND} -E copy machine/dos/flags.mk kit/program.mk kit/README.md LICENSE ${SDK_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy kit/example/hello.cpp ${SDK_DIR}/example/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SDK_DIR}/dosbox
  COMMAND ${CMAKE_COMMAND} -E copy ${SDK_RUNNER} ${SDK_DIR}/dosbox/
  ${sdk_copies}
  COMMAND ${CMAKE_COMMAND} -E touch ${SDK_DIR}/.stamp
  DEPENDS dos_crt0 $<TARGET_OBJECTS:dos_crt0> machine/dos/com.ld machine/dos/flags.mk kit/program.mk kit/README.md
    LICENSE kit/example/hello.cpp ${SDK_HEADERS} ${SDK_RUNNER}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
add_custom_target(dos-sdk DEPENDS ${SDK_DIR}/.stamp vidscreen)

add_custom_command(OUTPUT ${DOS_DIR}/HELLO.COM
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DOS_DIR}/hello
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_DIR}/hello
  COMMAND ${CMAKE_COMMAND} -E copy ${SDK_DIR}/example/hello.cpp ${DOS_DIR}/hello/
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
    ${MAKE_COMMAND} -s --no-print-directory -C ${DOS_DIR}/hello -f ${SDK_DIR}/program.mk hello.com
  COMMAND ${CMAKE_COMMAND} -E copy ${DOS_DIR}/hello/hello.com ${DOS_DIR}/HELLO.COM
  DEPENDS ${SDK_DIR}/.stamp vidscreen
  COMMENT "Building HELLO.COM with the library kit" VERBATIM)
add_custom_target(HELLO.COM DEPENDS ${DOS_DIR}/HELLO.COM)
add_dependencies(HELLO.COM dos-sdk)
