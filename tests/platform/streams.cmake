# The stream layer and the path rules, with the program's-directory fallback.
nuvoro_unit_test(platform_tests
  paths_test.cpp
  text_stream_test.cpp
  input_text_test.cpp
)
