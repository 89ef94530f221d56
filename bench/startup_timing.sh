#!/usr/bin/env bash
# How soon the windowed game shows its menu and takes input, measured from outside the way a
# player sees it: the game runs in a window under Xvfb and the screen is grabbed every 100 ms
# (--interval).
#
#   bench/startup_timing.sh [--build DIR] [--runs N] [--interval S] [--keep-grabs DIR]
#
#   first frame      launch to the first grab that is not black (half of a 16 x 9 grid of
#                    points lit): the first frame of the menu scene. Target 0.45 s.
#   menu input       launch to the first grab with the bottom bar on screen (the orange Career
#                    button, sampled at four points inside it): the cover is over and the menu
#                    takes input. Target 1 s.
#   race to menu     from leaving a free ride in Location1 (`--play Location1 freeride`: the
#                    city is reached once its HUD is on screen and has run a second more;
#                    Escape opens the pause panel, Tab walks the focus to Menu as a player sees
#                    it, Enter presses it) to the first grab with the bottom bar on screen.
#                    Target 0.6 s.
#
# Each measurement runs --runs times (5 by default), each in a fresh X server (xvfb-run -a,
# 1280x720x24, black root) with fresh --data-dir and --config-dir folders, and the script
# prints the median, lowest and highest. A figure is the start time of the grab that first
# showed the state, so it is up to one grab interval (plus the grab's own duration, printed
# too) late. --interval S grabs every S seconds instead (0.02 gives finer figures; a grab of
# the whole screen takes some 20 ms here). --keep-grabs DIR keeps the grabs that decided each
# figure, as XWD files (netpbm's xwdtopnm reads them).
#
# Needs xvfb-run and xauth (Debian: xvfb, xauth), xwd (x11-apps), xdotool (xdotool) and
# python3 (its standard library reads the grabs). Not part of `make test`: it measures time on
# a shared machine. The build directory defaults to build/ (the one `make` uses).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
runs=5
interval=0.1
keep=""

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --interval) interval="$2"; shift 2 ;;
        --keep-grabs) mkdir -p "$2"; keep="$(cd "$2" && pwd)"; shift 2 ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "startup_timing.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done

case "$runs" in ''|*[!0-9]*|0) echo "startup_timing.sh: --runs needs a whole number from 1" >&2; exit 2 ;; esac
case "$interval" in ''|*[!0-9.]*|*.*.*) echo "startup_timing.sh: --interval needs seconds, like 0.1" >&2; exit 2 ;; esac
game="$build/app/zarvic"
[ -x "$game" ] || { echo "startup_timing.sh: no game at $game (build first, or pass --build DIR)" >&2; exit 1; }
missing=""
for pair in xvfb-run:xvfb xauth:xauth Xvfb:xvfb xwd:x11-apps xdotool:xdotool python3:python3; do
    command -v "${pair%%:*}" >/dev/null && continue
    case " $missing " in *" ${pair#*:} "*) ;; *) missing="$missing ${pair#*:}" ;; esac
done
if [ -n "$missing" ]; then
    echo "startup_timing.sh: missing tools; install them with: apt-get install$missing" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The driver: launches the game, grabs the screen, reads a few pixels of each grab and presses
# keys. It runs inside the X server that xvfb-run starts for it, and ends the game it started.
cat >"$work/driver.py" <<'PY'
import os, signal, struct, subprocess, sys, time

mode, game, folder, keep = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
INTERVAL = float(sys.argv[5])

def read_xwd(data):
    """The pixel reader of one XWD grab (32 bits a pixel, true colour)."""
    h = struct.unpack(">25I", data[:100])
    header_size, width, height = h[0], h[4], h[5]
    byte_order, bpp, stride = h[7], h[11], h[12]
    masks = h[14:17]
    ncolors = h[19]
    if bpp != 32:
        raise SystemExit("startup_timing: grabs of %d bits a pixel are not read" % bpp)
    start = header_size + 12 * ncolors
    order = "little" if byte_order == 0 else "big"
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def pixel(x, y):
        o = start + y * stride + 4 * x
        v = int.from_bytes(data[o:o + 4], order)
        return tuple((v & m) >> s for m, s in zip(masks, shifts))
    return width, height, pixel

class Grabber:
    def __init__(self):
        self.durations = []
        self.count = 0
        self.next = time.monotonic()

    def grab(self):
        """Waits for the next tick, grabs; returns (start time, pixel reader, raw)."""
        now = time.monotonic()
        if now < self.next:
            time.sleep(self.next - now)
        t = time.monotonic()
        self.next = max(self.next + INTERVAL, t)
        raw = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
        self.durations.append(time.monotonic() - t)
        self.count += 1
        return t, read_xwd(raw), raw

def not_black(img):
    w, h, px = img
    points = [(w * (i + 0.5) / 16, h * (j + 0.5) / 9) for i in range(16) for j in range(9)]
    lit = sum(1 for x, y in points if sum(px(int(x), int(y))) > 40)
    return lit * 2 >= len(points)

def scaled(img, x, y):
    w, h, _ = img
    return int(x * w / 1280), int(y * h / 720)

def at(img, points, test):
    _, _, px = img
    return all(test(px(*scaled(img, x, y))) for x, y in points)

def orange(c):
    r, g, b = c
    return r >= 200 and 70 <= g <= 180 and b <= 90
def green(c):
    r, g, b = c
    return g >= 140 and g - r >= 60
