# The platform layer on a real terminal: the welcome screen of the real
# program, keys and clicks through a probe, every way out, idle CPU.
add_executable(term_probe term_probe.cpp)
target_link_libraries(term_probe PRIVATE nuvoro_ui nuvoro_terminal)

nuvoro_e2e_test(terminal_keys_and_mouse terminal_input_test.py)
nuvoro_e2e_test(welcome_screen welcome_screen_test.py)
nuvoro_e2e_test(terminal_ways_out terminal_exit_test.py)
nuvoro_e2e_test(terminal_screen terminal_screen_test.py)
