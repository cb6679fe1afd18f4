"""The endless road's hand-made pieces and the missions' settings, for make_endless.py.

Cinematic pieces (three per biome and a biome-change piece each), the special road
parts of the three lists and the test list, and the settings assets of the missions
(texts, colours, the banned tricks and one icon entry per trick kind).
"""

import endless_icons

ROAD_W = 9.0
THICK = 0.5


def platform(d, parent, name, x0, x1, y, material, layer, pitch=0.0, z=0.0):
    """A box of road whose top runs from x0 to x1 at height y (pitch in degrees, +x end up)."""
    import math
    length = x1 - x0
    cx = (x0 + x1) / 2
    rise = math.tan(math.radians(pitch)) * length / 2
    cy = y + rise - THICK / 2
    span = length / math.cos(math.radians(pitch))
    o = d.add(name, parent, position=(cx, cy, z), rotation=(0, 0, pitch) if pitch else None, layer=layer,
              components=[{"type": "BoxCollider", "fields": {"size": [round(span, 4), THICK, ROAD_W]}}])
    d.look("Look", o, material, scale=(span, THICK, ROAD_W), layer=layer)
    return o


def markers(d, root, length, dy=0.0, spawn_x=15.0, box=None):
    start = d.add("StartPoint", root, position=(0, 0, 0))
    end = d.add("EndPoint", root, position=(length, dy, 0))
    death = d.add("DeathBoxHeight", root, position=(box if box is not None else length / 2, -12, 0))
    spawn = d.add("NewLifeSpawn", root, position=(spawn_x, 3, 0))
    return {"StartPoint": start["id"], "EndPoint": end["id"], "DeathBoxHeight": death["id"],
            "newLifeSpawn": spawn["id"]}


def bulb_arrow(d, parent, position, layer):
    o = d.add("BulbArrow", parent, position=position)
    d.look("Post", o, "Steel", position=(0, -1.5, 0), scale=(0.2, 3, 0.2))
    lit, unlit = [], []
    for i in range(3):
        bulb = d.add("Bulb%d" % i, o, position=(0.9 * (i - 1), 0.3 * abs(i - 1), 0))
        on = d.look("Lit", bulb, "BulbLit", primitive=2, scale=(0.5, 0.5, 0.5))
        off = d.look("Unlit", bulb, "BulbUnlit", primitive=2, scale=(0.5, 0.5, 0.5))
        lit.append(d.comp(on, 1))
        unlit.append(d.comp(off, 1))
    o["components"] = [{"id": d.new_id(), "type": "BulbArrowEndless", "fields": {"litBulbs": lit, "unlitBulbs": unlit}}]
    return o


def cinematic(Doc, layer, name, kind, biome_material):
    """A cinematic piece: a short course of solid road."""
    d = Doc()
    root = d.add(name)
    parents = []
    if kind == "Hop":
        length = 170.0
        platform(d, root, "Run", 0, 40, 0, biome_material, layer)
        platform(d, root, "Kicker", 40, 60, 0, biome_material, layer, pitch=15)
        platform(d, root, "Landing", 88, 120, 0, biome_material, layer, pitch=-6)
        platform(d, root, "Out", 120, length, -3.3, biome_material, layer)
        parents.append(d.add("RingSpot", root, position=(74, 9, 0), rotation=(0, 0, 90)))
        dy = -3.3
    elif kind == "Steps":
        length = 180.0
        platform(d, root, "Run", 0, 50, 0, biome_material, layer)
        platform(d, root, "Down", 50, 70, 0, biome_material, layer, pitch=-11.3)
        platform(d, root, "Low", 70, 120, -4, biome_material, layer)
        platform(d, root, "Up", 120, 140, -4, biome_material, layer, pitch=11.3)
        platform(d, root, "Out", 140, length, 0, biome_material, layer)
        bulb_arrow(d, root, (45, 4, 5.5), layer)
        dy = 0.0
    else:  # Rings
        length = 200.0
        platform(d, root, "Road", 0, length, 0, biome_material, layer)
        for i, x in enumerate((60, 100, 140)):
            parents.append(d.add("RingSpot%d" % i, root, position=(x, 3.5, 0), rotation=(0, 0, 90)))
        dy = 0.0
    fields = markers(d, root, length, dy)
    fields.update({"Name": name, "flameWheelParents": [p["id"] for p in parents],
                   "flameWheelTemplate": "templates/endless/FlameWheel"})
    root["components"] = [{"id": d.new_id(), "type": "SpecialLevelCinematic", "fields": fields}]
    return d.objects


