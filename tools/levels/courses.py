"""The campaign's courses, one per level scene (named as the scene file).

Each course is a list of pieces, laid along the level from the start spot:
    ("flat", length, {coins, spacing})      flat road, coins in a row above it
    ("hill", length, height, {coins})       a hump of the shared ramp curve
    ("jump", height, length, gap, {land, coins, ramp_coins, stands, arrows})
    ("kicker", radius, angle, {land, ramp_coins})   a short circle ramp
    ("loop", radius, {drop, out})           a loop over a pit, out under itself
    ("arc", radius, angle, {coins})         a bend of the level path
    ("helix", radius, rise, loops, {width, coins})  a road winding up `loops` turns, the path on it
    ("checkpoint",)
"target" is the level's time to beat, "countdown" asks for a countdown,
"opponents" lists (car, name, lane z, top speed km/h) of a racing level.
"""

# A kicker jump of (height, length, gap) with its landing and a few coins on the deck.
def J(h, l, gap, land=230, coins=0, ramp_coins=3, arrows=False):
    return ("jump", h, l, gap, {"land": land, "coins": coins, "ramp_coins": ramp_coins, "arrows": arrows})


def K(radius, angle, land=230, ramp_coins=3):
    return ("kicker", radius, angle, {"land": land, "ramp_coins": ramp_coins})


def S(radius=300, angle=6, coins=2):
    """A gentle S-bend of the path on a wide road."""
    return [("arc", radius, angle, {"coins": coins}), ("arc", radius, -angle, {"coins": coins})]


def B(radius, angle, coins=0):
    """A bend of the path that turns the road `angle` degrees, to the left when positive."""
    return ("arc", radius, angle, {"coins": coins})


def F(length, coins=0, spacing=5):
    return ("flat", length, {"coins": coins, "spacing": spacing})


def H(length, height, coins=3):
    return ("hill", length, height, {"coins": coins})


CP = ("checkpoint",)
# A loop right after the start: a car holding gas from the start meets it at
# about 100 km/h, goes round it and drops out of it into the pit under it.
LOOP = [F(20), ("loop", 14, {})]
# Lanes (z) of the rivals beside the player at 0, a wide car and a margin apart,
# and their top speeds (km/h): a good run beats all three, a poor one loses.
RIVALS3 = [(1, "Eetu", 3.5, 215), (2, "Sanni", -3.5, 205), (4, "Kalle", 7.0, 195)]

