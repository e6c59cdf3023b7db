"""Drives a real Nuvoro binary in a private tmux server and reads the screen back.

Usage (Python 3 standard library only):

    import harness
    with harness.Session("nuvoro", args=["/A"]) as s:   # 80 x 25 pane
        s.wait_for("Press any key")                     # polls, never sleeps blindly
        screen = s.screen()                             # cells with colours
        assert screen.text(24, 46, 25) == "Press any key to continue"
        assert screen.attr(24, 46) == 0x79              # DOS attribute, bright blue on grey
        s.key("Enter")                                  # tmux key names: Enter Escape F1 Up C-c
        s.type("a.txt")                                 # literal text
        s.raw(b"\x1b[<0;10;5M")                         # raw bytes, e.g. an SGR mouse report
        s.click(5, 10)                                  # left press and release at row 5, column 10
        status = s.wait_exit()                          # exit status (128 + n after signal n)
        s.stty()                                        # `stty -a` of the pane after the exit
        s.stty_now()                                    # `stty -a` of the pane while it runs
        s.flags()                                       # tmux pane flags: cursor_flag, mouse_*_flag
        harness.terminal_restored(s)                    # [] when echo, icanon, cursor, mouse are right
    harness.run_without_terminal("nuvoro")              # pipes for stdin/stdout/stderr

Session(binary, args=(), env=None, cwd=None, width=80, height=25, term="tmux-256color"):
env adds variables for the program, cwd is its working directory, term the TERM
it sees. s.pid is the program's process id (s.signal(n), s.cpu_seconds()).

Rows and columns count from 1 as on the DOS screen. The binary is looked up in
$NUVORO_BIN_DIR (set by ctest) unless the name holds a "/". Every wait takes a
timeout and raises HarnessError with the last screen in the message. The tmux
server is private to the session (tmux -L NAME -f /dev/null) and is killed when
the session ends, also when the test fails.

Colours: Screen.attr(row, column) gives the DOS attribute the cell shows
(background * 16 + foreground, + 0x80 for blink): terminal colour numbers are
turned back into DOS ones (blue and red swap), bold over colours 0-7 counts as
bright, reverse video swaps, and the terminal's default colours count as light
grey on black (attribute 07h).
"""

import os
import re
import shlex
import subprocess
import tempfile
import time

DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.02
ENDED = "nuvoro-e2e-ended"


# DOS attributes as Screen.attr gives them back: background * 16 + foreground.
GREY_ON_BLACK = 0x07  # the console's own colours
CYAN_ON_BLACK = 0x03
DARK_GREY_ON_BLACK = 0x08
YELLOW_ON_BLACK = 0x0E
WHITE_ON_BLACK = 0x0F
BLACK_ON_CYAN = 0x30
YELLOW_ON_CYAN = 0x3E
BLACK_ON_RED = 0x40
BLACK_ON_GREY = 0x70
DARK_GREY_ON_GREY = 0x78
BRIGHT_BLUE_ON_GREY = 0x79
YELLOW_ON_GREY = 0x7E
WHITE_ON_GREY = 0x7F
BLINKING_DARK_GREY_ON_BLACK = 0x88


class HarnessError(AssertionError):
    pass


def binary_path(name):
    if "/" in name:
        return os.path.abspath(name)
    return os.path.join(os.environ.get("NUVORO_BIN_DIR", "."), name)


def dos_colour(terminal_colour):
    """Terminal colour number (0-15) to DOS colour number: bits 0 and 2 swap."""
    low = terminal_colour & 7
    swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2)
    return swapped | (terminal_colour & 8)


class Cell:
    __slots__ = ("ch", "fg", "bg", "bold", "blink", "reverse")

    def __init__(self, ch=" ", fg=None, bg=None, bold=False, blink=False, reverse=False):
        self.ch, self.fg, self.bg = ch, fg, bg
        self.bold, self.blink, self.reverse = bold, blink, reverse

    def attr(self):
        fg = 7 if self.fg is None else dos_colour(self.fg)
        bg = 0 if self.bg is None else dos_colour(self.bg) & 7
        if self.bold and fg < 8:
            fg += 8
        if self.reverse:
            fg, bg = (bg & 7) | (fg & 8), fg & 7
        return bg * 16 + fg + (0x80 if self.blink else 0)

    def __repr__(self):
        return "Cell(%r, fg=%r, bg=%r, bold=%r, blink=%r, reverse=%r)" % (
            self.ch, self.fg, self.bg, self.bold, self.blink, self.reverse)


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z@]|[()][0-9A-Za-z]|.)")


