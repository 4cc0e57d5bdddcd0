#!/usr/bin/python3
"""The progress window on a real X server with a window manager.

Writes a translator's file of 26,000 items and starts the tool's probe with it on the
command line, on Xvfb with openbox. The probe holds the opening until the test has made its
input, whatever the machine's speed. While the progress window ("Working, please wait...")
shows, the test checks that the window manager knows it as owned by the main window
(WM_TRANSIENT_FOR), clicks on the main window's tree, checks that the progress window stays
above the main window in the window manager's stacking order, presses keys in the main window
and closes it with Alt+F4 (openbox's close, which asks the window by WM_DELETE_WINDOW). Once the
work is done none of it may act: the tree's root is still the selected node, the project is
unmodified and the tool still runs, until the test lets it close; it then ends with exit code 0.

The test starts Xvfb itself with -displayfd: the server takes the first free display number
atomically (its lock file and socket) and writes it to a pipe once it accepts clients, so a
server that another program starts beside it at the same moment never takes the same one. It
runs with -noreset: a server that resets when its last client leaves would drop openbox while it
connects, whenever the test's own short-lived clients (xprop, xdotool) happened to be the only
ones just before. CTest runs it through cmake/RunInScratch.sh, which gives every program that
the test starts a home, settings, data, cache, runtime and temporary folder of the test's own.
A failure shows what Xvfb and openbox wrote.

Skips (exit code 77) when Xvfb, xauth, openbox, xdotool, xprop or xwininfo is missing. With
VORLAIN_TEST_SCREENSHOTS naming a folder, the screen after the click is copied there as an XWD
picture (Xvfb's own frame buffer, not a picture the server paints anew).

Usage: ProgressWindowOnXTest.py <ToolProbe> <WriteLargeProject>
"""

import os
import secrets
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TOOLS = ["Xvfb", "xauth", "openbox", "xdotool", "xprop", "xwininfo"]
# Forms of 52 items each: 26,000 items, an opening of many steps.
FORMS = 500
# Generous: the sanitizer build on a loaded machine is slow.
START_DEADLINE = 180
WORK_DEADLINE = 400
END_DEADLINE = 60
PROGRESS_TITLE = "Working, please wait..."


class Failure(Exception):
    pass


def run(*command, timeout=30):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=timeout).stdout


def wait_for(what, test, deadline, probe=None, program="the tool"):
    """Polls test until it returns a true value, which it returns; fails at the deadline or
    when the probe, the process of that program, has ended."""
    end = time.monotonic() + deadline
    while True:
        value = test()
        if value:
            return value
        if probe is not None and probe.poll() is not None:
            raise Failure(f"{program} ended (exit code {probe.returncode}) while waiting for {what}")
        if time.monotonic() > end:
            raise Failure(f"no {what} within {deadline} s")
        time.sleep(0.1)


def window_manager_runs():
    try:
        return "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
    except subprocess.CalledProcessError:
        return False


def visible_windows(pid):
    try:
        return [int(w) for w in run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()]
    except subprocess.CalledProcessError:
        return []


def title(window):
    try:
        return run("xdotool", "getwindowname", str(window)).strip()
    except subprocess.CalledProcessError:
        return ""


def is_viewable(window):
    try:
        return "IsViewable" in run("xwininfo", "-id", str(window))
    except subprocess.CalledProcessError:
        return False


def stacking():
    """The client windows from bottom to top, as the window manager stacks them."""
    line = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(w.strip(), 16) for w in line.split("#", 1)[1].split(",")] if "#" in line else []


def transient_for(window):
    line = run("xprop", "-id", str(window), "WM_TRANSIENT_FOR")
    return int(line.split("#", 1)[1].strip(), 16) if "#" in line else None


def geometry(window):
    values = dict(l.split("=", 1) for l in run("xdotool", "getwindowgeometry", "--shell", str(window)).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def check_progress_in_front(progress, main, moment):
    order = stacking()
    if progress not in order or main not in order:
        raise Failure(f"{moment}: the window manager does not list both windows: {order}")
    if order.index(progress) < order.index(main):
        raise Failure(f"{moment}: the main window is stacked above the progress window")


def output_of(folder):
    """What the X server and the window manager wrote, for a failure's message."""
    parts = []
    for name in ("Xvfb", "openbox"):
        path = os.path.join(folder, name + ".log")
        text = open(path, errors="replace").read() if os.path.exists(path) else "(not started)\n"
        parts.append(f"--- output of {name} ---\n{text}")
    return "".join(parts)


def start_server(folder):
    """Starts Xvfb on the first free display, which the server takes itself (-displayfd), with
    a new cookie that only the clients of this test know. Gives the server's process and the
    display's name; raises Failure when the server does not come up."""
    authority = os.path.join(folder, "Xauthority")
    cookie = secrets.token_hex(16)
    # The server takes every cookie of its file, whatever display an entry names; the clients
    # look theirs up by the display, known once the server runs.
    run("xauth", "-q", "-f", authority, "add", ":0", ".", cookie)
    read_end, write_end = os.pipe()
    with open(os.path.join(folder, "Xvfb.log"), "w") as log:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-auth", authority, "-nolisten", "tcp",
                                   "-noreset", "-screen", "0", "1280x1024x24", "-fbdir", os.path.join(folder, "fb")],
                                  pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    os.close(write_end)
    number = b""
    try:
        end = time.monotonic() + START_DEADLINE
        while not number.endswith(b"\n"):
            left = end - time.monotonic()
            if left <= 0:
                raise Failure(f"Xvfb told no display within {START_DEADLINE} s")
            if select.select([read_end], [], [], left)[0]:
                part = os.read(read_end, 16)
                if not part:
                    raise Failure(f"Xvfb ended (exit code {server.wait()}) before it told its display")
                number += part
    except Failure:
        server.kill()
        server.wait()
        raise
    finally:
        os.close(read_end)
    display = ":" + number.decode().strip()
    run("xauth", "-q", "-f", authority, "add", display, ".", cookie)
    os.environ.update(DISPLAY=display, XAUTHORITY=authority)
    return server, display