COURSES = {
    # Arizona, beginner: straight, gas only, small humps
    "0": {"course": [F(120, 6), H(40, 1.0, 2), F(300, 4, 8), H(40, 1.0, 0), F(600)], "target": 25.0},
    "1": {"course": [F(100, 5), H(40, 1.2), F(200), J(1.5, 12, 0, 300, 0, 0), F(150, 4), H(50, 1.5), F(200)]},
    # Port
    "2": {"course": [F(100, 4), J(2.0, 12, 12, 260, 3), CP, F(60, 3), J(2.0, 14, 16, 260, 3), CP, F(150)]},
    # an S-bend round the cranes, then a table jump
    "3": {"course": [F(120, 4)] + S(120, 35, 2) + [F(100), J(1.8, 12, 0, 280, 0, 3), F(100)]},
    # LA, racing
    "4": {"course": [F(150, 5), H(50, 1.5, 0), F(200), J(2.0, 14, 0, 280, 0, 4), F(200)], "opponents": RIVALS3},
    "5": {"course": [F(100, 4), K(40, 18, 280, 3), F(80, 3), H(50, 1.5, 6), F(60), J(2.2, 14, 14, 280, 3, 0), F(150)]},
    # City
    "6": {"course": LOOP + [F(100, 4), J(2.5, 14, 14, 260, 4), CP, H(50, 1.5), F(150), K(40, 20, 280), CP, F(150)]},
    # a checkpoint short of the squeezer, so that a car crushed in it is revived in front of it
    "7": {"course": [F(120, 5), B(90, 50, 2), CP, F(80), K(40, 16, 260, 3), F(60), B(90, -50, 2), F(100)]},
    # Arizona road, racing and a bonus
    "8": {"course": [F(150, 5), J(2.0, 14, 0, 280, 0, 4), F(100), H(60, 1.8, 0), F(250)], "opponents": RIVALS3},
    "9": {"course": [F(120, 6), K(45, 18, 280, 4), F(100, 4), J(2.5, 16, 18, 280, 4), F(60), K(40, 16, 260, 3),
                     F(150)]},
    # the hill's coins on the road past it: the catapult throws the car over the hill
    "10": {"course": [F(100, 4), J(2.5, 14, 16, 260, 3), CP, F(80), K(40, 22, 280, 3), CP, F(60), H(60, 2.0, 0),
                      F(150, 3)]},
    # a right angle round the dunes
    "11": {"course": [F(120, 5), H(50, 1.5, 2), F(60), B(80, 90, 3), F(100), J(2.2, 14, 0, 280, 0, 4), F(100)]},
    # Industrial
    "25": {"course": LOOP + [F(100, 4), J(2.8, 16, 18, 270, 4), CP, K(40, 22, 280, 3), CP, J(2.5, 14, 16, 270, 3), F(120)]},
    "12": {"course": LOOP + [F(100, 4), K(35, 22, 280, 4), CP, J(3.0, 16, 20, 280, 4), CP, H(60, 2.0), F(150)]},
    "13": {"course": [F(120, 6), J(3.0, 16, 20, 280, 5), F(60), H(60, 2.2, 7), F(60), K(40, 24, 280, 0), F(60),
                      H(40, 1.5, 0), F(150)]},
    # Rocky mountains
    # a hairpin round the peak
    "14": {"course": [F(120, 6), K(40, 20, 280, 4), F(100), B(70, 150, 3), F(160)]},
    "15": {"course": [F(150, 5), J(2.5, 16, 0, 280, 0, 4), F(80), K(45, 18, 280, 3), F(200)], "opponents": RIVALS3},
    # Ancient ruins
    "16": {"course": LOOP + [F(100, 4), J(3.0, 16, 20, 270, 4, 4, True), CP, K(35, 24, 280, 4), CP, H(70, 2.5), F(150)]},
    "17": {"course": [F(100, 4), K(35, 25, 280, 4), CP, J(3.2, 16, 22, 280, 5), CP, J(2.8, 16, 18, 280, 4), F(120)]},
    # Sky fleet
    # weaving between the airships
    "18": {"course": [F(120, 6), B(150, 30, 3), F(80), B(150, -60), F(60), B(150, 30), F(80),
                      J(2.5, 16, 0, 280, 0, 4), F(100)]},
    "19": {"course": LOOP + [F(120, 6), J(3.2, 16, 22, 280, 5), CP, K(35, 26, 300, 5), CP, J(3.0, 16, 20, 280, 5), F(60),
                      H(70, 2.5), F(150)]},
    # Ocean
    "20": {"course": [F(120, 6), K(40, 24, 280, 4), F(80, 4), J(3.0, 16, 22, 280, 4), F(60), H(60, 1.8), F(150)]},
    # up a helix of three turns round a sea stack, and off a kicker along its top
    "21": {"course": [F(60, 4), ("helix", 30, 12, 3, {"width": 6.0, "coins": 8}), F(40, 4), K(40, 16, 380, 0)]},
    # Spanish town, racing
    "22": {"course": [F(150, 5), J(2.8, 16, 0, 280, 0, 4), F(80), K(45, 20, 280, 4), F(60),
                      J(2.0, 14, 0, 260, 0, 3), F(200)], "opponents": RIVALS3},
    # Spanish countryside
    # a checkpoint short of the first jump, whose pit holds the spiked roller
    "23": {"course": LOOP + [F(100, 5), CP, J(3.5, 18, 24, 290, 5, 4, True), CP, K(35, 26, 300, 5), CP,
                             F(60), H(60, 2.0, 6), J(3.2, 16, 22, 280, 5, 0), F(150)]},
    "24": {"course": [F(120, 6)] + S(200, 25, 3) + [F(80), J(3.0, 16, 0, 280, 0, 5), F(80), K(40, 22, 280, 4),
                      F(100)]},
}

