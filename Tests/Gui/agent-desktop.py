"""The user at joblog-pin-agent's notifications (Debian's
notification-daemon, in agent-session.sh), read through the accessibility
bus: a notification is the daemon's window that has a label with its
summary, its action the push button of that window with the action's name.
Run in the session, one command per run:

    agent-desktop.py click SUMMARY ACTION
        waits for the notification SUMMARY and clicks its button ACTION
        with xdotool, as a user's mouse would, where the button has come
        to rest
    agent-desktop.py shot FILE [WINDOW-NAME]
        the screen as PNG, or only the visible window whose name matches
        WINDOW-NAME (xdotool's search)
    agent-desktop.py prompt PID TITLE QUESTION
        waits for the dialog of process PID (kdialog, zenity) to show the
        window title TITLE and a label that reads QUESTION, as the user
        reads them; says "shown", or, after 20 s, what it shows
    agent-desktop.py bus LOG
        what dbus-monitor saw on the notification interface (LOG), one
        line each: "notify ID|REPLACED|SUMMARY|BODY|ACTION NAMES|EXPIRY" (ID
        the service's answer), "close ID" (CloseNotification), "closed ID
        REASON" (NotificationClosed)

Every wait ends after a minute. A fault is one "FAIL: ..." line and exit
status 1.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Atspi, Gdk  # noqa: E402

from atspi_reader import Fault, descendants, until  # noqa: E402


def notification_button(summary, action):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != "notification-daemon":
            continue
        for window in (app.get_child_at_index(j) for j in range(app.get_child_count())):
            nodes = list(descendants(window))
            if not any(n.get_role() == Atspi.Role.LABEL and n.get_name() == summary
                       for n in nodes):
                continue
            for node in nodes:
                if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == action:
                    return node
    return None


def settled_centre(button):
    """The button's centre once it stays put: notification-daemon slides
    its notifications up when one above them goes."""
    before = None
    while True:
        box = button.get_extents(Atspi.CoordType.SCREEN)
        centre = (box.x + box.width // 2, box.y + box.height // 2)
        if centre == before:
            return centre
        before = centre
        time.sleep(0.3)


def click(summary, action):
    button = until(f"notification \"{summary}\" with {action}",
                   lambda: notification_button(summary, action))
    x, y = settled_centre(button)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    print("clicked")


def window_box(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True).stdout.split()
    if not found:
        return None
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]],
                              capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split())
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def shot(path, name=None):
    root = Gdk.get_default_root_window()
    box = (0, 0, root.get_width(), root.get_height())
    if name is not None:
        box = until(f"window {name}", lambda: window_box(name))
    Gdk.pixbuf_get_from_window(root, *box).savev(path, "png", [], [])


def shown_texts(pid):
    """The window titles and label texts of process pid's windows, each
    line end in them as "\u2424"."""
    desktop = Atspi.get_desktop(0)
    titles, labels = [], []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        for node in descendants(app):
            role, name = node.get_role(), (node.get_name() or "").replace("\n", "\u2424")
            if role in (Atspi.Role.DIALOG, Atspi.Role.FRAME, Atspi.Role.WINDOW):
                titles.append(name)
            elif role == Atspi.Role.LABEL and name:
                labels.append(name)
    return titles, labels


def prompt(pid, title, question):
    seen = ([], [])
    try:
        def shows():
            nonlocal seen
            seen = shown_texts(int(pid))
            return title in seen[0] and question in seen[1]
        until(f"prompt of process {pid}", shows, 20)
        print("shown")
    except Fault:
        print(f"windows {seen[0]}, labels {seen[1]}")


def messages(log):
    """dbus-monitor's messages: (header line, [argument lines])."""
    message = None
    for line in open(log, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if line.startswith(("method call ", "method return ", "signal ", "error ")):
            if message:
                yield message
            message = (line, [])
        elif message and line.strip():
            message[1].append(line)
    if message:
        yield message


def field(header, name):
    for word in header.split():
        if word.startswith(name + "="):
            return word[len(name) + 1:].rstrip(";")
    return None


def value(line):
    """The value of a "string", "uint32" or "int32" line."""
    kind, _, rest = line.strip().partition(" ")
    return rest[1:-1] if kind == "string" else rest


def top_level(arguments):
    """Each argument at the top: its line, and the lines nested in it."""
    found = []
    for line in arguments:
        if line.startswith("   ") and not line.startswith("    ") and line.strip() != "]":
            found.append((line, []))
        elif found:
            found[-1][1].append(line)
    return found


def bus(log):
    calls = {}
    for header, arguments in messages(log):
        member = field(header, "member")
        if header.startswith("method call") and member == "Notify":
            args = top_level(arguments)
            actions = [value(line) for line in args[5][1] if line.strip().startswith("string")]
            calls[(field(header, "sender"), field(header, "serial"))] = "|".join(
                [value(args[1][0]), value(args[3][0]), value(args[4][0]), " ".join(actions[1::2]),
                 value(args[7][0])])
        elif header.startswith("method return"):
            call = calls.pop((field(header, "destination"), field(header, "reply_serial")), None)
            if call is not None:
                print(f"notify {value(arguments[0])}|{call}")
        elif member == "CloseNotification":
            print(f"close {value(arguments[0])}")
        elif header.startswith("signal") and member == "NotificationClosed":
            print(f"closed {value(arguments[0])} {value(arguments[1])}")


COMMANDS = {"click": (click, 2), "shot": (shot, None), "prompt": (prompt, 3), "bus": (bus, 1)}


def main(argv):
    try:
        command, count = COMMANDS[argv[1]]
        if count is not None and len(argv) - 2 != count:
            raise Fault(f"{argv[1]} takes {count} arguments")
        command(*argv[2:])
    except (KeyError, IndexError):
        print("FAIL: usage: agent-desktop.py click SUMMARY ACTION | shot FILE [WINDOW-NAME] | "
              "prompt PID TITLE QUESTION | bus LOG")
        return 1
    except (Fault, subprocess.CalledProcessError) as fault:
        print(f"FAIL: {fault}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
