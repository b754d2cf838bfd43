"""A user at KDE's print queue window (kde-print-queue), read and driven
through the accessibility bus (AT-SPI) as a screen reader does: texts,
buttons and fields are found by their role and name, never by where they
are drawn. The mouse is used only where the window offers nothing else, to
right-click a job for its context menu, whose items are then read from the
focus events the arrow keys give them. Run in the desktop's session
(kde-session.sh), one command per run:

    kde-print-queue.py jobs QUEUE
        "job: NAME|STATUS|STATUS MESSAGE" for each job the window lists
    kde-print-queue.py wait QUEUE NAME STATUS
        waits until the window shows the job NAME as STATUS ("-": not listed)
    kde-print-queue.py actions QUEUE NAME
        selects the job: "buttons: ..." the buttons that selecting it
        enabled; "menu: ..." the items of its context menu
    kde-print-queue.py press QUEUE NAME BUTTON
        selects the job and presses BUTTON (Resume)
    kde-print-queue.py menu QUEUE NAME ITEM SHOT
        right-clicks the job, the screen with its menu to SHOT (PNG), and
        chooses ITEM
    kde-print-queue.py asks
        "asks: yes" while a dialog asks for credentials, else "asks: no"
    kde-print-queue.py answer USER PIN BUTTON SHOT
        waits for the dialog asking for credentials: "title: ...", "text:
        ..." its labels, "filled: USER/N" the user name and the length of
        the password it opens with; types USER and PIN ("-" keeps what the
        field holds), the screen to SHOT, presses BUTTON (OK, Cancel) and
        waits until the dialog has closed
    kde-print-queue.py shot FILE
        the whole screen as PNG

A queue's window is the one whose title is the queue's name, or begins with
it and a blank ("office (2 Jobs)"). Every wait ends after a minute. A fault
is one "FAIL: ..." line and exit status 1.
"""
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Atspi, Gdk, GLib  # noqa: E402

from atspi_reader import Fault, children, descendants, pump_until, until  # noqa: E402


# Roles by their value, not their name: AT-SPI 2.50 (Debian 13) names a push
# button "button".
def first(node, role, name=None):
    for found in descendants(node):
        if found.get_role() == role and (name is None or found.get_name() == name):
            return found
    return None


def shows(node, *states):
    have = node.get_state_set()
    return all(have.contains(state) for state in states)


def windows():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None:
            continue
        application.clear_cache()  # windows come and go; never a stale list
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            if window is not None:
                yield window


def queue_window(queue):
    # "locked (6 Jobs)"; Plasma 6's window of a queue without jobs is "locked".
    def probe():
        for window in windows():
            title = window.get_name() or ""
            if (title == queue or title.startswith(queue + " ")) and job_table(window):
                return window
        return None
    return until(f"print queue window of {queue}", probe)


def job_table(window):
    for node in descendants(window):
        if "Table" in node.get_interfaces():
            return node
    return None


def columns(table):
    """The column index of each header text."""
    return {Atspi.Table.get_column_description(table, c): c
            for c in range(Atspi.Table.get_n_columns(table))}


def cell(table, row, column):
    return Atspi.Table.get_accessible_at(table, row, column).get_name()


def job_rows(window):
    """Each job's row: NAME -> (row, status, message)."""
    table = job_table(window)
    where = columns(table)
    for name in ("Name", "Status", "Status Message"):
        if name not in where:
            raise Fault(f"the job list has no column {name}: {sorted(where)}")
    return {cell(table, r, where["Name"]): (r, cell(table, r, where["Status"]),
                                             cell(table, r, where["Status Message"]))
            for r in range(Atspi.Table.get_n_rows(table))}


def job_row(window, name):
    row = job_rows(window).get(name)
    if row is None:
        raise Fault(f"the window lists no job {name}")
    return row[0]


def push_buttons(window):
    """The push buttons the window shows and the user can press."""
    window.clear_cache()  # their states as they are now
    return [b.get_name() for b in descendants(window) if b.get_role() == Atspi.Role.PUSH_BUTTON
            and shows(b, Atspi.StateType.SHOWING, Atspi.StateType.ENABLED) and b.get_name()]


def select(window, name):
    table = job_table(window)
    for r in range(Atspi.Table.get_n_rows(table)):
        Atspi.Table.remove_row_selection(table, r)
    row = job_row(window, name)
    if not Atspi.Table.add_row_selection(table, row):
        raise Fault(f"cannot select the job {name}")
    until(f"selection of {name}", lambda: Atspi.Table.is_row_selected(table, row))
    return table, row


def xdotool(*args):
    subprocess.run(("xdotool",) + args, check=True)


def right_click(window, table, row):
    """Raises the window (no window manager does) and right-clicks the row."""
    title = re.sub(r"([][.*+?(){}|^$\\])", r"[\1]", window.get_name())
    xdotool("search", "--name", "^" + title, "windowraise")
    name = Atspi.Table.get_accessible_at(table, row, columns(table)["Name"])
    box = Atspi.Component.get_extents(name, Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "3")