def change_piece(Doc, layer, name, material):
    """The biome change: a long straight on which the car and the piece go back near the origin."""
    d = Doc()
    root = d.add(name)
    length = 260.0
    platform(d, root, "Road", 0, length, 0, material, layer)
    gate = d.add("Gate", root, position=(130, 0, 0))
    for side in (-5.2, 5.2):
        d.look("Pillar", gate, "Steel", position=(0, 5, side), scale=(0.8, 10, 0.8))
    d.look("Beam", gate, "Steel", position=(0, 10.2, 0), scale=(0.8, 0.6, 11))
    change = d.add("ChangeLocation", root, position=(130, 0, 0))
    # The death box's marker lies before the change, so the box is set for the piece before the jump.
    # The new-life spawn lies past it: a car lost on the piece before the change comes back to the
    # piece's start, still on the old road, and not to the restarted road's first stretch.
    fields = markers(d, root, length, 0.0, spawn_x=140, box=100)
    fields.update({"Name": name, "changeBiomeCinematic": True, "changeLocation": change["id"]})
    root["components"] = [{"id": d.new_id(), "type": "SpecialLevelCinematic", "fields": fields}]
    return d.objects


def special_part(Doc, layer, kind):
    d = Doc()
    root = d.add("Special" + kind)
    fields = {"type": kind}
    if kind == "EndlessJump":
        platform(d, root, "Run", 0, 20, 0, "Wood", layer)
        jump = d.add("Jump", root, position=(20, 0, 0))
        planks, landing = [], []
        for i in range(3):
            p = d.add("JumpPlank%d" % i, jump, position=(6.0 * i + 3, -THICK / 2, 0), layer=layer,
                      components=[{"type": "BoxCollider", "fields": {"size": [6, THICK, ROAD_W]}}])
            d.look("Look", p, "Wood", scale=(6, THICK, ROAD_W), layer=layer)
            planks.append(p["id"])
        ramp = d.add("Landing", jump, position=(40, 0, 0))
        for i in range(3):
            p = d.add("LandPlank%d" % i, ramp, position=(6.0 * i + 3, -THICK / 2, 0), layer=layer,
                      components=[{"type": "BoxCollider", "fields": {"size": [6, THICK, ROAD_W]}}])
            d.look("Look", p, "Steel", scale=(6, THICK, ROAD_W), layer=layer)
            landing.append(p["id"])
        end = d.add("End", ramp, position=(20, 0, 0))
        box_marker = d.add("JumpDeathBox", jump, position=(40, -10, 0))
        box = d.add("Kicker", jump, position=(9, -THICK / 2, 0), layer=layer,
                    components=[{"type": "BoxCollider", "fields": {"size": [18, THICK, ROAD_W]}}])
        jump["components"] = [{"id": d.new_id(), "type": "EndlessJump", "fields": {
            "jumpPlanks": planks, "landingPlanks": landing, "wheelTemplate": "templates/endless/FlameWheel",
            "landingRamp": ramp["id"], "EndPos": end["id"], "deathBoxHeight": box_marker["id"],
            "boxCol": d.comp(box), "minAngle": 15, "maxAngle": 25, "countSpeed": 25}}]
        start = d.add("StartPoint", root, position=(0, 0, 0))
        death = d.add("DeathBoxHeight", root, position=(40, -12, 0))
        spawn = d.add("NewLifeSpawn", root, position=(8, 3, 0))
        fields.update({"StartPoint": start["id"], "EndPoint": end["id"], "DeathBoxHeight": death["id"],
                       "newLifeSpawn": spawn["id"]})
    elif kind == "PlankChain":
        length = 76.0
        platform(d, root, "Run", 0, 20, 0, "Wood", layer)
        prev = None
        for i in range(4):
            p = platform(d, root, "Plank%d" % i, 20 + 7 * i, 27 + 7 * i, 0, "Steel", layer)
            p["components"].append({"id": d.new_id(), "type": "SpecialPlank",
                                    "fields": {"prevPlank": prev} if prev else {}})
            prev = p["components"][-1]["id"]
        platform(d, root, "Out", 48, length, 0, "Wood", layer)
        fields.update(markers(d, root, length, 0.0, spawn_x=10))
        # The chain is back whole each time the part is placed.
        fields["activatables"] = [o["id"] for o in d.objects if o["name"].startswith("Plank")]
    elif kind == "ArrowFork":
        length = 130.0
        platform(d, root, "Run", 0, 30, 0, "Wood", layer)
        platform(d, root, "Lower", 30, 110, 0, "Wood", layer)
        platform(d, root, "UpRamp", 32, 52, 0, "Steel", layer, pitch=16.7, z=0)
        platform(d, root, "Upper", 52, 88, 6, "Steel", layer)
        platform(d, root, "DownRamp", 88, 108, 6, "Steel", layer, pitch=-16.7)
        platform(d, root, "Out", 110, length, 0, "Wood", layer)
        signs = d.add("Signs", root, components=[{"type": "SpecialRoadSigns"}])

        def chain(name, points):
            ids = []
            for i, (x, y) in enumerate(points):
                s = d.add("%s%d" % (name, i), signs, position=(x, y, -5.2))
                look = d.look("Arrow", s, "Arrow", scale=(1.6, 0.5, 0.1))
                s["components"] = [{"id": d.new_id(), "type": "RoadSign", "fields": {"spriteRend": d.comp(look, 1)}}]
                ids.append(s["components"][0]["id"])
            return ids
        main = chain("Main", [(10, 2.5), (16, 2.5), (22, 2.5), (50, 2.5), (75, 2.5), (100, 2.5)])
        alt = chain("Alt", [(34, 4.5), (40, 6.2), (46, 7.9), (60, 8.5), (75, 8.5), (86, 8.5)])
        helpers = d.add("Helpers", root)
        fork = []
        for name, y, alternative in (("ForkLower", 1.5, False), ("ForkUpper", 7.5, True)):
            t = d.add(name, helpers, position=(66, y, 0), components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 2.5, ROAD_W]}}])
            t["components"].append({"id": d.new_id(), "type": "SpecialDoubleArrowHelper",
                                    "fields": {"alternative": alternative, "boxCollider": d.comp(t)}})
            fork.append(t)
        arrows = d.add("HelperArrows", root)
        arrows["components"] = [{"id": d.new_id(), "type": "SpecialHelperArrows", "fields": {
            "roadSigns": main, "alternativeRoad": alt, "visibleArrows": 3, "speed": 1.5,
            "helpers": [t["components"][1]["id"] for t in fork]}}]
        for t in fork:
            t["components"][1]["fields"]["manager"] = arrows["components"][0]["id"]
        fields.update(markers(d, root, length, 0.0, spawn_x=12))
        fields["helperArrow"] = arrows["components"][0]["id"]
    else:  # BulbRamp
        length = 110.0
        platform(d, root, "Run", 0, 30, 0, "Wood", layer)
        platform(d, root, "Kicker", 30, 50, 0, "Steel", layer, pitch=12)
        platform(d, root, "Landing", 70, length, 0, "Wood", layer)
        bulb_arrow(d, root, (22, 4, 5.5), layer)
        bulb_arrow(d, root, (66, 4, 5.5), layer)
        fields.update(markers(d, root, length, 0.0, spawn_x=10))
    root["components"] = [{"id": d.new_id(), "type": "SpecialEndlessPart", "fields": fields}]
    return d.objects


