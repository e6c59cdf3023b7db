# The entry, main screen, welcome screen and the menu commands, over the
# headless backend.
nuvoro_unit_test(shell_commands_tests
  commands_test.cpp
  entry_test.cpp
  format_choice_test.cpp
  main_screen_test.cpp
  options_test.cpp
  welcome_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/ui/ui_fixture.cpp
)
# A stand-in command processor that reports the arguments it was given.
add_executable(argv_probe argv_probe.cpp)
set_target_properties(argv_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(shell_commands_tests argv_probe)
target_compile_definitions(shell_commands_tests PRIVATE ARGV_PROBE="$<TARGET_FILE:argv_probe>")
