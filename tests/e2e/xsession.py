# A private X display for the end-to-end test: Xvfb on a free display number, real keyboard and
# mouse input through the XTEST extension (xdotool), and window captures (xwd) read as game pixels.
import ctypes
import os
import select
import signal
import struct
import subprocess
import time
import zlib

XVFB = "/usr/bin/Xvfb"
XDOTOOL = "/usr/bin/xdotool"
XWD = "/usr/bin/xwd"
TOOLS = (XVFB, XDOTOOL, XWD)

GAME_WIDTH = 320
GAME_HEIGHT = 240


class E2EFailure(AssertionError):
    pass


def _end_with_parent():
    """Runs in each child before exec: the kernel sends it SIGTERM when the test process dies,
    even by SIGKILL (a CTest timeout), so no display or game outlives the test."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_child(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=_end_with_parent, **kwargs)


def stop_child(process, grace=5.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class VirtualDisplay:
    """Xvfb on whichever display number is free: -displayfd lets the server pick one and tell
    us, so parallel runs (and other users' displays) never collide."""

    def __init__(self, log_path, timeout=20.0):
        read_end, write_end = os.pipe()
        self.log = open(log_path, "wb")
        self.process = start_child(
            # A black root window: whatever else the game's window shows, the game drew.
            [XVFB, "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-br",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise E2EFailure(f"Xvfb did not report a display within {timeout:.0f} s "
                                     f"(see {log_path})")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise E2EFailure(f"Xvfb ended before it had a display (see {log_path})")
                number += chunk
        finally:
            os.close(read_end)
        self.name = ":" + number.decode().strip()

    def close(self):
        stop_child(self.process)
        self.log.close()


class Frame:
    """One capture of the game window. The window shows each game pixel as a square block of
    window pixels; `rgb` reads the middle of the block, so it sees the game's own pixel."""

    def __init__(self, xwd_bytes):
        header = struct.unpack(">25I", xwd_bytes[:100])
        header_size, depth, self.width, self.height = header[0], header[3], header[4], header[5]
        byte_order, bits_per_pixel, self.row_bytes, colour_count = (
            header[7], header[11], header[12], header[19])
        if depth != 24 or bits_per_pixel != 32 or byte_order != 0:
            raise E2EFailure(f"unexpected window format: depth {depth}, {bits_per_pixel} bits "
                             f"per pixel, byte order {byte_order}")
        self.scale = self.width // GAME_WIDTH
        if self.scale < 1 or self.height // GAME_HEIGHT != self.scale:
            raise E2EFailure(f"the window is {self.width} x {self.height}, not a multiple of "
                             f"{GAME_WIDTH} x {GAME_HEIGHT}")
        start = header_size + 12 * colour_count
        self.pixels = xwd_bytes[start:start + self.row_bytes * self.height]

    def rgb(self, x, y):
        half = self.scale // 2
        at = (self.scale * y + half) * self.row_bytes + (self.scale * x + half) * 4
        blue, green, red = self.pixels[at], self.pixels[at + 1], self.pixels[at + 2]
        return red, green, blue

    def ink(self, colour, x0, y0, x1, y1, tolerance=14):
        """The game pixels in the inclusive box whose colour is within `tolerance` of `colour`
        in every channel: the solid inside of text or a sprite, not its blended edges."""
        red, green, blue = colour
        found = set()
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                r, g, b = self.rgb(x, y)
                if abs(r - red) <= tolerance and abs(g - green) <= tolerance \
                        and abs(b - blue) <= tolerance:
                    found.add((x, y))
        return found

    def save_png(self, path):
        rows = []
        for y in range(self.height):
            line = self.pixels[y * self.row_bytes:y * self.row_bytes + 4 * self.width]
            rgb = bytearray(3 * self.width)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(b"\0" + bytes(rgb))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            # 8 bits a channel, RGB, no interlacing
            header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 6)))
            out.write(chunk(b"IEND", b""))


class GameWindow:
    """The game's window on the virtual display, reached only as a user reaches it: keys typed on
    the keyboard and clicks of the mouse, both through XTEST, and what the screen shows."""

    def __init__(self, display, window_id, scale):
        self.env = {"DISPLAY": display, "PATH": "/usr/bin:/bin"}
        self.id = window_id
        self.scale = scale
        # With no window manager, nothing gives the window the keyboard focus but us. The pointer
        # goes inside too, which is where a user's hand would be.
        self.xdotool("windowfocus", "--sync", self.id)
        self.xdotool("mousemove", "--window", self.id, "10", "10")

    def xdotool(self, *args):
        result = subprocess.run([XDOTOOL, *args], env=self.env, capture_output=True, timeout=20)
        if result.returncode != 0:
            raise E2EFailure(f"xdotool {' '.join(args)} failed: {result.stderr.decode().strip()}")
        return result.stdout.decode()

    def keys(self, *names):
        # The game takes one event per frame (30 a second); 80 ms between key strokes lets each
        # press and release arrive on frames of their own.
        self.xdotool("key", "--delay", "80", *names)

    def click(self, game_x, game_y):
        # Window pixels: the middle of the block that shows game pixel (game_x, game_y).
        x = self.scale * game_x + self.scale // 2
        y = self.scale * game_y + self.scale // 2
        self.xdotool("mousemove", "--window", self.id, str(x), str(y))
        self.xdotool("click", "1")

    def capture(self):
        result = subprocess.run([XWD, "-id", self.id, "-silent"], env=self.env,
                                capture_output=True, timeout=20)
        if result.returncode != 0:
            raise E2EFailure(f"xwd could not capture the window: {result.stderr.decode().strip()}")
        return Frame(result.stdout)


def find_window(display, title, timeout, still_running):
    """Polls the display until a window with exactly this title is mapped; returns its id."""
    env = {"DISPLAY": display, "PATH": "/usr/bin:/bin"}
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        still_running()
        result = subprocess.run([XDOTOOL, "search", "--onlyvisible", "--name", f"^{title}$"],
                                env=env, capture_output=True, timeout=20)
        ids = result.stdout.decode().split()
        if ids:
            return ids[0]
        time.sleep(0.05)
    raise E2EFailure(f'no window titled "{title}" appeared within {timeout:.0f} s')
