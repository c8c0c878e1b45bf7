#!/usr/bin/python3
"""Drives Vorra through the desktop's accessibility bus (AT-SPI) alone, as a screen reader does.

    accessibility-bus.py walk|menu-bar|events|said|kept|tabs|sheet-tabs|flow|month <program> <work folder>

Each part runs a program of its own, so the parts run side by side, and none runs long on a machine
starved by other work.

walk: over the sample books, visits every screen with its tabs and pickers, a row of each list,
the pop-up menus and the sheets the screens open, by accessible actions only. It fails on a
showing, enabled control that can take the focus or be acted on but has no name, on a control
that says its name twice (as its description), on an object that says it has the focus without
taking it, on two focusable neighbours that share a name (or the same control of rows of one
shape, where the rows have no names of their own), on a radio button outside a named group, on an
unnamed pop-up menu, and on an action that leaves the windows as they were. Then it sets every
combo box of the editors (expense, draft invoice, client) through the interfaces, by an item's
press and by the list's row selection in turn, and reads each choice back from the books file. It
prints its figures.

menu-bar: the walk's checks over what the menu bar opens: the file choosers, the recurring
expenses and the exchange rates, and every settings tab, their combo boxes set as the walk sets
them; and last it presses every item of the menu bar, each of which must answer at once, Quit
last, after which the program must end on its own.

events: over the sample books, with the keyboard (the desktop's accessibility bus sends the keys)
and a second listener on the bus that hears what a screen reader hears, keeping the name it read of
each object until told that it changed, as screen readers do: arrows through each list (and nothing
from the editor that each row brings), the focus on the way in and out of the screens, a combo box's
choice and a closed combo box arrowed, the invoice editor's, the home screen's and the reports' Tab
stops, an expense's date's calendar heard as the day it is on at every opening and move (keys,
buttons, its menu of months, its year), every day of its table read as the day at its place, and a
day chosen from it through the bus (its table of days named by its month, a day's GrabFocus and
Press), read back from the books file.

said: as events hears them, the verdicts (in the box's states too), offers and sums and the mail
hand-off said as they change; the names, roles and values of the rate menu, the stepper, the
segment groups, the date fields and the settings window; tabs of the rail and of the settings
window told as chosen when chosen, and the chosen settings tab the stop of the Tab key; no change
of name that tells nothing new (a name that stayed, the names of an editor being built) while
typing and while arrowing a list; and each settings tab's focus told before its page when arrowed
(how long after the key the focus and the page came are figures).

kept: as events hears them, an expense deleted by a key, its toast said and the delete taken back
by Ctrl+Z; a refused amount; a refused date's reason said once for each press it stops, and its text set
through the text interface read whole; number boxes emptied through the bus answered as the keys'
edit is read, Escape in a number box and a refused text left as another record opens said with the
value kept, a bank line's Match said, and the banner of a save that failed said as it shows.

flow: a new expense in the sample books, its vendor and amount set through the text interface,
then read back from the books file.

tabs: over the sample books, with the keyboard: on each screen (an expense, a draft invoice and a
client open where the screen has one), Tab pressed from the first stop until the keyboard comes
back to it, and Shift+Tab from there; a walk that never comes back goes round in a loop that leaves
stops out, and Shift+Tab must visit Tab's stops in the opposite order.

sheet-tabs: the same rounds of Tab and Shift+Tab on each sheet, opened from where a person opens it.

month: a month from empty books by accessible actions alone: onboarding, two clients with their
tax identity, an invoice billed to one of them and issued, a part payment with TDS, an expense
billable to the client, a credit note; every step read back from the books file, and the month's
row of the profit and loss read through its cells and checked against a sum by hand.

Runs inside a private session bus with the accessibility bus and an X display (accessibility-bus.sh
sets them up). Waits on conditions, never on fixed sleeps; a wait gives up only after the tests' one
patience (Patience.h), which nothing reaches but a hang, and says so.
"""

import ctypes
import datetime
import json
import os
import stat
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib
from patience import PATIENCE, hang

TIMEOUT = PATIENCE  # seconds for any one thing to happen, however starved the machine
QUIET = 0.3  # seconds without news from the program after which it is taken to be done

# Every question asked through the accessibility library waits for its answer as long as anything
# else here does. Left to itself the library gives up on a call after 0.8 s and answers as if the
# object had no such interface, no name or no state, so that a program kept busy that long by a
# crowded machine looks broken.
Atspi.set_timeout(int(TIMEOUT * 1000), int(TIMEOUT * 1000))

# When the program last told the bus that something changed (an object shown, hidden, renamed,
# checked). The events only say when to look; what changed is read by walking the tree.
changes = []


def heard(event):
    changes.append(time.monotonic())


def listen():
    pyatspi.Registry.registerEventListener(heard, "object:children-changed", "object:state-changed",
                                           "object:property-change", "object:text-changed", "window")


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def quiet_after(since):
    """Waits until the program has changed something after `since` and then said nothing for a
    moment, or has said nothing at all for a second (the caller then looks for itself)."""
    end = since + TIMEOUT
    while time.monotonic() < end:
        pump()
        now = time.monotonic()
        last = changes[-1] if changes else 0
        if last > since and now - last >= QUIET:
            return
        if last <= since and now - since >= 1.0:
            return
        time.sleep(0.02)


class Failed(Exception):
    pass


class Ended(Exception):
    """The program ended while something was awaited of it: nothing more can come, so the whole
    check ends, with the program's status and its last words."""


running = None  # the program's process, once started (Check.start)


def ended_program():
    """Ended, when the program has ended; None while it runs."""
    if running is None or running.poll() is None:
        return None
    said = ""
    log = getattr(running, "log_path", None)
    if log:
        try:
            with open(log, encoding="utf-8", errors="replace") as f:
                said = "".join(f.readlines()[-20:])
        except OSError:
            pass
    return Ended(f"the program ended with status {running.returncode}" + (f"; it said:\n{said}" if said else ""))


def wait_for(what, probe, timeout=TIMEOUT):
    """The first true value probe() gives, polling; fails after the timeout."""
    end = time.monotonic() + timeout
    error = None
    while time.monotonic() < end:
        gone = ended_program()
        if gone:
            raise Ended(f"while waiting for {what}, {gone}")
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # an object went away while being looked at: look again
            error = e
        time.sleep(0.05)
        pump()
    raise Failed(hang(what) + (f" (last error: {error})" if error else ""))


def text_of(acc):
    """The text an object shows through the text interface, or None."""
    try:
        return acc.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def action_names(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def act(acc, name):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return
    raise Failed(f"'{acc.name}' offers no {name}")


PASSIVE = {"label", "filler", "panel", "frame", "dialog", "page tab list", "grouping", "scroll pane", "viewport",
           "separator", "static", "section", "table", "table cell", "column header", "heading", "image", "text"}


# Objects whose children the walk leaves alone: a table's cells are read apart (check_table).
LEAVES = {"label", "text", "image", "separator", "table", "scroll bar", "spin button", "slider"}


class WindowAttributes(ctypes.Structure):
    """Xlib's XWindowAttributes."""
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Display:
    """The virtual display, reached through Xlib: which window has the keyboard, and key codes."""

    def __init__(self):
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
        x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise Failed("cannot open the X display")

    def viewable_windows(self, title):
        """The viewable top-level windows of that title (no window manager frames them)."""
        x11 = self.x11
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x11.XQueryTree(self.display, x11.XDefaultRootWindow(self.display), ctypes.byref(root), ctypes.byref(parent),
                       ctypes.byref(children), ctypes.byref(count))
        found = []
        for i in range(count.value):
            window = children[i]
            name = ctypes.c_char_p()
            if not x11.XFetchName(self.display, window, ctypes.byref(name)) or name.value != title.encode():
                continue
            attributes = WindowAttributes()
            x11.XGetWindowAttributes(self.display, window, ctypes.byref(attributes))
            if attributes.map_state == 2:  # IsViewable
                found.append(window)
        return found

    def give_keyboard(self, title):
        """Gives the keyboard to the window of that title, as a window manager would when it is
        clicked: on a display without one, only this makes a window active."""
        windows = self.viewable_windows(title)
        if not windows:
            raise Failed(f"no window '{title}' on the display")
        self.x11.XSetInputFocus(self.display, windows[-1], 2, 0)  # RevertToParent, CurrentTime
        self.x11.XFlush(self.display)

    def keysym(self, name):
        value = self.x11.XStringToKeysym(name.encode())
        if not value:
            raise Failed(f"no key named {name}")
        return value

    def keycode(self, name):
        return self.x11.XKeysymToKeycode(self.display, self.keysym(name))


class KeptNames:
    """The names a screen reader keeps, as the accessibility library's cache and a reader's own do: an
    object's name is read the first time it is met and kept, and only an event telling that it changed
    (object:property-change:accessible-name) brings another: the name it carries, or, where it carries
    none, the name read again when next wanted. An object whose name changes unsaid is heard by its old
    name."""

    def __init__(self):
        self.kept = {}
        pyatspi.Registry.registerEventListener(self.renamed, "object:property-change:accessible-name")

    def renamed(self, event):
        try:
            path = event.source.path
        except Exception:  # the source went away before it was read
            return
        data = event.any_data
        if isinstance(data, str):
            self.kept[path] = data
        else:
            self.kept.pop(path, None)

    def of(self, acc):
        if acc is None:
            return ""
        path = acc.path
        if path not in self.kept:
            self.kept[path] = acc.name or ""
        return self.kept[path]


class Heard:
    """One event a screen reader heard, with what its source said at that moment, its name as the
    reader keeps it."""

    def __init__(self, event, names):
        self.at = time.monotonic()
        self.type = event.type
        self.detail = event.detail1
        source = event.source
        self.role = source.getRoleName() if source else ""
        self.name = names.of(source)
        self.text = text_of(source) if source and self.type.startswith("focus") else None
        self.description = source.description if source and "description" in self.type else None
        data = event.any_data
        if isinstance(data, str):
            self.data = data
        elif data is not None and hasattr(data, "getRoleName"):
            self.data = f"{data.getRoleName()}:{data.name}"
        else:
            self.data = ""

    def __repr__(self):
        said = self.text if self.text is not None else self.description if self.description is not None else ""
        return f"{self.type} {self.role} '{self.name}'{' ' + repr(said) if said else ''}" \
               f"{' → ' + self.data if self.data else ''}"


class Ear:
    """Listens on the bus as a screen reader does, to the events it speaks from, and reads what sent
    each by the name the reader keeps of it."""

    # A screen reader also listens for changes of value (Qt sends a combo box's new row only then).
    TYPES = ("focus:", "object:active-descendant-changed", "object:selection-changed",
             "object:state-changed:selected", "object:state-changed:checked", "object:state-changed:invalid-entry",
             "object:announcement", "object:property-change:accessible-description", "object:value-changed")

    def __init__(self):
        self.heard = []
        self.names = KeptNames()
        pyatspi.Registry.registerEventListener(self.hear, *self.TYPES)

    def hear(self, event):
        try:
            self.heard.append(Heard(event, self.names))
        except Exception:  # the source went away before it was read
            pass

    def mark(self):
        pump()
        return len(self.heard)

    def since(self, mark, kind=None, role=None):
        return [h for h in self.heard[mark:] if (kind is None or h.type.startswith(kind))
                and (role is None or h.role == role)]

    def wait(self, what, mark, probe, timeout=TIMEOUT):
        """The events since mark once probe(events) holds; fails with what was heard after a while."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pump()
            if probe(self.heard[mark:]):
                return self.heard[mark:]
            time.sleep(0.02)
        raise Failed(f"{hang(what)}; heard only {self.heard[mark:][-12:]}")

    def settle(self, mark, quiet=QUIET):
        """The events since mark once nothing more has come for a moment."""
        end = time.monotonic() + TIMEOUT / 3
        count, last = -1, time.monotonic()
        while time.monotonic() < end:
            pump()
            if len(self.heard) != count:
                count, last = len(self.heard), time.monotonic()
            elif time.monotonic() - last >= quiet:
                break
            time.sleep(0.02)
        return self.heard[mark:]


class NameTally:
    """Hears every event the program sends and, of its changes of name, those that tell nothing new:
    the name the object had already (as read from the windows when it starts, or as told last), or
    the name of an object nothing has met yet (one being built or kept out of sight, which no event
    or reading of the windows has shown)."""

    KINDS = ("object:", "focus:", "window:")

    def __init__(self):
        self.events = 0
        self.names = []  # (role, name, what it told: "new", "kept" or "unmet")
        self.known = {}
        self.listening = False
        pyatspi.Registry.registerEventListener(self.hear, *self.KINDS)

    def start(self, nodes):
        pump()
        self.events = 0
        self.names = []
        self.known = {n.target[1]: n.name for n in nodes}
        self.listening = True

    def hear(self, event):
        if not self.listening:
            return
        self.events += 1
        try:
            source = event.source
            key = source.path
            if event.type != "object:property-change:accessible-name":
                self.known.setdefault(key, None)  # met, its name not read
                return
            name = source.name or ""
            told = "unmet" if key not in self.known else "kept" if self.known[key] == name else "new"
            self.names.append((source.getRoleName(), name, told))
            self.known[key] = name
        except Exception:  # the source went away before it was read
            pass

    def nothing_new(self):
        pump()
        return [f"{role} '{name}' ({told})" for role, name, told in self.names if told != "new"]

    def stop(self):
        self.listening = False
        pyatspi.Registry.deregisterEventListener(self.hear, *self.KINDS)


class EventOrder:
    """When a screen reader could say a tab's focus (the event heard and the tab's name read back),
    and when the page under the tabs began to show. Like a screen reader, it takes in each event as
    it comes, reading what sent it, so a focus told after a page is heard after the page's events."""

    KINDS = ("focus:", "object:state-changed:showing")

    def __init__(self):
        self.heard = []  # (when, kind, name)
        pyatspi.Registry.registerEventListener(self.hear, *self.KINDS)
        self.since = 0

    def hear(self, event):
        try:
            if event.type.startswith("focus"):
                name = event.source.name or ""
                self.heard.append((time.monotonic(), "focus", name))
            elif event.detail1 == 1:
                event.source.getRoleName()
                self.heard.append((time.monotonic(), "shown", ""))
        except Exception:
            pass

    def mark(self):
        pump()
        self.since = len(self.heard)

    def focus(self, name):
        pump()
        return next((at for at, kind, said in self.heard[self.since:] if kind == "focus" and said == name), None)

    def page(self):
        pump()
        return next((at for at, kind, _ in self.heard[self.since:] if kind == "shown"), None)

    @staticmethod
    def wait(what, probe, timeout=TIMEOUT):
        """The first value probe() gives, the bus read every millisecond: each event is heard the
        moment it comes."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = probe()
            if value is not None:
                return value
            time.sleep(0.001)
        raise Failed(hang(what))

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self.hear, *self.KINDS)


def timing(samples):
    """Milliseconds as "median M ms, worst W ms (where)"."""
    if not samples:
        return "nothing heard"
    ordered = sorted(samples)
    median = ordered[len(ordered) // 2][0]
    worst = ordered[-1]
    return f"median {median:.0f} ms, worst {worst[0]:.0f} ms ({worst[1]})"


class Node:
    """What a walk saw of one showing object. `find` gives the object itself when it is first asked
    for (its `acc`): a walk reads many objects and acts on a few. The walk fills in `actions` (none
    for labels and plain containers, which offer nothing but the focus); a check reads
    `description` (describe)."""

    def __init__(self, role, name, states, path, slots, find, target):
        self.role = role
        self.name = name or ""
        self.description = None
        self.enabled = int(pyatspi.STATE_ENABLED) in states
        self.focusable = int(pyatspi.STATE_FOCUSABLE) in states
        self.focused = int(pyatspi.STATE_FOCUSED) in states
        self.checked = int(pyatspi.STATE_CHECKED) in states
        self.selected = int(pyatspi.STATE_SELECTED) in states
        self.actions = []
        self.path = path
        self.slots = slots  # the index of each object on the way, within its parent
        self.target = target  # the object's bus name and object path
        self._find = find
        self._acc = None

    @classmethod
    def of(cls, acc, path):
        """One object in hand, read on its own."""
        node = cls(acc.getRoleName(), acc.name, {int(state) for state in acc.getState().getStates()}, path, (),
                   lambda: acc, (acc.app.bus_name, acc.path))
        node.actions = [] if node.role in PASSIVE else action_names(acc)
        return node

    @property
    def acc(self):
        if self._acc is None:
            self._acc = self._find()
        return self._acc

    def is_control(self):
        acted = [a for a in self.actions if a != "SetFocus"]
        # Scroll bars are read by their role and position.
        return self.enabled and self.role != "scroll bar" and (self.focusable or bool(acted))

    def where(self):
        return "/".join(self.path)


ACCESSIBLE = "org.a11y.atspi.Accessible"


class Questions:
    """Questions to the program on a connection of its own to the accessibility bus, sent together
    and answered together. Asked one at a time, as pyatspi asks, each question waits for its answer,
    and on a busy machine every answer waits for the program, the bus and this script to be given a
    core in turn: a walk asks a few questions of each of a few hundred objects, so asked together
    they cost a few of those waits instead of a thousand."""

    connection = None

    @classmethod
    def ask(cls, questions):
        """The answers to (bus name, object path, interface, method, arguments) each, in order: the
        reply's values, or None when the object has gone or answers no such question."""
        if cls.connection is None:
            session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                        GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
            cls.connection = Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        answers = [None] * len(questions)
        waiting = [len(questions)]

        def answered(connection, result, index):
            try:
                answers[index] = connection.call_finish(result).unpack()
            except GLib.Error:
                pass
            waiting[0] -= 1

        for index, (name, path, interface, method, arguments) in enumerate(questions):
            cls.connection.call(name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE,
                                int(TIMEOUT * 1000), None, answered, index)
        context = GLib.MainContext.default()
        while waiting[0]:
            context.iteration(True)
        return answers


