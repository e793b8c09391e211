#!/usr/bin/env python3
"""What playing a disc costs the whole clock in memory: the private memory (Private_Dirty) of Hora Vox
on Xvfb, with its CD player open and stopped, every 10 s while a disc plays (Loop, so it plays on),
after Stop, and after the player is closed.

Usage: cdplayer-memory.py [path/to/horavox] [--minutes M] [--disc image|flac|toc]

The disc is a generated image of three tones (tools/make-cd-image), played as its .bin and cue sheet
(image), as one FLAC file with a cue sheet (flac, made with flac), or through libcdio (toc). M is 1
unless given; the goal is ten minutes within 4 MiB of the stopped player's figure, and Stop and closing
giving the rest back. Sound goes to SDL's disk driver.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "system"))
from harness import Clock, Display, titled, wait_for  # noqa: E402


def private_mib(pid):
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            if line.startswith("Private_Dirty:"):
                return int(line.split()[1]) / 1024
    return 0.0


def make_disc(folder, kind):
    cue = os.path.join(folder, "bench.cue")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "tools", "make-cd-image"), cue, "60", "60", "60",
                    "--toc"], check=True)
    if kind == "toc":
        return os.path.join(folder, "bench.toc")
    if kind == "flac":
        subprocess.run(["flac", "--silent", "--force-raw-format", "--endian=little", "--sign=signed", "--channels=2",
                        "--bps=16", "--sample-rate=44100", "-o", os.path.join(folder, "disc.flac"),
                        os.path.join(folder, "bench.bin")], check=True)
        with open(cue) as f:
            text = f.read().replace('"bench.bin" BINARY', '"disc.flac" WAVE')
        cue = os.path.join(folder, "flac.cue")
        with open(cue, "w") as f:
            f.write(text)
    return cue


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program", nargs="?", default="build/horavox")
    ap.add_argument("--minutes", type=int, default=1)
    ap.add_argument("--disc", choices=("image", "flac", "toc"), default="image")
    args = ap.parse_args()
    folder = tempfile.mkdtemp(prefix="horavox-cdmem-")
    disc = make_disc(folder, args.disc)
    display = Display()
    clock = Clock(os.path.abspath(args.program), display)
    try:
        clock.write_file("Horavox.ini", "[CD]\nDevice=%s\n[Voice]\nPlay Voice=False\n" % disc)
        clock.start()
        main_window = clock.main_window()
        display.run(["xdotool", "mousemove", "--window", str(main_window), "66", "14", "click", "1"])
        player = wait_for(lambda: display.windows(titled("CD Player")), 30)
        if not player:
            sys.exit("the CD player did not open:\n" + clock.log_text())
        player = player[0]
        time.sleep(8)  # the disc identified, the sound device let go after its 5 s of silence
        pid = clock.proc.pid
        stopped = private_mib(pid)
        print("Hora Vox, %s, private memory (Private_Dirty) in MiB" % args.disc)
        print("  player open, disc stopped: %.1f" % stopped)
        display.run(["xdotool", "mousemove", "--window", str(player), "18", "55", "click", "1"])  # Play
        if not wait_for(lambda: clock.sound_after(0), 10):
            sys.exit("the disc did not play:\n" + clock.log_text())
        figures = []
        for _ in range(args.minutes * 6):
            time.sleep(10)
            figures.append(private_mib(pid))
            print("  playing, %3d s: %.1f" % (10 * len(figures), figures[-1]), flush=True)
        print("  most while playing: %.1f (%+.1f over stopped; goal: within 4)" % (max(figures),
                                                                                 max(figures) - stopped))
        display.run(["xdotool", "mousemove", "--window", str(player), "74", "55", "click", "1"])  # Stop
        time.sleep(8)
        print("  8 s after Stop: %.1f" % private_mib(pid))
        display.activate(player)
        display.run(["xdotool", "key", "alt+d"])  # Done
        wait_for(lambda: not display.windows(titled("CD Player")), 10)
        time.sleep(3)
        print("  player closed: %.1f" % private_mib(pid))
    finally:
        clock.cleanup()
        display.close()
        subprocess.run(["rm", "-rf", folder])


if __name__ == "__main__":
    main()
