#!/usr/bin/env python3
"""Writes the cars' part models, paints and effect templates, and names the
part models in the part catalogue:

  resources/materials/cars/<Car>.json      each model's own paint (paint job 0)
  resources/materials/paint/<Name>.json    the shared paints of jobs 1 to 3
  resources/materials/parts/<Name>.json    chrome, dark and gold part finishes
  resources/templates/carparts/<Part>.json the part models, built of shapes at unit
                                           size; each car's mounts scale them to it
  resources/templates/effects/...          dust, desert dust, speed lines, flames,
                                           the flip coin, the electricity death and
                                           the upgrade's sparkle
  resources/settings/audio/engines/<Voice>.json  the clips of each engine voice
  resources/settings/carparts/<Car>.json   the "template" of every catalogue entry

    python3 tools/cars/make_car_parts.py [resources-dir]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_car_templates as cars  # noqa: E402

CHROME = "materials/parts/Chrome"
DARK = "materials/parts/Dark"
GOLD = "materials/parts/Gold"
RED = "materials/parts/Red"
WHITE = "materials/parts/White"
PART_FINISHES = {"Chrome": "#D8DCE2", "Dark": "#1A1A1E", "Gold": "#E0B030", "Red": "#D02020", "White": "#F4F4F4"}


def material(name, colour, vertex_colours=False):
    fields = {"name": name, "color": colour}
    if vertex_colours:
        # Car bodies draw white paint areas and coloured trim as vertex colours.
        fields["vertexColors"] = True
        fields["doubleSided"] = True
    return {"type": "Material", "fields": fields}


class Model:
    """One template: a root and its pieces, one object a line."""

    def __init__(self, name):
        self.objects = []
        self.root = self.obj(name)

    def obj(self, name, parent=None, position=None, rotation=None, scale=None, components=()):
        o = {"id": len(self.objects) * 10 + 1, "name": name}
        if parent is not None:
            o["parent"] = parent["id"]
        if position is not None:
            o["position"] = cars.r3(position)
        if rotation is not None:
            o["rotation"] = cars.r3(rotation)
        if scale is not None:
            o["scale"] = cars.r3(scale)
        o["components"] = [dict(type=t, fields=f, id=o["id"] + 1 + i) for i, (t, f) in enumerate(components)]
        self.objects.append(o)
        return o

    def shape(self, name, parent, position, scale, mat, primitive=1, rotation=None):
        return self.obj(name, parent or self.root, position, rotation, scale,
                        [("MeshFilter", {"primitive": primitive}), ("MeshRenderer", {"sharedMaterials": [mat]})])

    def dump(self):
        return cars.dump_objects(self.objects)


def particles(duration=1.0, looping=True, lifetime=0.5, speed=2.0, size=0.3, colour=(1, 1, 1, 1), gravity=0.0,
              space=0, rate=20.0, angle=20, radius=0.05, shape=0, max_particles=60, play=True, bursts=()):
    return ("ParticleSystem", {
        "main": {"duration": duration, "looping": looping, "startLifetime": lifetime, "startSpeed": speed,
                 "startSize": size, "startColor": list(colour), "gravityModifier": gravity,
                 "simulationSpace": space, "playOnAwake": play, "maxParticles": max_particles},
        "emission": {"enabled": True, "rateOverTime": rate, "bursts": [{"time": t, "count": c} for t, c in bursts]},
        "shape": {"enabled": True, "shapeType": shape, "angle": angle, "radius": radius},
    })


def painted(m):
    """The pieces under this object take the car's paint."""
    return m.obj("Painted", m.root, components=[("CarPartPaintJobChanger", {})])


