"""What the GUI tests' desktop drivers (kde-print-queue.py, agent-desktop.py)
share to read a session through the accessibility bus: waiting for what a
probe finds, the events in between, and a node's descendants. Copied into
the desktop user's home beside the driver that imports it.
"""
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

WAIT = 60


class Fault(Exception):
    pass


def pump(seconds):
    """Lets the accessibility events of the next seconds arrive."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def pump_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        pump(0.05)


def until(what, probe, seconds=WAIT):
    """Polls probe until it gives something true; returns that."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except GLib.Error:  # a window went while it was read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Fault(f"no {what} after {seconds} s")
        pump(0.2)


def children(node):
    return [child for child in (node.get_child_at_index(i) for i in range(node.get_child_count()))
            if child is not None]


def descendants(node):
    yield node
    for child in children(node):
        yield from descendants(child)