def role_name(answer, find):
    """The name of the role in an answer to GetRole; `find` gives the object, which alone names a
    role of the toolkit's own."""
    try:
        return Atspi.role_get_name(Atspi.Role(answer[0]))
    except ValueError:
        return find().getRoleName()


def states_of(answer):
    """The numbers of the states in an answer to GetState (two words of bits)."""
    if answer is None:
        return None
    low, high = answer[0]
    bits = low | high << 32
    return {state for state in range(64) if bits >> state & 1}


# The objects found along the steps of walks, by object path: most objects acted on lie under
# others found before, so the way to each is mostly known.
found = {}


def find_along(root, steps):
    """The object reached from root by (index in its parent, object path) steps; a step whose
    index no longer holds that object is looked for among its parent's children."""
    acc = root
    start = next((i for i in range(len(steps), 0, -1) if steps[i - 1][1] in found), 0)
    if start:
        acc = found[steps[start - 1][1]]
    for slot, object_path in steps[start:]:
        child = acc.getChildAtIndex(slot)
        if child is None or child.path != object_path:
            children = (acc.getChildAtIndex(i) for i in range(acc.childCount))
            child = next((c for c in children if c is not None and c.path == object_path), None)
            if child is None:
                raise Failed(f"an object read in the windows has gone ({object_path})")
        found[object_path] = acc = child
    return acc


ACTIONS = ("org.a11y.atspi.Action", "GetActions", None)


def walk(root, path=()):
    """The showing objects under root, in reading order. Rows of a list below or above the view
    are not showing; a table's cells are read apart (check_tables). The tree is read a level at a
    time, the questions about each level asked together (Questions); the actions of an object that
    may have some are asked with the level below it."""

    class Seen:
        def __init__(self, target, parent, slot):
            self.target = target
            self.parent = parent
            self.steps = parent.steps + ((slot, target[1]),) if parent else ()
            self.node = None
            self.children = []

    top = Seen((root.app.bus_name, root.path), None, None)
    asked = ((ACCESSIBLE, "GetState", None), (ACCESSIBLE, "GetRole", None), (ACCESSIBLE, "GetChildren", None),
             ("org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name"))))
    level, acting = [top], []
    while level or acting:
        answers = Questions.ask([seen.target + question for seen in level for question in asked]
                                + [seen.target + ACTIONS for seen in acting])
        for seen, actions in zip(acting, answers[len(level) * len(asked):]):
            seen.node.actions = [action[0] for action in actions[0]] if actions else []
        below, acting, cut = [], [], set()
        for at, seen in enumerate(level):
            state, role, children, name = answers[at * len(asked):(at + 1) * len(asked)]
            state = states_of(state)
            parent = seen.parent
            if state is None or role is None or children is None or id(parent) in cut:
                continue  # gone while being read, or past the rows of a list in view
            if seen is not top and int(pyatspi.STATE_SHOWING) not in state:
                if parent.node.role == "list" and parent.children:
                    cut.add(id(parent))  # the first row past those in view ends them
                continue
            role = role_name(role, lambda: find_along(root, seen.steps))
            name = name[0] if name else ""
            above = parent.node.path if parent else tuple(path)
            seen.node = Node(role, name, state, above + (f"{role}:{name or '?'}",),
                             tuple(slot for slot, _ in seen.steps), lambda steps=seen.steps: find_along(root, steps),
                             seen.target)
            if parent:
                parent.children.append(seen)
            if role not in PASSIVE:
                acting.append(seen)
            if role not in LEAVES:
                below += [Seen(tuple(child), seen, i) for i, child in enumerate(children[0])]
        level = below

    out = []

    def gather(seen):
        out.append(seen.node)
        for child in seen.children:
            gather(child)

    if top.node is not None:
        gather(top)
    return out


def describe(nodes):
    """Reads the descriptions of nodes a walk found (it does not ask for them), all at once."""
    for node, answer in zip(nodes, Questions.ask([node.target + (
            "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Description")))
            for node in nodes])):
        node.description = answer[0] if answer else ""


def differences(before, after, path=""):
    """Where two readings of the books differ, as "expenses[3].currency: INR → USD"."""
    if isinstance(before, dict) and isinstance(after, dict):
        found = []
        for key in sorted(set(before) | set(after)):
            found += differences(before.get(key), after.get(key), f"{path}.{key}" if path else key)
        return found
    if isinstance(before, list) and isinstance(after, list) and len(before) == len(after):
        found = []
        for i, (old, new) in enumerate(zip(before, after)):
            found += differences(old, new, f"{path}[{i}]")
        return found
    return [] if before == after else [f"{path}: {str(before)[:40]} → {str(after)[:40]}"]