def engine(index):
    m = Model("Engine%d" % index)
    p = painted(m)
    if index >= 1:
        m.shape("Bulge", p, [0, 0.03, 0], [0.7, 0.08, 1.0], DARK)
    if index == 2:
        m.shape("Scoop", p, [0, 0.1, 0.1], [0.35, 0.12, 0.5], DARK)
        m.shape("Mouth", None, [0, 0.11, 0.36], [0.28, 0.07, 0.02], DARK)
    if index == 3:
        for side in (-1, 1):
            m.shape("Scoop", p, [side * 0.2, 0.1, 0.1], [0.22, 0.12, 0.45], DARK)
            m.shape("Mouth", None, [side * 0.2, 0.11, 0.33], [0.18, 0.07, 0.02], DARK)
    if index >= 4:
        height = 0.22 + 0.06 * (index - 4)
        m.shape("Blower", None, [0, 0.06 + height / 2, -0.05], [0.42, height, 0.5], CHROME)
        m.shape("Belt", None, [0, 0.06 + height * 0.3, 0.22], [0.3, height * 0.5, 0.06], DARK)
        m.shape("Intake", None, [0, 0.1 + height, -0.05], [0.36, 0.1, 0.36], DARK if index == 4 else GOLD)
    if index >= 5:
        fire = m.obj("Fire", m.root, [0, 0.2 + 0.06 * (index - 4), -0.05], [-90, 0, 0],
                     components=[particles(lifetime=0.18, speed=3.5, size=0.28, colour=(1, 0.55, 0.12, 0.9),
                                           rate=45, angle=12, radius=0.1, play=False, max_particles=30)])
        m.root["components"].append({"type": "EngineFlame", "fields": {"enginefire": [fire["components"][0]["id"]]},
                                     "id": 9000})
    if index == 6:
        for i in range(4):
            for side in (-1, 1):
                m.shape("Stack", None, [side * 0.3, 0.14, -0.2 + i * 0.13], [0.07, 0.2, 0.07], CHROME, primitive=3)
    return m


def exhaust(index, default=False):
    m = Model("ExhaustFlamesDefault" if default else "Exhaust%d" % index)
    if not default:
        # The pipe's tip, pointing back along the mount's forward.
        m.shape("Tip", None, [0, 0, -0.05], [0.1 + 0.04 * index, 0.22, 0.1 + 0.04 * index], CHROME, primitive=3,
                rotation=[90, 0, 0])
    colour = (0.35, 0.55, 1.0, 0.9) if index == 1 else (1.0, 0.5, 0.1, 0.9)
    m.obj("Flame", m.root, [0, 0, 0.08], components=[
        particles(lifetime=0.14 + 0.04 * index, speed=5 + 2 * index, size=0.22 + 0.08 * index, colour=colour,
                  rate=50 + 20 * index, angle=8, radius=0.04, max_particles=30)])
    return m


def tire(index):
    """Rim covers over the built-in tyre: the stock one adds nothing, the others one shape each."""
    m = Model("Tire%d" % index)
    if index > 0:
        m.shape("Rim", None, [0, 0, 0], [0.62, 0.34, 0.62], [GOLD, RED][index - 1], primitive=3, rotation=[0, 0, 90])
    return m


def paint_job(index):
    """Side decals on the paint mount, which is scaled to the car's width and length."""
    m = Model("PaintJob%d" % index)
    for side in (-1, 1):
        if index == 2:
            for dy in (-0.05, 0.05):
                m.shape("Stripe", None, [side * 0.503, dy, 0.0], [0.01, 0.04, 0.9], WHITE)
        else:
            m.shape("Band", None, [side * 0.503, 0, 0.05], [0.01, 0.12, 0.8], DARK)
            m.shape("Edge", None, [side * 0.504, 0.07, 0.05], [0.01, 0.02, 0.8], GOLD)
    return m


def hood_ornament():
    m = Model("HoodOrnament1")
    m.shape("Post", None, [0, 0.06, 0], [0.03, 0.12, 0.03], CHROME, primitive=3)
    m.shape("Figure", None, [0, 0.14, 0.03], [0.07, 0.07, 0.14], CHROME, primitive=2)
    return m


def front_bumper():
    m = Model("FrontBumper1")
    for y in (0.05, 0.35):
        m.shape("Bar", None, [0, y, 0.05], [0.06, 1.7, 0.06], CHROME, primitive=3, rotation=[0, 0, 90])
    for side in (-1, 1):
        m.shape("Post", None, [side * 0.55, 0.2, 0.05], [0.06, 0.36, 0.06], CHROME, primitive=3)
    return m


