# The conversion engine: record, readers, source parser, writers.
nuvoro_unit_test(engine_tests
  engine_fixture.cpp
  comma_reader_test.cpp
  record_test.cpp
  source_parser_test.cpp
  tagged_reader_test.cpp
  writers_test.cpp
)
