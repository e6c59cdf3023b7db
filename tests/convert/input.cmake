# Format detection and the input stream's encodings and line ends, through the engine.
nuvoro_unit_test(input_tests
  engine_fixture.cpp
  format_detect_test.cpp
  input_text_test.cpp
)
target_compile_definitions(input_tests PRIVATE NUVORO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