def accessory():
    m = Model("Accessories1")
    p = painted(m)
    m.shape("Rack", p, [0, 0.03, 0], [1.3, 0.06, 1.0], DARK)
    for side in (-1, 1):
        m.shape("Rail", None, [side * 0.62, 0.1, 0], [0.05, 0.05, 1.05], CHROME)
    m.shape("LightBar", None, [0, 0.14, 0.42], [1.2, 0.12, 0.12], DARK)
    for i in range(4):
        m.shape("Lamp", None, [-0.45 + i * 0.3, 0.14, 0.49], [0.2, 0.09, 0.02], WHITE)
    return m


def flip_coin():
    m = Model("FlipCoin")
    m.root["components"] = [{"type": "FlipCoin", "fields": {"RiseHeight": 2.2, "Duration": 0.55}, "id": 9000}]
    m.shape("Face", None, [0, 0, 0], [0.55, 0.08, 0.55], "materials/levels/Coin", primitive=3, rotation=[90, 0, 0])
    return m


def dust(desert):
    m = Model("DesertDust" if desert else "Dust")
    colour = (0.9, 0.8, 0.6, 0.35) if desert else (0.78, 0.74, 0.68, 0.4)
    puffs = particles(lifetime=0.6, speed=2.2, size=0.6 if desert else 0.5, colour=colour,
                      gravity=-0.03, space=1, rate=20, angle=35, radius=0.25, max_particles=90)
    # Puffs swell as they drift and thin out to nothing: a landing's burst
    # (the car's effect controller throws it) billows from the wheels.
    puffs[1]["sizeOverLifetime"] = {"enabled": True, "start": 1.0, "end": 2.4}
    puffs[1]["colorOverLifetime"] = {"enabled": True, "start": [1, 1, 1, 1], "middle": [1, 1, 1, 0.75],
                                     "end": [1, 1, 1, 0]}
    m.obj("Puffs", m.root, [0, 0.1, 0], [-30, 180, 0], components=[puffs])
    return m


def speed_lines():
    m = Model("SpeedLines")
    m.obj("Lines", m.root, components=[
        particles(lifetime=0.3, speed=20, size=0.22, colour=(1, 1, 1, 0), space=0, rate=20, radius=2.5, shape=1,
                  angle=0, max_particles=40)])
    return m


def electricity_death():
    m = Model("ElectricityDeath")
    m.obj("Arcs", m.root, components=[
        particles(duration=1.6, looping=False, lifetime=0.25, speed=4, size=0.18, colour=(0.65, 0.85, 1.0, 1.0),
                  rate=90, radius=1.4, shape=1, max_particles=60, bursts=[(0.0, 30)])])
    m.obj("Glow", m.root, components=[
        particles(duration=1.6, looping=False, lifetime=0.4, speed=0.5, size=0.9, colour=(0.5, 0.7, 1.0, 0.5),
                  rate=20, radius=1.0, shape=1, max_particles=20)])
    return m


def upgrade_sparkle():
    """The burst round the car when an upgrade fits its paint job: gold sparks flung out of a
    sphere the garage sizes to the car's body."""
    m = Model("CarUpgradeParticle")
    sparks = particles(duration=1.2, looping=False, lifetime=0.9, speed=2.6, size=0.16, colour=(1.0, 0.85, 0.35, 1),
                       gravity=-0.05, space=1, rate=40, radius=2.0, shape=1, angle=0, max_particles=120,
                       bursts=[(0.0, 60)])
    sparks[1]["sizeOverLifetime"] = {"enabled": True, "start": 1.0, "end": 0.2}
    sparks[1]["colorOverLifetime"] = {"enabled": True, "start": [1, 1, 1, 1], "middle": [1, 1, 1, 0.9],
                                      "end": [1, 1, 1, 0]}
    m.obj("Sparks", m.root, [0, 0.6, 0], components=[sparks])
    return m


