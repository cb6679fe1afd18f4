#!/usr/bin/env python3
"""Writes the main menu's 3D backdrop into resources/scenes/Base.json: the
MenuEnvironment object (id 8) with its camera and director, a small valley
under a theme's sky, one virtual camera per menu section, and the seven menu
fogs as settings assets under resources/settings/menu/. The backdrop's objects
are 8600-8699, replaced on every run like the rest of this tool's output.

    python3 tools/levels/make_menu_backdrop.py [--check]
"""
import argparse
import json
import os
import pathlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
import atmosphere  # noqa: E402

ROOT = pathlib.Path(HERE).parents[1] / "resources"
BASE = ROOT / "scenes/Base.json"
FIRST, LAST = 8600, 8699
OWN = {8}  # the MenuEnvironment object itself
THEME = atmosphere.THEMES[12]  # green hills under a summer sky
SKY = "materials/sky/" + THEME["name"]

# section: (camera object, its place and rotation)
CAMERAS = {
    "LevelSelectionCamera": ((0, 6, -34), (1, 0, 0)),
    "EventsCamera": ((46, 10, -22), (4, -38, 0)),
    "StoreCamera": ((-34, 4, -16), (0, 32, 0)),
    "MonsterLevelSelectionCamera": ((14, 18, -56), (8, 8, 0)),
    "CupRacingCamera": ((70, 5, 6), (2, -84, 0)),
    "EndlessModeCamera": ((-56, 10, 34), (5, 136, 0)),
}
# name: (colour, start, end, seconds, easing)
FOGS = {
    "LevelSelectionFog": (THEME["fog"][0], 70, 640, 1.0, 2),
    "MonsterLevelSelectionFog": ("#D8C6A4", 50, 420, 1.0, 2),
    "EventsFog": ("#C6D8F0", 60, 520, 1.0, 2),
    "GarageFog": ("#3A4256", 8, 140, 0.8, 4),
    "CupRacingFog": ("#F2D2A8", 60, 560, 1.0, 2),
    "StoreFog": ("#E8D8F0", 40, 380, 1.0, 2),
    "EndlessModeFog": ("#E9CDA2", 50, 460, 1.0, 2),
}
FOG_FIELD = {"LevelSelectionFog": "LevelSelectionFogSO", "MonsterLevelSelectionFog": "MonsterLevelSelectionFogSO",
             "EventsFog": "EventsFogSO", "GarageFog": "GarageFogSO", "CupRacingFog": "CupRacingFogSO",
             "StoreFog": "StoreFogSO", "EndlessModeFog": "EndlessModeFogSO"}


def renderer(material, primitive, shadows=True):
    return [{"type": "MeshFilter", "fields": {"primitive": primitive}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [material], "castShadows": shadows}}]