# The levels past column 20, one main level a column (21 to 40) and the bonus levels beside some,
# keyed by their level index. Each row: column, theme, difficulty, name, course and, for a level
# that is not a plain main level, its kind ({"bonus", "racing", "train"}). The level table gets
# their rows from here.
NEW_LEVELS = {
    "30": (21, 0, 6, "峡谷回环", LOOP + [F(100, 4), H(50, 1.5), F(60), J(3.0, 16, 20, 280, 4), CP, F(80, 4),
                                      J(2.5, 14, 16, 270, 3), F(180)]),
    # a double bend along the quay, a pit between
    "33": (22, 1, 6, "码头长街", [F(100, 4), J(2.2, 14, 14, 260, 3), F(60), B(100, 45, 3), B(100, -45, 3), F(80),
                              H(50, 1.5), F(140)]),
    "36": (23, 2, 6, "日落大道", [F(120, 5), J(3.0, 16, 20, 270, 4, 4, True), CP, F(60), K(35, 24, 280, 4), F(80),
                              J(2.5, 14, 0, 260, 0, 3), CP, F(180)]),
    "38": (24, 3, 7, "高架飞驰", [F(140, 6), K(40, 18, 260, 3), F(200, 4, 8), J(2.5, 14, 16, 260, 3), F(260),
                              H(50, 1.8, 4), F(60), K(35, 16, 240, 0), F(150)]),
    "40": (25, 4, 7, "荒漠坡道", LOOP + [F(110, 5), K(35, 26, 300, 5), CP, F(80), H(70, 2.5, 7), F(60),
                                      J(3.5, 18, 24, 290, 5, 0, True), CP, F(170)]),
    # three pits in a row
    "65": (26, 5, 7, "海湾跳台", [F(100, 4), J(2.8, 16, 18, 270, 4), F(60), J(2.5, 14, 16, 270, 3), CP, F(60),
                              B(200, 25, 2), B(200, -25, 2), F(60), J(2.2, 14, 14, 260, 3), F(150)]),
    "66": (27, 6, 7, "钢铁工厂", LOOP + [F(110, 4), K(40, 20, 280), CP, F(60), K(35, 24, 280, 4), F(60), H(50, 1.5),
                                      F(170)]),
    # two turns up round the mountain, then over its shoulder: a run that lifts off the gas for a
    # moment on the climb is seconds faster than gas held all the way
    "67": (28, 7, 7, "盘山公路", [F(60, 4), ("helix", 30, 12, 2, {"width": 6.0, "coins": 6}), F(80, 4), H(40, 1.2),
                              F(60), K(40, 16, 200, 0)]),
    "70": (29, 8, 7, "遗迹长阶", LOOP + [F(100, 5), CP, J(3.2, 16, 22, 280, 5, 4, True), F(60), J(3.0, 16, 20, 280, 4),
                                      CP, F(80), K(35, 24, 280, 4), F(170)]),
    # weaving between the carriers, a kicker between the bends
    "72": (30, 9, 7, "云端航线", [F(120, 6), B(120, 40, 3), F(60), K(40, 20, 280, 3), F(60), B(120, -40, 3), F(80),
                              J(3.0, 16, 20, 280, 4), F(140)]),
    # the columns past 30: each main level with the bonus levels after it
    "26": (31, 0, 3, "仙人掌弯道", [F(120, 5), B(110, 45, 3), B(110, -45, 3), F(80), H(60, 2.0, 3), F(60),
                                K(40, 18, 260, 3), F(150)]),
    "27": (32, 1, 4, "码头赛道", [F(150, 5), K(45, 18, 280, 4), F(100), H(60, 1.8, 0), F(80), H(40, 1.2, 0), F(100),
                              K(40, 16, 260, 3), F(150)], {"racing": True}),
    "28": (33, 3, 5, "警笛之夜", LOOP + [F(120, 5), J(2.8, 16, 18, 270, 4), CP, F(100, 4), J(2.5, 14, 16, 260, 3),
                                      F(80), H(50, 1.5), F(60), H(40, 1.2, 0), F(160)]),
    "41": (33, 2, 2, "游乐场", [F(140, 5), K(35, 16, 240, 3), F(160, 4), H(40, 1.2, 2), F(120)], {"bonus": True}),
    "29": (34, 5, 5, "海岸列车", [F(120, 6), H(60, 1.8, 3), F(100, 4), H(50, 1.5, 0), F(200), K(40, 18, 280, 3),
                              F(200)],
           {"train": True}),
    "31": (35, 6, 6, "汽锤车间", [F(120, 5), J(3.0, 16, 20, 280, 4), CP, F(120, 4), K(40, 22, 280, 3), F(80),
                              H(50, 1.5, 0), F(150), J(2.8, 16, 18, 270, 4), F(150)]),
    # a hairpin down the valley and a bend back out of it
    # water in both pits, and slow motion over the second
    "43": (35, 10, 6, "海上跳台", [F(100, 4), J(2.5, 14, 16, 260, 3), F(60), H(40, 1.2, 5), F(60),
                              J(2.8, 16, 18, 270, 4, 0), F(60), B(120, 30, 2), F(120)], {"bonus": True}),
    "32": (36, 7, 6, "发夹弯", [F(120, 5), B(70, 170, 4), F(100, 4), J(2.5, 14, 0, 260, 0, 3), F(80), B(90, -60, 2),
                             F(150)]),
    "34": (37, 8, 6, "神殿深渊", [F(100, 5), J(3.2, 16, 22, 280, 5, 4, True), CP, F(60), J(3.0, 16, 20, 280, 4), F(60),
                              J(2.8, 16, 18, 270, 4), CP, F(80), H(60, 2.0), F(170)]),
    "42": (37, 4, 6, "荒野三弯", [F(120, 6), B(160, 30, 2), F(40), B(160, -60, 2), F(40), B(160, 30, 2), F(100, 4),
                              J(2.8, 16, 18, 270, 4), F(60), H(50, 1.5, 2), F(150)], {"bonus": True}),
    "35": (38, 9, 7, "风暴舰桥", [F(120, 6), K(40, 22, 280, 3), F(60), J(3.0, 16, 20, 280, 4), F(80), H(50, 1.5, 3), CP,
                              F(60), K(35, 20, 260, 0), F(60), J(2.8, 16, 18, 270, 4), F(150)]),
    "37": (39, 11, 5, "广场赛道", [F(150, 5), K(45, 18, 280, 4), F(100), J(2.5, 14, 0, 280, 0, 3), F(80),
                               H(50, 1.5, 0), F(60), J(2.0, 14, 0, 260, 0, 3), F(200)], {"racing": True}),
    "39": (40, 12, 7, "风车长路", LOOP + [F(120, 5), K(40, 20, 280, 3), CP, F(200, 4, 8), J(3.0, 16, 20, 280, 4), CP,
                                      F(260), H(60, 2.0), F(170)]),
}
# Times to beat. Some past column 30 lie between the level check's run and gas held alone where the
# run's flip over a jump gains on it; elsewhere the run beats them by about a tenth.
NEW_TARGETS = {"30": 30.0, "33": 17.5, "36": 26.0, "38": 31.0, "40": 30.5, "65": 24.5, "66": 29.0, "67": 18.5, "70": 34.5,
               "72": 23.5, "26": 19.0, "27": 24.0, "28": 28.6, "41": 15.5, "29": 18.6, "31": 30.0, "43": 20.1, "32": 19.5,
               "34": 28.5, "42": 22.5, "35": 30.35, "37": 26.0, "39": 34.5}
