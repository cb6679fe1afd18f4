#!/usr/bin/env python3
"""Writes the driving test scenes: resources/scenes/TestTrack.json (long
flat ground), resources/scenes/TestScene.json (a kicker jump over a pit,
a slope and a wall) and resources/scenes/PrototypeTest.json (the prototype
controllers on flat ground). Both mark the car's start with "CarStart" (the pose a
car is made at, facing +x) and the far end with "TrackEnd".

    python3 tools/cars/make_test_scenes.py [resources-dir]
"""
import json
import math
import os
import sys

WIDTH = 20.0  # across the level (world z)
THICKNESS = 1.0


class Scene:
    def __init__(self):
        self.objects = []

    def add(self, name, position, rotation=None, size=None, components=None):
        o = {"id": len(self.objects) * 2 + 1, "name": name, "position": [round(v, 4) for v in position]}
        if rotation is not None:
            o["rotation"] = [round(v, 4) for v in rotation]
        comps = list(components or [])
        if size is not None:
            comps.append({"type": "BoxCollider", "fields": {"size": [round(v, 4) for v in size]}})
        if comps:
            o["components"] = [dict(c, id=o["id"] + 1) for c in comps]
        self.objects.append(o)
        return o

    def box_between(self, name, x0, x1, top=0.0):
        """Flat ground from x0 to x1 whose surface is at height `top`."""
        self.add(name, [(x0 + x1) / 2, top - THICKNESS / 2, 0], size=[x1 - x0, THICKNESS, WIDTH])

    def slab(self, name, a, b, thickness=0.4):
        """A thin box whose top face runs from point a to point b (x, y)."""
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx))
        nx, ny = -dy / length, dx / length
        cx = (a[0] + b[0]) / 2 - nx * thickness / 2
        cy = (a[1] + b[1]) / 2 - ny * thickness / 2
        self.add(name, [cx, cy, 0], rotation=[0, 0, angle], size=[length + 0.02, thickness, WIDTH])

    def write(self, path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump_objects(self.objects))


def test_track():
    s = Scene()
    s.box_between("Ground", -30, 1500)
    s.add("CarStart", [0, 1.6, 0], rotation=[0, 90, 0])
    s.add("TrackEnd", [1450, 0, 0])
    return s


def test_scene():
    s = Scene()
    s.box_between("Approach", -30, 30)
    # The kicker: an arc of radius 30 m bending up to 25 degrees, in 12 slabs.
    radius, end_angle, pieces, x0 = 30.0, 25.0, 12, 30.0
    points = []
    for i in range(pieces + 1):
        t = math.radians(end_angle * i / pieces)
        points.append((x0 + radius * math.sin(t), radius * (1 - math.cos(t))))
    for i in range(pieces):
        s.slab("Kicker%d" % i, points[i], points[i + 1])
    s.box_between("Landing", 55, 300)
    # A 15 degree slope up to a plateau that ends at a wall.
    rise = 40 * math.tan(math.radians(15))
    s.slab("Slope", (300, 0), (340, rise), thickness=1.0)
    s.box_between("Plateau", 340, 420, top=rise)
    s.add("Wall", [421, rise + 5, 0], size=[2, 10, WIDTH])
    s.add("CarStart", [0, 1.6, 0], rotation=[0, 90, 0])
    s.add("KickerLip", [points[-1][0], points[-1][1], 0])
    s.add("TrackEnd", [419, rise, 0])
    return s


def prototype_test():
    """The prototype controllers on flat ground: the arcade car on its two
    axles, an empty bike and a rider whose lean the test keys drive."""
    s = Scene()
    ids = iter(range(1001, 2000))

    def add(name, position, rotation=None, components=()):
        o = s.add(name, position, rotation=rotation)
        o["components"] = [dict(c, id=next(ids)) for c in components]
        return o

    s.box_between("Ground", -30, 300)
    car = add("ArcadeCar", [0, 1.2, 0], rotation=[0, 90, 0], components=[
        {"type": "Rigidbody", "fields": {"mass": 1200, "drag": 0.05, "angularDrag": 0.5, "interpolation": 1,
                                         "constraints": 8 | 16 | 32}},
        {"type": "BoxCollider", "fields": {"center": [0, 0.3, 0], "size": [1.8, 0.6, 4.2]}},
    ])
    axles = []
    for name, z in (("Front", 1.35), ("Rear", -1.35)):
        visuals = []
        for side in ("Left", "Right"):
            v = add("Tyre" + name + side, [0, 0.5, z], components=[
                {"type": "MeshFilter", "fields": {"primitive": 3}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/parts/Dark"]}}])
            visuals.append(v["id"])
        axles.append({"debugName": name, "width": 1.6, "offset": [z, 0.0], "radius": 0.35, "stiffness": 30000,
                      "damping": 3000, "lengthRelaxed": 0.45, "visualScale": 2.0, "isPowered": name == "Rear",
                      "wheelVisualLeft": visuals[0], "wheelVisualRight": visuals[1]})
    com = add("CenterOfMass", [0, 0.1, 0])
    com["parent"] = car["id"]
    car["components"].append({"type": "ArcadeCarController", "id": next(ids),
                              "fields": {"axles": axles, "CenterOfMass": com["id"]}})
    add("Bike", [0, 1.0, 8], components=[{"type": "BikeController"}])
    rider = add("Rider", [0, 1.5, 8], components=[{"type": "Animator"}])
    rider["components"].append({"type": "MotorcycleDriverTestInputs", "id": next(ids),
                                "fields": {"animator": rider["components"][0]["id"], "leanAmountChangeSpeed": 1}})
    s.add("TrackEnd", [280, 0, 0])
    return s


def dump_objects(objects):
    """One object a line, the way the other data files read."""
    lines = ",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in objects)
    return '{\n  "objects": [\n' + lines + "\n  ]\n}\n"


def main():
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "resources")
    scenes = os.path.join(resources, "scenes")
    test_track().write(os.path.join(scenes, "TestTrack.json"))
    test_scene().write(os.path.join(scenes, "TestScene.json"))
    prototype_test().write(os.path.join(scenes, "PrototypeTest.json"))


if __name__ == "__main__":
    main()
