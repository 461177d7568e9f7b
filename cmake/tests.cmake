find_package(GTest REQUIRED)
enable_testing()
add_executable(vidprobe_tests
  tests/command_tail_test.cpp
  tests/console_test.cpp
  tests/error_line_test.cpp
  tests/format_test.cpp
  tests/format_random_test.cpp
  tests/title_test.cpp
  tests/probe_test.cpp
  tests/vidprobe_test.cpp
  tests/sim_pc_test.cpp
  tests/screen_direct_test.cpp
  tests/screen_bios_test.cpp
  tests/screen_region_test.cpp
  tests/screen_range_test.cpp
  tests/screen_dbcs_test.cpp
  tests/screen_fuzz_test.cpp
  tests/compack_test.cpp
  tests/vpcapt_test.cpp
  tests/load_capture_test.cpp
  tests/dos_kernel_test.cpp
  tests/replacement_test.cpp
  tests/scrplay_table_test.cpp
  tests/release_text_test.cpp
  tests/screen_text_test.cpp)
target_link_libraries(vidprobe_tests hoststart player screen capture hosttools vidprobe_app simpc packer GTest::gtest_main)
target_compile_definitions(vidprobe_tests PRIVATE SCRPLAY_TOOL="$<TARGET_FILE:scrplay>"
  VIDPROBE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(vidprobe_tests scrplay)
include(GoogleTest)
gtest_discover_tests(vidprobe_tests DISCOVERY_TIMEOUT 60)

# The formatter's text for a fixed set of random cases, which `make dos-check`
# compares with the same cases formatted by the DOS build's compiler.
add_executable(format-dump tests/format_dump.cpp)
target_link_libraries(format-dump vidprobe_app)

add_test(NAME vidprobe_sim_cli COMMAND ${CMAKE_SOURCE_DIR}/tests/vidprobe_sim_cli.sh $<TARGET_FILE:vidprobe-sim>)
add_test(NAME capture_cli COMMAND ${CMAKE_SOURCE_DIR}/tests/capture_cli.sh $<TARGET_FILE:vidprobe-sim>)
add_test(NAME console_format_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/console_format_cli.sh ${CMAKE_SOURCE_DIR}
  ${CMAKE_CXX_COMPILER})
add_test(NAME include_layers COMMAND sh ${CMAKE_SOURCE_DIR}/tests/include_layers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME include_layers_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/include_layers_cli.sh
  ${CMAKE_SOURCE_DIR}/tests/include_layers.sh)

# The tests labelled dos, dosbox, dosboxx and firmware need the DOS programs
# (make dos, which make dosbox-test, dosboxx-test and firmware-test run
# first); they find them in VIDPROBE_DOS_DIR.
set(DOS_TEST_ENVIRONMENT VIDPROBE_DOS_DIR=${DOS_DIR})

# The packer on the real DOS programs.
add_executable(dos_image_tests tests/compack_image_test.cpp)
target_link_libraries(dos_image_tests packer GTest::gtest_main)
gtest_discover_tests(dos_image_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS dos ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
# VIDPROBE.COM's start and the real unpacker, on it and on the format's
# edge cases, under the instruction-counting emulator.
add_test(NAME compack_stub COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/compack_stub_test.py
  $<TARGET_FILE:compack> ${CMAKE_SOURCE_DIR}/packer/unpack.asm ${CMAKE_SOURCE_DIR}/machine/dos/com.ld)
set_tests_properties(compack_stub PROPERTIES LABELS dos ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
# VIDPROBE.COM's 8086 path against its program, under the same emulator.
add_test(NAME vidprobe_8086 COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/vidprobe_8086_test.py)
set_tests_properties(vidprobe_8086 PROPERTIES LABELS dos ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
# The release zip (needs `make dist`; run by `make dosbox-test` too).
add_test(NAME dist_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dist_cli.sh)
set_tests_properties(dist_cli PROPERTIES LABELS dos ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
# The release made again from nothing but the sources it carries.
add_test(NAME dist_sources COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dist_sources.sh)
set_tests_properties(dist_sources PROPERTIES LABELS dos TIMEOUT 600 ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
# make dist in a checkout: the last commit and nothing else, or refused.
add_test(NAME dist_commit COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dist_commit.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(dist_commit PROPERTIES LABELS dos TIMEOUT 900)

# The library kit's archive exports only what its headers declare.
add_test(NAME kit_symbols COMMAND sh ${CMAKE_SOURCE_DIR}/tests/kit_symbols.sh WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(kit_symbols PROPERTIES LABELS dos ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
# Each DOS program links the formatter's writers its calls name.
add_test(NAME format_linked COMMAND sh ${CMAKE_SOURCE_DIR}/tests/format_linked.sh WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(format_linked PROPERTIES LABELS dos ENVIRONMENT ${DOS_TEST_ENVIRONMENT})

# What the DOSBox and the firmware tests share: the simulated runs they
# compare with, the case tables, the DOSBox runner and the file helpers.
add_library(differential STATIC
  tests/support/differential.cpp
  tests/support/vidprobe_cases.cpp
  tests/support/capture_differential.cpp
  tests/support/dos_batch.cpp
  tests/support/dosbox_session.cpp
  tests/support/fat_disk.cpp)
target_compile_definitions(differential PUBLIC VIDPROBE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VIDPROBE_SIM="$<TARGET_FILE:vidprobe-sim>")
target_link_libraries(differential PUBLIC hoststart player screen capture hosttools vidprobe_app simpc GTest::gtest)
add_dependencies(differential vidprobe-sim)
# VIDPROBE.COM against the simulated PC, the suite that each PC's test
# program below instantiates with its PCs.
add_library(vidprobe_on_pc OBJECT tests/vidprobe_on_pc_test.cpp)
target_link_libraries(vidprobe_on_pc PUBLIC differential)
# The DOSBox machine types the tests run on are the runner's list: a change
# of it rebuilds the test list.
set_source_files_properties(tests/support/dosbox_session.cpp
  PROPERTIES OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/dosbox_machines.txt)

# VIDPROBE.COM in DOSBox against the simulated PC.
add_executable(dosbox_tests
  tests/dosbox/dist_dosbox_test.cpp
  tests/dosbox/kit_dosbox_test.cpp
  tests/dosbox/manual_dosbox_test.cpp
  tests/dosbox/screen_dosbox_test.cpp
  tests/dosbox/scrplay_dosbox_test.cpp
  tests/dosbox/vidprobe_dosbox_test.cpp
  tests/dosbox/capture_dosbox_test.cpp
  tests/dosbox/memory_dosbox_test.cpp
  tests/dosbox/fat_disk_dosbox_test.cpp)
target_link_libraries(dosbox_tests vidprobe_on_pc differential GTest::gtest_main)
gtest_discover_tests(dosbox_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS dosbox TIMEOUT 300
  ENVIRONMENT ${DOS_TEST_ENVIRONMENT})

# The same programs on DOSBox-X, through scripts/dosboxx/run.js (needs the
# runner's node packages too, which `make dosboxx-test` installs).
add_executable(dosboxx_tests
  tests/dosboxx/dosboxx_machines.cpp
  tests/dosboxx/capture_dosboxx_test.cpp
  tests/dosboxx/screen_dosboxx_test.cpp
  tests/dosboxx/start_dosboxx_test.cpp
  tests/dosboxx/vidprobe_dosboxx_test.cpp
  tests/dosboxx/fat_disk_dosboxx_test.cpp)
target_link_libraries(dosboxx_tests vidprobe_on_pc differential GTest::gtest_main)
gtest_discover_tests(dosboxx_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "DOSBox-X." PROPERTIES LABELS dosboxx TIMEOUT 300
  ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
# The machine types are the runner's list: a change of it rebuilds the test list.
set_source_files_properties(tests/dosboxx/dosboxx_machines.cpp
  PROPERTIES OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/dosboxx/machines.txt)

# The same programs on QEMU and Bochs.
add_executable(firmware_tests
  tests/firmware/boot_disk.cpp
  tests/firmware/firmware_fixture.cpp
  tests/firmware/firmware_session.cpp
  tests/firmware/boot_disk_test.cpp
  tests/firmware/capture_firmware_test.cpp
  tests/firmware/kernel_firmware_test.cpp
  tests/firmware/screen_firmware_test.cpp
  tests/firmware/traits_firmware_test.cpp
  tests/firmware/vidprobe_firmware_test.cpp)
target_link_libraries(firmware_tests vidprobe_on_pc differential GTest::gtest_main)
gtest_discover_tests(firmware_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS firmware TIMEOUT 300
  ENVIRONMENT ${DOS_TEST_ENVIRONMENT})
add_test(NAME scrplay_cli COMMAND ${CMAKE_SOURCE_DIR}/tests/scrplay_cli.sh $<TARGET_FILE:scrplay>)
add_test(NAME make_run_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/make_run_cli.sh ${CMAKE_SOURCE_DIR}/scripts/run_in_dosbox.sh
  ${CMAKE_SOURCE_DIR}/Makefile)
add_test(NAME check_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/check_cli.sh ${CMAKE_SOURCE_DIR})
add_test(NAME make_help_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/make_help_cli.sh ${CMAKE_SOURCE_DIR})
add_test(NAME scripts_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts_cli.sh ${CMAKE_SOURCE_DIR}/scripts)

# The library scripts are the cases of the DOSBox and firmware script
# tests, so a script added, changed or removed rebuilds them (the list file
# is rewritten only when the list changes).

file(GLOB LIBRARY_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.scr)
file(CONFIGURE OUTPUT library_scripts.txt CONTENT "${LIBRARY_SCRIPTS}")
set_source_files_properties(tests/dosbox/screen_dosbox_test.cpp tests/firmware/screen_firmware_test.cpp
  tests/dosboxx/screen_dosboxx_test.cpp
  PROPERTIES OBJECT_DEPENDS "${LIBRARY_SCRIPTS};${CMAKE_BINARY_DIR}/library_scripts.txt")