for _scene, (_column, _theme, _difficulty, _name, _course, *_kind) in NEW_LEVELS.items():
    COURSES[_scene] = {"course": _course, "target": NEW_TARGETS.get(_scene, 60.0)}

# Each level's framed moments and light (tools/levels/environment.py), by piece index.
ENVIRONMENT = {
    "0": {"signs": [1, 3]},
    "2": {"signs": [1]},
    # a low evening sun of the level's own
    "5": {"own_sun": ("#FFA466", 1.15, 14, -60)},
    "6": {"camera_zones": [1], "fog_zones": [(2, 200, "#9C978C", 6, 90)], "signs": [2]},
    "16": {"camera_zones": [1, 3]},
    "17": {"camera_zones": [3]},
    "19": {"camera_zones": [1, 3]},
    "20": {"camera_zones": [3], "fog_zones": [(2, 260, "#DCE8EE", 4, 70)]},
    # from the late afternoon into the night
    "23": {"camera_zones": [1]},
    "24": {"fog": ("#B4A698", 160, 900), "night": {"start": 17.5, "end": 21.5, "sunrise": 6, "sunset": 19.5}},
}
for _scene, _env in ENVIRONMENT.items():
    COURSES[_scene]["environment"] = _env

# Times to beat: a good run with the level check's script beats each by about a sixth (the mud of 3 and
# 11 re-measured, 10 with the stop on its catapult).
TARGETS = {"0": 25.0, "1": 22.0, "2": 20.0, "3": 16.5, "4": 19.0, "5": 21.0, "6": 34.5, "7": 16.0, "8": 18.5, "9": 26.0, "10": 32.5, "11": 17.0, "12": 33.0, "13": 23.5, "14": 16.5, "15": 24.5, "16": 33.5, "17": 26.5, "18": 20.0, "19": 41.0, "20": 24.5, "21": 19.0, "22": 31.5, "23": 39.0, "24": 27.0, "25": 37.0}
for _scene, _target in TARGETS.items():
    COURSES[_scene].setdefault("target", _target)

