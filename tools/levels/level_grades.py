"""The levels' difficulty grades and times to beat, as measured by the level
checker (sidestunt_levelcheck --grade) and committed in
resources/levelcheck/summary.json. make_levels.py writes them into the level
table and the scenes; a level the summary does not hold yet keeps what its
course names until the checker measures it (scripts/regrade-levels.sh).
"""
import json
import os

SUMMARY = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                       "resources", "levelcheck", "summary.json")


def apply(table, courses, remap, path=SUMMARY):
    """Sets each measured level's Difficulty in `table` and its course's target in `courses` (by scene name)."""
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        measured = {l["index"]: l for l in json.load(f)["levels"] if l.get("finished")}
    for level in table["Levels"]:
        grade = measured.get(level["Index"])
        if grade is None:
            continue
        index = level["Index"]
        scene = str(remap[str(index)]) if index >= 10000 else str(index)
        level["Difficulty"] = grade["grade"]
        courses[scene]["target"] = grade["target"]