class ContextMenu:
    """A job's context menu, known by the focus events of its items: the
    first Down focuses its first item, whose parent lists them all."""

    def __init__(self, window, name):
        self.focused = []
        self.listener = Atspi.EventListener.new(self.heard)
        self.listener.register("object:state-changed:focused")
        table, row = select(window, name)
        right_click(window, table, row)
        # Qt opens no empty menu: then the Downs go to the job list, and
        # after a while the menu counts as none.
        deadline = time.monotonic() + 10
        while not self.focused and time.monotonic() < deadline:
            xdotool("key", "Down")
            pump_until(lambda: self.focused, 1)
        self.items = []
        if self.focused:
            menu = self.focused[0].get_parent()
            self.items = [item.get_name() for item in children(menu)
                          if item.get_role() == Atspi.Role.MENU_ITEM]

    def heard(self, event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.MENU_ITEM:
            self.focused.append(event.source)

    def choose(self, wanted):
        """Down to the item WANTED, and Return."""
        if wanted not in self.items:
            if self.items:
                xdotool("key", "Escape")
            raise Fault(f"no {wanted} in the context menu ({' '.join(self.items)})")
        while self.focused[-1].get_name() != wanted:
            seen = len(self.focused)
            xdotool("key", "Down")
            until(f"the focus on the next item after {self.focused[-1].get_name()}",
                  lambda: len(self.focused) > seen)
        xdotool("key", "Return")

    def close(self):
        if self.items:
            xdotool("key", "Escape")


def credentials_dialog():
    """The dialog with a password field, whichever program shows it."""
    for window in windows():
        try:
            if shows(window, Atspi.StateType.SHOWING) and first(window, Atspi.Role.PASSWORD_TEXT):
                return window
        except GLib.Error:  # a window that went while it was read asks nothing
            pass
    return None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def screenshot(path):
    root = Gdk.get_default_root_window()
    Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height()).savev(
        path, "png", [], [])


def jobs(queue):
    for name, (_, status, message) in sorted(job_rows(queue_window(queue)).items(),
                                             key=lambda item: item[1][0]):
        print(f"job: {name}|{status}|{message}")


def wait(queue, name, status):
    window = queue_window(queue)

    def probe():
        row = job_rows(window).get(name)
        return (row[1] if row else "-") == status
    until(f"job {name} shown as {status}", probe)
    print(f"shown: {name}|{status}")


def actions(queue, name):
    window = queue_window(queue)
    table = job_table(window)
    for r in range(Atspi.Table.get_n_rows(table)):
        Atspi.Table.remove_row_selection(table, r)
    before = set(push_buttons(window))
    select(window, name)
    print("buttons: " + " ".join(b for b in push_buttons(window) if b not in before))
    context_menu = ContextMenu(window, name)
    context_menu.close()
    print("menu: " + " ".join(context_menu.items))


def press(queue, name, button):
    window = queue_window(queue)
    select(window, name)
    target = until(f"button {button}", lambda: next(
        (b for b in descendants(window) if b.get_role() == Atspi.Role.PUSH_BUTTON and
         b.get_name() == button and shows(b, Atspi.StateType.SHOWING, Atspi.StateType.ENABLED)),
        None))
    Atspi.Action.do_action(target, 0)
    print(f"pressed: {button}")


def menu(queue, name, item, shot):
    chosen = ContextMenu(queue_window(queue), name)
    screenshot(shot)
    chosen.choose(item)
    print(f"chosen: {item}")


def asks():
    print("asks: " + ("yes" if credentials_dialog() else "no"))


def answer(user, pin, button, shot):
    dialog = until("dialog asking for credentials", credentials_dialog)
    print(f"title: {dialog.get_name()}")
    for label in descendants(dialog):
        if (label.get_role() == Atspi.Role.LABEL and label.get_name()
                and shows(label, Atspi.StateType.SHOWING)):
            print(f"text: {label.get_name()}")
    user_field = first(dialog, Atspi.Role.TEXT)
    pin_field = first(dialog, Atspi.Role.PASSWORD_TEXT)
    print(f"filled: {text_of(user_field)}/{Atspi.Text.get_character_count(pin_field)}")
    for field, value in ((user_field, user), (pin_field, pin)):
        if value != "-" and not Atspi.EditableText.set_text_contents(field, value):
            raise Fault(f"cannot fill the field after {value!r}")
    screenshot(shot)
    target = first(dialog, Atspi.Role.PUSH_BUTTON, button)
    if target is None:
        raise Fault(f"the dialog has no button {button}")
    Atspi.Action.do_action(target, 0)
    until("the dialog to close", lambda: credentials_dialog() is None)
    print(f"pressed: {button}")


COMMANDS = {"jobs": (jobs, 1), "wait": (wait, 3), "actions": (actions, 2), "press": (press, 3),
            "menu": (menu, 4), "asks": (asks, 0), "answer": (answer, 4), "shot": (screenshot, 1)}


def main(args):
    if not args or args[0] not in COMMANDS or len(args) - 1 != COMMANDS[args[0]][1]:
        print("FAIL: usage: kde-print-queue.py " + "|".join(COMMANDS) + " ARGUMENTS...")
        return 1
    try:
        COMMANDS[args[0]][0](*args[1:])
    except (Fault, GLib.Error, subprocess.CalledProcessError) as fault:
        print(f"FAIL: {args[0]}: {fault}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