def blue(c):
    r, g, b = c
    return b >= 130 and b - r >= 70
def white(c):
    return min(c) >= 220
def light(c):
    return min(c) >= 100

# Inside the Career button's body at 1280x720, clear of its icon and title, and inside it
# through the slide's overshoot too: the bar is in place.
def bottom_bar(img):
    return at(img, [(340, 640), (520, 640), (340, 660), (520, 660)], orange)
# The city's HUD: the pause button's white bars on its blue disc.
def city_hud(img):
    return at(img, [(56, 62), (72, 62)], white) and at(img, [(38, 62), (90, 62)], blue)
# The pause panel: Continue's green and Menu's blue, at both ends of each.
def pause_panel(img):
    return at(img, [(520, 305), (760, 350)], green) and at(img, [(520, 495), (760, 540)], blue)
# The focus ring round the Menu button, on its left edge and below it.
def menu_focused(img):
    return at(img, [(462, 517), (640, 560)], light)

def keep_grab(name, raw):
    if keep:
        with open(os.path.join(keep, name + ".xwd"), "wb") as f:
            f.write(raw)

def key(name):
    subprocess.run(["xdotool", "key", name], check=True)

def fail(why, proc):
    print("error=" + why.replace(" ", "_"))
    stop(proc)
    sys.exit(0)

def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()

args = [game, "--data-dir", os.path.join(folder, "data"), "--config-dir", os.path.join(folder, "config")]
if mode == "race":
    args += ["--play", "Location1", "freeride"]
log = open(os.path.join(folder, "log"), "w")
grabber = Grabber()
launch = time.monotonic()
proc = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT)
try:
    def until(test, limit, what):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                fail("the game ended before " + what, proc)
            t, img, raw = grabber.grab()
            if test(img):
                return t, img, raw
        fail("no " + what + " within %g s" % limit, proc)

    if mode == "menu":
        t, img, raw = until(not_black, 30, "first frame")
        keep_grab("first_frame", raw)
        first = t - launch
        if bottom_bar(img):
            t2 = t
        else:
            t2, img, raw = until(bottom_bar, 30, "bottom bar")
        keep_grab("menu_input", raw)
        result = "first_frame=%.3f menu_input=%.3f" % (first, t2 - launch)
    else:
        until(city_hud, 60, "city HUD")
        time.sleep(1.0)
        key("Escape")
        until(pause_panel, 5, "pause panel")
        for _ in range(8):
            key("Tab")
            time.sleep(0.05)
            _, img, raw = grabber.grab()
            if menu_focused(img):
                break
        else:
            fail("focus never reached the Menu button", proc)
        keep_grab("race_menu_focused", raw)
        leave = time.monotonic()
        key("Return")
        grabber.next = leave + INTERVAL
        t, img, raw = until(bottom_bar, 30, "bottom bar after the race")
        keep_grab("race_to_menu", raw)
        result = "race_to_menu=%.3f" % (t - leave)
    durations = sorted(grabber.durations)
    print(result + " grab_ms=%.0f grabs=%d" % (1000 * durations[len(durations) // 2], grabber.count))
finally:
    stop(proc)
    log.close()
PY

# One run of the driver in a fresh X server with fresh folders; prints its key=value line.
run_once() {
    local mode="$1" i="$2" dir out kept=""
    dir="$(mktemp -d "$work/run.XXXXXX")"
    [ -n "$keep" ] && { kept="$keep/$mode-$i"; mkdir -p "$kept"; }
    out="$(xvfb-run -a -s "-screen 0 1280x720x24 -br" python3 "$work/driver.py" "$mode" "$game" "$dir" "$kept" "$interval" 2>&1)" || true
    if ! grep -q '^[a-z_]*=' <<<"$out" || grep -q '^error=' <<<"$out"; then
        echo "startup_timing.sh: the $mode run $i failed:" >&2
        echo "$out" >&2
        tail -20 "$dir/log" >&2 2>/dev/null || true
        exit 1
    fi
    grep '=' <<<"$out" | tail -1
}

# The value of one key in a line of key=value pairs.
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

# Median, lowest and highest of figures in seconds.
summary() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1}
        END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
             printf "%.2f s  (%.2f .. %.2f)", m, v[1], v[NR]}'
}

first=() input=() race=() grabs=()
for ((i = 1; i <= runs; i++)); do
    line="$(run_once menu "$i")"
    first+=("$(field "$line" first_frame)")
    input+=("$(field "$line" menu_input)")
    grabs+=("$(field "$line" grab_ms)")
done
for ((i = 1; i <= runs; i++)); do
    line="$(run_once race "$i")"
    race+=("$(field "$line" race_to_menu)")
    grabs+=("$(field "$line" grab_ms)")
done

echo "Windowed under Xvfb (1280x720), screen grabbed every $interval s; median of $runs runs (lowest .. highest)"
printf '  %-30s %s   target 0.45 s\n' "launch to first menu frame" "$(summary "${first[@]}")"
printf '  %-30s %s   target 1 s\n' "launch to menu input" "$(summary "${input[@]}")"
printf '  %-30s %s   target 0.6 s\n' "leaving a race to menu input" "$(summary "${race[@]}")"
printf '  (a grab takes %s ms, median of the runs'"'"' medians; figures are grab start times)\n' \
    "$(printf '%s\n' "${grabs[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')"
