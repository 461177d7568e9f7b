# The DOS programs, into build/dos/ (DOS_DIR) by the target `dos` (make dos).
# Each folder's sources (sources.cmake) are compiled with the DOS flags into
# an OBJECT library; a program is those libraries linked in order by
# machine/dos/com.ld (dos_program).  A new source goes into its list in
# sources.cmake; a new program gets its list there, a dos_program line here
# and a place in the `dos` target.
find_program(NASM nasm REQUIRED)
find_program(OBJCOPY objcopy REQUIRED)
# The assembly sources are nasm's, as ELF objects.
set(CMAKE_ASM_NASM_OBJECT_FORMAT elf32)
enable_language(ASM_NASM)

# dos_objects(NAME [PLAIN] SOURCE...): the sources compiled for DOS, with
# link-time optimisation unless PLAIN.
function(dos_objects name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PLAIN" "" "")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${arg_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${DOS_CXXFLAGS})
  if(NOT arg_PLAIN)
    target_compile_options(${name} PRIVATE ${DOS_LTO_FLAGS})
  endif()
endfunction()

# dos_facts(NAME): build/dos/facts/NAME_facts.inc, the C++ constants that a
# nasm source uses, as equ lines.  NAME_facts.cpp names them with ASM_FACT
# (machine/dos/asm_facts.h) and is compiled to assembly with the DOS flags;
# the target NAME_facts makes the file.
set(DOS_FACTS_DIR ${DOS_DIR}/facts)
function(dos_facts name)
  set(source ${CMAKE_SOURCE_DIR}/${name}_facts.cpp)
  get_filename_component(base ${name} NAME)
  set(out ${DOS_FACTS_DIR}/${base}_facts.inc)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_FACTS_DIR}
    COMMAND ${CMAKE_CXX_COMPILER} ${DOS_CXXFLAGS} -I ${CMAKE_SOURCE_DIR} -MD -MT ${out} -MF ${out}.d -S
      -o ${out}.s ${source}
    COMMAND sh -c [[sed -n 's/^->\([A-Za-z0-9_]*\) \(.*\)$/\1 equ \2/p' "$0.s" >"$0" && rm "$0.s"]] ${out}
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/machine/dos/asm_facts.h
    DEPFILE ${out}.d VERBATIM)
  add_custom_target(${base}_facts DEPENDS ${out})
endfunction()
dos_facts(runtime/dos/start)
dos_facts(app/vidprobe_8086)
dos_facts(machine/dos/interrupt)

# dos_nasm_objects(NAME SOURCE [FACTS TARGET] INCLUDED...): SOURCE assembled
# by nasm into an ELF object, with its own folder to include from and, when
# it includes facts, their folder (made by the target TARGET).  INCLUDED
# lists the files it includes, as nasm's -MD leaves them out.
function(dos_nasm_objects name source)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "FACTS" "")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  get_filename_component(folder ${CMAKE_SOURCE_DIR}/${source} DIRECTORY)
  target_compile_options(${name} PRIVATE -g -Fdwarf -I${folder}/)
  if(arg_FACTS)
    target_compile_options(${name} PRIVATE -I${DOS_FACTS_DIR}/)
    add_dependencies(${name} ${arg_FACTS})
  endif()
  set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${arg_UNPARSED_ARGUMENTS})
endfunction()
set(START_INCLUDES ${CMAKE_SOURCE_DIR}/runtime/dos/guard.inc ${DOS_FACTS_DIR}/start_facts.inc)

dos_nasm_objects(dos_crt0 runtime/dos/crt0.asm FACTS start_facts ${START_INCLUDES})
# VIDPROBE.COM's start-up: its own guard (the start-up guard's macros, and
# the 8086 path on an older processor), then the start-up code without one.
dos_nasm_objects(dos_vidprobe_start app/vidprobe_start.asm FACTS start_facts ${START_INCLUDES})
target_compile_options(dos_vidprobe_start PRIVATE -I${CMAKE_SOURCE_DIR}/runtime/dos/)
dos_nasm_objects(dos_crt0_guarded runtime/dos/crt0.asm FACTS start_facts ${START_INCLUDES})
target_compile_definitions(dos_crt0_guarded PRIVATE OWN_GUARD)
# VIDPROBE's 8086 path, which its guard starts on a processor before the 386.
dos_nasm_objects(dos_vidprobe_8086 app/vidprobe_8086.asm FACTS vidprobe_8086_facts
  ${DOS_FACTS_DIR}/vidprobe_8086_facts.inc ${CMAKE_SOURCE_DIR}/app/vidprobe_8086_messages.inc)
