# What a user does on the main screen: the bar, the pull-downs, file names,
# the exit question, the colour modes, the options and the shell.
nuvoro_e2e_test(menus_navigation test_menus.py)
nuvoro_e2e_test(menus_exit test_exit.py)
nuvoro_e2e_test(menus_options test_options.py)
nuvoro_e2e_test(menus_redraw test_redraw.py)
nuvoro_e2e_test(menus_command_line test_command_line.py)
