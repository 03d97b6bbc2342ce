"""Helpers for the tests of an installed game: running its launcher headless until the game is in
its main menu, read-only mounts in a mount namespace of the test's own, snapshots of folders, and
reading the user guide's page and the menu entry's actions."""

import html.parser
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

NAMESPACE_MARK = "QUINDLE_TEST_OWN_MOUNTS"
MOUNT_REFUSED = "mounting is refused here"
_mounted = []


def enter_own_mount_namespace():
    """Re-runs this script in a mount namespace of its own, so that its mounts vanish with it."""
    global MOUNT_REFUSED
    if os.environ.get(NAMESPACE_MARK) == "1":
        return
    probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        MOUNT_REFUSED = "no mount namespace: " + (probe.stderr.strip() or "unshare failed")
        print("note: folders cannot be made read-only here (%s)" % MOUNT_REFUSED, file=sys.stderr)
        return
    os.environ[NAMESPACE_MARK] = "1"
    sys.stdout.flush()
    os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", sys.executable] + sys.argv)


def mount_read_only(path):
    """Makes path read-only, for root too. False when mounting is refused."""
    global MOUNT_REFUSED
    if os.environ.get(NAMESPACE_MARK) != "1":
        return False
    for command in (["mount", "--bind", path, path], ["mount", "-o", "remount,bind,ro", path]):
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            MOUNT_REFUSED = "mount refused: " + done.stderr.strip()
            if command[1] != "--bind":
                subprocess.run(["umount", path])
            return False
    _mounted.append(path)
    return True


def unmount_all():
    while _mounted:
        subprocess.run(["umount", "-l", _mounted.pop()])


def environment(home, **variables):
    """A player's environment: headless SDL, this HOME, none of the variables the launcher reads."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("XDG_DATA_HOME", "SDL12COMPAT_WINDOW_SCALING", "SDL12COMPAT_SCALE_METHOD",
                          "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", NAMESPACE_MARK)}
    env.update(HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.update(variables)
    return env


def snapshot(top):
    """Every entry below top with its kind, size, time and link target."""
    entries = {}
    for folder, subfolders, files in os.walk(top):
        for name in subfolders + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            target = os.readlink(path) if os.path.islink(path) else None
            entries[os.path.relpath(path, top)] = (status.st_mode, status.st_size, status.st_mtime_ns, target)
    return entries


class Played:
    status = None
    stderr = ""
    cwd = None
    env = {}


def _identity(path):
    try:
        status = os.stat(path)
        return status.st_ino, status.st_mtime_ns
    except FileNotFoundError:
        return None


def play(command, env, timeout=30, until=None, while_running=None):
    """Runs the launcher until the game has started (by default: it writes its high-score table back
    at every start; or once until(stderr so far) holds), notes where it runs and with what
    environment, calls while_running(), then ends it as a desktop would (SIGTERM, which SDL turns
    into the window's close) and waits for its exit."""
    player = env["XDG_DATA_HOME"] if "XDG_DATA_HOME" in env else os.path.join(env["HOME"], ".local", "share")
    scores = os.path.join(player, "quindle", "quindle", "scores.dat")
    before = _identity(scores)
    if until is None:
        until = lambda said: _identity(scores) not in (before, None)  # noqa: E731
    with tempfile.TemporaryFile(mode="w+") as errors:
        process = subprocess.Popen(command if isinstance(command, list) else [command], env=env,
                                   stdout=subprocess.DEVNULL, stderr=errors, text=True)

        def said():
            errors.seek(0)
            return errors.read()

        played = Played()
        deadline = time.monotonic() + timeout
        try:
            while not until(said()):
                if process.poll() is not None or time.monotonic() > deadline:
                    raise AssertionError("the game did not start: status %s, %s" % (process.poll(), said()))
                time.sleep(0.02)
            played.cwd = os.readlink("/proc/%d/cwd" % process.pid)
            with open("/proc/%d/environ" % process.pid, "rb") as f:
                pairs = [item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item]
            played.env = {key.decode(): value.decode() for key, value in pairs}
            if while_running is not None:
                while_running()
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=timeout)
            played.status = process.returncode
            played.stderr = said()
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    return played


class _PageLinks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links = []
        self.title = None
        self._in_title = False

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "img":
            self.links.append(attributes.get("src"))
        elif tag == "a" and not attributes.get("href", "#").startswith("#"):
            self.links.append(attributes["href"])
        elif tag in ("link", "script") and (attributes.get("href") or attributes.get("src")):
            self.links.append(attributes.get("href") or attributes.get("src"))
        self._in_title = tag == "title"

    def handle_data(self, data):
        if self._in_title:
            self.title = data

    def handle_endtag(self, tag):
        self._in_title = False


def guide_page(path):
    """The user guide's title and everything it names outside itself: its pictures, links and
    stylesheets, as written in the page."""
    page = _PageLinks()
    with open(path, encoding="utf-8") as f:
        page.feed(f.read())
    return page.title, page.links


def menu_action_command(entry, action):
    """The command line of a menu entry's action, read as a desktop reads it: the Exec value
    unescaped, then split into arguments (double quotes keep an argument whole, and inside them a
    backslash makes the next ", `, $ or \\ literal), then each %% made %."""
    group = None
    command = None
    with open(entry, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                group = line.strip()
            elif group == "[Desktop Action %s]" % action and line.split("=", 1)[0].strip() == "Exec":
                command = line.split("=", 1)[1].strip()
    if command is None:
        raise AssertionError("%s has no action %s with a command" % (entry, action))
    value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)),
                   command)
    arguments = []
    current = None
    quoted = False
    characters = iter(value)
    for character in characters:
        if quoted:
            if character == "\\":
                character = next(characters)
            elif character == '"':
                quoted = False
                continue
            current += character
        elif character == '"':
            quoted = True
            current = current or ""
        elif character in " \t":
            if current is not None:
                arguments.append(current)
            current = None
        else:
            current = (current or "") + character
    if current is not None:
        arguments.append(current)
    if quoted or any("%" in argument.replace("%%", "") for argument in arguments):
        raise AssertionError("the action's command is not a plain command line: %r" % command)
    return [argument.replace("%%", "%") for argument in arguments]
