"""Each help topic, opened from the menu bar and from each pull-down, read
and scrolled with the keys and the mouse; the help file is found beside the
program from any working directory."""

import os

import harness
import run_menu


def topic_bytes(context):
    """The topic's lines as they stand in the shipped help file."""
    with open(os.path.join(os.environ["NUVORO_BIN_DIR"], "Nuvoro.Hlp"), "rb") as f:
        lines = f.read().replace(b"\r", b"").split(b"\n")
    start = next(i for i, line in enumerate(lines) if line[:2] == bytes([7, context]))
    topic = [lines[start][2:]]
    for line in lines[start + 1:]:
        if not line or line[0] == 7:
            break
        topic.append(line)
    return topic


def topic_lines(context):
    """The topic's lines as the viewer shows them: bars removed, 48 columns."""
    return [line.decode("cp437").replace("|", "")[:48].rstrip() for line in topic_bytes(context)]


def check_help_file_fits():
    """Every topic of the shipped file fits its window: each line one piece
    of at most 57 characters (58 would end the topic), at most 48 columns
    once the bars are taken out, emphasis switched off again by the line's
    end, and no more lines than the viewer holds."""
    for context in (224, 225, 226, 227):
        topic = topic_bytes(context)
        assert 1 < len(topic) <= 150, (context, len(topic))
        for line in topic:
            assert len(line) < 58, (context, line)
            assert len(line.replace(b"|", b"")) <= 48, (context, line)
            assert line.count(b"|") % 2 == 0, (context, line)


def shown(screen, row):
    return screen.text(row, 4, 48).rstrip()


def press(s, row, column, button=0):
    """A button press; the caller sends the release it returns once the
    screen has answered, so that a press and release arriving in one read
    cannot hide the press from the viewer."""
    s.mouse(button, row, column)
    return lambda: s.mouse(button, row, column, release=True)


def top_is(s, lines, top, what):
    """Waits until the window shows lines from index top on row 5."""
    def showing(screen):
        return all(shown(screen, 5 + i) == (lines[top + i] if top + i < len(lines) else "")
                   for i in range(18))
    return s.wait_until(showing, "%s: line %d on row 5" % (what, top))


def read_topic(s, context, how):
    lines = topic_lines(context)
    top_is(s, lines, 0, how)
    # The hint line under the text is sent after it.
    screen = s.wait_until(lambda sc: sc.text(23, 40, 8) == "Esc=Exit", "%s: the hint line" % how, quiet=True)
    assert screen.find(" Nuvoro Help ") == (4, 20), screen
    assert screen.text(23, 40, 8) == "Esc=Exit", screen
    last_top = max(len(lines) - 18, 0)
    if len(lines) > 18:
        for key, top in (("Down", 1), ("Up", 0), ("PgDn", 17), ("PgUp", 0), ("End", last_top), ("Home", 0)):
            s.key(key)
            top_is(s, lines, top, "%s, %s" % (how, key))
        # The hint line takes clicks: the down arrow, PgDn, End, Home.
        for column, top in ((6, 1), (15, 18), (28, last_top), (23, 0)):
            release = press(s, 23, column)
            top_is(s, lines, top, "%s, click at column %d" % (how, column))
            release()
    else:
        s.key("Down")
        s.key("PgDn")
        # Nothing moves, so a mouse move after the keys shows they were taken:
        # the pointer lands only once the viewer has read what came before.
        s.mouse(35, 12, 60)
        s.wait_until(lambda sc: sc.attr(12, 60) != screen.attr(12, 60), "the pointer after the keys")
        top_is(s, lines, 0, how + ", a short topic stays")
    return lines


def close_with(s, action):
    release = lambda: None
    if action == "Esc":
        s.key("Escape")
    elif action == "right":
        release = press(s, 12, 30, button=2)
    else:
        release = press(s, 23, 44)  # the Esc hint
    s.wait_gone(" Nuvoro Help ")
    release()


def main():
    check_help_file_fits()
    with run_menu.work_dir() as cwd:  # no help file here: the one beside the program is read
        with run_menu.start(cwd) as s:
            before = [c.ch for row in s.screen().rows for c in row]
            s.key("F1")
            read_topic(s, 224, "F1 on the menu bar")
            close_with(s, "Esc")
            # The help's title row goes first; the rows below it follow.
            after = s.wait_until(lambda sc: [c.ch for row in sc.rows for c in row] == before,
                                 "the screen back after the help", quiet=True)
            assert [c.ch for row in after.rows for c in row] == before, after
            s.type("h")
            read_topic(s, 224, "the Help command")
            close_with(s, "right")
            for letter, label, context in (("f", "Output filename ", 225), ("c", "Output ", 226),
                                           ("d", "Go to ", 227)):
                s.type(letter)
                harness.pull_down_open(s, label)
                s.key("F1")
                read_topic(s, context, "F1 in the pull-down of %r" % letter)
                close_with(s, "hint")
                harness.pull_down_open(s, label)
                run_menu.close_pull_down(s, label)
            run_menu.quit(s)
    print("ok")


if __name__ == "__main__":
    main()
