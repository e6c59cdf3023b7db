#!/usr/bin/env python3
"""An EndNote XML library of N references, cycling the records of a real
EndNote export (SOURCE), in the export's own layout: its prolog, then the
records one after another on one line, then its closing tags.

    cycle_endnote_xml.py SOURCE N OUT"""
import re
import sys


def main():
    if len(sys.argv) != 4 or not sys.argv[2].isdigit() or int(sys.argv[2]) < 1:
        sys.exit(__doc__)
    source, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(source, "rb") as f:
        text = f.read()
    records = re.findall(rb"<record>.*?</record>", text, re.S)
    if not records:
        sys.exit(f"{source}: no <record> in it")
    head = text[: text.index(b"<record>")]
    tail = text[text.rindex(b"</record>") + len(b"</record>"):]
    with open(out, "wb") as f:
        f.write(head)
        for i in range(count):
            f.write(records[i % len(records)])
        f.write(tail)


main()
