# The help viewer, the critical-error dialog and its test seam.
nuvoro_unit_test(dialog_tests
  help_viewer_test.cpp
  critical_error_dialog_test.cpp
  test_faults_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/convert/work_dir.cpp
  ${CMAKE_SOURCE_DIR}/tests/ui/ui_fixture.cpp
)
