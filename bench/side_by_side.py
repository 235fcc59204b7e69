#!/usr/bin/env python3
"""The game side by side with a bare SDL2 program of our own, in one interleaved run.

    cmake --preset release && cmake --build --preset release
    python3 bench/side_by_side.py [--build build/release] [--rounds 5] [--display :46]

Without DISPLAY (or with --display) it starts its own Xvfb. The bench stays connected to the
display for the whole run, as a desktop's own clients do: a test server resets itself whenever
its last client leaves, and a program that starts just then waits for the reset inside its
first request to the server (20-50 ms here), a wait no player's desktop has and one that fell
on whichever program happened to follow a quick exit. Each round runs the game and the
bare program in turn (the order alternates), so the ratios compare runs made under the same
load; the medians of the rounds are printed with each round's ratio, then the game's own
figures against their goals:

  first frame      the real game's scene 0, launch to first present (goal: at most 0.072 s,
                   half the reference first frame)
  empty window     the first frame of the bare program drawing nothing (SPRITE_DIR "-"), run
                   beside the real game in every round: the floor any window pays here. The
                   goal above, measured where an empty SDL2 window took 0.023 s, is 3.1 times
                   that floor, which is checked against this machine's floor too
  frame            median and 95th percentile of 200 PNG sprites and 20 labels moving
  memory           peak resident memory of the sprite run
  scene switch     the worst frame of the three after each scene switch (goal: at most 50 ms),
                   each scene reached as the game reaches it (the menu from the splash, the
                   others through the loading scene, which reads and lays out the next one
                   while it shows), once the first run has filled the raster cache; the first
                   run's (an empty cache) is shown too, and beside it the older proxy: every
                   scene switched to directly, nothing read ahead, from an empty cache too
  idle             CPU share of the real game's main menu left alone over --idle-seconds (15),
                   and in each third of that time (goal: under 2% of a core); beside it the
                   same with every refresh shown (SHAADI_CALM=off), for what calm frames save
  one-slot change  a frame that redraws one changed slot of the dress-up scene against a full
                   redraw of it (goal: at most 0.25)
  whole match      bench/match_bench: a bridal match headless from the process's start to its
                   exit (goal: at most 70 ms)
"""
import argparse
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(command, env):
    env = dict(env)
    env["SHAADI_BENCH_LAUNCH_NS"] = str(time.monotonic_ns())
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
    figures = {}
    for line in done.stdout.splitlines():
        parts = line.split()
        # A slow frame after a switch, with where its time went.
        if "slow_switch_frame" in line:
            print(f"  {os.path.basename(command[0])} {' '.join(command[1:2])}: {line}",
                  file=sys.stderr)
        if len(parts) == 2:
            try:
                figures[parts[0]] = float(parts[1])
            except ValueError:
                pass
    return figures


def hold_display(display):
    """A connection to the X server kept open for the run (None if the server wants an
    authorisation this cannot give: the runs then go as before, with the server's resets)."""
    m = re.fullmatch(r":(\d+)(\.\d+)?", display)
    if not m:
        return None
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.settimeout(5)
        s.connect(f"/tmp/.X11-unix/X{m.group(1)}")
        # The connection setup: little-endian, protocol 11.0, no authorisation.
        s.sendall(b"l\0\x0b\0\0\0\0\0\0\0\0\0")
        reply = s.recv(8)
        if reply[:1] == b"\x01":
            return s
    except OSError:
        pass
    s.close()
    return None


def font():
    for d in [os.environ.get("SHAADI_FONT_DIR", ""), "/usr/share/fonts/truetype/dejavu",
              "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"]:
        f = os.path.join(d, "DejaVuSans.ttf")
        if d and os.path.isfile(f):
            return f
    sys.exit("DejaVuSans.ttf not found (set SHAADI_FONT_DIR)")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def task_cpu_ns(pid):
    """CPU time of each live thread of the process, in nanoseconds, by thread id."""
    times = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                times[tid] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return times


