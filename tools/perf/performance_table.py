#!/usr/bin/env python3
"""Writes docs/performance.md from the benchmarks' JSON results in docs/performance/results.

scripts/bench runs every benchmark twice (each pair nine times per run, interleaved) and calls this;
the figures in the page are only ever the results' medians, so the page cannot drift from them.
With --check it only compares the page with what the results give (ctest docs.performance).
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
RESULTS = ROOT / "docs" / "performance" / "results"
PAGE = ROOT / "docs" / "performance.md"
SUITES = ["engine", "frame", "settings", "save"]  # results/<suite>.run<n>.json
RUNS = [1, 2]

# Each pair: the benchmark, its baseline, what the pair measures, and the ratio it must stay within.
PAIRS = [
    ("BM_ComponentUpdate", "BM_ComponentUpdateBaseline",
     "a frame of 10,000 `Update` calls through the engine, against the same virtual calls in a loop", 1.5),
    ("BM_RoutineResume", "BM_RoutineResumeBaseline",
     "10,000 routines resumed after one frame, against a hand-written state machine per sequence", 3.0),
    ("BM_RoutineStartFinish", "BM_RoutineStartFinishBaseline",
     "10,000 routines started that end at once, against a heap closure called once", 1.5),
    ("BM_RoutineWaitSeconds", "BM_RoutineWaitSecondsBaseline",
     "10,000 routines waiting 1 to 3 s, stepped frame by frame, against a timer check per sequence", 1.5),
    ("BM_TweenStep", "BM_TweenStepBaseline",
     "1,000 scale tweens, each with its own start, length and easing, against the same by hand", 3.0),
    ("BM_LoopSceneFrame/1", "BM_LoopSceneFrameBaseline",
     "a busy frame of Forest (six fighting four, coins in flight, a zone paid), against its idle frame", None),
    ("BM_SettingsSetInt", "BM_SettingsSetIntBaseline",
     "one committed settings write, against a raw SQLite upsert with the same pragmas", 1.3),
    ("BM_SaveWrite", "BM_SaveWriteBaseline", "the save file written (temporary file, sync, rename), against raw bytes", None),
    ("BM_SaveRead", "BM_SaveReadBaseline", "the save file read, against reading its bytes", None),
]
HOUR_SPEED_TARGET = 5000.0  # simulated seconds per wall second
PEAK_MEMORY_TARGET = 32.0   # MB
GROWTH_TARGET = 1.5         # µs per field object at the most fields against N=1
GROWTH_FIELDS = [1, 4, 16]  # BM_LoopSceneFrame/N
SETTINGS_P9999_TARGET = 300.0  # µs
SETTINGS_MAX_TARGET = 1000.0   # µs
STABLE_WITHIN = 0.10        # a ratio moves less than this between two runs on the same tree


# What the figures rest on; no figure here comes from the results, so nothing here can go stale with them.
NOTES = """## What keeps frames cheap

- Lookups by type (`FindObjectsOfType`, `FindObjectOfType`, `GetComponent` by a base class) read an index
  of each scene's components by class, kept in scene order: they cost the matches, never a walk of the
  scene, and a class's place in the class tree is learned once, not asked with a dynamic cast per call.
  System lookups (`GetSystem<T>`) keep their answer until a system is added.
- Interface layouts are kept until a rectangle's fields, a rectangle above it, its canvas or the screen
  change (fields are compared, so a plain assignment counts); the hit list of each canvas is kept while
  its tree keeps its shape, and a change marks the objects from where it happened up to the canvas
  (`Engine::TouchInterface`), so that only the marked children of the canvas are walked again: a popup
  opening beside a screen of a thousand elements does not walk the screen. Objects without interface parts
  (a sound played under a screen) stay out of the lists and come and go without a walk; an unchanged
  canvas's list moves over as it is. Rows keep their children, and controls their own image, while the
  interface keeps its shape; a stick at rest does not measure itself. The bot decides four times a
  second and asks about every button it sees: it holds the interface still while it decides
  (`UiSystem::Still`), so the drawing order and each hittable element's screen area are worked out once
  per decision and each ask reads them from the top down; the pressable buttons are found once per
  decision. Spinning props and coins keep their turn per
  frame time instead of working it out every frame.
- Physics pairs triggers and pushes bodies out of scenery through a grid, in the order a full scan
  meets them, so contacts and replays are as before; colliders that did not move keep their shapes, and
  two whose shapes come out bit for bit as in the last step (unmoved, set again to the same place, a
  sphere only turned) keep their contact untested. Navigation keeps its walkable area until a surface changes and parts agents
  through a grid the same way.
- Routines keep their scheduling state in their own frame; time waits sit in a wheel of buckets and cost
  nothing until their bucket comes round. Tweens are kept side by side and move, scale and fade without a
  callback, on the curve library's easing.
