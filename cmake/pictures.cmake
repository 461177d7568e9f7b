# Screen pictures: show-screen-dump and the tests labelled pictures (make
# pictures-test), apart so that the rest builds and tests without libpng
# and the fonts.  Without libpng they are left out, and the file
# pictures-left-out in the build says so: the Makefile configures again
# once setup has installed it.
set(PICTURES_LEFT_OUT ${CMAKE_BINARY_DIR}/pictures-left-out)
find_package(PNG)
if(NOT PNG_FOUND)
  message(STATUS "No libpng: show-screen-dump and the picture tests are left out")
  file(TOUCH ${PICTURES_LEFT_OUT})
  return()
endif()
file(REMOVE ${PICTURES_LEFT_OUT})

# libpng writes the pictures, zlib reads the gzipped fonts.
find_package(ZLIB REQUIRED)
add_library(screenpng STATIC tools/screen_png.cpp)
target_link_libraries(screenpng hosttools simpc PNG::PNG ZLIB::ZLIB)

add_executable(show-screen-dump tools/show_screen_dump.cpp)
target_link_libraries(show-screen-dump simpc hosttools screenpng)

# Pictures drawn with the fonts and read back; show-screen-dump's command
# line; and the host tools' help texts against the guide, which needs every
# tool.
add_executable(picture_tests tests/screen_png_test.cpp)
target_link_libraries(picture_tests screenpng GTest::gtest_main)
gtest_discover_tests(picture_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS pictures)
add_test(NAME show_screen_dump_cli COMMAND ${CMAKE_SOURCE_DIR}/tests/show_screen_dump_cli.sh $<TARGET_FILE:show-screen-dump>)
add_test(NAME help_docs_cli COMMAND sh ${CMAKE_SOURCE_DIR}/tests/help_docs_cli.sh ${CMAKE_SOURCE_DIR}/docs/DEVELOPING.md
  $<TARGET_FILE:vidprobe-sim> $<TARGET_FILE:scrplay> $<TARGET_FILE:show-screen-dump>)
set_tests_properties(show_screen_dump_cli help_docs_cli PROPERTIES LABELS pictures)
