"""The tests' one patience for the Python checks: how many seconds a check waits for what it checks,
read from Patience.h, which the test programs and the shell checks share. A wait that runs out is
taken for a hang, and says so (hang)."""

import os
import re


def _read():
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Patience.h"), encoding="utf-8") as f:
        found = re.search(r"^inline constexpr int kPatientMs = ([0-9']+);$", f.read(), re.MULTILINE)
    if not found:
        raise SystemExit("patience.py: no kPatientMs in Patience.h")
    return int(found.group(1).replace("'", "")) / 1000


PATIENCE = _read()


def hang(what):
    """What to say of a wait for `what` that ran out of patience."""
    return f"waited {PATIENCE:.0f} s for {what}, longer than anything takes on a starved machine: taken for a hang"