def idle_share(shaadi, env, settle, seconds, windows=3):
    """The share of a core the game's main menu takes while nobody touches it: consent was given
    in an earlier run, and no app-open ad comes to greet the returning player. Returns the share
    over the whole sample (in clock ticks, which count threads that ended too) and the share in
    each of `windows` equal parts of it (in nanoseconds, from the threads that lived through
    the part)."""
    data = tempfile.mkdtemp(prefix="shaadi-idle-")
    script = os.path.join(data, "consent.play")
    with open(script, "w") as f:
        f.write("press Splash.Accept\nwait-scene 1 30\n")
    subprocess.run([shaadi, "--headless", "--data-dir", data, "--script", script], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(os.path.join(ROOT, "assets", "ads.json")) as f:
        ads = json.load(f)
    ads["formats"]["app-open"]["fillRate"] = 0
    ads_file = os.path.join(data, "ads.json")
    with open(ads_file, "w") as f:
        json.dump(ads, f)
    game = subprocess.Popen([shaadi, "--data-dir", data, "--ads", ads_file], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)  # the splash fills its bar and moves on to the main menu
        hz = os.sysconf("SC_CLK_TCK")
        t0, c0 = time.monotonic(), cpu_ticks(game.pid)
        parts = []
        for _ in range(windows):
            w0, n0 = time.monotonic_ns(), task_cpu_ns(game.pid)
            time.sleep(seconds / windows)
            w1, n1 = time.monotonic_ns(), task_cpu_ns(game.pid)
            spent = sum(n1[t] - n0[t] for t in n1 if t in n0)
            parts.append(spent / (w1 - w0))
        t1, c1 = time.monotonic(), cpu_ticks(game.pid)
        return (c1 - c0) / hz / (t1 - t0), parts
    finally:
        game.send_signal(signal.SIGTERM)
        game.wait(timeout=30)
        shutil.rmtree(data, ignore_errors=True)


def whole_match_ms(match_bench, env):
    """The whole-match bench's time per match in milliseconds, or None without it."""
    if not os.path.isfile(match_bench):
        return None
    done = subprocess.run([match_bench, "--benchmark_format=json"], env=env, capture_output=True,
                          text=True, timeout=600)
    if done.returncode != 0:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for b in json.loads(done.stdout).get("benchmarks", []):
        return b["real_time"] * scale.get(b.get("time_unit", "ns"), 1e-6)
    return None


def median_of(rounds, key):
    values = [r[key] for r in rounds if key in r]
    return statistics.median(values) if values else float("nan")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--frames", type=int, default=300)
    ap.add_argument("--display", help="an X display to use; one of our own is started otherwise")
    ap.add_argument("--idle-seconds", type=float, default=15)
    args = ap.parse_args()

    game = os.path.join(args.build, "bench/side_by_side_game")
    bare = os.path.join(args.build, "bench/bare_sdl_frame")
    shaadi = os.path.join(args.build, "shaadi")
    for f in (game, bare, shaadi):
        if not os.path.isfile(f):
            sys.exit(f"{f} is missing: build the release preset first")

    env = dict(os.environ)
    xvfb = None
    if args.display or not env.get("DISPLAY"):
        display = args.display or ":46"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1080x1920x24", "-nolisten",
                                 "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        env["DISPLAY"] = display
    held = hold_display(env["DISPLAY"])
    # No sound card here; the game finds that out as it would on a player's machine.
    work = tempfile.mkdtemp(prefix="shaadi-side-by-side-")
    env["XDG_CACHE_HOME"] = os.path.join(work, "cache")
    try:
        run([game, "--prepare", work], env)
        # The first run ever rasterises every sprite; later runs load them from the cache.
        cold = run([game, "--game"], env)
        direct_env = dict(env, XDG_CACHE_HOME=os.path.join(work, "cache-direct"))
        cold_direct = run([game, "--game-direct"], direct_env)
        sprites = os.path.join(work, "sprites")
        rounds = []
        for r in range(args.rounds):
            pair = {}
            order = [("game", [game, "--sprites", work, str(args.frames)]),
                     ("bare", [bare, sprites, font(), str(args.frames)])]
            if r % 2:
                order.reverse()
            for name, command in order:
                pair[name] = run(command, env)
            # The real game and the empty window next to each other, in turn first.
            last = [("real", [game, "--game"]), ("empty", [bare, "-", "-", str(args.frames)])]
            if r % 2:
                last.reverse()
            for name, command in last:
                pair[name] = run(command, env)
            rounds.append(pair)

        print(f"side by side, {args.rounds} interleaved rounds, {args.frames} frames each, "
              f"renderer: software, display {env['DISPLAY']}"
              + (" (held open by the bench)" if held else
                 " (not held open: the server may reset between runs)"))
        print(f"{'figure':<28}{'game':>10}{'bare':>10}{'ratio':>8}   ratio by round")
        for key, label in [("median_ms", "frame median (ms)"), ("p95_ms", "frame p95 (ms)"),
                           ("rss_mb", "peak memory (MB)"),
                           ("first_frame_s", "first frame, sprites (s)")]:
            ratios = [p["game"][key] / p["bare"][key] for p in rounds if p["bare"].get(key)]
            g = median_of([p["game"] for p in rounds], key)
            b = median_of([p["bare"] for p in rounds], key)
            print(f"{label:<28}{g:>10.3f}{b:>10.3f}{statistics.median(ratios):>8.2f}   "
                  + " ".join(f"{x:.2f}" for x in ratios))
        real = [p["real"] for p in rounds]
        bares = [p["bare"] for p in rounds]
        ff = [x["first_frame_s"] for x in real]
        ffb = [x["first_frame_s"] for x in bares]
        print(f"{'first frame, scene 0 (s)':<28}{statistics.median(ff):>10.3f}"
              f"{statistics.median(ffb):>10.3f}"
              f"{statistics.median([a / b for a, b in zip(ff, ffb)]):>8.2f}   "
              + " ".join(f"{x:.3f}" for x in ff))
        ffe = [p["empty"]["first_frame_s"] for p in rounds]
        over_empty = [a / b for a, b in zip(ff, ffe)]
        print(f"{'first frame, scene 0 / empty':<28}{statistics.median(ff):>10.3f}"
              f"{statistics.median(ffe):>10.3f}{statistics.median(over_empty):>8.2f}   "
              + " ".join(f"{x:.2f}" for x in over_empty))
        sw = [x["switch_worst_ms"] for x in real]
        swb = [x["switch_worst_ms"] for x in bares]
        print(f"{'scene switch worst (ms)':<28}{statistics.median(sw):>10.1f}"
              f"{statistics.median(swb):>10.1f}"
              f"{statistics.median([a / b for a, b in zip(sw, swb)]):>8.2f}   "
              + " ".join(f"{x:.1f}" for x in sw))
        per_scene = sorted(k for k in real[0] if k.startswith("switch_ms_"))
        print("  worst frame after switching to scene: " + ", ".join(
            f"{k[len('switch_ms_'):]}: {median_of(real, k):.1f} ms" for k in per_scene))
        slot = [x["slot_vs_full"] for x in real if "slot_vs_full" in x]

        idle, idle_parts = idle_share(shaadi, env, settle=16, seconds=args.idle_seconds)
        every_refresh, _ = idle_share(shaadi, dict(env, SHAADI_CALM="off"), settle=16,
                                      seconds=args.idle_seconds)
        match_ms = whole_match_ms(os.path.join(args.build, "bench/match_bench"), env)
        print("goals:")
        print(f"  first frame of scene 0 every round {max(ff):.3f} s (worst round), goal <= 0.072 s:"
              f" {'met' if max(ff) <= 0.072 else 'NOT met'}")
        print(f"  first frame of scene 0 against an empty SDL2 window every round "
              f"{max(over_empty):.2f}x (worst round; empty window {statistics.median(ffe):.3f} s), "
              f"goal <= 3.1x: {'met' if max(over_empty) <= 3.1 else 'NOT met'}")
        print(f"  worst scene-switch frame {max(sw):.1f} ms (worst round, raster cache filled), "
              f"goal <= 50 ms: {'met' if max(sw) <= 50 else 'NOT met'}; the very first run, "
              f"empty cache: {cold['switch_worst_ms']:.1f} ms (scene "
              f"{cold['switch_worst_scene']:.0f}), goal <= 50 ms: "
              f"{'met' if cold['switch_worst_ms'] <= 50 else 'NOT met'}; switched to directly, "
              f"empty cache: {cold_direct['direct_switch_worst_ms']:.1f} ms (scene "
              f"{cold_direct['direct_switch_worst_scene']:.0f})")
        print(f"  idle main menu {idle * 100:.2f}% of a core over {args.idle_seconds:g} s "
              f"(by thirds: {' '.join(f'{x * 100:.2f}%' for x in idle_parts)}), goal < 2%: "
              f"{'met' if idle < 0.02 else 'NOT met'}; with every refresh shown "
              f"(SHAADI_CALM=off): {every_refresh * 100:.2f}%")
        drawn = [x["headless_slot_vs_full"] for x in real if "headless_slot_vs_full" in x]
        if slot:
            print(f"  one-slot change / full redraw of the dress-up scene, window "
                  f"{statistics.median(slot):.3f}, drawing alone "
                  f"{statistics.median(drawn) if drawn else float('nan'):.3f} (medians), "
                  f"goal <= 0.25: "
                  f"{'met' if statistics.median(slot) <= 0.25 else 'NOT met'} in the window, "
                  f"{'met' if drawn and statistics.median(drawn) <= 0.25 else 'NOT met'} "
                  f"for the drawing")
        if match_ms is not None:
            print(f"  whole bridal match headless, start to exit: {match_ms:.1f} ms (match_bench), "
                  f"goal <= 70 ms: {'met' if match_ms <= 70 else 'NOT met'}")
        else:
            print("  whole bridal match: match_bench is missing or failed")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if held:
            held.close()
        if xvfb:
            xvfb.terminate()
            xvfb.wait(timeout=10)


if __name__ == "__main__":
    main()
