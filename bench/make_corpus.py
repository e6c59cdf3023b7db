#!/usr/bin/env python3
"""Writes a benchmark corpus of N references (default 100,000) shaped like
today's downloads: most bytes are abstracts.

    make_corpus.py medline FILE [N]   PubMed-style MEDLINE, lines wrapped at
                                      88 columns, CR LF line ends
    make_corpus.py csv FILE [N]       the ten-field comma-delimited layout,
                                      the abstract in an ignored field
    make_corpus.py csv-keywords FILE [N]
                                      the same layout with long keyword
                                      fields: the headings, then each
                                      sentence of the abstract a keyword
    make_corpus.py pubmed-xml FILE [N]
                                      the same references as PubMed XML, for
                                      the peers that read only that

The same seed gives the same bytes on every run."""
import random
import sys
from xml.sax.saxutils import escape

WORDS = ("cell protein patients study analysis expression effect clinical treatment "
         "response human disease risk factor receptor gene activity model cancer "
         "results data level increase method group trial therapy growth function "
         "significant association brain tissue infection mortality cohort outcome "
         "signalling pathway inhibitor mechanism population children women dose").split()
JOURNALS = ["J Biol Chem", "N Engl J Med", "Lancet", "Nature", "Proc Natl Acad Sci U S A",
            "J Clin Invest", "Am J Psychiatry", "Br Med J", "J Am Acad Dermatol", "Cell"]
HEADINGS = ["Humans", "Female", "Male", "Adult", "Middle Aged", "Aged", "Animals", "Mice",
            "Risk Factors", "Prospective Studies", "Treatment Outcome", "Cohort Studies",
            "Neoplasms/*drug therapy", "Signal Transduction/physiology", "Brain/*metabolism"]
SURNAMES = ["Smith", "Jones", "Garcia", "M\u00fcller", "Chen",
            "Nakamura", "O'Brien", "van der Berg", "Kowalski", "Rossi", "Dubois", "Okafor"]


def sentence(rng, low, high):
    words = [rng.choice(WORDS) for _ in range(rng.randint(low, high))]
    return " ".join(words).capitalize() + "."


def paragraph(rng, characters):
    text = []
    while sum(len(s) + 1 for s in text) < characters:
        text.append(sentence(rng, 8, 25))
    return " ".join(text)


def wrap(tag, text, width=88):
    """PubMed's layout: a six-character prefix, continuation indented by six."""
    lines, line = [], tag
    for word in text.split(" "):
        if len(line) + len(word) + 1 > width and line.strip() != tag.strip():
            lines.append(line.rstrip())
            line = "      "
        line += word + " "
    lines.append(line.rstrip())
    return lines


def reference(rng, number):
    authors = [(rng.choice(SURNAMES), "".join(rng.choice("ABCDEJKLMPRST") for _ in range(rng.randint(1, 2))))
               for _ in range(rng.randint(1, 12))]
    year = rng.randint(1965, 2024)
    return {
        "pmid": 10000000 + number,
        "title": sentence(rng, 6, 30),
        "abstract": paragraph(rng, rng.randint(300, 2600)),
        "authors": authors,
        "journal": rng.choice(JOURNALS),
        "year": year,
        "volume": rng.randint(1, 400),
        "issue": rng.randint(1, 12),
        "pages": "%d-%d" % (rng.randint(1, 900), rng.randint(1, 99)),
        "headings": rng.sample(HEADINGS, rng.randint(3, 12)),
    }


def medline(ref):
    lines = ["PMID- %d" % ref["pmid"], "OWN - NLM", "STAT- MEDLINE", "DCOM- %d0101" % ref["year"]]
    lines += wrap("TI  - ", ref["title"])
    lines += wrap("AB  - ", ref["abstract"])
    for surname, initials in ref["authors"]:
        lines.append("FAU - %s, %s" % (surname, initials))
        lines.append("AU  - %s %s" % (surname, initials))
        lines += wrap("AD  - ", "Department of %s, University of %s." % (surname, surname))
    lines += ["LA  - eng", "PT  - Journal Article"]
    lines += ["MH  - " + heading for heading in ref["headings"]]
    lines += wrap("SO  - ", "%s. %d Jan;%d(%d):%s. doi: 10.1000/j.%d." % (
        ref["journal"], ref["year"], ref["volume"], ref["issue"], ref["pages"], ref["pmid"]))
    return "\r\n".join(lines) + "\r\n\r\n"


def csv(ref):
    fields = ["; ".join("%s %s" % a for a in ref["authors"]), ref["title"], ref["journal"], str(ref["year"]),
              str(ref["volume"]), str(ref["issue"]), ref["pages"], ref["abstract"], "",
              "; ".join(ref["headings"])]
    return ",".join('"%s"' % f.replace('"', "'") for f in fields) + "\r\n"


def csv_keywords(ref):
    keywords = ref["headings"] + ref["abstract"].split(". ")
    fields = ["; ".join("%s %s" % a for a in ref["authors"]), ref["title"], ref["journal"], str(ref["year"]),
              str(ref["volume"]), str(ref["issue"]), ref["pages"], "", "", "; ".join(keywords)]
    return ",".join('"%s"' % f.replace('"', "'") for f in fields) + "\r\n"


def pubmed_xml(ref):
    authors = "".join("<Author><LastName>%s</LastName><Initials>%s</Initials></Author>" % (
        escape(surname), initials) for surname, initials in ref["authors"])
    headings = "".join("<MeshHeading><DescriptorName>%s</DescriptorName></MeshHeading>" % escape(h)
                       for h in ref["headings"])
    return ("<PubmedArticle><MedlineCitation Status=\"MEDLINE\" Owner=\"NLM\"><PMID>%d</PMID>\n"
            "<Article><Journal><JournalIssue><Volume>%d</Volume><Issue>%d</Issue>"
            "<PubDate><Year>%d</Year><Month>Jan</Month></PubDate></JournalIssue>"
            "<ISOAbbreviation>%s</ISOAbbreviation></Journal>\n"
            "<ArticleTitle>%s</ArticleTitle><Pagination><MedlinePgn>%s</MedlinePgn></Pagination>\n"
            "<Abstract><AbstractText>%s</AbstractText></Abstract>\n"
            "<AuthorList>%s</AuthorList><Language>eng</Language></Article>\n"
            "<MeshHeadingList>%s</MeshHeadingList></MedlineCitation></PubmedArticle>\n") % (
        ref["pmid"], ref["volume"], ref["issue"], ref["year"], escape(ref["journal"]),
        escape(ref["title"]), ref["pages"], escape(ref["abstract"]), authors, headings)


LAYOUTS = {"medline": medline, "csv": csv, "csv-keywords": csv_keywords, "pubmed-xml": pubmed_xml}


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in LAYOUTS:
        sys.exit(__doc__)
    layout = LAYOUTS[sys.argv[1]]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    rng = random.Random(1987)
    with open(sys.argv[2], "w", encoding="latin-1", newline="") as out:
        if layout is pubmed_xml:
            out.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<PubmedArticleSet>\n")
        for number in range(count):
            out.write(layout(reference(rng, number)))
        if layout is pubmed_xml:
            out.write("</PubmedArticleSet>\n")


if __name__ == "__main__":
    main()