TEMPLATES = "templates/carparts/"
# Catalogue category -> the template of each index (None: the car model draws it itself).
CATEGORY_TEMPLATES = {
    "Engines": [None] + [TEMPLATES + "Engine%d" % i for i in range(1, 7)],
    "Exhausts": [TEMPLATES + "Exhaust0", TEMPLATES + "Exhaust1"],
    "Tires": [TEMPLATES + "Tire%d" % i for i in range(3)],
    "Spoilers": [None, None, None],
    "PaintJobs": [None, None, TEMPLATES + "PaintJob2", TEMPLATES + "PaintJob3"],
    "HoodOrnaments": [None, TEMPLATES + "HoodOrnament1"],
    "FrontBumpers": [None, TEMPLATES + "FrontBumper1"],
    "Accessories": [None, TEMPLATES + "Accessories1"],
}


def dump_catalogue(doc):
    """The catalogue files keep one part a line."""
    f = doc["fields"]
    lines = ["{", '  "type": "%s",' % doc["type"], '  "fields": {']
    keys = list(f)
    for n, key in enumerate(keys):
        value = f[key]
        comma = "," if n + 1 < len(keys) else ""
        if isinstance(value, dict) and "carPartInfoContainers" in value:
            entries = value["carPartInfoContainers"]
            if not entries:
                lines.append('    "%s": { "carPartInfoContainers": [] }%s' % (key, comma))
                continue
            lines.append('    "%s": { "carPartInfoContainers": [' % key)
            for i, e in enumerate(entries):
                lines.append("      " + json.dumps(e, ensure_ascii=False) + ("," if i + 1 < len(entries) else ""))
            lines.append("    ] }" + comma)
        else:
            lines.append('    "%s": %s%s' % (key, json.dumps(value, ensure_ascii=False), comma))
    lines += ["  }", "}"]
    return "\n".join(lines) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "resources")
    dump = lambda d: json.dumps(d, indent=2, ensure_ascii=False) + "\n"  # noqa: E731
    for name, (body, _trim, _driver) in cars.COLOURS.items():
        write(os.path.join(res, "materials", "cars", name + ".json"), dump(material(name + "Paint", body, True)))
    for name, colour in cars.PALETTE.items():
        write(os.path.join(res, "materials", "paint", name + ".json"), dump(material(name + "Paint", colour, True)))
    for name, colour in PART_FINISHES.items():
        write(os.path.join(res, "materials", "parts", name + ".json"), dump(material(name, colour)))

    models = [engine(i) for i in range(1, 7)] + [exhaust(0), exhaust(1)] + [tire(i) for i in range(3)]
    models += [paint_job(2), paint_job(3), hood_ornament(), front_bumper(), accessory()]
    for m in models:
        write(os.path.join(res, "templates", "carparts", m.root["name"] + ".json"), m.dump())
    for m in [flip_coin(), dust(False), dust(True), speed_lines(), electricity_death(), exhaust(0, default=True),
              upgrade_sparkle()]:
        write(os.path.join(res, "templates", "effects", m.root["name"] + ".json"), m.dump())

    # The engine voices tools/synth makes, one clip list per family.
    for voice in sorted(set(cars.VOICE_OF.values()) | {"BigV8"}):
        clips = [{"name": clip + "Clip", "files": ["audio/car/engines/%s/%s.wav" % (voice, clip)]}
                 for clip in ("Acceleration", "Idle", "MaxRPM", "ReleaseGas")]
        write(os.path.join(res, "settings", "audio", "engines", voice + ".json"),
              dump({"type": "AudioClipListSO", "fields": {"clips": clips}}))

    folder = os.path.join(res, "settings", "carparts")
    for file in sorted(os.listdir(folder)):
        path = os.path.join(folder, file)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        for category, templates in CATEGORY_TEMPLATES.items():
            entries = doc["fields"].get(category, {}).get("carPartInfoContainers", [])
            for i, entry in enumerate(entries):
                t = templates[i] if i < len(templates) else None
                if t:
                    entry["template"] = t
                else:
                    entry.pop("template", None)
        write(path, dump_catalogue(doc))


if __name__ == "__main__":
    main()
