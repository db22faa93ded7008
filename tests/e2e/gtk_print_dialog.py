#!/usr/bin/python3
"""Prints from GTK 3's own print dialog as a person would, under Xvfb.

The dialog runs in a child process (Gtk.PrintOperation with PRINT_DIALOG,
pointed at the scheduler in CUPS_SERVER). This process finds the dialog's
widgets by their labels through the accessibility bus (AT-SPI), and clicks and
types into them with xdotool: it selects the queue, sets each field, can take
a screenshot of a tab, and presses Print.

    gtk_print_dialog.py --queue pell --pages 6 [--screenshot TAB=FILE.png]
                        [TAB/LABEL=VALUE ...]

A field is named by its tab and its label as the dialog shows it ("Advanced/
Job Storage:=Private Print", "Job/Billing info:=4242"); a menu takes the
shown choice, a field with an entry takes typed text, a check box "on" or
"off". Exits 0 when the dialog printed, 2 when this machine cannot run it
(a program or module is missing; the reason is the last line), 1 on a failure.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 2
TIMEOUT = 20.0  # seconds to wait for any one thing the dialog shows


def skip(reason):
    print("SKIP: " + reason, flush=True)
    sys.exit(SKIP)


def fail(reason):
    print("FAIL: " + reason, flush=True)
    sys.exit(1)


# ---- the dialog, in the child process -------------------------------------

def run_dialog(pages, job_name):
    import gi

    gi.require_version("Gtk", "3.0")
    from gi.repository import Gtk

    def draw(operation, context, number):
        cr = context.get_cairo_context()
        cr.set_font_size(24)
        cr.move_to(72, 96)
        cr.show_text("Page %d of the quarterly report" % (number + 1))

    operation = Gtk.PrintOperation()
    operation.set_n_pages(pages)
    operation.set_job_name(job_name)
    operation.connect("draw-page", draw)
    result = operation.run(Gtk.PrintOperationAction.PRINT_DIALOG, None)
    print("dialog result: " + result.value_nick, flush=True)
    return 0 if result == Gtk.PrintOperationResult.APPLY else 1


# ---- the person, in this process ------------------------------------------

def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1800x24", "-nolisten", "tcp"],
        pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def start_session_bus():
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        fail("dbus-daemon gave no address")
    return bus, address


class Person:
    def __init__(self, pyatspi, app_pid):
        self.atspi = pyatspi
        self.app_pid = app_pid
        self.dialog = None

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True)

    def application(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app and app.get_process_id() == self.app_pid:
                    return app
            except Exception:
                pass
        return None

    def wait_for(self, what, find):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            try:
                found = find()
            except Exception:
                found = None
            if found is not None:
                return found
            time.sleep(0.2)
        fail("the dialog shows no " + what)

    def find(self, root, predicate, showing=True):
        def walk(node, depth):
            if node is None or depth > 60:
                return None
            try:
                if (showing and node.getRoleName() != "application"
                        and not node.getState().contains(self.atspi.STATE_SHOWING)):
                    return None
                if predicate(node):
                    return node
                children = list(node)
            except Exception:
                return None
            for child in children:
                hit = walk(child, depth + 1)
                if hit is not None:
                    return hit
            return None
        return walk(root, 0)

    def extents(self, node):
        return node.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)

    def click(self, node):
        e = self.extents(node)
        self.xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2))
        self.xdotool("click", "1")
        time.sleep(0.3)

    def open_dialog(self):
        self.dialog = self.wait_for("print dialog", lambda: self.find(
            self.application(), lambda n: n.getRoleName() == "dialog" and n.name == "Print"))
        # Large enough to show a whole tab: the dialog has no window manager
        # here to maximise it.
        self.xdotool("search", "--sync", "--pid", str(self.app_pid), "--name", "^Print$",
                     "windowsize", "%@", "1000", "1280")
        time.sleep(0.5)

    def show_tab(self, name):
        tab = self.wait_for("tab " + name, lambda: self.find(
            self.dialog, lambda n: n.getRoleName() == "page tab" and n.name == name))
        self.click(tab)
        return tab

    def select_printer(self, queue):
        self.show_tab("General")
        cell = self.wait_for("printer " + queue, lambda: self.find(
            self.dialog, lambda n: n.getRoleName() == "table cell" and n.name == queue))
        self.click(cell)
        # The printer's own options appear once GTK has read its PPD.
        self.wait_for("options of " + queue, lambda: self.find(
            self.dialog, lambda n: n.getRoleName() == "label" and n.name == "Job Storage",
            showing=False))

    def labelled(self, tab, label):
        """The widget that `label` names on `tab`, scrolled into view."""
        def lookup():
            if label.endswith(":"):
                text = self.find(tab, lambda n: n.getRoleName() == "label" and n.name == label,
                                 showing=False)
                if text is None:
                    return None
                for relation in text.getRelationSet():
                    if relation.getRelationType() == self.atspi.RELATION_LABEL_FOR:
                        return relation.getTarget(0)
                return None
            # A check box carries its label itself.
            return self.find(tab, lambda n: n.getRoleName() == "check box" and n.name == label,
                             showing=False)
        widget = self.wait_for("field " + label, lookup)
        # GTK labels the option's box; the control is inside it.
        controls = ("combo box", "check box", "text", "password text", "spin button")
        if widget.getRoleName() not in controls:
            widget = self.find(widget, lambda n: n.getRoleName() in controls, showing=False)
            if widget is None:
                fail("no control beside the label " + label)
        self.scroll_into_view(tab, widget)
        return widget

    def scroll_into_view(self, tab, widget):
        pane = self.find(tab, lambda n: n.getRoleName() == "scroll pane")
        if pane is None:
            return
        view = self.extents(pane)
        for _ in range(60):
            e = self.extents(widget)
            if (widget.getState().contains(self.atspi.STATE_SHOWING) and e.y >= view.y
                    and e.y + e.height <= view.y + view.height - 20):
                return
            below = e.y + e.height > view.y + view.height - 20 or e.y < 0
            self.xdotool("mousemove", str(view.x + view.width // 2),
                         str(view.y + view.height // 2))
            self.xdotool("click", "5" if below else "4")
            time.sleep(0.1)
        fail("could not scroll to " + widget.name)

    def set_field(self, tab_name, label, value):
        tab = self.show_tab(tab_name)
        widget = self.labelled(tab, label)
        role = widget.getRoleName()
        if role == "check box":
            on = widget.getState().contains(self.atspi.STATE_CHECKED)
            if on != (value == "on"):
                self.click(widget)
            return
        entry = self.find(widget, lambda n: n.getRoleName() in ("text", "password text"))
        if role in ("text", "password text"):
            entry = widget
        if entry is not None:
            self.click(entry)
            self.xdotool("key", "--clearmodifiers", "ctrl+a", "BackSpace")
            self.xdotool("type", "--delay", "30", value)
            self.xdotool("key", "Tab")
            time.sleep(0.3)
            return
        if role != "combo box":
            fail("%s is a %s, not a field this driver can set" % (label, role))
        self.click(widget)
        item = self.wait_for("choice " + value, lambda: self.find(
            self.application(), lambda n: n.getRoleName() == "menu item" and n.name == value))
        self.click(item)
        self.wait_for(label + " set to " + value,
                      lambda: widget if widget.name == value else None)

    def screenshot(self, tab_name, path):
        self.show_tab(tab_name)
        pane = self.find(self.dialog, lambda n: n.getRoleName() == "scroll pane")
        if pane is not None:  # from the top of the tab
            view = self.extents(pane)
            self.xdotool("mousemove", str(view.x + view.width // 2), str(view.y + 10))
            for _ in range(30):
                self.xdotool("click", "4")
        time.sleep(0.5)
        import gi

        gi.require_version("Gdk", "3.0")
        from gi.repository import Gdk

        e = self.extents(self.dialog)
        shot = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), e.x, e.y, e.width,
                                          e.height)
        shot.savev(path, "png", [], [])

    def press_print(self):
        button = self.wait_for("Print button", lambda: self.find(
            self.dialog, lambda n: n.getRoleName() == "push button" and n.name == "Print"))
        self.click(button)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--queue")
    parser.add_argument("--pages", type=int, default=6)
    parser.add_argument("--job-name", default="Quarterly Report from GTK")
    parser.add_argument("--screenshot", action="append", default=[])
    parser.add_argument("--dialog", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("fields", nargs="*")
    args = parser.parse_args()
    if args.dialog:
        sys.exit(run_dialog(args.pages, args.job_name))
    if not args.queue:
        parser.error("--queue names no queue")

    for program in ("Xvfb", "xdotool", "dbus-daemon"):
        if shutil.which(program) is None:
            skip(program + " is not installed (scripts/bootstrap installs it)")
    # Only looked for here: both connect to the display and the bus on import.
    try:
        import importlib.util

        import gi

        gi.require_version("Gtk", "3.0")
        gi.require_version("Gdk", "3.0")
        if importlib.util.find_spec("pyatspi") is None:
            raise ImportError("no pyatspi")
    except (ImportError, ValueError) as e:
        skip("GTK 3 or AT-SPI for Python is missing (%s; scripts/bootstrap installs them)" % e)
    if not os.environ.get("CUPS_SERVER"):
        fail("CUPS_SERVER names no scheduler")

    # Folders of its own: the accessibility bus, started by the session bus,
    # puts its socket in the cache folder, one path for every run otherwise.
    runtime = tempfile.mkdtemp(prefix="gtk-dialog-")
    os.environ.update({"XDG_RUNTIME_DIR": runtime, "XDG_CACHE_HOME": runtime + "/cache"})
    started = []
    try:
        xvfb, display = start_xvfb()
        started.append(xvfb)
        os.environ["DISPLAY"] = display
        bus, address = start_session_bus()
        started.append(bus)
        os.environ.update({"DBUS_SESSION_BUS_ADDRESS": address, "GTK_A11Y": "atspi",
                           "NO_AT_BRIDGE": "0"})
        dialog = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--dialog",
                                   "--pages", str(args.pages), "--job-name", args.job_name],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        started.insert(0, dialog)
        drive(args, dialog)
    finally:
        for process in started:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(runtime, ignore_errors=True)


def drive(args, dialog):
    """Sets the fields, takes the screenshots and prints."""
    import pyatspi

    person = Person(pyatspi, dialog.pid)
    person.open_dialog()
    person.select_printer(args.queue)
    for field in args.fields:
        where, value = field.split("=", 1)
        tab, label = where.split("/", 1)
        person.set_field(tab, label, value)
    for shot in args.screenshot:
        tab, path = shot.split("=", 1)
        person.screenshot(tab, path)
    person.press_print()
    try:
        out, _ = dialog.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        fail("the dialog did not close after Print")
    print(out, end="", flush=True)
    if dialog.returncode != 0:
        fail("the dialog did not print")
    print("printed", flush=True)


if __name__ == "__main__":
    main()
