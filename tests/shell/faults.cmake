# Disk and device faults injected into the conversion run, answered in the
# critical-error dialog.
nuvoro_unit_test(fault_tests
  faults_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/convert/work_dir.cpp
  ${CMAKE_SOURCE_DIR}/tests/ui/ui_fixture.cpp
)
