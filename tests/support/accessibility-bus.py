#!/usr/bin/python3
"""Drives Vorra through the desktop's accessibility bus (AT-SPI) alone, as a screen reader does.

    accessibility-bus.py walk <program> <work folder>
    accessibility-bus.py flow <program> <work folder>

walk: over the sample books, visits every screen with its tabs and pickers, a row of each list,
the pop-up menus, every sheet and every settings tab, by accessible actions only. It fails on a
showing, enabled control that can take the focus or be acted on but has no name, and on an action
that leaves the windows as they were; it prints how many controls it checked.

flow: a new expense in the sample books, its vendor and amount set through the text interface,
then read back from the books file.

Runs inside a private session bus with the accessibility bus and an X display (accessibility-bus.sh
sets them up). Waits on conditions, never on fixed sleeps; each wait gives up after a while.
"""

import json
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 30.0  # seconds for any one thing to happen, on a busy two-core machine
QUIET = 0.3  # seconds without news from the program after which it is taken to be done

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


def wait_for(what, probe, timeout=TIMEOUT):
    """The first true value probe() gives, polling; fails after the timeout."""
    end = time.monotonic() + timeout
    error = None
    while time.monotonic() < end:
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # an object went away while being looked at: look again
            error = e
        time.sleep(0.05)
        pump()
    raise Failed(f"timed out waiting for {what}" + (f" (last error: {error})" if error else ""))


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


class Node:
    """What a walk saw of one showing object."""

    def __init__(self, acc, path, states=None):
        self.acc = acc
        self.path = path
        states = states or acc.getState()
        self.role = acc.getRoleName()
        self.name = acc.name or ""
        self.enabled = states.contains(pyatspi.STATE_ENABLED)
        self.focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        self.checked = states.contains(pyatspi.STATE_CHECKED)
        self.selected = states.contains(pyatspi.STATE_SELECTED)
        # Labels and plain containers offer nothing but the focus (asking costs a round trip each).
        self.actions = [] if self.role in PASSIVE else action_names(acc)

    def is_control(self):
        acted = [a for a in self.actions if a != "SetFocus"]
        # Scroll bars are read by their role and position.
        return self.enabled and self.role != "scroll bar" and (self.focusable or bool(acted))

    def where(self):
        return "/".join(self.path)


def walk(root, path=()):
    """The showing objects under root, in reading order. Rows of a list below or above the view
    are not showing; a table's cells are read apart (check_tables)."""
    out = []

    def visit(acc, path, top):
        states = acc.getState()
        if not top and not states.contains(pyatspi.STATE_SHOWING):
            return False
        node = Node(acc, path, states)
        node.path = path + (f"{node.role}:{node.name or '?'}",)
        out.append(node)
        if node.role in LEAVES:
            return True
        seen = False
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            shown = visit(child, node.path, False)
            if node.role == "list" and seen and not shown:
                break  # the rows past the view
            seen = seen or shown
        return True

    visit(root, tuple(path), True)
    return out


class Check:
    def __init__(self, program, work):
        self.program = program
        self.work = work
        self.checks = 0
        self.controls = set()
        self.tables = 0
        self.problems = []
        self.last_nodes = []
        self.app = None
        self.process = None

    # --- The program -------------------------------------------------------------------------

    def start(self):
        library = os.path.join(self.work, "Library")
        os.makedirs(library, exist_ok=True)
        env = dict(os.environ)
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
            "VORRA_LIBRARY_DIR": library,
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "XDG_DATA_HOME": os.path.join(self.work, "data"),
            "XDG_CACHE_HOME": os.path.join(self.work, "cache"),
        })
        log = open(os.path.join(self.work, "program.txt"), "w")
        self.process = subprocess.Popen([self.program], env=env, stdout=log, stderr=subprocess.STDOUT)

        def find():
            if self.process.poll() is not None:
                raise Failed(f"the program ended with status {self.process.returncode}")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "Vorra" and app.get_process_id() == self.process.pid:
                    return app
            return None

        self.app = wait_for("the program on the accessibility bus", find)
        listen()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def windows(self):
        return [w for w in (self.app.getChildAtIndex(i) for i in range(self.app.childCount)) if w is not None]

    def window(self, role=None, name=None):
        for w in self.windows():
            if (role is None or w.getRoleName() == role) and (name is None or w.name == name):
                if w.getState().contains(pyatspi.STATE_SHOWING) or role is None:
                    return w
        return None

    def main(self):
        return wait_for("the main window", lambda: self.window("frame", "Vorra"))

    def snapshot(self):
        """The showing windows read: the dialogs while one is open (the window under a sheet waits
        for it), else the main window."""
        shown = [w for w in self.windows() if w.getState().contains(pyatspi.STATE_SHOWING)]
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
        for node in nodes:
            if node.role == "table":
                self.check_table(where, node)
            if not node.is_control():
                continue
            self.checks += 1
            self.controls.add((node.role, node.where()))
            if not node.name.strip():
                self.problems.append(f"{where}: a {node.role} with no name at {node.where()}")
        print(f"  {where}: {sum(1 for n in nodes if n.is_control())} controls"
              f" [{time.monotonic() - STARTED:.1f} s, {len(nodes)} nodes]", flush=True)
        return nodes

    def check_table(self, where, node):
        table = node.acc.queryTable()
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
        end = time.monotonic() + TIMEOUT / 3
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

        self.screen("Invoices")
        nodes = self.pickers("Invoices")
        nodes = self.choose(nodes, "Invoices", "Invoices, Invoices")
        nodes = self.choose(nodes, "All", "Invoices, All")
        nodes = self.open_row(nodes, "Documents", "Invoices, a draft", lambda name: ", Draft" in name)
        self.menus("Invoices, a draft", nodes)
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

        self.screen("Bank")
        nodes = self.pickers("Bank")
        nodes = self.choose(nodes, "All", "Bank, All")
        self.menus("Bank", nodes)

        self.screen("Reports")
        nodes = self.pickers("Reports")
        self.sheet("Year-end export", self.need(nodes, "push button", "Year-End Bundle…"), "Cancel")

        for item, closer in (("Recurring Expenses…", "Done"), ("Exchange Rates…", "Done")):
            self.press(Node(self.menu_bar_item("Go", item), ()), f"Go, {item}", "Press")
            dialog = wait_for(f"the sheet of {item}", lambda: self.window("dialog"))
            self.visit_sheet(item.rstrip("…"), dialog, closer)

        self.press(Node(self.menu_bar_item("Edit", "Settings…"), ()), "Edit, Settings…", "Press")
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

    def open_row(self, nodes, list_name, where, wanted=lambda name: True):
        """Presses the first row of a list that is wanted, unless it is chosen already."""
        rows = [n for n in nodes if n.role == "list item" and n.path[-2] == f"list:{list_name}" and wanted(n.name)]
        for node in rows:
            if "Press" in node.actions:
                return self.check(where, nodes if node.selected else self.press(node, where, "Press"))
        raise Failed(f"no row for {where} in the list '{list_name}' can be pressed")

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
            wait_for("the vendor and the amount in the books file", stored, timeout=10)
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
    try:
        check.start()
        if part == "walk":
            check.run_walk()
        else:
            check.run_flow()
    except Failed as e:
        check.problems.append(str(e))
    finally:
        check.stop()
    for problem in check.problems:
        print(f"FAIL {problem}")
    if part == "walk":
        print(f"{check.checks} controls checked ({len(check.controls)} distinct), {check.tables} tables, "
              f"in {time.monotonic() - started:.0f} s")
    return 1 if check.problems else 0


if __name__ == "__main__":
    sys.exit(main())
