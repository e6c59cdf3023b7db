"""Builds the Debian package from the sources as a packager would, unpacks it
into a scratch root and runs both programs from there: a conversion, the
completion, the help found from another directory (F1 in tmux), the version
of both; the manual pages read without a warning and lintian finds no error
in the package. The version comes last, so that a wrong one does not hide
what the other checks find."""

import glob
import gzip
import os
import shlex
import subprocess
import sys
import tempfile

SOURCE = os.environ["NUVORO_SOURCE_DIR"]
VERSION = os.environ["NUVORO_VERSION"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))

import harness  # noqa: E402

# What the package must lay out, as Debian does.
LAYOUT = [
    "usr/bin/nuvoro",
    "usr/bin/nuvoro-convert",
    "usr/share/nuvoro/Nuvoro.Hlp",
    "usr/share/man/man1/nuvoro.1.gz",
    "usr/share/man/man1/nuvoro-convert.1.gz",
    "usr/share/bash-completion/completions/nuvoro-convert",
    "usr/share/doc/nuvoro/copyright",
    "usr/share/doc/nuvoro/changelog.gz",
]

MEDLINE = (b"PMID- 1\nTI  - Reading aloud to young children.\nAU  - Smith JA\nAU  - Jones B\n"
           b"SO  - J Read Res 1990 May;12(3):45-9.\n\n"
           b"PMID- 2\nTI  - Spelling errors of adult learners.\nAU  - Brown C\n"
           b"SO  - Adult Learn 1991;7:101-12.\n")
CSV = (b'"Smith JA; Jones B","Reading aloud to young children","J Read Res","1990","12(3)","",'
       b'"45-9","","",""\r\n'
       b'"Brown C","Spelling errors of adult learners","Adult Learn","1991","7","","101-12","","",""\r\n')


def run(args, **kwargs):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)
    if result.returncode != 0:
        raise AssertionError("%s exited %d:\n%s%s" % (" ".join(args), result.returncode,
                                                     result.stdout.decode(errors="replace"),
                                                     result.stderr.decode(errors="replace")))
    return result


def build_package(work):
    build = os.path.join(work, "build")
    run(["cmake", "-S", SOURCE, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         "-DNUVORO_TESTS=OFF"])
    run(["ninja", "-C", build, "-j4"])
    run(["cpack", "-G", "DEB"], cwd=build)
    packages = glob.glob(os.path.join(build, "*.deb"))
    expected = os.path.join(build, "nuvoro_%s_amd64.deb" % VERSION)
    assert packages == [expected], packages
    return expected


def check_control(package):
    control = run(["dpkg-deb", "-f", package, "Package", "Version", "Depends"]).stdout.decode()
    fields = dict(line.split(": ", 1) for line in control.splitlines())
    assert fields["Package"] == "nuvoro" and fields["Version"] == VERSION, control
    # Found by dpkg-shlibdeps from what the binaries link.
    for library in ("libc6", "libstdc++6", "libtinfo6"):
        assert library in fields["Depends"], control


def check_layout(root):
    missing = [path for path in LAYOUT if not os.path.isfile(os.path.join(root, path))]
    assert not missing, "not in the package: %s" % missing
    # Nothing beside the programs: the help must come from share/nuvoro.
    assert sorted(os.listdir(os.path.join(root, "usr/bin"))) == ["nuvoro", "nuvoro-convert"]
    for program in ("nuvoro", "nuvoro-convert"):
        assert os.access(os.path.join(root, "usr/bin", program), os.X_OK), program


def check_changelog(root):
    """The newest entry is this release, so that a new version number
    cannot leave the history behind."""
    with gzip.open(os.path.join(root, "usr/share/doc/nuvoro/changelog.gz"), "rt") as f:
        first = f.readline()
    assert first.startswith("nuvoro (%s) " % VERSION), first


def check_manual_pages(root):
    for page in ("nuvoro.1.gz", "nuvoro-convert.1.gz"):
        path = os.path.join(root, "usr/share/man/man1", page)
        result = run(["man", "--warnings", "-l", path], env=dict(os.environ, MANWIDTH="80"))
        assert result.stderr == b"", "%s: %s" % (page, result.stderr.decode())
        assert ("Nuvoro %s" % VERSION).encode() in result.stdout, page
        with gzip.open(path, "rb") as f:
            lint = run(["groff", "-man", "-ww", "-z"], input=f.read())
        assert lint.stderr == b"", "%s: %s" % (page, lint.stderr.decode())


