"""What the Python tests of the outputs share: each failed check is kept
with what was wrong, and the closing lines list them with their count."""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def finish():
    """Prints each failure and the count; the exit status of the test."""
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0