# The zones of the levels, laid beside their courses by make_levels.py. Each
# names its kind and where it goes: the ordinal (from 1) of the course's jump
# or flat piece it belongs to, then metres along that piece.
#   ("water", jump)                       water in the jump's pit
#   ("slowmo", jump)                      slow motion over the jump's pit
#   ("mud", flat, at, length)             braked to a share of the speed
#   ("limit", flat, at, length, kmh)      a speed limit while inside
#   ("wind", flat, at, length)            wind at the car's back
#   ("boost", flat, at)                   a boost pad
#   ("push", (x, y, z))                   a steady force on every player car
#   ("drifter", along, up)                scenery drifting across the sky
#   ("rockfall", flat, at)                a boulder that drops beside the road
ZONES = {
    "1": [("boost", 4, 40)],
    "2": [("water", 1), ("water", 2)],
    "3": [("mud", 2, 30, 20)],
    "7": [("limit", 1, 75, 30, 70)],
    "9": [("wind", 4, 10, 60)],
    "10": [("water", 1)],
    "11": [("mud", 2, 30, 20), ("limit", 1, 75, 30, 70)],
    "12": [("slowmo", 1)],
    "16": [("rockfall", 2, 20)],
    "17": [("slowmo", 2), ("rockfall", 1, 20)],
    "18": [("boost", 2, 20), ("push", (300, 0, 0)), ("drifter", 60, 25)],
    "19": [("push", (300, 0, 0)), ("drifter", 80, 30)],
    "20": [("water", 1)],
    "24": [("wind", 4, 10, 60)],
    "41": [("boost", 2, 20)],
    "43": [("water", 1), ("water", 2), ("slowmo", 2)],
    "32": [("rockfall", 2, 30)],
    "35": [("push", (300, 0, 0)), ("drifter", 70, 28)],
}
for _scene, _zones in ZONES.items():
    COURSES[_scene]["zones"] = _zones