# The interrupt thunks and the int 24h handler.
dos_nasm_objects(dos_interrupt machine/dos/interrupt.asm FACTS interrupt_facts ${DOS_FACTS_DIR}/interrupt_facts.inc)
# The unpacker of VIDPROBE's on-demand part, in its image.
dos_nasm_objects(dos_unpack packer/unpack.asm)
dos_objects(dos_app ${APP_SRC})
# The Chinese system's presence query, a probe that the kit's library has too.
set(dos_probe_src ${PROBE_SRC})
list(REMOVE_ITEM dos_probe_src ${CHINESE_SRC})
dos_objects(dos_probe ${dos_probe_src})
dos_objects(dos_chinese ${CHINESE_SRC})
set(DOS_PROBES dos_probe dos_chinese)
dos_objects(dos_capture ${CAPTURE_SRC})
dos_objects(dos_screen ${SCREEN_SRC})
dos_objects(dos_player ${PLAYER_SRC})
dos_objects(dos_bench ${BENCH_SRC})
dos_objects(dos_runtime ${RUNTIME_SRC} ${RUNTIME_DOS_SRC} ${MACHINE_DOS_SRC})
# memcpy and its kin are built without link-time optimisation: the compiler
# may call them after it has looked for their callers.
dos_objects(dos_runtime_plain PLAIN ${MACHINE_DOS_PLAIN_SRC})
set(DOS_RUNTIME dos_runtime dos_runtime_plain)

# The optimising link, with the compile flags again (flags.mk).
string(REPLACE ";" "," dos_linker_flags "${DOS_LDFLAGS}")
set(DOS_LINK_OPTIONS ${DOS_CXXFLAGS} ${DOS_LTO_FLAGS} ${DOS_LTO_LDFLAGS} "LINKER:${dos_linker_flags}"
  ${WARNINGS} -T ${CMAKE_SOURCE_DIR}/machine/dos/com.ld)

# dos_program(NAME OBJECT-LIBRARY...): build/dos/NAME.elf and its map, the
# libraries' objects linked in the order given, and NAME.COM, its bytes
# (VIDPROBE.COM's are made below, with its on-demand part packed).
function(dos_program name)
  set(objects "")
  foreach(library IN LISTS ARGN)
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_executable(${name}.elf EXCLUDE_FROM_ALL ${objects})
  # NAME.objects: their list, which make size reads.
  file(GENERATE OUTPUT ${DOS_DIR}/${name}.objects CONTENT "$<JOIN:${objects},\n>\n")
  set_target_properties(${name}.elf PROPERTIES LINKER_LANGUAGE CXX RUNTIME_OUTPUT_DIRECTORY ${DOS_DIR}
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/machine/dos/com.ld)
  target_link_options(${name}.elf PRIVATE ${DOS_LINK_OPTIONS} -Wl,-Map,${DOS_DIR}/${name}.map)
  if(NOT name STREQUAL "VIDPROBE")
    add_custom_command(OUTPUT ${DOS_DIR}/${name}.COM
      COMMAND ${OBJCOPY} -O binary ${DOS_DIR}/${name}.elf ${DOS_DIR}/${name}.COM
      DEPENDS ${name}.elf VERBATIM)
    add_custom_target(${name}.COM DEPENDS ${DOS_DIR}/${name}.COM)
  endif()
endfunction()

dos_program(VIDPROBE dos_vidprobe_start dos_crt0_guarded dos_interrupt dos_app ${DOS_PROBES} ${DOS_RUNTIME}
  dos_vidprobe_8086 dos_unpack)
dos_program(SCRPLAY dos_crt0 dos_interrupt dos_player dos_screen ${DOS_RUNTIME})
dos_program(VPCAPT dos_crt0 dos_interrupt dos_capture ${DOS_PROBES} ${DOS_RUNTIME})
dos_program(BENCH dos_crt0 dos_interrupt dos_screen ${DOS_RUNTIME} dos_bench)

# VIDPROBE.COM: the image as it runs (VIDPROBE.IMG), then the on-demand
# part (VIDPROBE.OND) packed (VIDPROBE.lz) into the room the link left after
# it, as small as a budget of unpacking instructions allows (`make
# bench-start` counts a run's).
set(UNPACK_MOST_INSTRUCTIONS 12000)
# The packed part must fit the room the link left it between
# __packed_start and __on_demand_start: compack's MOST_BYTES_OVER no more
# than com.ld's __packing_slack.
string(CONCAT packed_room_check
  [[at() { nm "$0.elf" | sed -n "s/ . $1\$//p"; }; ]]
  [[room=$((0x$(at __on_demand_start) - 0x$(at __packed_start))); ]]
  [[[ $(wc -c <"$0.lz") -le $room ] || { echo "$0.lz: longer than the $room bytes the link left it" >&2; exit 1; }]])
