# The conversion engine: record, readers, source parser, writers.
nuvoro_unit_test(engine_tests
  engine_fixture.cpp
  comma_reader_test.cpp
  record_test.cpp
  source_parser_test.cpp
  tagged_reader_test.cpp
  writers_test.cpp
)

# The batch converter as scripts use it.
add_test(NAME batch_convert COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/batch_convert_test.sh $<TARGET_FILE:nuvoro-convert>)
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME batch_options COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/batch_options_test.py
                                     $<TARGET_FILE:nuvoro-convert>)
