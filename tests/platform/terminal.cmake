# The terminal backend's parts that need no terminal: the key and mouse
# decoder, the code page, the colours and the frame writer.
nuvoro_unit_test(terminal_tests
  terminal_decoder_test.cpp
  terminal_glyphs_test.cpp
  terminal_frame_test.cpp
)
target_link_libraries(terminal_tests PRIVATE nuvoro_terminal_parts)