CINEMATICS = {"Desert": ("Hop", "Steps", "Rings"), "City": ("Hop", "Steps", "Rings")}
SPECIAL_LISTS = [["EndlessJump", "PlankChain"], ["ArrowFork", "BulbRamp"], ["PlankChain", "ArrowFork", "BulbRamp"]]
TEST_LIST = ["ArrowFork"]
MATERIALS = {"Sand": ("#C99A5B", False), "Asphalt": ("#4A4F57", False), "BulbLit": ("#FFE45C", True),
             "BulbUnlit": ("#5A5140", False), "Arrow": ("#FFD23F", True)}

TRICKS = [("前空翻", "在空中向前翻转", 1), ("后空翻", "在空中向后翻转", 1), ("翘头", "只用后轮行驶", 1),
          ("高速", "保持高速行驶", 1), ("滞空", "让四个轮子都离开地面", 1), ("二连翻", "一次跳跃中翻转两圈", 2),
          ("三连翻", "一次跳跃中翻转三圈", 3), ("贴地", "贴着地面保持行驶", 1), ("里程", "向前行驶一段距离", 1),
          ("倒立", "让车头朝下保持倒立", 1), ("火圈", "穿过燃烧的火圈", 1)]
EASY = [0, 1, 2, 3, 7, 8]
BANNED = [6]