class Screen:
    """A captured pane: rows of Cells, read by (row, column) from 1."""

    def __init__(self, lines, width):
        self.rows = lines
        self.width = width

    def cell(self, row, column):
        return self.rows[row - 1][column - 1]

    def text(self, row, column, length=None):
        cells = self.rows[row - 1][column - 1:]
        if length is not None:
            cells = cells[:length]
        return "".join(c.ch for c in cells)

    def row(self, row):
        return self.text(row, 1)

    def attr(self, row, column):
        return self.cell(row, column).attr()

    def attrs(self, row, column, length):
        return [c.attr() for c in self.rows[row - 1][column - 1:column - 1 + length]]

    def rows_equal(self, other):
        """Every cell the same character in the same colours."""
        return all(self.row(r) == other.row(r) and self.attrs(r, 1, self.width) == other.attrs(r, 1, other.width)
                   for r in range(1, len(self.rows) + 1))

    def find(self, needle):
        """(row, column) of the first occurrence of the text, or None."""
        for r, _ in enumerate(self.rows, 1):
            c = self.row(r).find(needle)
            if c >= 0:
                return r, c + 1
        return None

    def __str__(self):
        return "\n".join("%2d|%s|" % (r, self.row(r)) for r in range(1, len(self.rows) + 1))


def _apply_sgr(params, state):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            state.update(fg=None, bg=None, bold=False, blink=False, reverse=False)
        elif code == 1:
            state["bold"] = True
        elif code == 22:
            state["bold"] = False
        elif code in (5, 6):
            state["blink"] = True
        elif code == 25:
            state["blink"] = False
        elif code == 7:
            state["reverse"] = True
        elif code == 27:
            state["reverse"] = False
        elif 30 <= code <= 37:
            state["fg"] = code - 30
        elif 90 <= code <= 97:
            state["fg"] = code - 90 + 8
        elif code == 39:
            state["fg"] = None
        elif 40 <= code <= 47:
            state["bg"] = code - 40
        elif 100 <= code <= 107:
            state["bg"] = code - 100 + 8
        elif code == 49:
            state["bg"] = None
        elif code in (38, 48) and i + 1 < len(codes):
            key = "fg" if code == 38 else "bg"
            if codes[i + 1] == 5 and i + 2 < len(codes):
                state[key] = codes[i + 2]
                i += 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                state[key] = ("rgb", codes[i + 2], codes[i + 3], codes[i + 4])
                i += 4
        i += 1


def parse_capture(output, width, height):
    """Parses `capture-pane -p -e -N` output into rows of Cells; the SGR state
    carries over line ends as tmux writes it."""
    state = dict(fg=None, bg=None, bold=False, blink=False, reverse=False)
    rows = []
    for line in output.split("\n")[:height]:
        cells = []
        pos = 0
        while pos < len(line):
            if line[pos] == "\x1b":
                m = _SGR.match(line, pos)
                if m:
                    _apply_sgr(m.group(1), state)
                    pos = m.end()
                    continue
                m = _OTHER_ESCAPE.match(line, pos)
                pos = m.end() if m else pos + 1
                continue
            cells.append(Cell(line[pos], **state))
            pos += 1
        cells = cells[:width]
        while len(cells) < width:
            cells.append(Cell())
        rows.append(cells)
    while len(rows) < height:
        rows.append([Cell() for _ in range(width)])
    return Screen(rows, width)