def on_display(probe_program, writer, folder):
    project = os.path.join(folder, "Large.vtrf")
    run(writer, project, str(FORMS), timeout=600)
    os.mkdir(os.path.join(folder, "work"), 0o700)
    out = os.path.join(folder, "probe-state")
    release = os.path.join(folder, "release")
    input_made = os.path.join(folder, "input-made")

    with open(os.path.join(folder, "openbox.log"), "w") as log:
        window_manager = subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL, stdout=log,
                                          stderr=subprocess.STDOUT)
    probe = None
    try:
        wait_for("window manager", window_manager_runs, START_DEADLINE, window_manager, "the window manager")
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", VORLAIN_PROBE="state-after-work",
                           VORLAIN_PROBE_OUT=out, VORLAIN_PROBE_RELEASE=release,
                           VORLAIN_PROBE_INPUT_MADE=input_made,
                           VORLAIN_SETTINGS=os.path.join(folder, "settings.ini"),
                           VORLAIN_TEST_UI_LOG=os.path.join(folder, "ui.log"), TMP=os.path.join(folder, "work"),
                           # Qt's own allocations on X (its D-Bus link) live until the process
                           # ends; they are no finding of this test.
                           ASAN_OPTIONS="detect_leaks=0")
        probe = subprocess.Popen([probe_program, project, "/NS"], env=environment)

        def progress_shown():
            return [w for w in visible_windows(probe.pid) if title(w) == PROGRESS_TITLE]

        wait_for("the probe's hold of the work", lambda: os.path.exists(out + ".held"), START_DEADLINE, probe)
        progress = wait_for("progress window", progress_shown, START_DEADLINE, probe)[0]
        others = [w for w in visible_windows(probe.pid) if w != progress]
        if len(others) != 1:
            raise Failure(f"expected the main window beside the progress window, found {others}")
        main = others[0]
        if transient_for(progress) != main:
            raise Failure("the progress window is not owned by the main window (WM_TRANSIENT_FOR)")
        check_progress_in_front(progress, main, "when the work began")

        # A click on the tree, left in the window, below the middle: a form's node once the
        # tree is built.
        x, y, width, height = geometry(main)
        run("xdotool", "mousemove", "--sync", str(x + 100), str(y + height * 11 // 20), "click", "1")
        time.sleep(0.2)
        check_progress_in_front(progress, main, "after a click on the main window")
        shots = os.environ.get("VORLAIN_TEST_SCREENSHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            shutil.copyfile(os.path.join(folder, "fb", "Xvfb_screen0"),
                            os.path.join(shots, "AfterClickOnMainWindow.xwd"))
        wait_for("main window focused by the click",
                 lambda: run("xdotool", "getactivewindow").strip() == str(main), START_DEADLINE, probe)
        run("xdotool", "key", "--delay", "20", "Down", "Down", "x", "Return")
        run("xdotool", "key", "alt+F4")
        # The work is held still: the progress window shows until the test lets the work go on.
        if not is_viewable(progress):
            raise Failure("the progress window went away under the test's input while the work went on")
        check_progress_in_front(progress, main, "after keys and Alt+F4")
        open(input_made, "w").close()

        wait_for("state after the work", lambda: os.path.exists(out) and os.path.getsize(out) > 0, WORK_DEADLINE,
                 probe)
        with open(out) as f:
            state = dict(line.split(" ", 1) for line in f.read().splitlines())
        if state.get("selected") != "0":
            raise Failure(f"input made during the work selected node {state.get('selected')} afterwards")
        if state.get("modified") != "no":
            raise Failure("input made during the work modified the project afterwards")
        if is_viewable(progress):
            raise Failure("the progress window still shows after the work")

        open(release, "w").close()
        code = probe.wait(timeout=END_DEADLINE)
        if code != 0:
            raise Failure(f"the tool ended with exit code {code}")
        return 0
    finally:
        if probe is not None and probe.poll() is None:
            probe.kill()
            probe.wait()
        window_manager.terminate()
        window_manager.wait()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("SKIPPED: missing " + ", ".join(missing), file=sys.stderr)
        return SKIP
    with tempfile.TemporaryDirectory(prefix="vorlain-x-") as folder:
        os.mkdir(os.path.join(folder, "fb"))
        server = None
        try:
            server, display = start_server(folder)
            print(f"Xvfb on {display}", file=sys.stderr)
            return on_display(sys.argv[1], sys.argv[2], folder)
        except Failure as e:
            print(f"FAILED: {e}\n{output_of(folder)}", file=sys.stderr)
            return 1
        finally:
            if server is not None:
                server.terminate()
                server.wait()


if __name__ == "__main__":
    sys.exit(main())
