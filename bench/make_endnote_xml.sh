#!/usr/bin/env bash
# An EndNote XML corpus of N references for timing the reader: the records
# of one real export, cycled in their order, in that export's frame.
# Usage: bench/make_endnote_xml.sh EXPORT.xml N OUT.xml
set -eu
export=${1:?usage: make_endnote_xml.sh EXPORT.xml N OUT.xml}
count=${2:?usage: make_endnote_xml.sh EXPORT.xml N OUT.xml}
out=${3:?usage: make_endnote_xml.sh EXPORT.xml N OUT.xml}
python3 - "$export" "$count" "$out" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
first, last = data.index(b"<record>"), data.rindex(b"</record>") + len(b"</record>")
records = [b"<record>" + r for r in data[first:last].split(b"<record>")[1:]]
count = int(sys.argv[2])
with open(sys.argv[3], "wb") as out:
    out.write(data[:first])
    for i in range(count):
        out.write(records[i % len(records)])
    out.write(data[last:])
EOF
