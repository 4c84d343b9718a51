#!/usr/bin/env python3
"""Writes the level table (platforms/android/diffs/LevelSettings_*.json) for levels 1-300.

The first levels teach the mechanics and are kept as they stand. From there the difficulty climbs from 1 to 3 with
an easier level every few, and a scene is never played with the same item set (difficulty and layout) within 40
levels. The content validator checks both; run this again after adding scenes:

    content/tools/level_table.py content/resources
"""
import json
import math
import os
import sys

KEEP = 11          # levels that carry the tutorials, taken over unchanged
GAP = 40           # a scene's item set comes back no sooner than this
LEVELS = 300
SILHOUETTE_PAIRS = None


def target(n):
    """Difficulty the table aims at for level n: 1 at the start, 3 from about level 230."""
    t = min(1.0, (n - KEEP) / 220.0)
    return 1.0 + 2.0 * math.pow(max(t, 0.0), 0.75)


def main(resources):
    diffs = os.path.join(resources, "platforms", "android", "diffs")
    base = json.load(open(os.path.join(diffs, "LevelSettingsBase.json")))
    scenes = base["SceneNames"]
    silhouette = {(d["diff"], d["layout"]) for d in base["Diffs"] if d.get("silhouette") == 1}
    old = {}
    for lo in range(1, LEVELS + 1, 50):
        path = os.path.join(diffs, "LevelSettings_%d_%d.json" % (lo, lo + 49))
        for rec in json.load(open(path))["LevelsDiff"]:
            old[rec["lvl"]] = rec

    levels = [old[n] for n in range(1, KEEP + 1)]
    last_use = {}
    recent_scenes = []
    for rec in levels:
        last_use[(rec["scene"], rec["diff"], rec["layout"])] = rec["lvl"]
        recent_scenes.append(rec["scene"])
    carry = 0.0
    for n in range(KEEP + 1, LEVELS + 1):
        # error diffusion turns the rising target into whole difficulties; every seventh level is a breather
        want = target(n) + carry
        diff = max(1, min(3, int(round(want))))
        carry = want - diff
        if n % 7 == 0 and diff > 1:
            diff -= 1
        mode = "standart"
        if n % 5 == 0:
            mode = "bomb"
        elif n % 6 == 3:
            mode = "silhouette"
        if mode == "silhouette" and not any((diff, l) in silhouette for l in range(3)):
            mode = "standart"

        def free(scene, layout):
            used = last_use.get((scene, diff, layout))
            return used is None or n - used > GAP

        best = None
        for scene in scenes:
            if scene in recent_scenes[-4:]:
                continue
            for layout in range(3):
                if mode == "silhouette" and (diff, layout) not in silhouette:
                    continue
                if not free(scene, layout):
                    continue
                # the pair rested longest first, then the scene rested longest
                key = (last_use.get((scene, diff, layout), -1000),
                       max([i for i, s in enumerate(recent_scenes) if s == scene] or [-1000]),
                       scenes.index(scene) * 3 + layout)
                if best is None or key < best[0]:
                    best = (key, scene, layout)
        if best is None:
            sys.exit("no free scene for level %d" % n)
        _, scene, layout = best
        base_time = {"standart": 140, "bomb": 135, "silhouette": 160}[mode]
        time = int(round(base_time - 15 * (n / LEVELS) + 5 * (diff - 1)))
        rec = {"lvl": n, "scene": scene, "mode": mode, "diff": diff, "layout": layout, "time": time}
        if mode == "bomb":
            rec["bombindx"] = -1 if n % 2 else 0
        # cohort variants of the old table are kept where they were
        for k, v in old.get(n, {}).items():
            if k.endswith("_B") or k.endswith("_C"):
                rec[k] = v
        levels.append(rec)
        last_use[(scene, diff, layout)] = n
        recent_scenes.append(scene)

    for lo in range(1, LEVELS + 1, 50):
        path = os.path.join(diffs, "LevelSettings_%d_%d.json" % (lo, lo + 49))
        with open(path, "w") as f:
            json.dump({"LevelsDiff": levels[lo - 1:lo + 49]}, f, indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/resources")
