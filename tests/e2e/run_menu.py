"""Steps through Nuvoro's menus for the conversion-run tests: naming files,
choosing formats, Go, and the fixtures those tests convert. Every step waits
for what the screen shows next; nothing sleeps blindly."""

import os
import subprocess
import tempfile

import harness

MAIN = "Press the first letter"

# Hot letters of the format lists and nuvoro-convert's names for the formats.
INPUT_FORMATS = {"csv": "c", "brs": "b", "eric": "e", "medline": "m", "psyclit": "p", "ris": "r", "ovid": "o",
                 "wos": "w", "table": "s"}
OUTPUT_FORMATS = {"csv": "c", "medline": "m", "ris": "r", "bibtex": "b", "table": "s"}
# The Input list's last item, which is no format of its own.
DETECT = {"auto": "d"}

# Small downloads written for these tests, three references each.
FIXTURES = {
    "medline": (
        "PMID- 101\nTI  - Reading aloud to young children at home and\n      at school.\n"
        "AU  - Smith JA\nAU  - Jones B\nMH  - Reading\nMH  - *Child/psychology\n"
        "SO  - J Read Res 1990 May;12(3):45-9.\n\n"
        "PMID- 102\nTI  - Spelling errors of adult learners.\nAU  - Brown C\n"
        "MH  - Spelling\nSO  - Adult Learn 1991;7:101-12.\n\n"
        "PMID- 103\nTI  - Libraries and their users.\nAU  - Green T\nAU  - White K\n"
        "SO  - Libr Q 1992 Jan;30(1):1-20.\n"),
    "brs": (
        "AN  89012345.\nAU  Smith-J. Jones-M.\nTI  READING ALOUD TO YOUNG CHILDREN.\n"
        "SO  J-READ-RES. 1990 MAY; 12(3): 45-9.\nMJ  READING. CHILD.\nMN  HUMAN.\n\n"
        "AN  89012346.\nAU  Brown-C.\nTI  SPELLING ERRORS OF ADULT LEARNERS.\n"
        "SO  ADULT-LEARN. 1991; 7: 101-12.\nMJ  SPELLING.\n\n"
        "AN  89012347.\nAU  Green-T.\nTI  LIBRARIES AND THEIR USERS.\n"
        "SO  LIBR-Q. 1992 JAN; 30(1): 1-20.\n"),
    "eric": (
        "AN: EJ400001\nAU: Smith,-John; Jones,-Mary-Ann\nTI: Reading Aloud to Young Children.\n"
        "JN: Journal of Reading Research; v12 n3 p45-49 May 1990\n"
        "DE: Reading-Aloud-to-Others; Young-Children\nDEM: *Reading\n\n"
        "AN: EJ400002\nAU: Brown,-Carl\nTI: Spelling Errors of Adult Learners.\n"
        "JN: Adult Learning; v7 p101-112 1991\nDE: Spelling\n\n"
        "AN: EJ400003\nAU: Green,-Tom; And-Others\nTI: Libraries and Their Users.\n"
        "JN: Library Quarterly; v30 n1 p1-20 Jan 1992\n"),
    "psyclit": (
        "AN: 77-01234\nAU: Smith,-John-A.; Jones,-Beth\nTI: Reading aloud to young children.\n"
        "JN: Journal of Reading Research, 1990 May, v12(3):45-49\n"
        "DE: READING; CHILDHOOD\n\n"
        "AN: 77-01235\nAU: Brown,-K.-L.\nTI: Spelling errors of adult learners.\n"
        "JN: Adult Learning, 1991, v7:101-112\nDE: SPELLING\n\n"
        "AN: 77-01236\nAU: Green,-Tom\nTI: Libraries and their users.\n"
        "JN: Library Quarterly, 1992 Jan, v30(1):1-20\n"),
    "csv": (
        '"Smith JA; Jones B","Reading aloud to young children","J Read Res","1990","12(3)",'
        '"","45-9","","","Reading; Child"\n'
        '"Brown C","Spelling errors of adult learners","Adult Learn","1991","7","","101-12","","",'
        '"Spelling"\n'
        '"Green T; White K","Libraries and their users","Libr Q","1992","30(1)","","1-20","","",""\n'),
    "ris": (
        "TY  - JOUR\nTI  - Reading aloud to young children\nT2  - Journal of Reading Research\nVL  - 12\n"
        "IS  - 3\nSP  - 45\nEP  - 49\nPY  - 1990\nAU  - Smith, John A.\nAU  - Jones, B.\nKW  - Reading\n"
        "DB  - Scopus\nER  - \n\n"
        "TY  - JOUR\nTI  - Spelling errors of adult learners\nT2  - Adult Learning\nVL  - 7\nSP  - 101\n"
        "EP  - 112\nPY  - 1991\nAU  - Brown, C.\nDB  - Scopus\nER  - \n\n"
        "TY  - JOUR\nTI  - Libraries and their users\nT2  - Library Quarterly\nVL  - 30\nIS  - 1\nSP  - 1\n"
        "EP  - 20\nPY  - 1992\nAU  - Green, T.\nDB  - Scopus\nER  - \n"),
    "ovid": (
        "<1. >\nVN  - Ovid Technologies\nDB  - Embase\nTI  - Reading aloud to young children\nAU  - Smith J.A.\n"
        "AU  - Jones B.\nSO  - Journal of Reading Research. 12(3) (pp 45-49), 1990.\nJN  - Journal of Reading Research\n"
        "VO  - 12\nIP  - 3\nPG  - 45-49\nYR  - 1990\n\n"
        "<2. >\nVN  - Ovid Technologies\nDB  - Embase\nTI  - Spelling errors of adult learners\nAU  - Brown C.\n"
        "JN  - Adult Learning\nVO  - 7\nPG  - 101-112\nYR  - 1991\n\n"
        "<3. >\nVN  - Ovid Technologies\nDB  - Embase\nTI  - Libraries and their users\nAU  - Green T.\n"
        "JN  - Library Quarterly\nVO  - 30\nIP  - 1\nPG  - 1-20\nYR  - 1992\n"),
    "wos": (
        "FN Clarivate Analytics Web of Science\nVR 1.0\nPT J\nAU Smith, JA\n   Jones, B\nAF Smith, John A.\n"
        "   Jones, Beth\nTI Reading aloud to young children\nSO JOURNAL OF READING RESEARCH\nPY 1990\nVL 12\nIS 3\n"
        "BP 45\nEP 49\nER\n\nPT J\nAU Brown, C\nTI Spelling errors of adult learners\nSO ADULT LEARNING\n"
        "PY 1991\nVL 7\nBP 101\nEP 112\nER\n\nPT J\nAU Green, T\nTI Libraries and their users\n"
        "SO LIBRARY QUARTERLY\nPY 1992\nVL 30\nIS 1\nBP 1\nEP 20\nER\n\nEF\n"),
    "table": (
        "Authors,Title,Journal,Year,Volume,Pages,Cited by\n"
        '"Smith, John; Jones, Beth","Reading aloud to young children",J Read Res,1990,12,45-9,4\n'
        'Brown C,"Spelling errors of adult learners, a survey",Adult Learn,1991,7,101-12,\n'
        '"Green, Tom",Libraries and their users,Libr Q,1992,30,1-20,1\n'),
}