- The objects freed at a frame's end leave their scene's list and the lookup index together: each list
  is closed up once, in one pass from its first gap, where freeing them one by one moved the part of the
  list made after each (a field's coins arriving together moved every newer coin of every other field).
- A steady busy frame allocates nothing (`SteadyFrameAllocation` counts it): objects and components come
  from a block pool, the engine's passes lend kept working lists, copies share their content path and
  clip names, and the save file written over in a frame reuses its buffer.
- The coin balance is stored once per frame, after the frame's changes, and at once on a pause, a quit or
  when it is hidden. Zone payments are durable: the frame's save goes over the kept-open file in place
  with one write call (pause and quit still replace it safely with a sync).

No leak: the bot notes the scene's object count six seconds after every fight; between events that
rightly add objects (a catch, an opened island, a new scene) the count comes back to where it was, and
the end-to-end playthrough (`e2e.Playthrough`) fails if a stretch never comes back within 10 objects.
"""


def load():
    runs = {}
    for run in RUNS:
        rows = {}
        context = None
        for suite in SUITES:
            path = RESULTS / f"{suite}.run{run}.json"
            if not path.exists():
                sys.exit(f"performance_table: {path.relative_to(ROOT)} is missing; run scripts/bench")
            data = json.loads(path.read_text())
            context = context or data["context"]
            for row in data["benchmarks"]:
                rows[(row["run_name"], row.get("aggregate_name", ""))] = row
        runs[run] = (rows, context)
    return runs


def row(rows, name, aggregate="median"):
    # Names carry the options they ran with ("BM_X/iterations:1/repeats:9/manual_time"): match the stem.
    for (run_name, kind), found in rows.items():
        if kind != aggregate:
            continue
        stem = run_name.split("/repeats:")[0].split("/iterations:")[0].replace("/real_time", "").replace("/manual_time", "")
        if stem == name:
            return found
    sys.exit(f"performance_table: no {aggregate} of {name} in the results")


def micros(found):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[found["time_unit"]]
    return found["real_time"] * scale


def figure(us):
    if us >= 1e6:
        return f"{us / 1e6:.3g} s"
    if us >= 1e3:
        return f"{us / 1e3:.3g} ms"
    if us >= 1:
        return f"{us:.3g} µs"
    return f"{us * 1e3:.3g} ns"


def verdict(value, limit, at_most=True):
    if limit is None:
        return ""
    ok = value <= limit if at_most else value >= limit
    return f"{'≤' if at_most else '≥'} {limit:g}× {'✓' if ok else '✗'}"


def page(runs):
    first, context = runs[1]
    second, _ = runs[2]
    out = []
    w = out.append
    w("# Performance")
    w("")
    w("This page is written by `tools/perf/performance_table.py` from the results in `docs/performance/results`:")
    w("run `scripts/bench` to measure again (release build, about ten minutes); the test `docs.performance` fails")
    w("when the page and the results disagree. Every pair is a Google Benchmark in `bench/` next to its baseline")
    w("(`BM_X` and `BM_XBaseline`), run nine times with the two halves interleaved; the figures are medians. The")
    w("whole set runs twice, and a pair's ratio must move by less than 10 % between the runs.")
    w("")
    w(f"Measured on {context['date'][:10]} on `{context['host_name']}` ({context['num_cpus']} cores, shared with other")
    w(f"builds; load average {', '.join(f'{x:.1f}' for x in context.get('load_avg', []))} at the start).")
    w("")
    w("## Benchmark pairs")
    w("")
    w("| Benchmark | What it measures | Median | Baseline | Ratio | Second run | Moved | Target |")
    w("|---|---|---|---|---|---|---|---|")
    for name, base, what, target in PAIRS:
        ratios = []
        for rows in (first, second):
            ratios.append(micros(row(rows, name)) / micros(row(rows, base)))
        moved = abs(ratios[1] - ratios[0]) / ratios[0]
        w(f"| `{name}` | {what} | {figure(micros(row(first, name)))} | {figure(micros(row(first, base)))} | "
          f"{ratios[0]:.2f}× | {ratios[1]:.2f}× | {moved * 100:.0f} % {'✓' if moved < STABLE_WITHIN else '✗'} | "
          f"{verdict(ratios[0], target)} |")
    w("")
    w("## Growth with the field")
    w("")
    single = row(first, "BM_LoopSceneFrame/1")
    most = row(first, f"BM_LoopSceneFrame/{GROWTH_FIELDS[-1]}")
    interface = single["objects"] - single["fieldObjects"]
    per_copy = (most["fieldObjects"] - single["fieldObjects"]) / (most["fields"] - 1)
    w("`BM_LoopSceneFrame/N`: N busy fields side by side, the scene's own and N − 1 copies of it: its islands with")
    w("their zones, a team of six fighting four, a wild group, coin bursts flying to where the field's player")
    w("stands. What a scene holds once stays in the first field: the player and the zone it pays, the")
    w("coordinators and the camera, the arena and the shop island (a second of either removes itself), and the")
    w(f"screen's interface ({interface:,.0f} objects, most of them in hidden screens). The interface is left out of")
    w("the objects counted, the other parts held once are counted in the first field: it holds")
    w(f"{single['fieldObjects']:,.0f} objects to a copy's {per_copy:,.0f}, and its extra ones are mostly idle (the arena's stage")
    w("waits for a duel). So the cost per field object at N=1 is that of a field thinned by cheap objects;")
    w("the target is on that figure all the same (N=16 within 1.5× of N=1). How the cost grows shows more plainly")
    w("in the cost of what the copies add, (frame at N − frame at N=1) / (objects at N −")
    w("objects at N=1), in which the parts held once cancel out. It stays the same while every field costs the")
    w("same, and grows with anything that pairs every object with every other or walks the scene each frame.")
    w("Objects are counted six times a second and averaged: coins come and go with the bursts.")
    w("")
    w("| N | Objects | Fields' objects | µs per frame | µs per field object | against N=1 | µs per added object | "
      f"against N={GROWTH_FIELDS[1]} | µs per field |")
    w("|---|---|---|---|---|---|---|---|---|")
    one = None
    reference = None
    for n in GROWTH_FIELDS:
        found = row(first, f"BM_LoopSceneFrame/{n}")
        us = micros(found)
        per = us / found["fieldObjects"]
        one = one or per
        added = against = ""
        if n > 1:
            cost = (us - micros(single)) / (found["fieldObjects"] - single["fieldObjects"])
            reference = reference or cost
            added = f"{cost:.3f}"
            against = f"{cost / reference:.2f}×"
        mark = f" {'✓' if per / one <= GROWTH_TARGET else '✗'}" if n == GROWTH_FIELDS[-1] else ""
        w(f"| {n} | {found['objects']:.0f} | {found['fieldObjects']:.0f} | {us:.0f} | {per:.3f} | {per / one:.2f}×{mark} | "
          f"{added} | {against} | {us / found['fields']:.0f} |")
    w("")
    w("## The game headless")
    w("")
    hour = row(first, "BM_HeadlessBotHour")
    idle = row(first, "BM_HeadlessBotHourBaseline")
    ten = row(first, "BM_HeadlessBotTenMinutes")
    w("| Run | Wall time | Real time | Peak memory | Target |")
    w("|---|---|---|---|---|")
    w(f"| `BM_HeadlessBotHour`: an hour of the bot from a fresh install | {figure(micros(hour))} | "
      f"{hour['simPerWall']:.0f}× | {hour['peakRssMB']:.1f} MB | ≥ {HOUR_SPEED_TARGET:.0f}× "
      f"{'✓' if hour['simPerWall'] >= HOUR_SPEED_TARGET else '✗'}, ≤ {PEAK_MEMORY_TARGET:.0f} MB "
      f"{'✓' if hour['peakRssMB'] <= PEAK_MEMORY_TARGET else '✗'} |")
    w(f"| `BM_HeadlessBotTenMinutes`: its first ten minutes | {figure(micros(ten))} | {ten['simPerWall']:.0f}× | "
      f"{ten['peakRssMB']:.1f} MB | flat: the hour peaks {hour['peakRssMB'] - ten['peakRssMB']:+.1f} MB above |")
    w(f"| `BM_HeadlessBotHourBaseline`: the hour with nobody playing | {figure(micros(idle))} | "
      f"{idle['simPerWall']:.0f}× | {idle['peakRssMB']:.1f} MB | |")
    w("")
    w(f"Each run is a process of its own. The bot notes the scene's object count after each fight: in the hour's")
    w(f"last scene {hour.get('objectsAfterFirstFight', 0):.0f} after the first, {hour.get('objectsAfterLastFight', 0):.0f} "
      f"after the last ({hour.get('fightsCounted', 0):.0f} fights).")
    w("")
    w("## Settings writes")
    w("")
    median = row(first, "BM_SettingsSetIntMax")
    worst = row(first, "BM_SettingsSetIntMax", "max")
    w("`BM_SettingsSetIntMax`: 100,000 committed writes, each timed on its own, three times; medians of the three, and")
    w("the slowest write of all. The log is folded on a thread of its own.")
    w("")
    w("| p50 | p99 | p99.99 | Slowest | Over 1 ms | Target |")
    w("|---|---|---|---|---|---|")
    w(f"| {median['p50_us']:.0f} µs | {median['p99_us']:.0f} µs | {median['p9999_us']:.0f} µs | {worst['max_us']:.0f} µs | "
      f"{worst['over_1ms']:.0f} | p99.99 ≤ {SETTINGS_P9999_TARGET:.0f} µs "
      f"{'✓' if median['p9999_us'] <= SETTINGS_P9999_TARGET else '✗'}, slowest ≤ 1 ms "
      f"{'✓' if worst['max_us'] <= SETTINGS_MAX_TARGET else '✗'} |")
    w("")
    w(NOTES)
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true", help="fail when docs/performance.md differs from the results")
    args = parser.parse_args()
    text = page(load())
    if args.check:
        if PAGE.read_text() != text:
            sys.exit("docs/performance.md does not match docs/performance/results: run tools/perf/performance_table.py "
                     "(or scripts/bench to measure again)")
        return
    PAGE.write_text(text)


if __name__ == "__main__":
    main()