# The hazards and breakables of the levels, laid by make_levels.py after the
# zones, placed the same way (the ordinal of a jump or flat piece, then metres
# along it). The good run smashes the fences and crates and passes the rest.
#   ("fence", flat, at)        a plank fence across the road
#   ("crates", flat, at)       a stack of crates on the road
#   ("barrels", jump)          exploding barrels in the jump's pit
#   ("chain", jump)            three explosives 8 m apart under the jump
#   ("chain", jump, True)      the same, set off by the car flying over them
#   ("roller", jump)           a spiked roller in the jump's pit
#   ("squeezer", flat, at)     two jaws over the road, left open as the run passes
#   ("wreck", flat, at)        a flattened car wreck across the road
#   ("blast", flat, at)        a charge beside the road that goes off as a car passes
HAZARDS = {
    "0": [("wreck", 3, 100)],
    "3": [("wreck", 3, 30)],
    "4": [("fence", 2, 60), ("blast", 3, 40)],
    "6": [("crates", 3, 40)],
    "7": [("squeezer", 2, 40)],
    "9": [("roller", 1), ("barrels", 1)],
    "13": [("chain", 1, True)],
    "14": [("fence", 2, 50), ("squeezer", 3, 40)],
    "19": [("chain", 1), ("crates", 4, 60)],
    "23": [("roller", 1)],
    "24": [("blast", 4, 20)],
    "25": [("barrels", 2)],
    "26": [("fence", 2, 40)],
    "31": [("chain", 1, True), ("squeezer", 4, 40), ("crates", 3, 40)],
    "32": [("wreck", 3, 40)],
    "34": [("roller", 1)],
    "42": [("blast", 4, 40)],
}
for _scene, _hazards in HAZARDS.items():
    COURSES[_scene]["hazards"] = _hazards

# The rides of the levels, laid by make_levels.py after the hazards, placed the
# same way (the ordinal of a flat or kicker piece, then metres along it). They
# stay off the curved levels, whose scripted flips they would upset.
#   ("tumble", flat, at)          light crates on the road that tumble when the car drives into them
#   ("roll", kicker, reach, loops)  barrel rolls off the kicker's lip, measured to `reach` metres past it
#                                 (about where the good run lands)
#   ("lift", flat, at)            a lift going up and down beside the road, a carrying zone on its deck
#   ("spinner", flat, at)         a turning wheel of platforms beside the road
#   ("turner", jump, angle, s)    turns the car in the air off the jump to `angle` against the path in `s` seconds
#   ("magnet", jump, up, force)   a magnet `up` metres over the jump's pit pulling the flying car
#   ("seesaw", flat, at)          a board on a pivot across the road that tips under the car
#   ("swing", flat, at)           a beam swinging over the road that shoves the car under it on
#   ("catapult", flat, at)        a catapult on the road that throws a car stopped on it on towards the goal
RIDES = {
    "1": [("tumble", 4, 80), ("lift", 1, 40)],
    "5": [("spinner", 1, 50), ("lift", 3, 60)],
    "10": [("roll", 1, 235, 2), ("catapult", 3, 27), ("seesaw", 4, 60)],
    "12": [("roll", 1, 180, 1), ("tumble", 3, 60)],
    "17": [("spinner", 1, 40)],
    "13": [("swing", 1, 70)],
    "16": [("magnet", 1, 9.0, 15000.0)],
    "23": [("turner", 2, -8.0, 0.6)],
    "30": [("turner", 1, -8.0, 0.6)],
    "36": [("magnet", 1, 9.0, 15000.0)],
    "38": [("seesaw", 2, 60), ("swing", 3, 200)],
    "25": [("catapult", 3, 27)],
    "41": [("tumble", 1, 80), ("spinner", 2, 50), ("lift", 3, 40)],
    "34": [("turner", 2, -8.0, 0.6)],
    "39": [("seesaw", 3, 60), ("swing", 4, 200)],
}
for _scene, _rides in RIDES.items():
    COURSES[_scene]["rides"] = _rides
# The trains of the levels, laid by tools/levels/level_trains.py after the hazards.
#   ("race", kmh, later_kmh, share, accel)   a train on rails behind the road racing the player to the goal: it
#                                     starts beside the car with the run and speeds up to later_kmh at
#                                     `share` of the way to the goal
#   ("pit", jump)                     a train through the jump's pit, across the road, set off as the car
#                                     runs up to the kicker, to jump over
TRAINS = {
    "9": [("race", 205.0, 220.0, 0.5, 10.0)],
    "20": [("race", 205.0, 220.0, 0.5, 10.0)],
    "19": [("pit", 2)],
    "25": [("pit", 1)],
    "29": [("race", 205.0, 220.0, 0.5, 10.0)],
}
for _scene, _trains in TRAINS.items():
    COURSES[_scene]["trains"] = _trains