def settings():
    """(path under resources, JSON object) of the missions' settings assets."""
    out = []
    icons = []
    for i, (name, description, amount) in enumerate(TRICKS):
        path = "settings/endless/Trick%d" % i
        icons.append(path)
        out.append((path + ".json", {"type": "EndlessChallengeIconSliderDataSO", "fields": {
            "challengeType": i, "usesSlider": True, "amountInSingleInstance": amount,
            "iconFile": endless_icons.path(i), "iconDescription": description}}))
    out.append(("settings/endless/EndlessChallengeData.json", {"type": "EndlessChallengeDataSO", "fields": {
        "ChallengeNames": [t[0] for t in TRICKS], "ChallengeDescriptions": [t[1] for t in TRICKS],
        "ChallengeIconSliderDatas": icons, "defaultChallengeIconSliderDataArray": icons[0],
        "challengeFinishedColor": "#5BD65B", "challengeActiveColor": "#FFFFFF",
        "endlessGameModeName": "无尽模式", "endlessGameModeLevelNumber": "∞",
        "endlessChallengePartCompletedString": "任务完成!",
        "endlessChallengeSetCompletedString": "一组任务完成! 倍数提升!",
        "endlessChallengeFailedString": "时间到! 倍数重置",
        "endlessMissionResetOnNewLifeString": "新的生命: 任务重新开始",
        "endlessBiomeGenericName": "区域", "EndlessBiomeNames": ["沙漠", "城市"],
        "bannedChallenges": BANNED}}))
    return out


def templates(Doc, layer):
    """(template name under templates/endless, objects)."""
    out = []
    for biome, kinds in CINEMATICS.items():
        material = "Sand" if biome == "Desert" else "Asphalt"
        for kind in kinds:
            out.append((biome + kind, cinematic(Doc, layer, biome + kind, kind, material)))
        out.append((biome + "Change", change_piece(Doc, layer, biome + "Change", material)))
    for kind in ("EndlessJump", "PlankChain", "ArrowFork", "BulbRamp"):
        out.append(("Special" + kind, special_part(Doc, layer, kind)))
    return out


def handler_fields():
    t = lambda n: "templates/endless/" + n
    return {
        "desertCinematics": [t("Desert" + k) for k in CINEMATICS["Desert"]],
        "cityCinematics": [t("City" + k) for k in CINEMATICS["City"]],
        "changeCinematics": [t("DesertChange"), t("CityChange")],
        "SpecialRoadPartsList1": [t("Special" + k) for k in SPECIAL_LISTS[0]],
        "SpecialRoadPartsList2": [t("Special" + k) for k in SPECIAL_LISTS[1]],
        "SpecialRoadPartsList3": [t("Special" + k) for k in SPECIAL_LISTS[2]],
        "TestSpecialRoadPartsList": [t("Special" + k) for k in TEST_LIST],
        "UseTestSpecialList": False,
        "placeOnRoad": True,
        "placeCinematics": True,
    }
