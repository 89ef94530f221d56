#!/usr/bin/env python3
"""Plays the first career mission of city 1 in a real window with keyboard events only.

No autopilot: the script holds the throttle and steers with the arrow keys towards the route
drawn on the road (the cyan chevrons ahead of the car), reading the screen as a player would,
until the game's log shows the second leg's route (the first checkpoint reached) or the time
runs out. Needs xvfb-run, xdotool, xwd and xwdtopnm (packages xvfb, xdotool, x11-apps, netpbm).

    tools/playtest/keyboard_first_checkpoint.py [--build build] [--timeout 60]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

W, H = 1280, 720


def grab(env):
    xwd = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True, check=True).stdout
    ppm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True, check=True).stdout
    # P6\n<w> <h>\n<max>\n<data>
    parts = ppm.split(b"\n", 3)
    return parts[3]


def route_centre(pixels):
    """The mean x of the route's cyan pixels in a band ahead of the car, or None."""
    xs = []
    for y in range(250, 360, 3):
        row = y * W * 3
        for x in range(200, W - 200, 3):
            i = row + x * 3
            r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
            if b > 170 and g > 150 and r < 140 and b - r > 70:
                xs.append(x)
    return sum(xs) / len(xs) if len(xs) > 8 else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--timeout", type=float, default=60.0)
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "xwd", "xwdtopnm"):
        if not shutil.which(tool):
            sys.exit(f"missing {tool}: apt-get install xvfb xdotool x11-apps netpbm")
    game = os.path.join(args.build, "app", "zarvic")
    data = tempfile.mkdtemp(prefix="zarvic-play-")
    display = ":93"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{W}x{H}x24"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display)
    time.sleep(1.0)
    log_path = os.path.join(data, "game.log")
    log = open(log_path, "w")
    proc = subprocess.Popen([game, "--play", "Location1", "career", "0", "--data-dir", os.path.join(data, "d"),
                             "--config-dir", os.path.join(data, "c")], env=env, stdout=log, stderr=log)
    key = lambda *a: subprocess.run(["xdotool", *a], env=env, check=False)
    reached = False

    def after_start():
        # The log after the race's start line ("S=..."): the next route found means the first
        # checkpoint was reached.
        text = open(log_path).read()
        at = text.find("S=")
        return None if at < 0 else text[at:]

    try:
        started = time.time()
        while time.time() - started < 40 and after_start() is None:
            time.sleep(0.1)
        key("keydown", "Up")
        steering = None
        start = time.time()
        while time.time() - start < args.timeout:
            tail = after_start()
            if tail is not None and "Path is found!" in tail:
                reached = True
                break
            cx = route_centre(grab(env))
            want = None
            if cx is not None:
                error = (cx - W / 2) / (W / 2)
                want = "Right" if error > 0.06 else "Left" if error < -0.06 else None
            if want != steering:
                if steering:
                    key("keyup", steering)
                if want:
                    key("keydown", want)
                steering = want
            time.sleep(0.03)
        if steering:
            key("keyup", steering)
        key("keyup", "Up")
        elapsed = time.time() - start
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
        xvfb.terminate()
        xvfb.wait()
        log.close()
    if reached:
        print(f"first checkpoint reached by keyboard after {elapsed:.1f} s of driving")
        shutil.rmtree(data, ignore_errors=True)
        return 0
    print(f"the first checkpoint was not reached in {args.timeout:.0f} s; the game's log is in {log_path}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
