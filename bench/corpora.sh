# shellcheck shell=sh
# The corpora of the bench, one of each input format, sourced by run.sh and
# todays_formats.sh (which set $here to the bench folder). All but three hold
# the same references: the MEDLINE download of make-corpus.sh (the real
# PubMed records of the yardsticks' README, cycled) and what nuvoro-convert
# makes of it, comma-delimited, RIS, BibTeX and the table; the same in the
# layouts of ERIC, PsycLit and BRS/Colleague (medline_to_tagged.awk); Ovid's
# display made from the RIS. Web of Science and EndNote XML cycle the real
# records of ../shared/realdata, PubMed XML and the comma-delimited file with
# long keyword fields are make_corpus.py's.
# The shared material lies beside the repository's main checkout
# (BENCH_SHARED names another place).
shared=${BENCH_SHARED:-$(dirname "$(dirname "$(git -C "$here" rev-parse --path-format=absolute --git-common-dir)")")/shared}

# wos_corpus N OUT: the Web of Science records of realdata, cycled.
wos_corpus() {
  LC_ALL=C awk -v n="$1" '
    /^PT / { inRecord = 1; record = "" }
    inRecord { sub(/\r$/, ""); record = record $0 "\n" }
    /^ER$/ { inRecord = 0; records[k++] = record }
    END {
      print "FN Clarivate Analytics Web of Science"; print "VR 1.0"
      for (i = 0; i < n; i++) printf "%s\n", records[i % k]
      print "EF"
    }' "$shared/realdata/wos/"* > "$2"
}

# ovid_corpus RIS OUT: a RIS download retagged in Ovid's display ("<1. >",
# "VN  - Ovid Technologies", JN, VO, IP, PG...).
ovid_corpus() {
  LC_ALL=C awk '
    BEGIN { split("AU AU TI TI T2 JN PY YR VL VO IS IP AB AB KW KW DO DO AN UI SN IS LA LG AD IN", pairs, " ")
            for (i = 1; i < 26; i += 2) tag[pairs[i]] = pairs[i + 1] }
    { sub(/\r$/, "") }
    /^TY  - / { n++; printf "<%d. >\nVN  - Ovid Technologies\nDB  - Embase\n", n; next }
    /^SP  - / { start = substr($0, 7); next }
    /^EP  - / { printf "PG  - %s-%s\n", start, substr($0, 7); next }
    /^ER  - / { print ""; next }
    substr($0, 5, 2) == "- " && (substr($0, 1, 2) in tag) { printf "%s  - %s\n", tag[substr($0, 1, 2)], substr($0, 7) }
  ' "$1" > "$2"
}

# four_copies IN OUT: IN four times, a blank line after each, so that no
# reference runs into the next copy's first.
four_copies() {
  { cat "$1" && echo && cat "$1" && echo && cat "$1" && echo && cat "$1" && echo; } > "$2"
}

# The corpus files and the format each is read as.
corpus_formats="medline.txt:medline csv.txt:csv eric.txt:eric psyclit.txt:psyclit brs.txt:brs ris.ris:ris
ovid.txt:ovid wos.txt:wos table.csv:table bib.bib:bibtex endnote.xml:endnote-xml pubmed.xml:pubmed-xml
csv-keywords.txt:csv medline-x4.txt:medline"

# make_corpora DIR N CONVERT: every corpus of N references into DIR, each
# checked to be read as its format with the references it should hold (four
# times N for medline-x4.txt), made once: DIR/ready marks a finished set.
make_corpora() {
  [ -e "$1/ready" ] && return 0
  mkdir -p "$1" || return 1
  echo "making the corpora of $2 references in $1" >&2
  bash "$shared/bench/make-corpus.sh" "$2" "$1/medline.txt" > /dev/null &&
    "$3" -q --from medline --to csv "$1/medline.txt" - > "$1/csv.txt" &&
    "$3" -q --from medline --to ris "$1/medline.txt" - > "$1/ris.ris" &&
    "$3" -q --from medline --to bibtex "$1/medline.txt" - > "$1/bib.bib" &&
    "$3" -q --from medline --to table "$1/medline.txt" - > "$1/table.csv" &&
    for layout in eric psyclit brs; do
      LC_ALL=C awk -v layout=$layout -f "$here/medline_to_tagged.awk" "$1/medline.txt" > "$1/$layout.txt" || return 1
    done &&
    ovid_corpus "$1/ris.ris" "$1/ovid.txt" &&
    wos_corpus "$2" "$1/wos.txt" &&
    bash "$here/make_endnote_xml.sh" "$shared/realdata/endnote_xml/reflib_blue-light.xml" "$2" "$1/endnote.xml" &&
    python3 "$here/make_corpus.py" pubmed-xml "$1/pubmed.xml" "$2" &&
    python3 "$here/make_corpus.py" csv-keywords "$1/csv-keywords.txt" "$2" &&
    four_copies "$1/medline.txt" "$1/medline-x4.txt" || return 1
  for pair in $corpus_formats; do
    want=$2
    [ "${pair%%:*}" = medline-x4.txt ] && want=$(($2 * 4))
    got=$("$3" --from "${pair#*:}" --to csv "$1/${pair%%:*}" /dev/null 2>&1 | awk '/ references (converted|written)$/ { print $(NF - 2) }')
    [ "$got" = "$want" ] || { echo "$1/${pair%%:*}: $got references read as ${pair#*:}, not $want" >&2; return 1; }
  done
  touch "$1/ready"
}
