# The conversion run, the file-problem dialogs, the help viewer and the
# critical-error dialog, through the menus of the real program.
nuvoro_e2e_test(run_formats test_run_formats.py)
nuvoro_e2e_test(run_stop test_run_stop.py)
nuvoro_e2e_test(run_dialogs test_run_dialogs.py)
nuvoro_e2e_test(help test_help.py)
nuvoro_e2e_test(critical_error test_critical_error.py)
nuvoro_e2e_test(run_speed test_run_speed.py)
# A timing: alone, so that other tests do not take its processor.
set_tests_properties(e2e_run_speed PROPERTIES RUN_SERIAL TRUE)
nuvoro_e2e_test(run_names test_run_names.py)
nuvoro_e2e_test(run_pause test_run_pause.py)