class Check:
    def __init__(self, program, work):
        self.program = program
        self.work = work
        self.checks = 0
        self.combos = []
        self.controls = set()
        self.tables = 0
        self.problems = []
        self.last_nodes = []
        self.app = None
        self.process = None
        self.display = None
        self.ear = None
        self.figures = []  # what each part measured, printed at the end

    # --- The program -------------------------------------------------------------------------

    def start(self):
        library = os.path.join(self.work, "Library")
        os.makedirs(library, exist_ok=True)
        env = dict(os.environ)
        # A mail program that takes every mail: the hand-off succeeds without a desktop.
        tools = os.path.join(self.work, "tools")
        os.makedirs(tools, exist_ok=True)
        mail = os.path.join(tools, "xdg-email")
        with open(mail, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(mail, os.stat(mail).st_mode | stat.S_IXUSR)
        env.update({
            "PATH": tools + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
            "VORRA_LIBRARY_DIR": library,
            "VORRA_STAMPS": self.stamps_path(),
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "XDG_DATA_HOME": os.path.join(self.work, "data"),
            "XDG_CACHE_HOME": os.path.join(self.work, "cache"),
        })
        log = open(os.path.join(self.work, "program.txt"), "w")
        self.process = subprocess.Popen([self.program], env=env, stdout=log, stderr=subprocess.STDOUT)
        self.process.log_path = log.name
        global running
        running = self.process

        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "Vorra" and app.get_process_id() == self.process.pid:
                    return app
            return None

        self.app = wait_for("the program on the accessibility bus", find)
        listen()

    def stamps_path(self):
        return os.path.join(self.work, "stamps.txt")

    def stamps(self, since):
        """What the program noted (VORRA_STAMPS: keys arriving, turns of its event loop that held it)
        from `since` on, as (seconds on the monotonic clock, what)."""
        try:
            with open(self.stamps_path(), encoding="utf-8") as f:
                lines = [line.split(" ", 1) for line in f.read().splitlines()]
        except OSError:
            return []
        return [(float(at) / 1000, what) for at, what in lines if float(at) / 1000 >= since]

    # --- The keyboard and the books ----------------------------------------------------------

    def activate(self):
        """Gives the main window the keyboard and starts listening as a screen reader does."""
        if self.display is None:
            self.display = Display()
            self.ear = Ear()
        main = self.main()
        self.display.give_keyboard("Vorra")
        wait_for("the main window to take the keyboard", lambda: main.getState().contains(pyatspi.STATE_ACTIVE))

    def key(self, name, *modifiers):
        """Presses a key (X key names: "Down", "Tab", "1") with modifiers held ("Control_L")."""
        for modifier in modifiers:
            pyatspi.Registry.generateKeyboardEvent(self.display.keycode(modifier), None, pyatspi.KEY_PRESS)
        pyatspi.Registry.generateKeyboardEvent(self.display.keysym(name), None, pyatspi.KEY_SYM)
        for modifier in reversed(modifiers):
            pyatspi.Registry.generateKeyboardEvent(self.display.keycode(modifier), None, pyatspi.KEY_RELEASE)

    def books_path(self):
        sample = os.path.join(self.work, "Sample books", "vorra.json")
        return sample if os.path.exists(sample) else os.path.join(self.work, "Library", "vorra.json")

    def books(self):
        try:
            with open(self.books_path(), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def books_change(self, what, before):
        """The books file once it differs from `before`: the changed values, by where they are."""
        after = wait_for(f"{what} in the books file", lambda: (lambda now: now if now and now != before else None)
                         (self.books()))
        return differences(before, after)

    # --- Combo boxes and the menu bar ----------------------------------------------------------

    def set_combos(self, where, skip=()):
        """Sets every combo box shown to another of its choices through the interfaces, by an item's
        press and by the list's row selection in turn, and reads each choice back from the books."""
        done = set(skip)
        while True:
            # A choice may take combo boxes away (the state of a client abroad) or bring others: the
            # last one first, as what comes first (a country, a client) decides what follows.
            node = next((n for n in reversed(self.look()) if n.role == "combo box" and n.enabled
                         and n.name not in done), None)
            if node is None:
                return
            done.add(node.name)
            self.set_combo(where, node)

    def set_combo(self, where, node, press=None):
        choices = node.acc.getChildAtIndex(0)
        if choices is None or choices.getRoleName() != "list":
            raise Failed(f"{where}: the combo box '{node.name}' has no list of choices")
        shown = text_of(node.acc)
        items = [choices.getChildAtIndex(i) for i in range(choices.childCount)]
        current = next((i for i, item in enumerate(items) if item.name == shown), -1)
        order = list(range(current + 1, len(items))) + list(range(0, max(current, 0)))
        pick = next((i for i in order if items[i].getState().contains(pyatspi.STATE_SENSITIVE)
                     and items[i].name != shown), None)
        if pick is None:
            return
        chosen = items[pick].name
        press = press if press is not None else len(self.combos) % 2 == 0
        before = self.books()
        how = "an item's press" if press else "the list's row selection"
        try:
            if press:
                act(items[pick], "Press")
            else:
                choices.queryTable().addRowSelection(pick)
        except (Failed, NotImplementedError) as e:
            self.problem(f"{where}: '{chosen}' cannot be chosen in '{node.name}' by {how}: {e}")
            return
        try:
            changed = self.books_change(f"{where}: '{chosen}' chosen in '{node.name}' by {how}", before)
        except Failed as e:
            self.problem(str(e))
            return
        try:
            wait_for(f"{where}: the combo box '{node.name}' to show '{chosen}'", lambda: text_of(node.acc) == chosen)
        except Failed as e:
            self.problem(str(e))
        self.combos.append((where, node.name, chosen, how, changed))
        print(f"  {where}: '{node.name}' set to '{chosen}' by {how}: {', '.join(changed[:3])}", flush=True)

    def add_rule(self):
        """The rule form's category is chosen through its list's row selection, then the rule is
        added; the books gain it."""
        nodes = self.look()
        text = self.need(nodes, "text", "Text in vendor or bank line")
        text.acc.queryEditableText().setTextContents("Chai Point")
        picker = self.need(nodes, "combo box", "Category for the rule")
        choices = picker.acc.getChildAtIndex(0)
        row = next(i for i in range(choices.childCount) if choices.getChildAtIndex(i).name == "Meals")
        choices.queryTable().addRowSelection(row)
        wait_for("the rule's category to show", lambda: text_of(picker.acc) == "Meals")
        before = self.books()
        act(self.need(self.look(), "push button", "Add").acc, "Press")
        changed = self.books_change("the new rule", before)
        rules = [r for r in self.books().get("rules", []) if r.get("contains", "").lower() == "chai point"]
        categories = {c["id"]: c["name"] for c in self.books().get("categories", [])}
        if len(rules) != 1 or categories.get(rules[0].get("categoryID")) != "Meals":
            self.problem(f"Settings, Expenses: the rule added through the interfaces reads {rules}")
        self.combos.append(("Settings, Expenses", picker.name, "Meals", "the list's row selection", changed))

    def time_menu_bar(self):
        """Presses every item of the menu bar, each of which must answer at once, and closes what it
        opened; Quit last, after which the program must end on its own, its books saved."""
        bar = self.need(walk(self.main()), "menu bar")
        items = []
        for entry in [n for n in walk(bar.acc) if n.role == "menu item" and n.path[-2].startswith("menu bar")]:
            hidden = entry.acc.getChildAtIndex(0)
            for i in range(hidden.childCount):
                item = hidden.getChildAtIndex(i)
                if item is not None and item.getRoleName() == "menu item" \
                        and item.getState().contains(pyatspi.STATE_SENSITIVE):
                    items.append((entry.name, item))
        timed = []
        for menu, item in items:
            if item.name in ("Quit", "Vorra Help"):  # Help opens a web page, Quit comes last
                continue
            shown = {self.window_key(w) for w in self.shown_windows()}
            started = time.monotonic()
            act(item, "Press")
            took = time.monotonic() - started
            timed.append((took, f"{menu} › {item.name}"))
            # A guard against a press answered only once what it opened has closed, which holds the
            # call until the bus gives up on it (25 s), not a measure: how long each took is a figure.
            if took > TIMEOUT / 3:
                self.problem(f"{menu} › {item.name}: the accessibility call took {took:.1f} s to answer")
            quiet_after(started)
            self.close_new_windows(f"{menu} › {item.name}", shown)
        quit_item = next(item for menu, item in items if item.name == "Quit")
        started = time.monotonic()
        act(quit_item, "Press")
        took = time.monotonic() - started
        timed.append((took, "File › Quit"))
        try:
            self.process.wait(timeout=TIMEOUT)
            if self.process.returncode != 0:
                self.problem(f"File › Quit: the program ended with status {self.process.returncode}")
        except subprocess.TimeoutExpired:
            self.problem("File › Quit: the program did not end")
        longest = max(timed)
        self.figures.append(f"{len(timed)} menu-bar items timed, the longest {longest[0] * 1000:.0f} ms ({longest[1]})")

    def shown_windows(self):
        return self.windows(lambda role, name, states: int(pyatspi.STATE_SHOWING) in states)

    @staticmethod
    def window_key(window):
        return window.getRoleName(), window.name

    def close_new_windows(self, what, before):
        """Closes the windows an action opened: by their Cancel, Done, Close or OK, else their Close
        action."""
        for _ in range(3):
            opened = [w for w in self.shown_windows() if self.window_key(w) not in before
                      and w.getRoleName() != "frame"]
            if not opened:
                return
            window = opened[-1]
            nodes = walk(window)
            closer = next((n for wanted in ("Cancel", "Done", "Close", "OK") for n in nodes
                           if n.role == "push button" and n.name == wanted and n.enabled), None)
            if closer is not None:
                act(closer.acc, "Press")
            elif "Close" in action_names(window):
                act(window, "Close")
            else:
                raise Failed(f"{what} opened '{window.name}', which offers no way to close it")
            wait_for(f"'{window.name}' to close", lambda: not window.getState().contains(pyatspi.STATE_SHOWING)
                     if self.alive(window) else True)

    @staticmethod
    def alive(acc):
        try:
            acc.getState()
            return True
        except Exception:
            return False

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def windows(self, wanted=lambda role, name, states: True):
        """The program's windows that are wanted, by their role, name and states (the numbers of
        STATE_…): the program keeps a window for every menu, so they are read all at once, and only
        those wanted are looked up one by one."""
        bus_name = self.app.app.bus_name
        children = Questions.ask([(bus_name, self.app.path, ACCESSIBLE, "GetChildren", None)])[0]
        targets = [tuple(child) for child in children[0]] if children else []
        asked = ((ACCESSIBLE, "GetState", None), (ACCESSIBLE, "GetRole", None),
                 ("org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name"))))
        answers = Questions.ask([target + question for target in targets for question in asked])
        chosen = []
        for at, target in enumerate(targets):
            state, role, name = answers[at * len(asked):(at + 1) * len(asked)]
            if None in (state, role, name):
                continue  # gone while being read
            step = ((at, target[1]),)
            if wanted(role_name(role, lambda: find_along(self.app, step)), name[0], states_of(state)):
                try:
                    chosen.append(find_along(self.app, step))
                except Failed:
                    pass  # gone since
        return chosen

    def window(self, role=None, name=None):
        """The first window of that role and name; with a role, only a showing one."""
        return next(iter(self.windows(lambda r, n, states: (role is None or r == role) and (name is None or n == name)
                                      and (role is None or int(pyatspi.STATE_SHOWING) in states))), None)

    def main(self):
        return wait_for("the main window", lambda: self.window("frame", "Vorra"))

    def snapshot(self):
        """The showing windows read: the dialogs while one is open (the window under a sheet waits
        for it), else the main window."""
        shown = self.shown_windows()
        dialogs = [w for w in shown if w.getRoleName() == "dialog"]
        nodes = []
        for w in dialogs or shown:
            nodes += walk(w)
        return nodes

    @staticmethod
    def fingerprint(nodes, leaving=None):
        """What the windows show; without the object `leaving` names, whose own look an action on it
        may change (a tab marked chosen) while nothing else does."""
        return tuple((n.role, n.name, n.checked, n.selected, n.enabled) for n in nodes if n.path != leaving)

    def look(self):
        """The windows as they are now; remembered as what the next action is compared with."""
        nodes = self.snapshot()
        self.last_nodes = nodes
        return nodes

    # --- What is checked ---------------------------------------------------------------------

    def check(self, where, nodes=None):
        nodes = nodes if nodes is not None else self.look()
        previous = None  # the last control the keyboard can stop at, in reading order
        # The controls of each group of rows: the same control of rows of one shape, side by side in
        # one container. The rows are read one after another, and the control's name must tell its
        # row's from the others' where the rows themselves have no names of their own.
        grouped = {}
        describe([node for node in nodes if node.is_control() and node.role != "text" and node.name.strip()])
        for node in nodes:
            if node.role == "table":
                self.check_table(where, node)
            if node.focused and not node.focusable:
                self.problem(f"{where}: a {node.role} '{node.name}' says it has the focus but takes none, at "
                             f"{node.where()}")
            if not node.is_control():
                continue
            self.checks += 1
            self.controls.add((node.role, node.where()))
            if not node.name.strip():
                self.problem(f"{where}: a {node.role} with no name at {node.where()}")
            elif node.role != "text" and node.description == node.name:  # a box's prompt may match
                self.problem(f"{where}: the {node.role} '{node.name}' says its name twice, as its description")
            if node.role == "radio button" and not node.path[-2].split(":", 1)[1].strip("?"):
                self.problem(f"{where}: the radio button '{node.name}' is in a group with no name")
            if node.role == "combo box" and node.name and node.name == text_of(node.acc):
                self.problem(f"{where}: the combo box '{node.name}' is named by its value")
            if node.focusable:
                if previous is not None and node.name.strip() and previous.name == node.name:
                    self.problem(f"{where}: two neighbours the keyboard stops at share the name '{node.name}': "
                                 f"{previous.where()} and {node.where()}")
                elif node.name.strip():
                    for depth in range(1, len(node.path) - 1):
                        # The row: the ancestor at `depth` (the slots[depth - 1]-th child of its
                        # container), whose siblings of one shape are the other rows.
                        if not node.path[depth].endswith(":?"):
                            continue  # a named row tells itself apart
                        key = (node.slots[:depth - 1], node.path[:depth + 1], node.slots[depth:], node.path[-1])
                        same = grouped.setdefault(key, [])
                        if same and all(other.slots[depth - 1] != node.slots[depth - 1] for other in same):
                            self.problem(f"{where}: {len(same) + 1} rows have a control named '{node.name}', and "
                                         f"the rows no name of their own: a screen reader cannot tell them apart, at "
                                         f"{node.where()}")
                        same.append(node)
                previous = node
        print(f"  {where}: {sum(1 for n in nodes if n.is_control())} controls"
              f" [{time.monotonic() - STARTED:.1f} s, {len(nodes)} nodes]", flush=True)
        return nodes

    def problem(self, text):
        if text not in self.problems:
            self.problems.append(text)

    def check_table(self, where, node):
        try:
            table = node.acc.queryTable()
        except NotImplementedError:
            self.problem(f"{where}: the table '{node.name}' has no rows and columns to read, at {node.where()}")
            return
        headers = [table.getColumnHeader(c) for c in range(table.nColumns)]
        if table.nColumns == 0 or any(h is None or not h.name for h in headers):
            self.problems.append(f"{where}: the table '{node.name}' has a column without a header")
        self.tables += 1

    def press(self, node, what, action=None):
        """Does a node's action and reads the windows once they settle; the action must change them."""
        action = action or next(a for a in node.actions if a != "SetFocus")
        before = self.fingerprint(self.last_nodes, node.path)
        since = time.monotonic()
        act(node.acc, action)
        quiet_after(since)
        end = time.monotonic() + TIMEOUT
        while True:
            try:
                nodes = self.look()
            except Exception:
                nodes = None  # a window came or went while being read
            if nodes is not None and self.fingerprint(nodes, node.path) != before:
                return nodes
            if time.monotonic() > end:
                self.problems.append(f"{what}: '{action}' on the {node.role} '{node.name}' changed nothing")
                return nodes if nodes is not None else self.look()
            quiet_after(time.monotonic())

    def find(self, nodes, role, name=None, prefix=None, under=None):
        for node in nodes:
            if node.role != role or not node.enabled:
                continue
            if name is not None and node.name != name:
                continue
            if prefix is not None and not node.name.startswith(prefix):
                continue
            if under is not None and not any(step.endswith(":" + under) for step in node.path):
                continue
            return node
        return None

    def need(self, nodes, role, name=None, prefix=None, under=None):
        node = self.find(nodes, role, name, prefix, under)
        if node is None:
            raise Failed(f"no {role} '{name or prefix}'" + (f" in '{under}'" if under else ""))
        return node

    # --- Visits ------------------------------------------------------------------------------

    def pickers(self, where, window_name="Vorra"):
        """Presses every radio button the screen shows, once each, as more appear."""
        pressed = set()
        nodes = self.check(where)
        while True:
            radios = [n for n in nodes if n.role == "radio button" and not n.checked and n.enabled
                      and n.name not in pressed and n.path[0] == f"frame:{window_name}"]
            if not radios:
                return nodes
            # The last one first: a picker that a tab shows comes after the tabs.
            radio = radios[-1]
            pressed.add(radio.name)
            nodes = self.press(radio, f"{where}, {radio.name}")
            self.check(f"{where}, {radio.name}", nodes)

    def choose(self, nodes, name, where):
        radio = self.need(nodes, "radio button", name)
        return nodes if radio.checked else self.press(radio, where)

    def menus(self, where, nodes, skip=()):
        """Opens each menu button shown, checks its menu is its child with named items, closes it."""
        for button in [n for n in nodes if "ShowMenu" in n.actions and n.role.startswith("push button")]:
            if button.name in skip:
                continue
            act(button.acc, "ShowMenu")
            menu = wait_for(f"the menu of '{button.name}'", lambda: self.menu_of(button.acc))
            if not menu.name:
                self.problem(f"{where}: the menu of '{button.name}' has no name")
            self.check(f"{where}, menu '{button.name}'", walk(menu, button.path))
            act(button.acc, "ShowMenu")
            wait_for(f"the menu of '{button.name}' to close", lambda: self.menu_of(button.acc) is None)

    @staticmethod
    def menu_of(acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None and child.getRoleName() in ("menu", "popup menu") \
                    and child.getState().contains(pyatspi.STATE_SHOWING):
                return child
        return None

    def choose_from_menu(self, button, item, what):
        act(button.acc, "ShowMenu")
        menu = wait_for(f"the menu of '{button.name}'", lambda: self.menu_of(button.acc))
        self.look()
        self.press(self.need(walk(menu), "menu item", item), f"{what}, {item}", "Press")

    def sheet(self, where, opener, closer, action=None, menus=True):
        """Opens a sheet with a control, checks it and closes it with its button."""
        nodes = self.press(opener, where, action)
        dialog = wait_for(f"the {where} sheet", lambda: self.window("dialog"))
        self.visit_sheet(where, dialog, closer, menus)
        return nodes

    def visit_sheet(self, where, dialog, closer, menus=True):
        nodes = self.check(where, walk(dialog))
        if menus:
            self.menus(where, nodes)
        self.press(self.need(nodes, "push button", closer), f"{where}, {closer}")
        wait_for(f"the {where} sheet to close", lambda: self.window("dialog") is None)

    def menu_bar_item(self, menu, item):
        """An item of the menu bar's menus, pressed without opening them."""
        bar = self.need(walk(self.main()), "menu bar")
        entry = self.need(walk(bar.acc), "menu item", menu)
        hidden = entry.acc.getChildAtIndex(0)
        for i in range(hidden.childCount):
            child = hidden.getChildAtIndex(i)
            if child is not None and child.name == item:
                return child
        raise Failed(f"no '{item}' in the {menu} menu")

    # --- The two runs ------------------------------------------------------------------------

    def open_sample_books(self):
        onboarding = wait_for("the onboarding sheet", lambda: self.window("dialog"))
        nodes = self.check("Onboarding", walk(onboarding))
        act(self.need(nodes, "push button", "Explore Sample Books").acc, "Press")
        wait_for("the onboarding sheet to close", lambda: self.window("dialog") is None)
        wait_for("the sample books", lambda: self.find(walk(self.main()), "push button", "Start my own books"))

    def screen(self, name):
        nodes = self.look()
        tab = self.need(nodes, "page tab", prefix=name, under="Screens")
        if not tab.selected:
            nodes = self.press(tab, f"The rail, {name}")
        return nodes

    def run_walk(self):
        self.open_sample_books()

        self.screen("The Vorra")
        self.pickers("The Vorra")

        self.screen("Expenses")
        nodes = self.pickers("Expenses")
        nodes = self.choose(nodes, "All", "Expenses, All")
        nodes = self.open_row(nodes, "Expenses", "Expenses, an expense")
        self.menus("Expenses, an expense", nodes, skip=("New expense",))
        self.set_combos("Expenses, an expense")

        self.screen("Invoices")
        nodes = self.pickers("Invoices")
        nodes = self.choose(nodes, "Invoices", "Invoices, Invoices")
        nodes = self.choose(nodes, "All", "Invoices, All")
        nodes = self.open_row(nodes, "Documents", "Invoices, a draft", lambda name: ", Draft" in name)
        self.menus("Invoices, a draft", nodes)
        self.set_combos("Invoices, a draft")
        nodes = self.look()
        nodes = self.open_row(nodes, "Documents", "Invoices, an issued invoice",
                              lambda name: name.endswith((", Sent", ", Overdue")))
        self.menus("Invoices, an issued invoice", nodes)
        self.sheet("Payment", self.need(nodes, "push button", "Record Payment"), "Cancel")
        nodes = self.look()
        send = self.find(nodes, "push button", "Remind…") or self.need(nodes, "push button", "Email…")
        self.sheet("Reminder", send, "Cancel")
        self.choose_from_menu(self.need(self.look(), "push button", "More actions"), "Credit Note…",
                              "Invoices, More actions")
        self.visit_sheet("Credit note", wait_for("the credit note sheet", lambda: self.window("dialog")), "Cancel")

        self.screen("Clients")
        nodes = self.pickers("Clients")
        nodes = self.choose(nodes, "Catalogue", "Clients, Catalogue")
        self.open_row(nodes, "Catalogue", "Clients, an item")
        nodes = self.choose(self.look(), "Clients", "Clients, Clients")
        names = [n.name for n in nodes if n.role == "list item" and n.path[-2] == "list:Clients"]
        rebill = None
        for name in names:
            nodes = self.open_row(nodes, "Clients", f"Clients, {name}", lambda shown: shown == name)
            rebill = self.find(nodes, "push button", "Re-bill Expenses…")
            if rebill:
                break
        if rebill is None:
            raise Failed("no client shows expenses to re-bill")
        self.sheet("Re-bill", rebill, "Cancel")
        self.set_combos("Clients, a client")

        self.screen("Bank")
        nodes = self.pickers("Bank")
        nodes = self.choose(nodes, "All", "Bank, All")
        self.menus("Bank", nodes)

        self.screen("Reports")
        nodes = self.pickers("Reports")
        self.sheet("Year-end export", self.need(nodes, "push button", "Year-End Bundle…"), "Cancel")
        self.figures.append(f"{len(self.combos)} combo boxes set through the interfaces and read back from the books")

    def run_menu_bar(self):
        self.open_sample_books()
        for item in ("Add Receipts…", "Import Bank Statement…"):
            self.file_chooser("File", item)

        for item, closer in (("Recurring Expenses…", "Done"), ("Exchange Rates…", "Done")):
            self.press(Node.of(self.menu_bar_item("Go", item), ()), f"Go, {item}", "Press")
            dialog = wait_for(f"the sheet of {item}", lambda: self.window("dialog"))
            if item == "Recurring Expenses…":  # each row's frequency is the record's
                self.set_combos("Recurring expenses")
            self.visit_sheet(item.rstrip("…"), dialog, closer)

        self.press(Node.of(self.menu_bar_item("Edit", "Settings…"), ()), "Edit, Settings…", "Press")
        settings = wait_for("the settings window", lambda: self.window(name="Vorra Settings"))
        if settings.getRoleName() != "dialog":
            self.problems.append(f"the settings window is a {settings.getRoleName()}, not a dialog")
        tabs = [n for n in walk(settings) if n.role == "page tab"]
        if len(tabs) < 5:
            self.problems.append(f"the settings window shows {len(tabs)} tabs")
        for tab in tabs:
            if not tab.selected:
                self.press(tab, f"Settings, {tab.name}")
            self.check(f"Settings, {tab.name}", walk(settings))
            self.set_combos(f"Settings, {tab.name}", skip=("Category for the rule",))
            if tab.name == "Expenses":
                self.add_rule()
        if "Close" not in action_names(settings):
            self.problems.append("the settings window offers no Close action")
        else:
            act(settings, "Close")
            wait_for("the settings window to close", lambda: not settings.getState().contains(pyatspi.STATE_SHOWING))
        self.figures.append(f"{len(self.combos)} combo boxes set through the interfaces and read back from the books")
        self.time_menu_bar()

    def file_chooser(self, menu, item):
        """A file chooser opened from the menu bar, read as every window is (its folder and type
        pickers among its controls; not the listing of the folder, whose cells are its files' sizes
        and dates, empty for a folder), then cancelled."""
        shown = {self.window_key(w) for w in self.shown_windows()}
        act(self.menu_bar_item(menu, item), "Press")
        chooser = wait_for(f"the file chooser of {menu}, {item}", lambda: next(
            (w for w in self.shown_windows() if self.window_key(w) not in shown and w.getRoleName() == "dialog"), None))
        nodes = [n for n in walk(chooser) if not any(step.startswith("tree:") for step in n.path[:-1])]
        nodes = self.check(f"{menu}, {item}: the file chooser", nodes)
        pickers = [n.name for n in nodes if n.role == "combo box" and n.is_control()]
        self.figures.append(f"{menu}, {item}: the file chooser's pickers {pickers}")
        self.close_new_windows(f"{menu}, {item}", shown)

    def open_row(self, nodes, list_name, where, wanted=lambda name: True):
        """Presses the first row of a list that is wanted, unless it is chosen already."""
        rows = [n for n in nodes if n.role == "list item" and n.path[-2] == f"list:{list_name}" and wanted(n.name)]
        for node in rows:
            if "Press" in node.actions:
                return self.check(where, nodes if node.selected else self.press(node, where, "Press"))
        raise Failed(f"no row for {where} in the list '{list_name}' can be pressed")

    # --- What a screen reader hears ------------------------------------------------------------

    def run_events(self):
        self.hear_in_turn((self.lists_arrowed, self.screens_by_keys, self.combo_choice_heard, self.combo_arrowed,
                           self.invoice_tab_order, self.no_filler_stops, self.report_tables, self.calendar_turned,
                           self.calendar_chosen))

    def run_said(self):
        self.hear_in_turn((self.said_as_typed, self.mail_handed_over, self.rate_menu_named, self.names_and_roles,
                           self.tab_choices_heard, self.names_said_once, self.settings_tabs_arrowed))

    def run_kept(self):
        self.hear_in_turn((self.toast_undone_by_key, self.refusal_heard, self.date_heard, self.number_boxes_heard,
                           self.match_heard, self.banner_said))

    def hear_in_turn(self, parts):
        """Each part over the sample books, as a screen reader hears it; a part that fails does not stop
        the others."""
        self.open_sample_books()
        for part in parts:
            # Each part starts in the main window with the keyboard, whatever the last one left open.
            for dialog in [w for w in self.shown_windows() if w.getRoleName() == "dialog"]:
                self.close_new_windows(part.__name__, set())
            self.activate()
            try:
                part()
            except Failed as e:
                self.problem(f"{part.__name__}: {e}")

    def focus_on(self, node, what):
        """Gives a control the keyboard through its SetFocus action; the events it brought."""
        if node.acc.getState().contains(pyatspi.STATE_FOCUSED):
            return []
        mark = self.ear.mark()
        act(node.acc, "SetFocus")
        self.ear.wait(f"{what}: the focus", mark, lambda heard: any(h.type.startswith("focus") for h in heard))
        return self.ear.settle(mark)

    def keys_heard(self, what, *keys, wanted=lambda h: h.type.startswith("focus")):
        """Presses keys (each a name or a tuple of a name and modifiers) and returns what was heard
        once something wanted was and all went quiet."""
        mark = self.ear.mark()
        for key in keys:
            if isinstance(key, tuple):
                self.key(key[0], *key[1:])
            else:
                self.key(key)
        try:
            self.ear.wait(what, mark, lambda heard: any(wanted(h) for h in heard))
        except Failed as e:
            self.problem(str(e))
        return self.ear.settle(mark)

    @staticmethod
    def focus_heard(heard):
        return [h for h in heard if h.type.startswith("focus")]

    def lists_arrowed(self):
        """Each list arrowed: every step is said as the row it lands on (its focus, the list's
        active descendant, its selection); on the way in the row is said once, after the list."""
        lists = (("Expenses", "Expenses", None), ("Invoices", "Documents", None), ("Clients", "Clients", "Clients"),
                 ("Clients", "Catalogue", "Catalogue"), ("Bank", "Bank lines", "All"))
        for screen, name, picker in lists:
            self.screen(screen)
            nodes = self.look()
            if picker:
                nodes = self.choose(nodes, picker, f"{screen}, {picker}")
            listing = self.need(nodes, "list", name)
            where = f"the list '{name}'"
            rail = self.need(nodes, "page tab", prefix=screen, under="Screens")
            self.focus_on(rail, f"{screen} tab")
            self.focus_on(listing, where)
            tally = {"focus": 0, "object:active-descendant-changed": 0, "object:selection-changed": 0}
            rows = set()
            refilled = []  # selection changes of the editor's combo boxes, which the person did not make
            for key in ("Down", "Down", "Down", "Up"):
                try:
                    heard = self.keys_heard(f"{where}: {key}", key,
                                            wanted=lambda h: h.type.startswith("focus") and h.role != "list")
                except Failed as e:
                    self.problem(str(e))
                    continue
                for kind in tally:
                    tally[kind] += sum(1 for h in heard if h.type.startswith(kind))
                refilled += [h.name for h in heard if h.type.startswith("object:selection-changed")
                             and h.role == "combo box"]
                said = self.focus_heard(heard)
                if said:
                    rows.add(said[-1].name)
                if not any(h.type.startswith("object:active-descendant-changed") for h in heard):
                    self.problem(f"{where}: {key} moved the focus without a change of the active descendant")
            if len(rows) < 2:
                self.problem(f"{where}: the arrows were said as {sorted(rows)}")
            if refilled:
                self.problem(f"{where}: moving between rows, the editor's combo boxes sent {len(refilled)} "
                             f"selection changes ({', '.join(sorted(set(refilled)))})")
            # Out and in again: the list, then its current row, once.
            self.focus_on(rail, f"{screen} tab")
            mark = self.ear.mark()
            act(listing.acc, "SetFocus")
            heard = self.ear.settle(mark, quiet=0.6)
            said = [f"{h.role} '{h.name}'" for h in self.focus_heard(heard)]
            if not said or not said[0].startswith("list ") or len(said) != 2 or said[1].startswith("list '"):
                self.problem(f"{where}: coming back, the focus was said as {said}, not the list then its row")
            if name == "Bank lines":
                self.bank_row_read(listing, said)
            self.figures.append(f"{where}: 4 arrows heard as {tally['focus']} focus, "
                                f"{tally['object:active-descendant-changed']} active-descendant and "
                                f"{tally['object:selection-changed']} selection events")

    def bank_row_read(self, listing, said):
        """A bank line is said with its date, narration and amount before its buttons."""
        row = said[-1] if said else ""
        if not row.startswith("list item") or not any(c.isdigit() for c in row):
            self.problem(f"the list 'Bank lines': the keyboard came to {row}, not a line with its figures")
        heard = self.keys_heard("the list 'Bank lines': Right", "Right")
        button = self.focus_heard(heard)[-1]
        if button.role not in ("push button", "push button menu") and not button.role.startswith("push"):
            self.problem(f"the list 'Bank lines': Right went to the {button.role} '{button.name}', not a button")
        heard = self.keys_heard("the list 'Bank lines': Left", "Left")
        if self.focus_heard(heard)[-1].role != "list item":
            self.problem("the list 'Bank lines': Left did not go back to the line")

    def screens_by_keys(self):
        """The screens' shortcuts move the keyboard into the screen, from the rail as from inside a
        screen, and no stray focus on the rail is said on the way."""
        self.screen("Expenses")
        self.focus_on(self.need(self.look(), "page tab", prefix="Expenses", under="Screens"), "the rail")
        heard = self.keys_heard("Ctrl+3 from the rail", ("3", "Control_L"))
        said = self.focus_heard(heard)
        if not said or said[-1].role == "page tab":
            self.problem(f"Ctrl+3 from the rail left the keyboard on the rail: {said}")
        for what, keys, lands in (("Ctrl+N", ("n", "Control_L"), ("text", "Vendor")),
                                  ("Ctrl+Shift+N", ("n", "Control_L", "Shift_L"), None)):
            self.screen("Invoices")
            self.focus_on(self.need(self.look(), "list", "Documents"), "the documents")
            heard = self.keys_heard(what, keys)
            said = self.focus_heard(heard)
            stray = [h for h in said if h.role == "page tab"]
            if stray:
                self.problem(f"{what}: a stray focus on {stray[0].role} '{stray[0].name}' was said first")
            if lands and (not said or (said[-1].role, said[-1].name) != lands):
                self.problem(f"{what}: the keyboard ended on {said[-1] if said else 'nothing'}, not {lands}")
        # A draft issued from its button: the pane that held the keyboard is replaced.
        self.screen("Invoices")
        nodes = self.choose(self.look(), "All", "Invoices, All")
        nodes = self.open_row(nodes, "Documents", "Invoices, a draft", lambda name: ", Draft" in name)
        self.focus_on(self.need(nodes, "push button", "Issue Invoice"), "Issue Invoice")
        said = self.focus_heard(self.keys_heard("Issue Invoice by Space", "space"))
        stray = [h for h in said if h.role == "page tab"]
        if stray or not said:
            self.problem(f"Issue Invoice: the focus was said as {said}")
        # A new client, from its button.
        self.screen("Clients")
        nodes = self.choose(self.look(), "Clients", "Clients, Clients")
        self.focus_on(self.need(nodes, "push button", "New client"), "New client")
        heard = self.keys_heard("New client by Space", "space")
        stray = [h for h in self.focus_heard(heard) if h.role == "page tab"]
        if stray:
            self.problem(f"New client: a stray focus on the page tab '{stray[0].name}' was said first")

    def combo_choice_heard(self):
        """A combo box opened, a choice pressed in its list: the focus comes back to the combo box,
        which then reads the new choice."""
        self.screen("Clients")
        nodes = self.choose(self.look(), "Clients", "Clients, Clients")
        nodes = self.open_row(nodes, "Clients", "Clients, a client in India", lambda name: "Maharashtra" in name)
        country = self.need(nodes, "combo box", "Country")
        choices = country.acc.getChildAtIndex(0)
        act(country.acc, "ShowMenu")
        wait_for("the list of countries", lambda: choices.getState().contains(pyatspi.STATE_SHOWING))
        if choices.name != "Country":
            self.problem(f"the list of the combo box 'Country' is named '{choices.name}'")
        item = next(choices.getChildAtIndex(i) for i in range(choices.childCount)
                    if choices.getChildAtIndex(i).name == "United States")
        mark = self.ear.mark()
        act(item, "Press")
        heard = self.ear.wait("the focus back on 'Country'", mark,
                              lambda heard: any(h.type.startswith("focus") and h.name == "Country" for h in heard))
        back = [h for h in heard if h.type.startswith("focus") and h.name == "Country"][-1]
        if back.text != "United States":
            self.problem(f"after choosing United States, the combo box 'Country' was said as '{back.text}'")
        self.set_combo("Clients, a client", self.need(self.look(), "combo box", "Country"), press=True)

    def combo_arrowed(self):
        """A closed combo box changed with the arrow keys says its new value, as a choice from its
        list does; and the arrow back says the old one again."""
        self.screen("Expenses")
        nodes = self.choose(self.look(), "All", "Expenses, All")
        nodes = self.open_row(nodes, "Expenses", "Expenses, an expense")
        method = self.need(nodes, "combo box", "Paid with")
        choices = method.acc.getChildAtIndex(0)
        names = [choices.getChildAtIndex(i).name for i in range(choices.childCount)]
        shown = text_of(method.acc)
        first = "Down" if names.index(shown) < len(names) - 1 else "Up"
        self.focus_on(method, "the combo box 'Paid with'")
        values = []
        for key in (first, "Up" if first == "Down" else "Down"):
            before = text_of(method.acc)
            heard = self.keys_heard(f"{key} on the closed combo box 'Paid with'", key,
                                    wanted=lambda h: h.type.startswith("object:announcement") and h.role == "combo box")
            value = wait_for("the combo box 'Paid with' to change", lambda: (lambda now: now if now != before else None)
                             (text_of(method.acc)))
            said = [h.data for h in heard if h.type.startswith("object:announcement")]
            if said != [value]:
                self.problem(f"{key} on the closed combo box 'Paid with' changed it from '{before}' to '{value}', "
                             f"said as {said}")
            values += said
        self.figures.append(f"the closed combo box 'Paid with' arrowed from '{shown}' and back, said as {values}")

    def invoice_tab_order(self):
        """The invoice editor's Tab order follows the page's fields: the lines after the fields above
        them, the notes after the lines; the buttons that add lines after the last field."""
        self.screen("Invoices")
        nodes = self.choose(self.look(), "All", "Invoices, All")
        nodes = self.open_row(nodes, "Documents", "Invoices, a draft", lambda name: ", Draft" in name)
        self.focus_on(self.need(nodes, "combo box", "Place of supply"), "the place of supply")
        said = self.focus_heard(self.keys_heard("Tab after the place of supply", "Tab"))
        if not said or (said[-1].role, said[-1].name) != ("text", "Item or service"):
            self.problem(f"Tab after the invoice's place of supply went to {said[-1] if said else 'nothing'}, "
                         f"not the first line's item")
        self.focus_on(self.need(self.look(), "text", "Notes"), "the notes")
        said = self.focus_heard(self.keys_heard("Tab after the notes", "Tab"))
        if said and said[-1].name in ("Item or service", "Description", "Quantity", "Price"):
            self.problem(f"Tab after the invoice's notes went back into a line ({said[-1].name})")
        terms = [n for n in self.look() if n.role == "text" and n.name == "Terms"]
        if terms:
            self.focus_on(terms[-1], "the terms")
            said = self.focus_heard(self.keys_heard("Tab after the terms", "Tab"))
            if not said or said[-1].role != "push button":
                self.problem(f"Tab after the invoice's terms went to {said[-1] if said else 'nothing'}, "
                             f"not the buttons that add lines")

    def tab_through(self, where, start, limit):
        """Presses Tab from a control until the keyboard comes back to it or has stopped `limit` times;
        the stops, in order."""
        self.focus_on(start, where)
        stops = []
        for _ in range(limit):
            stop = self.tab_step(where, ("Tab",))
            if stop is None or stop == (start.role, start.name):
                break
            stops.append(stop)
        return stops

    def no_filler_stops(self):
        """The Tab key stops at controls, never at a page or a picture that says only its name (a
        filler): through the home screen from the rail, and through a draft with its preview."""
        self.screen("The Vorra")
        rail = self.need(self.look(), "page tab", prefix="The Vorra", under="Screens")
        home = self.tab_through("the home screen", rail, 8)
        self.screen("Invoices")
        nodes = self.choose(self.look(), "All", "Invoices, All")
        nodes = self.open_row(nodes, "Documents", "Invoices, a draft", lambda name: ", Draft" in name)
        if not self.find(nodes, "filler", "Preview"):
            nodes = self.press(self.need(nodes, "push button", "Toggle preview"), "Toggle preview")
        draft = self.tab_through("a draft", self.need(nodes, "push button", "Issue Invoice"), 40)
        fillers = [f"{role} '{name}'" for role, name in home + draft if role in ("filler", "panel", "scroll pane")]
        if fillers:
            self.problem(f"the Tab key stops at {fillers}")
        self.figures.append(f"Tab through the home screen: {len(home)} stops; through a draft: {len(draft)} stops")

    def report_tables(self):
        """Each report table is one stop of the Tab key; its cells are said as the arrows reach them."""
        self.screen("Reports")
        nodes = self.choose(self.look(), "Profit & loss", "Reports, Profit & loss")
        self.focus_on(self.need(nodes, "radio button", "By invoice date"), "the income basis")
        said = self.focus_heard(self.keys_heard("Tab into the profit and loss", "Tab"))
        if not said or said[-1].role != "table cell":
            self.problem(f"Tab into the profit and loss went to {said[-1] if said else 'nothing'}, not a cell")
            return
        cells = [said[-1].name]
        for key in ("Right", "Down", "Down"):
            said = self.focus_heard(self.keys_heard(f"{key} in the profit and loss", key))
            cells.append(said[-1].name if said and said[-1].role == "table cell" else None)
        if None in cells:
            self.problem(f"the arrows in the profit and loss were said as {cells}")
        self.figures.append(f"the profit and loss read by the arrows: {cells}")

    def payment_sheet_received(self):
        """Opens the payment sheet of an issued invoice by its button and gives Received the
        keyboard; the sheet and the box."""
        self.screen("Invoices")
        nodes = self.choose(self.look(), "All", "Invoices, All")
        nodes = self.open_row(nodes, "Documents", "Invoices, an issued invoice",
                              lambda name: name.endswith((", Sent", ", Overdue")))
        self.press(self.need(nodes, "push button", "Record Payment"), "Record Payment")
        dialog = wait_for("the payment sheet", lambda: self.window("dialog"))
        received = self.need(walk(dialog), "text", "Received")
        self.focus_on(received, "Received")
        return dialog, received

    def said_as_typed(self):
        """A GSTIN's verdict is the box's description with the invalid-entry state, told as it changes
        and in the box's state set; the offer of the state a GSTIN is from, what a payment leaves to
        pay and a line's total are said politely as they come up."""
        self.screen("Clients")
        nodes = self.choose(self.look(), "Clients", "Clients, Clients")
        nodes = self.open_row(nodes, "Clients", "Clients, Monsoon Tea Co.", lambda name: name.startswith("Monsoon"))
        gstin = self.need(nodes, "text", "GSTIN")
        original = text_of(gstin.acc)
        self.focus_on(gstin, "the GSTIN")
        # A wrong GSTIN, one from another state (whose state the editor offers to take), the first.
        offer = "GSTIN is from Karnataka. Use that state"
        was_invalid = False
        for text, verdict, invalid, offered in (("27AABCM5678D1ZA", "The last character", 1, None),
                                                ("29AABCM5678D1Z9", "Valid · Karnataka", 0, offer),
                                                (original, "Valid · Maharashtra", 0, None)):
            wanted = []
            if invalid != was_invalid:
                wanted.append(lambda h, invalid=invalid: h.type.startswith("object:state-changed:invalid-entry")
                              and h.detail == invalid)
            if offered:
                wanted.append(lambda h, offered=offered: h.type.startswith("object:announcement") and h.data == offered)
            was_invalid = invalid
            mark = self.ear.mark()
            gstin.acc.queryEditableText().setTextContents(text)
            try:
                self.ear.wait(f"the GSTIN {text}: its verdict" + (" and the offer of its state" if offered else ""),
                              mark, lambda heard: all(any(w(h) for h in heard) for w in wanted))
            except Failed as e:
                self.problem(str(e))
            try:
                wait_for(f"the GSTIN {text}'s verdict", lambda: gstin.acc.description.startswith(verdict))
            except Failed:
                self.problem(f"the GSTIN {text} is described as '{gstin.acc.description}', not '{verdict}…'")
            if gstin.acc.getState().contains(pyatspi.STATE_INVALID_ENTRY) != bool(invalid):
                self.problem(f"the GSTIN {text} {'lacks' if invalid else 'has'} invalid-entry in its state set")
        dialog, received = self.payment_sheet_received()
        mark = self.ear.mark()
        received.acc.queryEditableText().setTextContents("1000")
        try:
            heard = self.ear.wait("what the payment leaves to pay", mark, lambda heard: any(
                h.type.startswith("object:announcement") and h.data.startswith("Leaves ") for h in heard))
            self.figures.append(f"typing a part payment was said: {[h.data for h in heard if 'announcement' in h.type]}")
        except Failed as e:
            self.problem(str(e))
        self.press(self.need(walk(dialog), "push button", "Cancel"), "the payment sheet, Cancel")
        wait_for("the payment sheet to close", lambda: self.window("dialog") is None)
        self.activate()
        nodes = self.open_row(self.look(), "Documents", "Invoices, a draft", lambda name: ", Draft" in name)
        price = self.need(nodes, "text", "Price")
        self.focus_on(price, "a line's price")
        mark = self.ear.mark()
        price.acc.queryEditableText().setTextContents("1234")
        try:
            heard = self.ear.wait("the line's total", mark, lambda heard: any(
                h.type.startswith("object:announcement") and h.data.startswith("Line total ") for h in heard))
            self.figures.append(f"typing a line's price was said: {[h.data for h in heard if 'announcement' in h.type]}")
        except Failed as e:
            self.problem(str(e))

    def mail_handed_over(self):
        """Open in Mail says the mail program has the mail."""
        self.screen("Invoices")
        nodes = self.choose(self.look(), "All", "Invoices, All")
        nodes = self.open_row(nodes, "Documents", "Invoices, an issued invoice",
                              lambda name: name.endswith((", Sent", ", Overdue")))
        send = self.find(nodes, "push button", "Remind…") or self.need(nodes, "push button", "Email…")
        self.press(send, send.name)
        dialog = wait_for("the reminder sheet", lambda: self.window("dialog"))
        before = self.books()
        mark = self.ear.mark()
        act(self.need(walk(dialog), "push button", "Open in Mail").acc, "Press")
        try:
            heard = self.ear.wait("Open in Mail: what became of the mail", mark, lambda heard: any(
                h.type.startswith("object:announcement") for h in heard))
            self.figures.append(f"Open in Mail was said: {[h.data for h in heard if 'announcement' in h.type]}")
        except Failed as e:
            self.problem(str(e))
        self.books_change("the mail sent", before)

    def refusal_heard(self):
        """A payment's Received typed as «(2500)» is refused out loud: the box is an invalid entry
        described by the reason, said once the keys pause; pressing Record through the bus records
        nothing and says the reason at once; leaving the box says which amount was kept."""
        dialog, received = self.payment_sheet_received()
        before = self.books()
        reason = "An amount here is never negative."
        self.key("a", "Control_L")
        heard = self.keys_heard("«(2500)» typed into Received", "parenleft", "2", "5", "0", "0", "parenright",
                                wanted=lambda h: h.type.startswith("object:announcement") and h.data == reason)
        if not any(h.type.startswith("object:state-changed:invalid-entry") and h.detail == 1 for h in heard):
            self.problem("«(2500)» in Received: no change to an invalid entry was heard")
        if not received.acc.getState().contains(pyatspi.STATE_INVALID_ENTRY):
            self.problem("«(2500)» in Received: the box lacks invalid-entry in its state set")
        if received.acc.description != reason:
            self.problem(f"«(2500)» in Received is described as '{received.acc.description}', not '{reason}'")
        for how, press in (("Record pressed through the bus",
                            lambda: act(self.need(walk(dialog), "push button", "Record").acc, "Press")),
                           ("Return", lambda: self.key("Return"))):
            mark = self.ear.mark()
            press()
            try:
                self.ear.wait(f"{how} past «(2500)»: the reason", mark, lambda heard: any(
                    h.type.startswith("object:announcement") and h.data == reason for h in heard))
            except Failed as e:
                self.problem(str(e))
            # Said once for the press: neither again at once, nor once the keys pause.
            said = [h.data for h in self.ear.settle(mark, quiet=1.5) if h.type.startswith("object:announcement")]
            self.figures.append(f"{how} past a refused amount was said: {said}")
            if said.count(reason) != 1:
                self.problem(f"{how} past «(2500)»: the reason was said {said.count(reason)} times: {said}")
        if self.window("dialog") is None:
            self.problem("Record pressed past «(2500)» closed the payment sheet")
        if self.books() != before:
            self.problem("Record pressed past «(2500)» changed the books")
        heard = self.keys_heard("Tab out of «(2500)»", "Tab", wanted=lambda h: h.type.startswith(
            "object:announcement") and h.data.startswith(reason + " Kept "))
        self.figures.append(f"leaving a refused amount was said: {[h.data for h in heard if 'announcement' in h.type]}")
        self.press(self.need(walk(dialog), "push button", "Cancel"), "the payment sheet, Cancel")
        wait_for("the payment sheet to close", lambda: self.window("dialog") is None)
        self.activate()
        self.refused_through_the_bus()

    def refused_through_the_bus(self):
        """Text set through the EditableText interface into Received, the keyboard on another control,
        is judged as a paste is: «(2500)» is answered as refused and stays in the box, an invalid
        entry described by its reason, and Record records nothing; a deletion and an insertion that
        replace the text are each answered as taken, and Record then records the amount inserted."""
        dialog, received = self.payment_sheet_received()
        before = self.books()
        reason = "An amount here is never negative."
        self.focus_on(self.need(walk(dialog), "text", "Reference"), "Reference")
        editable = received.acc.queryEditableText()
        if editable.setTextContents("(2500)"):
            self.problem("«(2500)» set through the bus into Received was answered as taken")
        if text_of(received.acc) != "(2500)":
            self.problem(f"«(2500)» set through the bus: Received shows '{text_of(received.acc)}'")
        if not received.acc.getState().contains(pyatspi.STATE_INVALID_ENTRY):
            self.problem("«(2500)» set through the bus: Received lacks invalid-entry in its state set")
        if received.acc.description != reason:
            self.problem(f"«(2500)» set through the bus: Received is described as '{received.acc.description}'")
        mark = self.ear.mark()
        act(self.need(walk(dialog), "push button", "Record").acc, "Press")
        try:
            self.ear.wait("Record pressed past «(2500)» set through the bus: the reason", mark, lambda heard: any(
                h.type.startswith("object:announcement") and h.data == reason for h in heard))
        except Failed as e:
            self.problem(str(e))
        said = [h.data for h in self.ear.settle(mark, quiet=1.5) if h.type.startswith("object:announcement")]
        self.figures.append(f"Record pressed past «(2500)» set through the bus was said: {said}")
        if said.count(reason) != 1:
            self.problem(f"Record pressed past «(2500)» set through the bus: the reason was said {said}")
        if self.window("dialog") is None or self.books() != before:
            self.problem("Record pressed past «(2500)» set through the bus recorded it")
            return
        self.focus_on(self.need(walk(dialog), "text", "Reference"), "Reference")
        length = len(text_of(received.acc))
        if not editable.deleteText(0, length) or not editable.insertText(0, "2500", 4):
            self.problem("a deletion and an insertion through the bus into Received were answered as refused")
        if received.acc.getState().contains(pyatspi.STATE_INVALID_ENTRY):
            self.problem("«2500» inserted through the bus: Received is still an invalid entry")
        act(self.need(walk(dialog), "push button", "Record").acc, "Press")
        after = wait_for("the payment set through the bus in the books file",
                         lambda: (lambda now: now if now and now != before else None)(self.books()))

        def payments(books):
            return [p for d in books.get("documents", []) for p in d.get("payments", [])]
        recorded = [p.get("amount") for p in payments(after) if p not in payments(before)]
        if recorded != [250000]:
            self.problem(f"the payment set through the bus was recorded as {recorded}, not [250000]")
        wait_for("the payment sheet to close", lambda: self.window("dialog") is None)

    def date_heard(self):
        """An expense's date as a screen reader meets it. Keys that make no day («31 jun»): Return,
        then Ctrl+N, each record nothing and say the reason once, at once; Tab says which day was
        kept, once. Its text set through the text interface is read whole: «18/11/2026» is stored,
        «31/6/2026» makes the box an invalid entry described by its reason and stores nothing, and
        emptied and then written «24/11/2026», the box stores only the day written; each edit is
        answered as taken or refused as the box took it."""
        self.screen("Expenses")
        nodes = self.choose(self.look(), "All", "Expenses, All")
        nodes = self.open_row(nodes, "Expenses", "Expenses, an expense")
        date = self.need(nodes, "text", "Date")
        kept = text_of(date.acc)
        self.focus_on(date, "the date")
        before = self.books()
        reason = "There is no such day: 31 jun."
        mark = self.ear.mark()
        for key in ("3", "1", "space", "j", "u", "n"):
            self.key(key)
        # Keys reach the program in their own time: what it says of them is listened to once it shows
        # them, and of a press once it has said something of it, and then until it falls quiet.
        wait_for("«31 jun» typed into the date", lambda: (text_of(date.acc) or "").startswith("31 jun"))
        self.ear.settle(mark, quiet=1.0)
        said = []
        for key, what in ((("Return",), "Return"), (("n", "Control_L"), "Ctrl+N")):
            mark = self.ear.mark()
            self.key(*key)
            try:
                self.ear.wait(f"{what} on «31 jun» in the date: what it said", mark,
                              lambda heard: any(h.type.startswith("object:announcement") for h in heard))
            except Failed as e:
                self.problem(str(e))
            heard = self.ear.settle(mark, quiet=1.0)
            announced = [h.data for h in heard if h.type.startswith("object:announcement")]
            said.append(f"{what}: {announced}")
            if announced != [reason]:
                self.problem(f"{what} on «31 jun» in the date said {announced}")
        self.figures.append(f"a press refused for «31 jun» in the date was said as {'; '.join(said)}")
        if self.books() != before:
            self.problem(f"Return or Ctrl+N on «31 jun» changed the books: {differences(before, self.books())}")
        mark = self.ear.mark()
        self.key("Tab")
        try:
            self.ear.wait("Tab out of «31 jun» in the date: what it said", mark, lambda heard: any(
                h.type.startswith("object:announcement") and "Kept" in h.data for h in heard))
        except Failed as e:
            self.problem(str(e))
        heard = self.ear.settle(mark, quiet=1.0)
        kept_said = [h.data for h in heard if h.type.startswith("object:announcement") and "Kept" in h.data]
        if kept_said != [f"{reason} Kept {kept}."]:
            self.problem(f"leaving «31 jun» in the date said {kept_said}")
        self.figures.append(f"leaving a refused date was said: {kept_said}")

        editable = date.acc.queryEditableText()
        before = self.books()
        if not editable.setTextContents("18/11/2026"):
            self.problem("«18/11/2026» set into the date was answered as refused")
        changed = self.books_change("«18/11/2026» set into the date", before)
        if len(changed) != 1 or not changed[0].endswith("→ 2026-11-18"):
            self.problem(f"«18/11/2026» set into the date changed {changed}")
        self.figures.append(f"«18/11/2026» set into the date through the bus: {changed}")
        before = self.books()
        for text, refusal in (("31/6/2026", "There is no such day: 31/6/2026."),
                              ("", "Not a date: type one such as 18 Nov 2026.")):
            mark = self.ear.mark()
            answer = editable.setTextContents(text) if text else editable.deleteText(0, len(text_of(date.acc)))
            self.ear.settle(mark, quiet=1.0)
            if answer:
                self.problem(f"«{text}» set into the date was answered as taken")
            if not date.acc.getState().contains(pyatspi.STATE_INVALID_ENTRY):
                self.problem(f"«{text}» set into the date: the box lacks invalid-entry in its state set")
            if date.acc.description != refusal:
                self.problem(f"«{text}» set into the date is described as '{date.acc.description}'")
            if self.books() != before:
                self.problem(f"«{text}» set into the date changed the books: {differences(before, self.books())}")
            self.figures.append(f"«{text}» set into the date through the bus (answered {answer}): "
                                f"described as '{date.acc.description}'")
        if not editable.insertText(0, "24/11/2026", len("24/11/2026")):
            self.problem("«24/11/2026» written into the emptied date was answered as refused")
        changed = self.books_change("«24/11/2026» written into the emptied date", before)
        if len(changed) != 1 or not changed[0].endswith("→ 2026-11-24"):
            self.problem(f"«24/11/2026» written into the emptied date changed {changed}")
        self.figures.append(f"«24/11/2026» written into the emptied date through the bus: {changed}")

    def expense_date(self):
        """The date of an expense opened from the list, with the keyboard, and the day it holds."""
        self.screen("Expenses")
        nodes = self.choose(self.look(), "All", "Expenses, All")
        nodes = self.open_row(nodes, "Expenses", "Expenses, an expense")
        date = self.need(nodes, "text", "Date")
        self.focus_on(date, "the date")
        return date, datetime.datetime.strptime(text_of(date.acc), "%d %b %Y").date()

    @staticmethod
    def day_said(day):
        """A day as the calendar names it."""
        return f"{day:%A}, {day.day} {day:%B %Y}"

    @staticmethod
    def calendar_under(date):
        """The calendar a date field shows under it while it is open, or None."""
        children = (date.acc.getChildAtIndex(i) for i in range(date.acc.childCount))
        return next((c for c in children if c is not None and c.getRoleName() == "dialog"), None)

    def days_heard(self, what, *keys, press=None):
        """The days (table cells) heard as the focus once keys are pressed, or an object's Press; a
        problem unless all the focus heard is on days."""
        if press is None:
            heard = self.focus_heard(self.keys_heard(what, *keys))
        else:
            mark = self.ear.mark()
            act(press, "Press")
            try:
                self.ear.wait(what, mark, self.focus_heard)
            except Failed as e:
                self.problem(str(e))
            heard = self.focus_heard(self.ear.settle(mark))
        if any(h.role != "table cell" for h in heard):
            self.problem(f"{what}: the focus was heard on {heard}")
        return [h.name for h in heard if h.role == "table cell"]

    @staticmethod
    def days_table(calendar):
        """The calendar's table of days, read through the table interface (Qt's calendar around it is a
        table too)."""
        table = pyatspi.findDescendant(calendar, lambda acc: (
            acc.getRoleName() == "table" and "Table" in acc.get_interfaces()))
        if table is None:
            raise Failed("the calendar holds no table of days")
        return table

    def days_read(self, what, calendar, day):
        """Every day of the calendar's table as a screen reader that keeps the names it read reads
        them: a problem unless each names the day at its place, in the weeks of the month of `day`
        from the one its 1st is in (the week before, where the 1st begins a week, as Qt shows it)."""
        cells = self.days_table(calendar).queryTable()
        weekdays = [f"{datetime.date(2024, 1, 1) + datetime.timedelta(days=i):%A}" for i in range(7)]
        header = self.ear.names.of(cells.getColumnHeader(0))
        if header not in weekdays:
            self.problem(f"{what}: the calendar's first column is headed '{header}'")
            return
        first = day.replace(day=1)
        start = first - datetime.timedelta(days=(first.weekday() - weekdays.index(header)) % 7 or 7)
        wrong = []
        for row in range(cells.nRows):
            for column in range(cells.nColumns):
                said = self.ear.names.of(cells.getAccessibleAt(row, column))
                meant = self.day_said(start + datetime.timedelta(days=7 * row + column))
                if said != meant:
                    wrong.append(f"'{said}' for '{meant}'")
        if wrong:
            self.problem(f"{what}: {len(wrong)} of the calendar's {cells.nRows * cells.nColumns} days are "
                         f"read as another day: {', '.join(wrong[:3])}{' …' if len(wrong) > 3 else ''}")

    @staticmethod
    def months_on(day, months):
        """The day as many months on, the last of the month where it has fewer days (as Qt's)."""
        year, month = divmod(day.year * 12 + day.month - 1 + months, 12)
        last = (datetime.date(year + (month + 1) // 12, (month + 1) % 12 + 1, 1) - datetime.timedelta(days=1)).day
        return datetime.date(year, month + 1, min(day.day, last))

    def calendar_turned(self):
        """An expense's date and its calendar as a screen reader that keeps the names it read hears
        them (KeptNames): each opening (F4) is heard once, as the day the field holds, never as the
        table or another day first; each move (a day or a week either way, into the next month and
        back, a page either way by Page Up and Page Down and by the buttons «Previous month» and «Next
        month») is heard once, as the day it lands on; and after each, every day of its table is read
        as the day at its place. Its controls are named, checked as the walk checks a window. A month
        chosen by the Press of an item of the menu of the month's button turns the calendar there,
        open, and is heard as the day the keys land on; the year's box, which its button shows, steps
        a year with Increase, and Return turns the calendar a year on. None of it changes the books,
        and the calendar opened again is heard as the field's day; then a day of another month pressed
        in the calendar is the date, and the calendar opened again is heard as that day. Qt complains
        of no event of the calendar's it could not place."""
        date, held = self.expense_date()
        before = self.books()

        def opened(what):
            days = self.days_heard(f"the calendar {what}", "F4")
            if days != [self.day_said(held)]:
                self.problem(f"the calendar {what} was heard as {days}, not once as '{self.day_said(held)}'")
            calendar = wait_for("the calendar under the date", lambda: self.calendar_under(date))
            self.days_read(f"the calendar {what}", calendar, held)
            return calendar

        def closed():
            self.key("Escape")
            wait_for("the calendar to close", lambda: self.calendar_under(date) is None)

        def moved(what, day, heard):
            if heard != [self.day_said(day)]:
                self.problem(f"{what} was heard as {heard}, not once as '{self.day_said(day)}'")
            self.days_read(what, calendar, day)

        def button(name):
            found = pyatspi.findDescendant(calendar, lambda acc: acc.getRoleName() == "push button"
                                           and acc.name == name and acc.getState().contains(pyatspi.STATE_SHOWING))
            if found is None:
                raise Failed(f"the calendar shows no button '{name}'")
            return found

        opened("opened")
        closed()
        calendar = opened("opened again")
        day = held
        moves = 0
        for key, days, months in (("Right", 1, 0), ("Down", 7, 0), ("Down", 7, 0), ("Down", 7, 0), ("Left", -1, 0),
                                  ("Up", -7, 0), ("Page_Up", 0, -1), ("Page_Down", 0, 1), ("Page_Up", 0, -1)):
            day = self.months_on(day, months) + datetime.timedelta(days=days)
            moved(f"{key} in the calendar", day, self.days_heard(f"{key} in the calendar", key))
            moves += 1
        for name, months in (("Previous month", -1), ("Next month", 1), ("Previous month", -1)):
            day = self.months_on(day, months)
            moved(f"'{name}' pressed", day, self.days_heard(f"'{name}' pressed", press=button(name)))
            moves += 1
        self.check("the calendar", walk(calendar))

        # A month from the menu of the month's button.
        month = button(f"{day:%B}")
        act(month, "ShowMenu")
        menu = wait_for("the menu of the month's button", lambda: month.getChildAtIndex(0))
        day = self.months_on(day, -2)
        item = pyatspi.findDescendant(menu, lambda acc: acc.name == f"{day:%B}")
        if item is None:
            raise Failed(f"the menu of the month's button holds no '{day:%B}'")
        heard = self.days_heard(f"'{day:%B}' chosen from the menu", press=item)
        if self.calendar_under(date) is None:
            raise Failed(f"'{day:%B}' chosen from the menu of the month's button closed the calendar")
        table = self.days_table(calendar)
        if self.ear.names.of(table) != f"{day:%B %Y}":
            self.problem(f"'{day:%B}' chosen from the menu of the month's button shows '{self.ear.names.of(table)}'")
        moved(f"'{day:%B}' chosen from the menu of the month's button", day, heard)

        # A year on with the year's box.
        act(button(f"{day:%Y}"), "Press")
        year = wait_for("the year's box", lambda: pyatspi.findDescendant(calendar, lambda acc: (
            acc.getRoleName() == "spin button" and acc.getState().contains(pyatspi.STATE_FOCUSED))))
        if year.name != "Year":
            self.problem(f"the year's box is named '{year.name}'")
        act(year, "Increase")
        wait_for("the year's box to step", lambda: year.queryValue().currentValue != day.year)
        if year.queryValue().currentValue != day.year + 1:
            self.problem(f"Increase in the year's box went from {day.year} to {year.queryValue().currentValue}")
        day = self.months_on(day, 12)
        heard = self.days_heard("Return in the year's box", "Return")
        if self.ear.names.of(table) != f"{day:%B %Y}":
            self.problem(f"the year's box a year on shows '{self.ear.names.of(table)}'")
        moved("Return in the year's box a year on", day, heard)
        closed()
        if self.books() != before:
            self.problem(f"turning the calendar changed the books: {differences(before, self.books())}")

        # A day of another month, shown before the month's first week or after its last, pressed.
        calendar = opened("opened after it turned")
        cells = self.days_table(calendar).queryTable()
        other = next(cell for cell in (cells.getAccessibleAt(0, 0),
                                       cells.getAccessibleAt(cells.nRows - 1, cells.nColumns - 1))
                     if not self.ear.names.of(cell).endswith(f"{held:%B %Y}"))
        name = self.ear.names.of(other)
        held = datetime.datetime.strptime(name, "%A, %d %B %Y").date()
        act(other, "Press")
        changed = self.books_change(f"'{name}' pressed in the calendar", before)
        if len(changed) != 1 or not changed[0].endswith(f"→ {held.isoformat()}"):
            self.problem(f"'{name}' pressed in the calendar changed {changed}")
        wait_for("the calendar to close", lambda: self.calendar_under(date) is None)
        opened("opened on the day pressed")
        closed()
        with open(self.process.log_path, encoding="utf-8", errors="replace") as log:
            unplaced = sum("Cannot create accessible child interface" in line for line in log)
        if unplaced:
            self.problem(f"Qt could not place {unplaced} events of the calendar («Cannot create accessible child "
                         "interface»)")
        self.figures.append(f"the calendar opened four times, moved {moves} times by keys and buttons, turned by "
                            f"month and year, its days read each time through the names a reader keeps, a day of "
                            f"another month pressed: {changed}")

    def calendar_chosen(self):
        """An expense's date chosen from its calendar through the bus, once F4 has opened the calendar
        under the field: its table of days is named by the month it shows and read through the table
        interface, each day under its weekday, by the names a screen reader keeps; GrabFocus on the day
        after the one shown puts the calendar's keys on it and records nothing; its Press chooses it as
        Return does: the calendar closes and the books hold that day."""
        date, shown = self.expense_date()
        before = self.books()
        self.key("F4")

        def calendar():
            return self.calendar_under(date)
        table = self.days_table(wait_for("the calendar under the date", calendar))
        names = self.ear.names
        if names.of(table) != f"{shown:%B %Y}":
            self.problem(f"the calendar's table of days is named '{names.of(table)}', not '{shown:%B %Y}'")
        cells = table.queryTable()
        days = {}
        for row in range(cells.nRows):
            for column in range(cells.nColumns):
                cell = cells.getAccessibleAt(row, column)
                days[names.of(cell)] = (cell, cells.getColumnHeader(column))
        # A day of the month shown other than the day the field holds.
        day = shown + datetime.timedelta(days=1 if (shown + datetime.timedelta(days=1)).month == shown.month else -1)
        name = self.day_said(day)
        if name not in days:
            raise Failed(f"the calendar's table holds no '{name}': {sorted(days)}")
        cell, header = days[name]
        if header is None or names.of(header) != f"{day:%A}":
            self.problem(f"'{name}' is under the header '{names.of(header) if header else None}'")
        if not cell.queryComponent().grabFocus():
            self.problem(f"GrabFocus on '{name}' in the calendar was answered False")
        wait_for(f"the calendar's keys on '{name}'", lambda: cell.getState().contains(pyatspi.STATE_FOCUSED))
        if self.books() != before:
            self.problem(f"GrabFocus on a day of the calendar changed the books: {differences(before, self.books())}")
        act(cell, "Press")
        changed = self.books_change(f"'{name}' pressed in the calendar", before)
        if len(changed) != 1 or not changed[0].endswith(f"→ {day.isoformat()}"):
            self.problem(f"'{name}' pressed in the calendar changed {changed}")
        wait_for("the calendar to close", lambda: calendar() is None)
        self.figures.append(f"'{name}' chosen from the calendar through the bus: {changed}")

    def number_boxes_heard(self):
        """A screen reader's edits of number boxes are read as the keys' same edits: a draft line's
        Quantity deleted or cut through the bus is answered as refused, an invalid entry described by
        its reason, and the books keep the quantity. Escape after keys typed into an expense's Amount
        puts the amount back and says which it kept; a text the Amount refuses, set through the bus
        with the keyboard elsewhere, is left saying which amount it kept as another expense opens."""
        self.screen("Invoices")
        nodes = self.choose(self.look(), "Drafts", "Invoices, Drafts")
        nodes = self.open_row(nodes, "Documents", "Invoices, a draft")
        quantity = self.need(nodes, "text", "Quantity")
        shown = text_of(quantity.acc)
        editable = quantity.acc.queryEditableText()
        before = self.books()
        for call, edit in (("DeleteText", editable.deleteText), ("CutText", editable.cutText)):
            answer = edit(0, len(text_of(quantity.acc)))
            described = quantity.acc.description
            self.figures.append(f"the whole Quantity emptied by {call} through the bus: answered {answer}, "
                                f"described as '{described}'")
            if answer:
                self.problem(f"{call} of the whole Quantity was answered as taken")
            if not quantity.acc.getState().contains(pyatspi.STATE_INVALID_ENTRY) \
                    or described != "No number: type one such as 2 or 1.5.":
                self.problem(f"{call} of the whole Quantity: described as '{described}'")
            if not editable.setTextContents(shown):
                self.problem(f"«{shown}» set back into Quantity was answered as refused")
        if self.books() != before:
            self.problem(f"the Quantity emptied changed the books: {differences(before, self.books())}")

        self.screen("Expenses")
        nodes = self.choose(self.look(), "All", "Expenses, All")
        nodes = self.open_row(nodes, "Expenses", "Expenses, an amount in rupees", lambda name: ", ₹" in name)
        amount = self.need(nodes, "text", "Amount")
        kept = amount.acc.description
        self.focus_on(amount, "Amount")
        before = self.books()
        for key in ("End", "1", "2"):
            self.key(key)
        heard = self.keys_heard("Escape in the Amount", "Escape",
                                wanted=lambda h: h.type.startswith("object:announcement") and "Kept" in h.data)
        said = [h.data for h in heard if h.type.startswith("object:announcement")]
        self.figures.append(f"Escape after keys in the Amount was said: {said}")
        if said != [f"Kept {kept}."]:
            self.problem(f"Escape after keys in the Amount said {said}")
        if self.books() != before:
            self.problem(f"Escape in the Amount left the books changed: {differences(before, self.books())}")

        self.focus_on(self.need(nodes, "text", "Vendor"), "Vendor")
        if amount.acc.queryEditableText().setTextContents("(2500)"):
            self.problem("«(2500)» set into the Amount was answered as taken")
        other = next((n for n in self.look() if n.role == "list item" and n.path[-2] == "list:Expenses"
                      and ", ₹" in n.name and not n.selected and "Press" in n.actions), None)
        if other is None:
            raise Failed("no other expense in rupees in the list 'Expenses'")
        mark = self.ear.mark()
        act(other.acc, "Press")
        said = [h.data for h in self.ear.settle(mark, quiet=1.5) if h.type.startswith("object:announcement")]
        self.figures.append(f"another expense opened past «(2500)» set into the Amount was said: {said}")
        if f"An amount here is never negative. Kept {kept}." not in said:
            self.problem(f"another expense opened past «(2500)» set into the Amount said {said}")
        if self.books() != before:
            self.problem(f"«(2500)» set into the Amount changed the books: {differences(before, self.books())}")

    def match_heard(self):
        """A bank line's Match pressed through the bus links the line and says what it matched to."""
        self.screen("Bank")
        button = self.need(self.look(), "push button", prefix="Match Invoice")
        before = self.books()
        mark = self.ear.mark()
        act(button.acc, "Press")
        try:
            self.ear.wait("Match pressed through the bus: what it matched", mark, lambda heard: any(
                h.type.startswith("object:announcement") and h.data.startswith("Matched to ") for h in heard))
        except Failed as e:
            self.problem(str(e))
        said = [h.data for h in self.ear.settle(mark) if h.type.startswith("object:announcement")]
        self.figures.append(f"a bank line's Match pressed through the bus was said: {said}")
        if said != [f"Matched to {button.name[len('Match '):]}."]:
            self.problem(f"'{button.name}' pressed through the bus said {said}")
        if not any("payments" in change for change in self.books_change("the line matched", before)):
            self.problem(f"'{button.name}' pressed through the bus recorded no payment")

    def toast_undone_by_key(self):
        """An expense deleted by a key in the list: the toast's words, with the key that undoes it,
        are said after the keyboard moves on to the next row, and Ctrl+Z takes the delete back."""
        self.screen("Expenses")
        listing = self.need(self.look(), "list", "Expenses")
        self.focus_on(listing, "the list 'Expenses'")
        self.key("Down")
        before = self.books()
        heard = self.keys_heard("Delete in the list 'Expenses'", "Delete", wanted=lambda h: h.type.startswith(
            "object:announcement") and h.data.startswith("Deleted "))
        said = [h.data for h in heard if h.type.startswith("object:announcement")]
        if not any(text.startswith("Deleted ") and "Ctrl+Z" in text for text in said):
            self.problem(f"an expense deleted by a key: the toast was said as {said}")
        self.figures.append(f"an expense deleted by a key was said as {said}")
        deleted = self.books_change("the expense deleted", before)
        self.key("z", "Control_L")
        wait_for("Ctrl+Z to bring the expense back", lambda: self.books() == before)
        if not deleted:
            self.problem("Delete in the list 'Expenses' deleted nothing")

    def banner_said(self):
        """A change whose save fails (the books file's place taken by a folder) shows the banner that
        says so, and its words are said as it shows; once the file is back, Try Again saves the change
        and takes the banner away."""
        self.screen("Expenses")
        listing = self.need(self.look(), "list", "Expenses")
        self.focus_on(listing, "the list 'Expenses'")
        self.key("Down")
        books = self.books_path()
        before = self.books()
        os.rename(books, books + ".away")
        try:
            os.mkdir(books)
            heard = self.keys_heard("Delete in the list 'Expenses' with the books file away", "Delete",
                                    wanted=lambda h: h.type.startswith("object:announcement")
                                    and h.data.startswith("Vorra couldn’t save"))
        finally:
            if os.path.isdir(books):
                os.rmdir(books)
            os.rename(books + ".away", books)
        said = [h.data for h in heard if h.type.startswith("object:announcement")]
        self.figures.append(f"the banner of a save that failed was said as {said}")
        if sum(1 for text in said if text.startswith("Vorra couldn’t save")) != 1:
            self.problem(f"the banner of a save that failed was said as {said}")
        act(wait_for("the banner's Try Again", lambda: self.find(self.look(), "push button", "Try Again")).acc,
            "Press")
        wait_for("Try Again to take the banner away",
                 lambda: self.find(self.look(), "push button", "Try Again") is None)
        if not any("expenses" in change for change in self.books_change("the delete saved by Try Again", before)):
            self.problem("Try Again did not save the expense deleted")

    def choose_rate(self, button, rate):
        """Chooses a rate in a rate menu, by its item's press, and waits for the button to show it."""
        act(button.acc, "ShowMenu")
        menu = wait_for(f"the menu of '{button.acc.name}'", lambda: self.menu_of(button.acc))
        act(self.need(walk(menu), "menu item", rate).acc, "Press")
        wait_for(f"the rate menu to show {rate}", lambda: button.acc.name == f"Tax rate {rate}")
        wait_for("the rate menu to close", lambda: self.menu_of(button.acc) is None)

    def rate_menu_named(self):
        """The catalogue item's rate menu is named by the rate its button shows, also after another
        rate is chosen."""
        self.screen("Clients")
        nodes = self.choose(self.look(), "Catalogue", "Clients, Catalogue")
        nodes = self.open_row(nodes, "Catalogue", "Clients, an item")
        button = next((n for n in nodes if n.name.startswith("Tax rate ") and "ShowMenu" in n.actions), None)
        if button is None:
            raise Failed("the catalogue item shows no rate menu")
        rate = button.name[len("Tax rate "):]
        other = "5%" if rate != "5%" else "12%"
        named = []
        for chosen in (other, rate):
            self.choose_rate(button, chosen)
            act(button.acc, "ShowMenu")
            menu = wait_for("the rate menu", lambda: self.menu_of(button.acc))
            named.append(menu.name)
            if menu.name != button.acc.name:
                self.problem(f"the catalogue item's rate menu is named '{menu.name}' while its button shows "
                             f"'{button.acc.name}'")
            act(button.acc, "ShowMenu")
            wait_for("the rate menu to close", lambda: self.menu_of(button.acc) is None)
        self.figures.append(f"the catalogue item's rate menu, {other} chosen and {rate} again, named {named}")

    def names_and_roles(self):
        """The date field, the segment groups, the rail's counts, a draft's row and the stepper as a
        screen reader meets them."""
        self.screen("Expenses")
        nodes = self.choose(self.look(), "All", "Expenses, All")
        nodes = self.open_row(nodes, "Expenses", "Expenses, an expense")
        date = self.need(nodes, "text", "Date")
        shown = text_of(date.acc) or ""
        parts = shown.split(" ")
        if len(parts) != 3 or not parts[0].isdigit() or not parts[2].isdigit():
            self.problem(f"the expense's Date reads '{shown}'")
        spins = [n for n in nodes if n.role == "spin button"]
        if spins:
            self.problem(f"the expense editor shows spin buttons {[n.name for n in spins]}")
        self.focus_on(date, "the date")
        said = self.focus_heard(self.keys_heard("Tab out of the date", "Tab"))
        if said and said[-1].name == "Date":
            self.problem("Tab in the date field stayed in the field")

        group = [n for n in nodes if n.role == "radio button" and n.path[-2] == "panel:Show"]
        if len(group) < 2 or [n.name for n in group if n.focusable] != [n.name for n in group if n.checked]:
            self.problem(f"the group 'Show' stops the Tab key at {[n.name for n in group if n.focusable]}")
        checked = next((n for n in group if n.checked), None)
        if checked:
            self.focus_on(checked, "the chosen filter")
            heard = self.keys_heard("Right in the group 'Show'", "Right")
            said = self.focus_heard(heard)
            after = self.find(self.look(), "radio button", said[-1].name) if said else None
            if not said or said[-1].role != "radio button" or said[-1].name == checked.name or not after \
                    or not after.checked:
                self.problem(f"Right in the group 'Show' went to {said[-1] if said else 'nothing'}, unchosen")
            self.keys_heard("Left in the group 'Show'", "Left")

        bank = self.need(self.look(), "page tab", prefix="Bank", under="Screens")
        count = bank.name.split(", ")[-1]
        if bank.acc.description != f"{count} to match":
            self.problem(f"the rail's '{bank.name}' is described as '{bank.acc.description}'")
        self.screen("Invoices")
        nodes = self.choose(self.look(), "All", "Invoices, All")
        drafts = [n.name for n in nodes if n.role == "list item" and "Draft" in n.name]
        if not drafts or any(name.count("Draft") != 1 for name in drafts):
            self.problem(f"a draft's row reads {drafts[:1]}")

        self.press(Node.of(self.menu_bar_item("Edit", "Settings…"), ()), "Edit, Settings…", "Press")
        settings = wait_for("the settings window", lambda: self.window(name="Vorra Settings"))
        self.press(self.need(walk(settings), "page tab", "Invoices"), "Settings, Invoices")
        nodes = walk(settings)
        stepper = self.find(nodes, "spin button", prefix="Payment due in")
        steps = [n.name for n in nodes if n.role == "push button" and n.name in ("Decrement", "Increment")]
        if stepper is None or steps:
            self.problem(f"the due days read as {'a spin button' if stepper else 'no spin button'} "
                         f"and the buttons {steps}")
        else:
            value = stepper.acc.queryValue()
            days = self.books()["business"]["defaultDueDays"]
            if value.currentValue != days:
                self.problem(f"the due days' spin button says {value.currentValue}, the books {days}")
            before = self.books()
            value.currentValue = days + 1
            changed = self.books_change("the due days set through the spin button's value", before)
            self.figures.append(f"the due days' spin button set to {days + 1}: {changed}")
        act(settings, "Close")

    # --- Tabs chosen, names kept, the settings tabs arrowed ------------------------------------

    def open_settings(self):
        """The settings window, opened from the menu bar, with the keyboard."""
        self.look()
        self.press(Node.of(self.menu_bar_item("Edit", "Settings…"), ()), "Edit, Settings…", "Press")
        settings = wait_for("the settings window", lambda: self.window(name="Vorra Settings"))
        self.display.give_keyboard("Vorra Settings")
        wait_for("the settings window to take the keyboard",
                 lambda: settings.getState().contains(pyatspi.STATE_ACTIVE))
        return settings

    def close_settings(self, settings):
        act(settings, "Close")
        wait_for("the settings window to close", lambda: not self.alive(settings)
                 or not settings.getState().contains(pyatspi.STATE_SHOWING))

    def choice_told(self, what, mark, chosen, left):
        """Waits for a tab's choice to be told and checks how: the tab chosen is said chosen
        (selected or checked 1) and never unchosen, the tab left is never said chosen."""
        def told(heard):
            return [h for h in heard if h.role == "page tab" and h.type.startswith(
                ("object:state-changed:selected", "object:state-changed:checked"))]
        try:
            self.ear.wait(f"{what}: '{chosen}' told as chosen", mark,
                          lambda heard: any(h.name.startswith(chosen) and h.detail == 1 for h in told(heard)))
        except Failed as e:
            self.problem(str(e))
        heard = told(self.ear.settle(mark))
        said = [f"{h.name} {h.type.rsplit(':', 1)[-1]} {h.detail}" for h in heard]
        if any(h.name.startswith(chosen) and h.detail == 0 for h in heard) \
                or any(h.name.startswith(left) and h.detail == 1 for h in heard):
            self.problem(f"{what}: the choice of '{chosen}' over '{left}' was told as {said}")
        return said

    def tab_choices_heard(self):
        """A tab chosen on the rail or in the settings window, by its action or by the arrow keys, is
        told as chosen; and a settings tab chosen by its action becomes the stop of the Tab key."""
        told = []
        self.screen("Expenses")
        tab = self.need(self.look(), "page tab", prefix="Invoices", under="Screens")
        mark = self.ear.mark()
        act(tab.acc, "Press")
        told.append(("the rail's Invoices pressed", self.choice_told("the rail", mark, "Invoices", "Expenses")))

        settings = self.open_settings()
        tabs = {n.name: n for n in walk(settings) if n.role == "page tab"}
        mark = self.ear.mark()
        act(tabs["Tax"].acc, "Press")
        told.append(("Settings, Tax pressed", self.choice_told("Settings, Tax pressed", mark, "Tax", "Business")))
        if not tabs["Tax"].acc.getState().contains(pyatspi.STATE_FOCUSABLE):
            self.problem("Settings, Tax chosen by its action is no stop of the keyboard: the Tab stop stayed on "
                         "the tab chosen before")
        self.focus_on(tabs["Tax"], "the settings tab Tax")
        mark = self.ear.mark()
        self.key("Right")
        told.append(("Settings, Right to Invoices",
                     self.choice_told("Settings, Right to Invoices", mark, "Invoices", "Tax")))

        # Chosen by its action while the keyboard is on another tab: the Tab key comes back to it.
        mark = self.ear.mark()
        act(tabs["Library"].acc, "Press")
        self.choice_told("Settings, Library pressed", mark, "Library", "Invoices")
        nodes = wait_for("the Library page", lambda: (lambda n: n if any(
            node.name == "Books are kept in" for node in n) else None)(walk(settings)))
        page = next(n for n in nodes if n.focusable and n.enabled and n.role != "page tab")
        self.focus_on(page, f"the Library page's first stop '{page.name}'")
        said = self.focus_heard(self.keys_heard("Shift+Tab from the Library page", ("Tab", "Shift_L")))
        if not said or (said[-1].role, said[-1].name) != ("page tab", "Library"):
            self.problem(f"Shift+Tab from the Library page, chosen by its action, went to "
                         f"{said[-1] if said else 'nothing'}, not its tab")
        self.close_settings(settings)
        self.figures.append("tabs chosen were told as " + "; ".join(f"{what}: {said}" for what, said in told))

    def names_said_once(self):
        """A change of name is told only when a name the screen reader can meet changed: typing in a
        client's and in an expense's notes changes no name, and arrowing the expense list tells none
        that stayed, nor those of the next editor as it is built."""
        tally = NameTally()
        try:
            self.screen("Clients")
            nodes = self.choose(self.look(), "Clients", "Clients, Clients")
            nodes = self.open_row(nodes, "Clients", "Clients, a client", lambda name: name.startswith("Monsoon"))
            self.type_notes("a client's notes", nodes, tally)
            self.screen("Expenses")
            nodes = self.choose(self.look(), "All", "Expenses, All")
            nodes = self.open_row(nodes, "Expenses", "Expenses, an expense")
            self.type_notes("an expense's notes", nodes, tally)

            listing = self.need(self.look(), "list", "Expenses")
            self.focus_on(listing, "the list 'Expenses'")
            tally.start(walk(self.main()))
            for _ in range(5):
                self.keys_heard("the list 'Expenses': Down", "Down",
                                wanted=lambda h: h.type.startswith("focus") and h.role == "list item")
            self.ear.settle(self.ear.mark(), quiet=0.6)
            self.names_told("five Down in the list 'Expenses'", tally, 5)
        finally:
            tally.stop()

    def type_notes(self, where, nodes, tally):
        notes = self.need(nodes, "text", "Notes")
        self.focus_on(notes, where)
        before = text_of(notes.acc) or ""
        tally.start(walk(self.main()))
        typed = " noted"
        for at, key in enumerate(("space", "n", "o", "t", "e", "d")):
            self.key(key)
            wait_for(f"{where} to take '{typed[:at + 1]}'",
                     lambda: (text_of(notes.acc) or "").startswith(before + typed[:at + 1]))
        self.ear.settle(self.ear.mark(), quiet=0.6)
        self.names_told(f"typing {len(typed)} characters in {where}", tally, len(typed))

    def names_told(self, what, tally, steps):
        said = tally.nothing_new()
        if said:
            self.problem(f"{what}: {len(said)} changes of name told nothing new: {sorted(set(said))[:6]}")
        self.figures.append(f"{what}: {tally.events} events, {len(tally.names)} changes of name "
                            f"({len(tally.names) / steps:.1f} a step), {len(said)} of them telling nothing new")

    def settings_tabs_arrowed(self):
        """The settings tabs arrowed there and back, twice: each tab's focus is told before its page
        shows, the page following; how long each took is a figure."""
        settings = self.open_settings()
        names = [n.name for n in walk(settings) if n.role == "page tab"]
        order = EventOrder()
        try:
            self.focus_on(self.need(walk(settings), "page tab", names[0]), f"the settings tab {names[0]}")
            steps = [("Right", i) for i in range(1, len(names))] + [("Left", i) for i in range(len(names) - 2, -1, -1)]
            focus_ms, page_ms, choice_ms, held_ms, late = [], [], [], [], []
            for key, index in steps * 2:
                name = names[index]
                order.mark()
                mark = self.ear.mark()
                sent = time.monotonic()
                self.key(key)
                focus = order.wait(f"{key} to the settings tab {name}: its focus", lambda: order.focus(name))
                shown = order.wait(f"{key} to the settings tab {name}: its page", order.page)
                quiet_after(sent)
                # From the key's arrival in the program.
                stamps = self.stamps(sent)
                arrived = next((at for at, what in stamps if what == "key"), sent)
                focus_ms.append(((focus - arrived) * 1000, name))
                page_ms.append(((shown - arrived) * 1000, name))
                held_ms.append((max([float(what.split()[1]) for at, what in stamps if what.startswith("busy ")],
                                    default=0), name))
                if shown < focus:
                    late.append(name)
                chosen = [h.at for h in self.ear.since(mark, "object:state-changed:") if h.name == name
                          and h.type.endswith(("selected", "checked"))]
                if chosen:
                    choice_ms.append(((chosen[0] - arrived) * 1000, name))
            if late:
                self.problem(f"arrowing the settings tabs, the page came before the tab's focus on {late}")
            self.figures.append(f"the settings tabs arrowed {len(focus_ms)} times, from the key's arrival: the "
                                f"tab's focus said after {timing(focus_ms)}; its page shown after {timing(page_ms)}; "
                                f"its choice told after {timing(choice_ms)}; the longest turn {timing(held_ms)}")
        finally:
            order.stop()
        self.close_settings(settings)

    # --- A month from empty books ---------------------------------------------------------------

    def type_into(self, nodes, name, text, role="text"):
        """Sets a box's text through the text interface, as the last round found it kept."""
        box = self.need(nodes, role, name)
        act(box.acc, "SetFocus")
        box.acc.queryEditableText().setTextContents(text)
        return box

    def choose_in(self, where, nodes, combo, item):
        """Chooses a combo box's item by its press and waits for the combo box to show it."""
        node = self.need(nodes, "combo box", combo)
        choices = node.acc.getChildAtIndex(0)
        pick = next((choices.getChildAtIndex(i) for i in range(choices.childCount)
                     if choices.getChildAtIndex(i).name == item), None)
        if pick is None:
            raise Failed(f"{where}: the combo box '{combo}' offers no '{item}'")
        act(pick, "Press")
        wait_for(f"{where}: '{combo}' to show '{item}'", lambda: text_of(node.acc) == item)

    def record(self, kind, wanted, what):
        """The one record of a kind the books hold that is wanted, waiting for the save."""
        def found():
            books = self.books()
            hits = [r for r in (books or {}).get(kind, []) if wanted(r)]
            return hits[0] if hits else None
        try:
            return wait_for(f"{what} in the books file", found)
        except Failed as e:
            held = [{k: v for k, v in r.items() if isinstance(v, (str, int))} for r in (self.books() or {}).get(kind, [])]
            raise Failed(f"{e}; the last the books hold: {held[-2:]}")

    def run_month(self):
        """A month from empty books, by accessible actions alone, read back from the books file."""
        done = []
        onboarding = wait_for("the onboarding sheet", lambda: self.window("dialog"))
        nodes = walk(onboarding)
        self.type_into(nodes, "Business name", "Kite & Quill Studio")
        self.choose(nodes, "India", "Onboarding, India")
        registered = self.need(walk(onboarding), "check box", "Registered for GST")
        if not registered.checked:
            act(registered.acc, "Toggle")
            wait_for("the GSTIN box", lambda: self.find(walk(onboarding), "text", "GSTIN"))
        gstin = self.type_into(walk(onboarding), "GSTIN", "27AAAPL1234C1ZE")
        wait_for("the GSTIN's verdict", lambda: gstin.acc.description.startswith("Valid · Maharashtra"))
        act(self.need(walk(onboarding), "push button", "Start").acc, "Press")
        wait_for("the onboarding sheet to close", lambda: self.window("dialog") is None)
        business = wait_for("the business in the books file", lambda: (self.books() or {}).get("business"))
        if (business.get("name"), business.get("taxID"), business.get("stateCode")) != \
                ("Kite & Quill Studio", "27AAAPL1234C1ZE", "27"):
            self.problem(f"onboarding stored {business.get('name')}, {business.get('taxID')}, "
                         f"{business.get('stateCode')}")
        done.append("onboarding (name, GST registration, GSTIN with its verdict)")

        # Two clients: one in Maharashtra by its GSTIN, one in Germany paying in euros.
        for name, setup in (("Monsoon Tea Co.", self.client_in_india), ("Kestrel Studio GmbH", self.client_abroad)):
            nodes = self.screen("Clients")
            nodes = self.choose(nodes, "Clients", "Clients, Clients")
            self.press(self.need(nodes, "push button", "New client"), "New client", "Press")
            nodes = wait_for("the new client's editor", lambda: (lambda n: n if self.find(n, "text", "Client name")
                                                                   else None)(self.look()))
            self.type_into(nodes, "Client name", name)
            self.record("clients", lambda c: c.get("name") == name, f"the client {name}")
            setup(name)
        done.append("two clients (a GSTIN in Maharashtra; Germany, euros)")

        # An invoice to the first, issued, then paid in part with TDS.
        nodes = self.screen("Invoices")
        self.press(self.need(nodes, "push button", "New Invoice"), "New Invoice", "Press")
        nodes = wait_for("the draft's editor", lambda: (lambda n: n if self.find(n, "combo box", "Client")
                                                        else None)(self.look()))
        self.choose_in("the draft", nodes, "Client", "Monsoon Tea Co.")
        nodes = self.look()
        if not self.find(nodes, "text", "Item or service"):
            self.press(self.need(nodes, "push button", "Line"), "Line", "Press")
            nodes = self.look()
        self.type_into(nodes, "Item or service", "Brand workshop")
        self.type_into(self.look(), "Price", "50000")
        self.record("documents", lambda d: any(l.get("name") == "Brand workshop" and l.get("priceMinor") == 5000000
                                               for l in d.get("lines", [])), "the draft's line")
        self.press(self.need(self.look(), "push button", "Issue Invoice"), "Issue Invoice", "Press")
        invoice = self.record("documents", lambda d: d.get("state") == "issued" and d.get("kind") == "invoice",
                              "the issued invoice")
        nodes = wait_for("the issued invoice's summary",
                         lambda: (lambda n: n if self.find(n, "push button", "Record Payment") else None)(self.look()))
        self.press(self.need(nodes, "push button", "Record Payment"), "Record Payment", "Press")
        sheet = wait_for("the payment sheet", lambda: self.window("dialog"))
        self.type_into(walk(sheet), "Received", "45000")
        self.type_into(walk(sheet), "TDS", "5000")
        wait_for("what the part payment leaves", lambda: self.find(walk(sheet), "label", "Leaves ₹9,000.00 to pay."))
        act(self.need(walk(sheet), "push button", "Record").acc, "Press")
        wait_for("the payment sheet to close", lambda: self.window("dialog") is None)
        paid = self.record("documents", lambda d: d.get("id") == invoice["id"] and d.get("payments"),
                           "the payment")["payments"][0]
        if (paid.get("amount"), paid.get("tds")) != (4500000, 500000):
            self.problem(f"the payment was stored as {paid}")
        done.append(f"an invoice of ₹50,000.00 + 18% GST issued as {invoice.get('number')}, paid in part: "
                    f"₹45,000.00 with ₹5,000.00 TDS, leaving ₹9,000.00")

        # An expense billed on to the client, paid in cash.
        nodes = self.screen("Expenses")
        self.press(self.need(nodes, "push button", "New expense"), "New expense", "Press")
        nodes = wait_for("the new expense's editor", lambda: (lambda n: n if self.find(n, "text", "Vendor")
                                                              else None)(self.look()))
        self.type_into(nodes, "Vendor", "Chai Point")
        self.type_into(self.look(), "Amount", "450")
        self.choose_in("the expense", self.look(), "Paid with", "Cash")
        self.choose_in("the expense", self.look(), "Client", "Monsoon Tea Co.")
        billable = wait_for("the billable box", lambda: (lambda n: n if n and n.enabled else None)(
            self.find(self.look(), "check box", "Billable to the client")))
        if not billable.checked:
            act(billable.acc, "Toggle")
        expense = self.record("expenses", lambda e: e.get("vendor") == "Chai Point" and e.get("amount") == 45000
                              and e.get("method") == "cash" and e.get("billable") and e.get("clientID"),
                              "the expense")
        done.append(f"an expense of ₹450.00 in cash, billable to the client ({expense.get('date')})")

        # A credit note on the invoice.
        nodes = self.screen("Invoices")
        nodes = self.open_row(nodes, "Documents", "Invoices, the invoice",
                              lambda name: str(invoice.get("number")) in name)
        self.choose_from_menu(self.need(nodes, "push button", "More actions"), "Credit Note…", "More actions")
        sheet = wait_for("the credit note sheet", lambda: self.window("dialog"))
        self.type_into(walk(sheet), "Amount", "1180")
        act(self.need(walk(sheet), "push button", "Draft Credit Note").acc, "Press")
        wait_for("the credit note sheet to close", lambda: self.window("dialog") is None)
        note = self.record("documents", lambda d: d.get("kind") == "creditNote", "the credit note")
        done.append(f"a credit note drafted against it ({note.get('state')})")

        # The month's row of the profit and loss, read through the table interface.
        nodes = self.screen("Reports")
        nodes = self.choose(nodes, "Profit & loss", "Reports, Profit & loss")
        table = next((n for n in self.look() if n.role == "table" and n.name), None)
        if table is None:
            raise Failed("the reports show no table")
        cells = table.acc.queryTable()
        heads = [cells.getColumnHeader(c).name for c in range(cells.nColumns)]
        month = next((r for r in range(cells.nRows) if cells.getAccessibleAt(r, 0).name.startswith("November")), None)
        if month is None:
            raise Failed(f"the table '{table.name}' has no row for November")
        row = {heads[c]: cells.getAccessibleAt(month, c).name for c in range(cells.nColumns)}
        # By hand: billed the invoice's taxable ₹50,000.00 (the credit note is a draft), spent ₹450.00.
        if (row.get("Billed"), row.get("Spent"), row.get("Profit")) != ("₹50,000.00", "₹450.00", "₹49,550.00"):
            self.problem(f"the profit and loss reads {row}, not billed ₹50,000.00, spent ₹450.00, profit ₹49,550.00")
        done.append(f"the profit and loss read back by its cells: {row}")
        self.figures.append("the month from empty books: " + "; ".join(done))

    def client_in_india(self, name):
        nodes = self.look()
        gstin = self.type_into(nodes, "GSTIN", "27AABCM5678D1ZD")
        wait_for("the client's GSTIN verdict", lambda: gstin.acc.description.startswith("Valid · Maharashtra"))
        self.record("clients", lambda c: c.get("name") == name and c.get("taxID") == "27AABCM5678D1ZD"
                    and c.get("stateCode") == "27", f"{name}'s GSTIN and state")

    def client_abroad(self, name):
        self.choose_in(name, self.look(), "Country", "Germany")
        self.choose_in(name, self.look(), "Currency", "EUR · Euro")
        self.record("clients", lambda c: c.get("name") == name and c.get("country") == "DE"
                    and c.get("currency") == "EUR", f"{name}'s country and currency")

    # --- Tab round each screen and sheet ----------------------------------------------------

    def tab_step(self, where, keys):
        """Presses Tab (or Shift+Tab) once; the stop the keyboard came to, as (role, name), or None
        when no focus was heard."""
        mark = self.ear.mark()
        self.key(*keys)
        try:
            self.ear.wait(f"{where}: {'+'.join(reversed(keys))}", mark,
                          lambda heard: any(h.type.startswith("focus") for h in heard))
        except Failed as e:
            self.problem(str(e))
            return None
        # A stop may be said twice on the way in (a list, then its row): the last is where it is.
        said = self.focus_heard(self.ear.settle(mark, quiet=0.08))
        return (said[-1].role, said[-1].name) if said else None

    def tab_walk(self, where, start, keys, limit=150):
        """The stops the key visits from `start` (a node) until the keyboard is back on it (several
        stops may share a name), or None, with the last stops, when it has not come back after
        `limit` stops."""
        stops = []
        for _ in range(limit):
            stop = self.tab_step(where, keys)
            if stop is None:
                return None, stops
            if stop == (start.role, start.name) and start.acc.getState().contains(pyatspi.STATE_FOCUSED):
                return stops, stops
            stops.append(stop)
        return None, stops

    def tab_round(self, where, start):
        """Tab from `start` round and back, then Shift+Tab round and back; the two must be one
        walk in opposite orders."""
        forward, seen = self.tab_walk(where, start, ("Tab",))
        if forward is None:
            self.problem(f"{where}: Tab from {start.role} '{start.name}' did not come back to it after {len(seen)} "
                         f"stops; it goes round {[f'{r} {n!r}' for r, n in seen[-12:]]}")
            return
        backward, seen = self.tab_walk(where, start, ("Tab", "Shift_L"))
        if backward is None:
            self.problem(f"{where}: Shift+Tab from {start.role} '{start.name}' did not come back to it after "
                         f"{len(seen)} stops")
            return
        if list(reversed(backward)) != forward:
            self.problem(f"{where}: Shift+Tab does not retrace Tab: forward {[n for _, n in forward]}, "
                         f"backward {[n for _, n in backward]}")
        self.rounds.append((where, len(forward)))

    def screen_round(self, name, where):
        """A screen walked round from its rail tab."""
        tab = self.need(self.look(), "page tab", prefix=name, under="Screens")
        self.focus_on(tab, f"{where}: the rail's tab")
        self.tab_round(where, tab)

    def sheet_round(self, where, open_sheet):
        """A sheet opened through the interfaces, given the keyboard as a window manager gives it, and
        walked round from where its keyboard is as it opens; then closed."""
        before = {self.window_key(w) for w in self.shown_windows()}
        open_sheet()
        dialog = wait_for(f"the {where}", lambda: self.window("dialog"))
        self.display.give_keyboard(dialog.name)
        first = wait_for(f"{where}: the keyboard in it", lambda: next((n for n in walk(dialog) if n.focused), None))
        self.ear.settle(self.ear.mark(), quiet=0.08)
        try:
            self.tab_round(where, first)
        finally:
            self.close_new_windows(where, before)
            self.activate()

    def run_tabs(self):
        self.open_sample_books()
        self.activate()
        self.rounds = []
        started = time.monotonic()

        self.screen("The Vorra")
        self.screen_round("The Vorra", "the home screen")
        nodes = self.screen("Expenses")
        nodes = self.choose(nodes, "All", "Expenses, All")
        self.open_row(nodes, "Expenses", "Expenses, an expense")
        self.screen_round("Expenses", "the expenses with an expense open")
        nodes = self.screen("Invoices")
        nodes = self.choose(nodes, "Invoices", "Invoices, Invoices")
        nodes = self.choose(nodes, "All", "Invoices, All")
        self.open_row(nodes, "Documents", "Invoices, a draft", lambda name: ", Draft" in name)
        self.screen_round("Invoices", "the invoices with a draft open")
        nodes = self.screen("Clients")
        nodes = self.choose(nodes, "Clients", "Clients, Clients")
        self.open_row(nodes, "Clients", "Clients, a client")
        self.screen_round("Clients", "the clients with a client open")
        self.screen("Bank")
        self.screen_round("Bank", "the bank")
        self.screen("Reports")
        self.screen_round("Reports", "the reports")
        self.tell_rounds(started)

    def run_sheet_tabs(self):
        self.open_sample_books()
        self.activate()
        self.rounds = []
        started = time.monotonic()

        # The sheets, each from where a person opens it.
        nodes = self.screen("Invoices")
        nodes = self.open_row(nodes, "Documents", "Invoices, an issued invoice",
                              lambda name: name.endswith((", Sent", ", Overdue")))
        self.sheet_round("payment sheet", lambda: act(self.need(nodes, "push button", "Record Payment").acc, "Press"))
        nodes = self.look()
        send = self.find(nodes, "push button", "Remind…") or self.need(nodes, "push button", "Email…")
        self.sheet_round("reminder sheet", lambda: act(send.acc, "Press"))
        self.sheet_round("credit note sheet", lambda: self.choose_from_menu(
            self.need(self.look(), "push button", "More actions"), "Credit Note…", "Invoices, More actions"))

        def rebill():
            nodes = self.screen("Clients")
            for name in [n.name for n in nodes if n.role == "list item" and n.path[-2] == "list:Clients"]:
                nodes = self.open_row(self.look(), "Clients", f"Clients, {name}", lambda shown: shown == name)
                button = self.find(nodes, "push button", "Re-bill Expenses…")
                if button:
                    act(button.acc, "Press")
                    return
            raise Failed("no client shows expenses to re-bill")
        self.sheet_round("re-bill sheet", rebill)
        for menu, item, where in (("File", "Export Year-End Bundle…", "year-end export sheet"),
                                  ("Go", "Recurring Expenses…", "recurring expenses sheet"),
                                  ("Go", "Exchange Rates…", "exchange rates sheet")):
            self.sheet_round(where, lambda: act(self.menu_bar_item(menu, item), "Press"))
        self.tell_rounds(started)

    def tell_rounds(self, started):
        self.figures.append(f"Tab round and back in {time.monotonic() - started:.0f} s: "
                            + ", ".join(f"{where} {count} stops" for where, count in self.rounds))

    def run_flow(self):
        """A new expense as a screen reader user makes one: focus a field, set its text."""
        self.open_sample_books()
        books = os.path.join(self.work, "Sample books", "vorra.json")

        def expenses():
            with open(books, encoding="utf-8") as f:
                return {e["id"]: e for e in json.load(f).get("expenses", [])}

        before = wait_for("the sample books file", expenses)
        self.screen("Expenses")
        nodes = self.press(self.need(self.look(), "push button", "New expense"), "Expenses, New expense", "Press")
        wait_for("the new expense in the books file", lambda: set(expenses()) - set(before))
        # The focus goes where it is asked only in an active window, and nothing makes a window
        # active on a display without a window manager; the text is set all the same.
        for name, text in (("Vendor", "Chai Point"), ("Amount", "450")):
            field = self.need(nodes, "text", name)
            act(field.acc, "SetFocus")
            field.acc.queryEditableText().setTextContents(text)

        def stored():
            new = [e for id, e in expenses().items() if id not in before]
            return new if new and new[0].get("vendor") == "Chai Point" and new[0].get("amount") == 45000 else None

        try:
            wait_for("the vendor and the amount in the books file", stored)
            print("  the new expense is in the books: Chai Point, ₹450.00 (45000 minor units)")
        except Failed:
            new = [e for id, e in expenses().items() if id not in before]
            held = f"vendor '{new[0].get('vendor')}', amount {new[0].get('amount')}" if new else "nothing"
            self.problems.append("text set through the accessibility interface was not stored as typed: the new "
                                 f"expense holds {held}, not vendor 'Chai Point', amount 45000 minor units")


STARTED = time.monotonic()


def main():
    part, program, work = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    check = Check(program, work)
    started = time.monotonic()
    runs = {"walk": check.run_walk, "menu-bar": check.run_menu_bar, "events": check.run_events,
            "said": check.run_said, "kept": check.run_kept, "flow": check.run_flow, "month": check.run_month,
            "tabs": check.run_tabs, "sheet-tabs": check.run_sheet_tabs}
    try:
        check.start()
        runs[part]()
    except (Failed, Ended) as e:
        check.problems.append(str(e))
    finally:
        check.stop()
    for problem in check.problems:
        print(f"FAIL {problem}")
    if part in ("walk", "menu-bar"):
        check.figures.insert(0, f"{check.checks} controls checked ({len(check.controls)} distinct), "
                                f"{check.tables} tables")
    for figure in check.figures:
        print(figure)
    print(f"the {part} took {time.monotonic() - started:.0f} s")
    return 1 if check.problems else 0


if __name__ == "__main__":
    sys.exit(main())
