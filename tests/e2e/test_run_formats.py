"""Go through the menus gives the same bytes as nuvoro-convert with the same
settings, for each input format but the XML ones and BibTeX (which have tests
of their own) and each output."""

import run_menu


def main():
    with run_menu.work_dir() as cwd:
        for fmt, text in run_menu.FIXTURES.items():
            run_menu.write(cwd, "in." + fmt, text)
        with run_menu.start(cwd) as s:
            for input_format in run_menu.INPUT_FORMATS:
                for output_format in run_menu.OUTPUT_FORMATS:
                    output = "out-%s-%s.txt" % (input_format, output_format)
                    run_menu.name_files(s, "in." + input_format, output)
                    run_menu.choose_formats(s, input_format, output_format)
                    run_menu.go(s, blank_lines=False if input_format == "csv" else None)
                    line = run_menu.results(s)
                    assert line == run_menu.three_references(input_format), (input_format, output_format, line)
                    run_menu.back_to_menu(s)
                    expected = run_menu.convert(cwd, input_format, output_format, "in." + input_format,
                                                "batch-" + output)
                    got = run_menu.read(cwd, output)
                    assert got == expected, (input_format, output_format, got, expected)
                    assert got, (input_format, output_format)
            run_menu.quit(s)
    print("ok")


if __name__ == "__main__":
    main()