def check_versions(root):
    for program in ("nuvoro", "nuvoro-convert"):
        version = run([os.path.join(root, "usr/bin", program), "--version"],
                      stdin=subprocess.DEVNULL).stdout.decode()
        assert VERSION in version, "%s --version: %r" % (program, version)


def check_batch_converter(root, work):
    convert = os.path.join(root, "usr/bin/nuvoro-convert")
    with open(os.path.join(work, "search.med"), "wb") as f:
        f.write(MEDLINE)
    result = run([convert, "--from", "medline", "--to", "csv", "search.med", "refs.csv"], cwd=work)
    with open(os.path.join(work, "refs.csv"), "rb") as f:
        assert f.read() == CSV
    assert b"2 references converted" in result.stderr, result.stderr


def first_line_of_topic(help_file, context):
    with open(help_file, "rb") as f:
        for line in f.read().replace(b"\r", b"").split(b"\n"):
            if line[:2] == bytes([7, context]):
                return line[2:].decode("cp437").replace("|", "")[:48].rstrip()
    raise AssertionError("no topic %d in %s" % (context, help_file))


def check_help_from_elsewhere(root, work):
    elsewhere = os.path.join(work, "elsewhere")
    os.mkdir(elsewhere)
    expected = first_line_of_topic(os.path.join(root, "usr/share/nuvoro/Nuvoro.Hlp"), 224)
    with harness.Session(os.path.join(root, "usr/bin/nuvoro"), cwd=elsewhere) as s:
        harness.to_main_screen(s, "Enter")
        s.key("F1")
        screen = s.wait_until(lambda sc: sc.text(23, 40, 8) == "Esc=Exit", "the help window")
        assert screen.find(" Nuvoro Help ") == (4, 20), screen
        assert screen.text(5, 4, 48).rstrip() == expected, screen
        s.key("Escape")
        s.wait_gone(" Nuvoro Help ")
        s.key("Escape")
        s.wait_for("Terminate Nu")
        s.type("y")
        assert s.wait_exit() == 0


# What the completion offers for the words typed so far (the last is being completed).
COMPLETIONS = [
    (["--fr"], ["--from="]),
    (["-f", ""], ["csv", "brs", "eric", "medline", "psyclit", "endnote-xml", "pubmed-xml", "table", "bibtex", "auto"]),
    (["--from=m"], ["medline"]),
    (["-t", ""], ["csv", "medline", "ris", "bibtex", "table"]),
    (["--to", "b"], ["bibtex"]),
    (["--input-encoding", "cp"], ["cp1252", "cp437"]),
    (["-q", "--re"], ["--report=", "--replace"]),
    (["--out-author-sep", ""], []),
    (["-f", "medline", "-t", "csv", "sea"], ["search.med"]),
]


def check_completion(root, work):
    script = os.path.join(root, "usr/share/bash-completion/completions/nuvoro-convert")
    # Each case prints its replies on one line; the file case completes in work.
    lines = ["source /usr/share/bash-completion/bash_completion", "source %s" % shlex.quote(script)]
    for words, _ in COMPLETIONS:
        quoted = " ".join(shlex.quote(w) for w in ["nuvoro-convert", *words])
        lines.append("COMP_WORDS=(%s); COMP_CWORD=%d; COMP_LINE=\"${COMP_WORDS[*]}\"; "
                     "COMP_POINT=${#COMP_LINE}; COMPREPLY=(); _nuvoro_convert 2>/dev/null; "
                     "echo \"${COMPREPLY[*]}\"" % (quoted, len(words)))
    result = run(["bash", "-c", "\n".join(lines)], cwd=work)
    replies = result.stdout.decode().split("\n")
    for (words, expected), reply in zip(COMPLETIONS, replies):
        assert sorted(reply.split()) == sorted(expected), "%s: %r" % (words, reply)


def check_lintian(package):
    result = subprocess.run(["lintian", "--fail-on", "error", package], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
    assert result.returncode == 0 and not errors, result.stdout


def main():
    with tempfile.TemporaryDirectory(prefix="nuvoro-package-") as work:
        package = build_package(work)
        check_control(package)
        root = os.path.join(work, "root")
        run(["dpkg-deb", "-x", package, root])
        check_layout(root)
        check_changelog(root)
        check_manual_pages(root)
        check_batch_converter(root, work)
        check_completion(root, work)
        check_help_from_elsewhere(root, work)
        check_lintian(package)
        check_versions(root)
    print("ok")


if __name__ == "__main__":
    main()