def objects():
    ids = iter(range(FIRST, LAST + 1))
    out = []

    def add(name, parent, components, position=None, rotation=None, scale=None, tag=None, active=True, layer=None):
        o = {"id": next(ids), "name": name, "parent": parent}
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if not active:
            o["active"] = False
        for key, value in (("position", position), ("rotation", rotation), ("scale", scale)):
            if value is not None:
                o[key] = list(value)
        o["components"] = []
        for c in components:
            c = dict(c)
            c["id"] = next(ids)
            o["components"].append(c)
        out.append(o)
        return o

    eye = add("MenuEye", 8, [
        {"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 1500}},
        {"type": "CameraDirector", "fields": {"defaultBlendTime": 1.2, "blendStyle": 1}}],
        position=CAMERAS["LevelSelectionCamera"][0], rotation=CAMERAS["LevelSelectionCamera"][1], tag="MainCamera")
    d = atmosphere.SKY_RADIUS * 2
    add("MenuSky", 8, renderer(SKY, 2, False) + [
        {"type": "BackdropPicture", "fields": {"file": "textures/sky/%s.png" % THEME["name"]}}],
        position=(0, 4, 0), rotation=(0, 90, 0), scale=(d, d, d),  # its seam behind the cameras
        layer=atmosphere.BACKDROP_LAYER)
    add("MenuGround", 8, renderer("materials/Grass", 1), position=(0, -0.5, 120), scale=(600, 1, 400))
    add("MenuHills", 8, renderer(SKY + "Layer", 4, False) + [
        {"type": "BackdropPicture", "fields": {"file": "textures/sky/%s_layer.png" % THEME["name"]}}],
        position=(0, 8, 300), scale=(2400, 40, 1))
    # a short stunt course in the valley: a road, a kicker, a landing and a loop's stand-ins
    add("MenuRoad", 8, renderer("materials/Road", 1), position=(0, 0.05, 8), scale=(160, 0.1, 10))
    add("MenuKicker", 8, renderer("materials/Wood", 1), position=(-12, 1.2, 8), rotation=(0, 0, 14),
        scale=(12, 0.6, 8))
    add("MenuLanding", 8, renderer("materials/Wood", 1), position=(18, 1.0, 8), rotation=(0, 0, -10),
        scale=(14, 0.6, 8))
    for i, x in enumerate((-40, 40)):
        add("MenuTower%d" % i, 8, renderer("materials/Metal", 1), position=(x, 6, 30), scale=(4, 12, 4))
    add("MenuSign", 8, renderer("materials/sky/Sign", 4, False) + [
        {"type": "BackdropPicture", "fields": {"file": "textures/sky/Sign.png"}}, {"type": "RotateTowardsCamera"}],
        position=(-6, 5, 2), scale=(4, 2, 1))
    cameras = {}
    for name, (position, rotation) in CAMERAS.items():
        cam = add(name, 8, [{"type": "VirtualCamera", "fields": {
            "priority": 10, "lens": {"fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 1500}}}],
            position=position, rotation=rotation, active=name == "LevelSelectionCamera")
        cameras[name] = cam["id"]
    fields = dict(cameras)
    for name, field in FOG_FIELD.items():
        fields[field] = "settings/menu/" + name
    menu = {"id": 8, "name": "MenuEnvironment", "position": [0, 600, 0],
            "components": [{"id": 9, "type": "MenuEnvironment", "fields": fields}]}
    assert all(FIRST <= o["id"] <= LAST for o in out)
    return [menu] + out


def fog_assets():
    out = {}
    for name, (colour, start, end, seconds, easing) in FOGS.items():
        asset = {"type": "FogParametersSO", "fields": {"fogColor": colour, "startDistance": start,
                                                       "endDistance": end, "transitionTimeInSeconds": seconds,
                                                       "Easing": easing}}
        out[ROOT / "settings/menu" / (name + ".json")] = json.dumps(asset, indent=2) + "\n"
    return out


def base_text():
    # The file keeps its layout: objects are split at their top-level starts and
    # this tool's own are replaced where the first of them stood.
    start = "\n    {\n      \"id\": "
    text = BASE.read_text(encoding="utf-8")
    opening = text.index("[", text.index('"objects"')) + 1
    closing = text.rindex("]")
    pieces = [p for p in text[opening:closing].split(start) if p.strip()]
    entries = [(int(p.split(",", 1)[0]), start + p.rstrip().rstrip(",")) for p in pieces]
    mine = lambda i: i in OWN or FIRST <= i <= LAST  # noqa: E731
    at = next(k for k, (i, _) in enumerate(entries) if mine(i))
    kept = [(i, t) for i, t in entries if not mine(i)]
    block = [(o["id"], "\n    " + json.dumps(o, indent=2, ensure_ascii=False).replace("\n", "\n    "))
             for o in objects()]
    entries = kept[:at] + block + kept[at:]
    return text[:opening] + ",".join(t for _, t in entries) + "\n  " + text[closing:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    outputs = fog_assets()
    outputs[BASE] = base_text()
    differ = []
    for path, text in outputs.items():
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        differ.append(str(path))
        if not args.check:
            path.parent.mkdir(parents=True, exist_ok=True)
            tmp = path.with_suffix(".tmp")
            tmp.write_text(text, encoding="utf-8")
            os.replace(tmp, path)
    json.loads(BASE.read_text(encoding="utf-8"))
    if args.check and differ:
        print("out of date:\n  " + "\n  ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