# The results line of a run of three references: today's formats show the
# records of the file beside the references written.
TODAYS_FORMATS = ("ris", "ovid", "wos")


def three_references(input_format):
    if input_format in TODAYS_FORMATS:
        return "3 records, 3 references written"
    return "References read in from Input file = 3"


def medline_references(count):
    """A long MEDLINE download of count references."""
    return "".join(
        "PMID- %d\nTI  - A study of item %d in a sample of readers and\n      writers.\n"
        "AU  - Smith JA\nAU  - Jones B\nMH  - Reading\nSO  - J Test Stud 1990 May;12(3):45-9.\n\n"
        % (i + 1, i) for i in range(count))


def start(cwd, env=None):
    """Starts nuvoro in cwd and passes the welcome screen; a session that
    never gets there is closed, its tmux server with it."""
    s = harness.Session("nuvoro", cwd=cwd, env=env)
    try:
        harness.to_main_screen(s, "Enter")
    except BaseException:
        s.close()
        raise
    return s


def quit(s):
    s.key("Escape")
    s.wait_for("Terminate Nu")
    s.type("y")
    assert s.wait_exit() == 0


def close_pull_down(s, label):
    """Esc out of a pull-down: the instructions stay visible under it, so
    its going is what shows the main menu has the keys again."""
    s.key("Escape")
    s.wait_gone("\u2502" + label)
    s.wait_for(MAIN)


def name_files(s, input_name=None, output_name=None):
    s.type("f")
    harness.pull_down_open(s, "Output filename ")
    for key, kind, name in (("i", "Input", input_name), ("o", "Output", output_name)):
        if name is None:
            continue
        s.type(key)
        s.wait_for("Enter new %s file name:" % kind)
        s.type(name)  # the first letter typed replaces the old name
        s.key("Enter")
        s.wait_gone("Enter new %s file name:" % kind)
    close_pull_down(s, "Output filename ")


def choose_formats(s, input_format=None, output_format=None):
    s.type("c")
    harness.pull_down_open(s, "Output ")
    for key, fmt, letters in (("i", input_format, dict(INPUT_FORMATS, **DETECT)),
                              ("o", output_format, OUTPUT_FORMATS)):
        if fmt is None:
            continue
        s.type(key)
        s.wait_for("Choose the format type")
        s.type(letters[fmt])
        if fmt == "csv":  # the two separators: the defaults are kept
            s.wait_for("Multiple authors separated by:")
            s.key("Enter")
            s.wait_for("Multiple keywords separated by:")
            s.key("Enter")
            s.wait_gone("Multiple keywords separated by:")
        else:
            s.wait_gone("Choose the format type")
    close_pull_down(s, "Output ")


def go(s, blank_lines=None):
    """Go; answers the blank-line question when the input is comma-delimited."""
    s.type("g")
    if blank_lines is not None:
        s.wait_for("Response Requested")
        s.type("y" if blank_lines else "n")


def results(s, timeout=60):
    """Waits for the results panel; returns its result line (row 20)."""
    # The " Output Error " notice asks for a key with the same words; the
    # panel is there once its heading is.
    screen = s.wait_until(lambda sc: sc.find("Conversion Results:") is not None
                          and sc.find("Press any key to continue.") is not None,
                          "the results panel", timeout)
    assert screen.find("Conversion Results:") == (18, 14), screen
    return screen.text(20, 5, 45).rstrip()


def back_to_menu(s):
    s.key("Enter")
    s.wait_for(MAIN)


def convert(cwd, input_format, output_format, input_name, output_name, blank_lines=False, append=False):
    """The batch converter on the same files and settings; the output's bytes."""
    args = [harness.binary_path("nuvoro-convert"), "--from", input_format, "--to", output_format]
    if blank_lines:
        args.append("--blank-lines")
    if append:
        args.append("--append")
    args += [input_name, output_name]
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(cwd, output_name), "rb") as f:
        return f.read()


def read(cwd, name):
    with open(os.path.join(cwd, name), "rb") as f:
        return f.read()


def write(cwd, name, text):
    with open(os.path.join(cwd, name), "w", newline="\r\n") as f:
        f.write(text)


def work_dir():
    return tempfile.TemporaryDirectory(prefix="nuvoro-run-")
