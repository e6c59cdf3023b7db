# The conversion run and the file-problem dialogs.
nuvoro_unit_test(run_tests
  run_test.cpp
  work_dir.cpp
  ${CMAKE_SOURCE_DIR}/tests/ui/ui_fixture.cpp
)