add_custom_command(OUTPUT ${DOS_DIR}/VIDPROBE.COM
  COMMAND ${OBJCOPY} -O binary -R .on_demand ${DOS_DIR}/VIDPROBE.elf ${DOS_DIR}/VIDPROBE.IMG
  COMMAND ${OBJCOPY} -O binary -j .on_demand ${DOS_DIR}/VIDPROBE.elf ${DOS_DIR}/VIDPROBE.OND
  COMMAND compack --most-instructions ${UNPACK_MOST_INSTRUCTIONS} ${DOS_DIR}/VIDPROBE.OND ${DOS_DIR}/VIDPROBE.lz
  COMMAND sh -c "${packed_room_check}" ${DOS_DIR}/VIDPROBE
  COMMAND sh -c [[cat "$0.IMG" "$0.lz" >"$0.COM"]] ${DOS_DIR}/VIDPROBE
  DEPENDS VIDPROBE.elf compack
  BYPRODUCTS ${DOS_DIR}/VIDPROBE.IMG ${DOS_DIR}/VIDPROBE.OND ${DOS_DIR}/VIDPROBE.lz
  COMMENT "Packing VIDPROBE.COM" VERBATIM)
add_custom_target(VIDPROBE.COM DEPENDS ${DOS_DIR}/VIDPROBE.COM)

# Test-only DOS programs (tests/dos/NAME.asm): a screen dump, resident
# stand-ins for the Chinese system and the display service, one for a BIOS
# and a resident program that return the direction flag set, a runner that
# sends a program's standard error to a file, a resident program that
# leaves a small hole of free memory, and the 28-row mode.
set(DOS_TEST_PROGRAMS scrdump zunostub dispstub dfstub errto memhole rows28 setmode)
set(dos_test_targets "")
foreach(program IN LISTS DOS_TEST_PROGRAMS)
  string(TOUPPER ${program}.COM file)
  add_custom_command(OUTPUT ${DOS_DIR}/${file}
    COMMAND ${NASM} -f bin -I ${CMAKE_SOURCE_DIR}/tests/dos/ -o ${DOS_DIR}/${file} tests/dos/${program}.asm
    DEPENDS tests/dos/${program}.asm tests/dos/common.inc
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
  add_custom_target(${file} DEPENDS ${DOS_DIR}/${file})
  list(APPEND dos_test_targets ${file})
endforeach()

# The test boot disk that runs the DOS programs on QEMU's and Bochs's own
# firmware: a boot sector and a monitor standing in for DOS.  Facts files
# give both their layout (tests/boot/layout.h), and the monitor DOS's
# numbers and tables (sim/dos_tables.h, machine/bios.h).
dos_facts(tests/boot/layout)
dos_facts(tests/boot/monitor)
file(GLOB BOOT_INCLUDES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/boot/*.inc)
set(BOOT_FACTS ${DOS_FACTS_DIR}/layout_facts.inc ${DOS_FACTS_DIR}/monitor_facts.inc)
set(boot_parts "")
foreach(part IN ITEMS boot monitor)
  set(file MONITOR.BIN)
  if(part STREQUAL "boot")
    set(file BOOTSECT.BIN)
  endif()
  add_custom_command(OUTPUT ${DOS_DIR}/${file}
    COMMAND ${NASM} -f bin -I ${CMAKE_SOURCE_DIR}/tests/boot/ -I ${DOS_FACTS_DIR}/ -o ${DOS_DIR}/${file}
      tests/boot/${part}.asm
    DEPENDS tests/boot/${part}.asm ${BOOT_INCLUDES} ${BOOT_FACTS}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
  list(APPEND boot_parts ${DOS_DIR}/${file})
endforeach()
add_custom_target(boot-disk DEPENDS ${boot_parts})
add_dependencies(boot-disk layout_facts monitor_facts)

# The formatter built with the DOS flags, -m32 for -m16 (the same code, for
# 32-bit mode), as a bare i386 Linux program: it formats format-dump's
# cases, and make dos-check compares the two.

add_executable(format-i386 EXCLUDE_FROM_ALL tests/format_dump.cpp ${FORMAT_SRC})
list(TRANSFORM DOS_CXXFLAGS REPLACE "^-m16$" "-m32" OUTPUT_VARIABLE format_i386_flags)
target_compile_options(format-i386 PRIVATE ${format_i386_flags})
target_compile_definitions(format-i386 PRIVATE FORMAT_DUMP_I386)
target_include_directories(format-i386 PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(format-i386 PRIVATE -m32 -nostdlib -static -no-pie -Wl,--gc-sections)
set_target_properties(format-i386 PROPERTIES OUTPUT_NAME format_i386 RUNTIME_OUTPUT_DIRECTORY ${DOS_DIR})

include(cmake/kit.cmake)

# Everything the DOS tests run.
add_custom_target(dos)
add_dependencies(dos VIDPROBE.COM SCRPLAY.COM VPCAPT.COM HELLO.COM boot-disk ${dos_test_targets})