# Levels whose checkpoints flash "Checkpoint!" as the car passes them.
CHECKPOINT_TEXTS = [_scene for _scene, _spec in COURSES.items()
                    if _scene not in ("0", "2", "6") and CP in _spec["course"]]
for _scene in CHECKPOINT_TEXTS:
    COURSES[_scene]["checkpoint_texts"] = True

# Moving scenery and wired set pieces, laid by tools/levels/level_trains.py; distances along a
# straight level from its start, or (flat ordinal, metres) for those over the road.
#   ("scatter", along)          crates on the race train's rails, thrown aside by it, and its dust
#   ("river", along, length)    a river behind the road, its water running
#   ("lightning", along)        a bolt flickering far behind the road
#   ("pump", along)             a nodding oil pump with its rod
#   ("hammer", along)           a steam hammer swinging over a yard, a slam as the car passes
#   ("clouds",)                 a row of clouds drifting along the sky for ever
#   ("windmill", along)         a windmill, its blades turning
#   ("ring", flat, at)          a spinning ring over the road that sparkles as the car drives through
#   ("banner", flat, at)        a banner that shows and fades, a flag raised over the goal, fireworks
#   ("gate", flat, at)          a boom gate over the road that rises as the car comes, a sign beyond it
#                               that spins as the car passes
#   ("starts_itself",)          the run starts with the level, without a pedal
#   ("depth_camera", along)     a camera that asks for a depth texture and draws nothing itself
DECOR = {
    "1": [("windmill", 160)],
    "5": [("clouds",)],
    "8": [("pump", 120), ("pump", 420)],
    "9": [("scatter", 330)],
    "10": [("river", 250, 500), ("gate", 2, 40)],
    "12": [("hammer", 160)],
    "13": [("banner", 2, 30)],
    "16": [("ring", 2, 50)],
    "18": [("lightning", 150), ("lightning", 420)],
    "20": [("river", 250, 700), ("scatter", 300)],
    "24": [("lightning", 300)],
    "26": [("windmill", 200), ("pump", 400), ("starts_itself",)],
    "27": [("clouds",)],
    "28": [("ring", 3, 40), ("gate", 4, 40), ("banner", 6, 30)],
    "29": [("river", 250, 600), ("scatter", 320)],
    "31": [("hammer", 300)],
    "42": [("pump", 150)],
    "35": [("lightning", 200), ("clouds",)],
    "39": [("windmill", 450), ("depth_camera", 300)],
}
for _scene, _decor in DECOR.items():
    COURSES[_scene]["decor"] = _decor
# The races: three computer drivers per racing level, each (car, name, lane z,
# top speed km/h, engine force), in lanes a wide car and a margin apart beside
# the player at 0. Tuned per level so the level check's good run wins, a run
# that lifts off the gas for a few seconds loses places, and standing still
# loses the race.
RACES = {
    "4": [(1, "Eetu", 3.5, 215, 1000), (2, "Sanni", -3.5, 205, 1050), (4, "Kalle", 7.0, 195, 1000)],
    "8": [(1, "Eetu", 3.5, 215, 1000), (2, "Sanni", -3.5, 205, 1050), (4, "Kalle", 7.0, 195, 1000)],
    "15": [(1, "Eetu", 3.5, 200, 1000), (2, "Sanni", -3.5, 195, 1050), (4, "Kalle", 7.0, 185, 1000)],
    "22": [(1, "Eetu", 3.5, 215, 1000), (2, "Sanni", -3.5, 205, 1050), (4, "Kalle", 7.0, 195, 1000)],
    "27": [(1, "Eetu", 3.5, 215, 1000), (2, "Sanni", -3.5, 205, 1050), (4, "Kalle", 7.0, 195, 1000)],
    "37": [(1, "Eetu", 3.5, 215, 1000), (2, "Sanni", -3.5, 205, 1050), (4, "Kalle", 7.0, 195, 1000)],
}
for _scene, _rivals in RACES.items():
    COURSES[_scene]["opponents"] = _rivals