class Session:
    """One program in one pane of a private tmux server."""

    def __init__(self, binary, args=(), env=None, cwd=None, width=80, height=25,
                 term="tmux-256color"):
        self.width, self.height = width, height
        self.tmp = tempfile.TemporaryDirectory(prefix="nuvoro-e2e-")
        self.socket = "nuvoro-e2e-%d-%d" % (os.getpid(), id(self) & 0xFFFFFF)
        self.pid_file = os.path.join(self.tmp.name, "pid")
        self.status_file = os.path.join(self.tmp.name, "status")
        self.stty_file = os.path.join(self.tmp.name, "stty")
        program = " ".join(shlex.quote(a) for a in [binary_path(binary), *args])
        # The inner shell leaves its pid and becomes the program; the outer one
        # records the exit status and the terminal modes the program left behind.
        inner = "echo $$ > %s; exec %s" % (shlex.quote(self.pid_file), program)
        # The pane title it sets last tells that tmux has taken in everything
        # the program wrote: the title changes nothing on the screen.
        outer = ("sh -c %s; echo $? > %s.tmp; stty -a > %s 2>&1; printf '\\033]2;%s\\033\\\\'; "
                 "mv %s.tmp %s; exec sleep 100000") % (
            shlex.quote(inner), shlex.quote(self.status_file), shlex.quote(self.stty_file), ENDED,
            shlex.quote(self.status_file), shlex.quote(self.status_file))
        if cwd:
            outer = "cd %s && %s" % (shlex.quote(cwd), outer)
        env_args = []
        for name, value in (env or {}).items():
            env_args += ["-e", "%s=%s" % (name, value)]
        try:
            self._tmux("-f", "/dev/null", "start-server", ";",
                       "set-option", "-g", "default-terminal", term, ";",
                       "set-option", "-g", "escape-time", "0", ";",
                       "new-session", "-d", "-x", str(width), "-y", str(height), *env_args,
                       "sh", "-c", outer)
            self.socket_path = self._tmux("display-message", "-p", "#{socket_path}").strip()
            self.pid = self._wait_pid()
        except BaseException:
            self.close()
            raise

    # --- lifetime -----------------------------------------------------------

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # tmux leaves its socket file behind.
        if getattr(self, "socket_path", None):
            try:
                os.unlink(self.socket_path)
            except FileNotFoundError:
                pass
            self.socket_path = None
        self.tmp.cleanup()

    def _tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self.socket, *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            raise HarnessError("tmux %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def _wait_pid(self, timeout=DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with open(self.pid_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            except FileNotFoundError:
                pass
            time.sleep(POLL_INTERVAL)
        raise HarnessError("the program did not start")

    # --- input --------------------------------------------------------------

    def key(self, *names):
        """tmux key names: Enter, Escape, F1, Up, BTab, C-c, a ..."""
        self._tmux("send-keys", "-t", "0", *names)

    def type(self, text):
        self._tmux("send-keys", "-t", "0", "-l", text)

    def raw(self, data):
        self._tmux("send-keys", "-t", "0", "-H", *("%02x" % b for b in data))

    def mouse(self, button, row, column, release=False):
        """One SGR mouse report: button 0 left, 1 middle, 2 right, 35 motion."""
        self.raw(b"\x1b[<%d;%d;%d%s" % (button, column, row, b"m" if release else b"M"))

    def click(self, row, column, button=0):
        self.mouse(button, row, column)
        self.mouse(button, row, column, release=True)

    # --- output -------------------------------------------------------------

    def capture(self):
        return self._tmux("capture-pane", "-p", "-e", "-N", "-t", "0")

    def screen(self):
        return parse_capture(self.capture(), self.width, self.height)

    def wait_until(self, predicate, what, timeout=DEFAULT_TIMEOUT, quiet=False):
        """Polls the screen until predicate(screen) holds; returns that screen.
        quiet: on the timeout return the last screen, for the checks that
        follow to say what is wrong with it."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                if quiet:
                    return screen
                raise HarnessError("timed out waiting for %s; the screen:\n%s" % (what, screen))
            time.sleep(POLL_INTERVAL)

    def wait_for(self, text, timeout=DEFAULT_TIMEOUT):
        return self.wait_until(lambda s: s.find(text) is not None, repr(text), timeout)

    def wait_gone(self, text, timeout=DEFAULT_TIMEOUT):
        return self.wait_until(lambda s: s.find(text) is None, "%r to go" % text, timeout)

    def cursor(self):
        """(row, column) of the pane's cursor, from 1."""
        x, y = self._tmux("display-message", "-p", "-t", "0", "#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def flags(self):
        """The pane's mode flags as tmux tracks them (0 or 1 each)."""
        names = ["cursor_flag", "mouse_any_flag", "mouse_button_flag", "mouse_standard_flag",
                 "mouse_sgr_flag", "mouse_utf8_flag", "alternate_on", "keypad_cursor_flag"]
        out = self._tmux("display-message", "-p", "-t", "0", " ".join("#{%s}" % n for n in names))
        return dict(zip(names, (int(v or 0) for v in out.split())))

    def resize(self, width, height):
        self.width, self.height = width, height
        self._tmux("resize-window", "-t", "0", "-x", str(width), "-y", str(height))

    # --- the process --------------------------------------------------------

    def running(self):
        return not os.path.exists(self.status_file)

    def signal(self, number):
        os.kill(self.pid, number)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and for tmux to have shown all it
        wrote; its exit status, 128 + n after signal n."""
        deadline = time.monotonic() + timeout
        while self.running() or self._title() != ENDED:
            if time.monotonic() > deadline:
                raise HarnessError("the program did not end; the screen:\n%s" % self.screen())
            time.sleep(POLL_INTERVAL)
        with open(self.status_file) as f:
            return int(f.read().strip())

    def _title(self):
        return self._tmux("display-message", "-p", "-t", "0", "#{pane_title}").strip()

    def stty(self):
        """`stty -a` of the pane's terminal, taken right after the program ended."""
        with open(self.stty_file) as f:
            return f.read()

    def stty_now(self):
        """`stty -a` of the pane's terminal as it is now, the program running."""
        tty = self._tmux("display-message", "-p", "-t", "0", "#{pane_tty}").strip()
        return subprocess.run(["stty", "-a", "-F", tty], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True).stdout

    def cpu_seconds(self):
        """User plus system CPU time the program has used so far."""
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def check(condition, what, screen):
    """Fails with the screen in the message unless the condition holds."""
    if not condition:
        raise AssertionError("%s; the screen:\n%s" % (what, screen))


def main_screen_drawn(screen):
    """The main screen is drawn top down: its title is there before the rest,
    its bottom right corner only once all of it is."""
    return screen.find("Main Menu") == (1, 41) and screen.text(25, 80) == "\u255d"


def to_main_screen(s, key="Space"):
    """Passes the welcome screen with a key; returns the main screen."""
    s.wait_for("Press any key to continue")
    s.key(key)
    return s.wait_until(main_screen_drawn, "the whole main screen")


def pull_down_open(s, label, at=None):
    """Waits for an open pull-down with the item label; with at=(row, column),
    for that item highlighted (yellow on black) there. Returns the screen."""
    if at is None:
        shown = lambda sc: sc.find("\u2502" + label) is not None  # noqa: E731
    else:
        row, column = at
        shown = lambda sc: (sc.text(row, column, len(label)) == label  # noqa: E731
                            and sc.attr(row, column) == YELLOW_ON_BLACK)
    return s.wait_until(shown, "the pull-down with %r" % label)


def bell_counter(s):
    """Counts the bells the program rings, through a tmux hook: call the result."""
    path = os.path.join(s.tmp.name, "bells")
    s._tmux("set-option", "-g", "monitor-bell", "on", ";", "set-option", "-g", "bell-action", "any",
            ";", "set-hook", "-g", "alert-bell", "run-shell 'echo bell >> %s'" % path)
    return lambda: open(path).read().count("bell") if os.path.exists(path) else 0


def run_without_terminal(binary, args=(), timeout=DEFAULT_TIMEOUT):
    """Runs the program with pipes for its standard streams (no terminal);
    returns the CompletedProcess with text stdout and stderr."""
    return subprocess.run([binary_path(binary), *args], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=timeout, start_new_session=True)


def terminal_restored(session):
    """Problems with the terminal the program left behind, as a list of texts
    (empty when echo and canonical mode are on, the cursor visible and mouse
    reporting off)."""
    problems = []
    modes = session.stty().split()
    for mode in ("echo", "icanon"):
        if mode not in modes:
            problems.append("stty shows -%s" % mode)
    flags = session.flags()
    if not flags["cursor_flag"]:
        problems.append("cursor hidden")
    for name in ("mouse_any_flag", "mouse_button_flag", "mouse_standard_flag", "mouse_sgr_flag"):
        if flags[name]:
            problems.append("%s still on" % name)
    return problems
