# Injected faults on a real terminal and a disk that fills up during a run.
nuvoro_e2e_test(faults test_faults.py)
