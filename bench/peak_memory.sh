#!/usr/bin/env bash
# Peak memory of the game: the menu and each city, windowed and headless.
#
#   bench/peak_memory.sh [--build DIR] [--runs N] [--frames N] [--city-frames N]
#                        [--flows "menu Location1 ..."] [--no-headless] [--no-windowed]
#                        [--split]
#
# Every flow runs --runs times (3 by default), each time with a fresh data and config folder
# in a temporary directory, and the script prints the median, lowest and highest peak
# resident set size (VmHWM, read as /usr/bin/time's maximum resident set size) in MiB:
#
#   floor       the game's window and frame loop with nothing in them (bench/tools/
#               window_floor): what the window system and the GL driver take on this machine
#   menu        the game started with no options, --frames N (300 by default)
#   LocationK   --play LocationK freeride --demo --frames N (600 by default): through the
#               menu and the loading scene into the city, then driving
#
# Windowed runs go under xvfb-run -a -s "-screen 0 1280x720x24", one fresh X server per run,
# so they measure whatever GL driver the machine has (Mesa's software rasterizer on a
# machine without a GPU). Headless runs (--headless: null renderer, no sound) show the
# game's own memory without any driver. --split adds, for one windowed run of each flow,
# where the resident pages are near the end of the run: the process's memory is sampled
# every 0.2 s from /proc/PID/smaps while it runs, and the last sample is summed by mapping
# (the GL driver's libraries, the System V shared memory the X server shows frames through,
# our heap and anonymous mappings).
#
# Needs xvfb-run and /usr/bin/time (Debian: xvfb, xauth, time). The build directory defaults
# to build/ (the one `make` uses); pass --build build-all for another.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
runs=3
frames=300
city_frames=600
flows="floor menu Location1 Location2 Location3 Location4"
windowed=1
headless=1
split=0

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --frames) frames="$2"; shift 2 ;;
        --city-frames) city_frames="$2"; shift 2 ;;
        --flows) flows="$2"; shift 2 ;;
        --no-headless) headless=0; shift ;;
        --no-windowed) windowed=0; shift ;;
        --split) split=1; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "peak_memory.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done

game="$build/app/zarvic"
floor="$build/bench/window_floor"
[ -x "$game" ] || { echo "peak_memory.sh: no game at $game (build first, or pass --build DIR)" >&2; exit 1; }
for tool in xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "peak_memory.sh: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")

# The command line of one flow (without --headless).
flow_command() {
    case "$1" in
        floor) echo "$floor --frames $frames" ;;
        menu) echo "$game --frames $frames" ;;
        *) echo "$game --play $1 freeride --demo --frames $city_frames" ;;
    esac
}

# One run; prints the peak resident set size in KiB.
peak_kib() {
    local flow="$1" mode="$2" dir cmd
    dir="$(mktemp -d "$work/run.XXXXXX")"
    cmd="$(flow_command "$flow")"
    [ "$flow" = floor ] || cmd="$cmd --data-dir $dir/data --config-dir $dir/config --seed 1"
    if [ "$mode" = headless ]; then
        # shellcheck disable=SC2086
        /usr/bin/time -f "%M" -o "$dir/peak" $cmd --headless >"$dir/log" 2>&1
    else
        # shellcheck disable=SC2086
        "${xvfb[@]}" /usr/bin/time -f "%M" -o "$dir/peak" $cmd >"$dir/log" 2>&1
    fi || { echo "peak_memory.sh: $flow ($mode) failed; its output:" >&2; tail -20 "$dir/log" >&2; exit 1; }
    tail -1 "$dir/peak"
}

# Median, lowest and highest of KiB figures, in MiB.
summary() {
    printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1 / 1024}
        END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
             printf "%7.1f MiB  (%.1f .. %.1f)", m, v[1], v[NR]}'
}

# Where the pages of one windowed run are near its end, summed by mapping.
split_run() {
    local flow="$1" dir cmd
    dir="$(mktemp -d "$work/split.XXXXXX")"
    cmd="$(flow_command "$flow")"
    [ "$flow" = floor ] || cmd="$cmd --data-dir $dir/data --config-dir $dir/config --seed 1"
    # shellcheck disable=SC2016
    "${xvfb[@]}" bash -c '
        '"$cmd"' >"'"$dir"'/log" 2>&1 &
        pid=$!
        while kill -0 "$pid" 2>/dev/null; do
            cat "/proc/$pid/smaps" >"'"$dir"'/next" 2>/dev/null && [ -s "'"$dir"'/next" ] &&
                mv "'"$dir"'/next" "'"$dir"'/smaps"
            sleep 0.2
        done
        wait "$pid"' || true
    [ -s "$dir/smaps" ] || { echo "    (no sample)"; return; }
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / {
            name = $6
            if (name == "") name = "[anon]"
            else if (name ~ /libLLVM|dri\/|libgallium|libGL|libglapi|libEGL|libdrm|libepoxy|libz3|libX|libxcb|libSDL/) name = "driver and window libraries"
            else if (name ~ /^\/SYSV/) name = "X shared memory (frames)"
            else if (name ~ /^\//) name = "other files (our program, libc, libstdc++, ...)"
        }
        /^Rss:/ { rss[name] += $2; total += $2 }
        END {
            for (n in rss) if (rss[n] >= 64) printf "    %7.1f MiB  %s\n", rss[n] / 1024, n
            printf "    %7.1f MiB  total resident at the last sample\n", total / 1024
        }' "$dir/smaps" | sort -rn
}

modes=()
[ "$windowed" = 1 ] && modes+=(windowed)
[ "$headless" = 1 ] && modes+=(headless)
echo "Peak memory (VmHWM), median of $runs runs; menu $frames frames, cities $city_frames frames"
for mode in "${modes[@]}"; do
    echo "$mode:"
    for flow in $flows; do
        [ "$flow" = floor ] && [ "$mode" = headless ] && continue
        [ "$flow" = floor ] && [ ! -x "$floor" ] && { echo "  floor: no $floor (build the bench folder)"; continue; }
        peaks=()
        for ((i = 0; i < runs; i++)); do peaks+=("$(peak_kib "$flow" "$mode")"); done
        printf '  %-10s %s\n' "$flow" "$(summary "${peaks[@]}")"
    done
done

if [ "$split" = 1 ]; then
    echo "Resident pages near the end of one windowed run, by mapping:"
    for flow in $flows; do
        [ "$flow" = floor ] && [ ! -x "$floor" ] && continue
        echo "  $flow:"
        split_run "$flow"
    done
fi
