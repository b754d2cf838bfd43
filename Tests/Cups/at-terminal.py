#!/usr/bin/python3
"""Runs a command on a pseudo-terminal as a person at it would: waits for each
prompt, types the answer and Return, and then reads on until the command ends.
Writes what the terminal showed to standard output, then "(echo on)" or
"(echo off)" for the terminal's echo when the command has ended, and exits
with the command's status (1, the command killed, when a prompt does not come or the
command does not end within 20 seconds).

    at-terminal.py PROMPT ANSWER [PROMPT ANSWER...] -- COMMAND [ARGUMENT...]
"""
import os
import pty
import select
import sys
import termios
import time


def read_until(fd, shown, prompt, deadline):
    """Reads what the terminal shows into shown until it ends with prompt (or,
    with prompt None, until the command closes the terminal); False on time-out."""
    while prompt is None or not shown.endswith(prompt):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            return False
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # EIO: the command closed the terminal
            chunk = b""
        if not chunk:
            return prompt is None
        shown.extend(chunk)
    return True


def main(arguments):
    split = arguments.index("--")
    dialogue, command = arguments[:split], arguments[split + 1:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    shown = bytearray()
    for prompt, answer in zip(dialogue[0::2], dialogue[1::2]):
        if not read_until(fd, shown, prompt.encode(), time.monotonic() + 20):
            sys.stdout.buffer.write(bytes(shown))
            print(f"\nat-terminal: no prompt {prompt!r}", file=sys.stderr)
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            return 1
        os.write(fd, answer.encode() + b"\r")
    ended = read_until(fd, shown, None, time.monotonic() + 20)
    sys.stdout.buffer.write(bytes(shown))
    echo = termios.tcgetattr(fd)[3] & termios.ECHO
    print("\n(echo on)" if echo else "\n(echo off)")
    if not ended:
        print("\nat-terminal: the command did not end", file=sys.stderr)
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status) if ended else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