# Chase and police cars (tools/levels/pursuers.py), placed by flat piece and metres along it.
PURSUERS = {
    # ahead of the start: one waits in its lane until the player is past, a slow
    # one is passed and swings into the player's lane; and one comes in down a
    # side road just past the start
    "13": [("chase", 1, "Ville", 2, 30, -4.0), ("lanes", 9, "Aino", 2, 20, 4.0, 200),
           ("side", 22, "Matti", 1, 10, 30, 40)],
    # after the loop a police car follows; on the last stretch one rams from behind
    "16": [("police", "follow", 2, 10, 30, -16, -4.0), ("police", "ram", 3, 20, 30, 12, 5.0)],
    # police on the night streets; a chase car waits in the yard
    "28": [("police", "follow", 2, 10, 30, -16, -4.0), ("police", "ram", 5, 20, 30, 12, 5.0)],
    "31": [("lanes", 9, "Aino", 2, 20, 4.0, 200), ("chase", 1, "Ville", 5, 30, -4.0)],
}
for _scene, _pursuers in PURSUERS.items():
    COURSES[_scene]["pursuers"] = _pursuers

# Cup drivers: on a racing level each car spot names its driver's identity
# (tools/cups/make_cups.py), so a cup adds up a driver's points over its rounds.
CUP_DRIVERS = {"player": "settings/drivers/Player", "Eetu": "settings/drivers/Eetu",
               "Sanni": "settings/drivers/Sanni", "Kalle": "settings/drivers/Kalle"}
for _scene in RACES:
    COURSES[_scene]["drivers"] = CUP_DRIVERS

# Levels that open with the loop, their tables above counting pieces as if it were not there. Gas
# alone goes round the loop and lands hard in its pit; a short front flip press on the run-up tips
# the car's nose down, so it drops into the pit short of the loop and drives on under it seconds
# sooner: the time to beat asks for that shortcut.
OPENING_LOOPS = ["1", "3", "7", "11", "14", "17", "18", "24", "33", "38", "65", "72", "41", "32", "34", "42", "36"]
# Kinds of zones, hazards, rides and set pieces placed by the ordinal of a flat piece (their first argument).
BY_FLAT = {"mud", "limit", "wind", "boost", "rockfall", "fence", "crates", "squeezer", "wreck", "blast",
           "tumble", "lift", "spinner", "seesaw", "swing", "catapult", "ring", "banner", "gate"}
# Set pieces placed by metres from the start, and the length the loop adds in front of them.
BY_ALONG = {"river", "lightning", "pump", "hammer", "windmill", "scatter", "depth_camera"}


def open_with_loop(spec):
    """Lays the loop in front of a course and moves the marks of what stands on its pieces along."""
    added = sum(piece_run(p) for p in LOOP)
    spec["course"] = LOOP + spec["course"]
    for table in ("zones", "hazards", "rides", "decor"):
        if table in spec:
            spec[table] = [(e[0], e[1] + 1) + tuple(e[2:]) if e[0] in BY_FLAT
                           else (e[0], e[1] + added) + tuple(e[2:]) if e[0] in BY_ALONG
                           else e for e in spec[table]]
    env = spec.get("environment")
    if env:
        shifted = dict(env)
        for key in ("camera_zones", "signs"):
            if key in env:
                shifted[key] = [p + len(LOOP) for p in env[key]]
        if "fog_zones" in env:
            shifted["fog_zones"] = [(z[0] + len(LOOP),) + tuple(z[1:]) for z in env["fog_zones"]]
        spec["environment"] = shifted
    if "pursuers" in spec or "trains" in spec:
        raise ValueError("an opening loop in front of pursuers or trains moves them off their marks")


def piece_run(piece):
    """Metres a piece lays along a straight course."""
    if piece[0] == "flat":
        return piece[1]
    if piece[0] == "loop":
        radius = piece[1]
        # its pit under the entry gap and the loop, then the climb out (make_levels.Course.loop)
        return 0.866 * radius + 2 + radius + 12 + piece[2].get("out", 60.0) + 10
    return 0.0


for _scene in OPENING_LOOPS:
    open_with_loop(COURSES[_scene])
