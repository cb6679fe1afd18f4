#!/usr/bin/env python3
"""Writes resources/templates/cars/<Car>.json, one template per car model.

Each model is described by a handful of body and tuning numbers below; the
suspension, masses and colliders are derived from them so that every car
rests at about the same spring compression and is damped alike.

    python3 tools/cars/make_car_templates.py [resources-dir]
"""
import json
import math
import os
import sys

GRAVITY = 9.81
REST_COMPRESSION = 0.12  # spring compression of a car standing still
DAMPING_RATIO = 0.7
CAR_LAYER = 10
# A side-view car: no sideways slide (world z), no yaw or roll (its own y and z axes).
CAR_CONSTRAINTS = 8 | 32 | 64


# name: (length, width, height, wheelbase, front radius, rear radius, travel,
#        mass, engine force, top speed km/h, speed boost %, flip air, flip ground,
#        curve at 100 / 200 / 300 km/h, tilt torque, burnout angle)
MODELS = {
    "Camaro": (4.8, 1.9, 1.35, 2.8, 0.36, 0.38, 0.22, 1500, 950, 230, 0, 10, 15, (0.85, 0.6, 0.35), 5, 15),
    "Charger": (5.1, 1.95, 1.4, 3.0, 0.37, 0.39, 0.22, 1750, 1000, 235, 2, 9.5, 15, (0.86, 0.6, 0.36), 5, 14),
    "HotRod": (4.0, 1.8, 1.3, 2.6, 0.32, 0.45, 0.24, 1100, 1050, 220, 0, 11, 16, (0.88, 0.55, 0.3), 6, 18),
    "Cop": (5.0, 1.95, 1.5, 2.9, 0.37, 0.37, 0.22, 1800, 1000, 240, 0, 9, 14, (0.86, 0.62, 0.38), 5, 12),
    "Vette": (4.5, 1.8, 1.25, 2.5, 0.35, 0.36, 0.2, 1350, 1000, 245, 3, 10.5, 15, (0.87, 0.64, 0.4), 5, 15),
    "Monster": (4.6, 2.4, 2.4, 2.9, 0.75, 0.75, 0.5, 2800, 1050, 200, 0, 11, 18, (0.8, 0.52, 0.3), 4, 10),
    "Mercury": (5.3, 2.0, 1.45, 3.0, 0.38, 0.38, 0.24, 1800, 900, 215, 0, 9, 14, (0.82, 0.56, 0.33), 5, 13),
    "CoolRod": (4.1, 1.8, 1.35, 2.6, 0.33, 0.44, 0.24, 1150, 1050, 225, 2, 11, 16, (0.88, 0.56, 0.31), 6, 18),
    "Fastback": (4.7, 1.85, 1.3, 2.75, 0.36, 0.37, 0.22, 1450, 980, 235, 2, 10, 15, (0.86, 0.62, 0.37), 5, 15),
    "Roadrunner": (5.0, 1.9, 1.35, 2.9, 0.37, 0.38, 0.22, 1600, 1000, 235, 3, 10, 15, (0.86, 0.61, 0.36), 5, 15),
    "Schoolbus": (9.0, 2.5, 3.0, 5.6, 0.5, 0.5, 0.3, 6500, 850, 170, 0, 7, 12, (0.75, 0.45, 0.25), 3, 6),
    "Countach": (4.2, 2.0, 1.1, 2.5, 0.34, 0.37, 0.18, 1450, 1150, 260, 4, 11, 16, (0.9, 0.7, 0.45), 5, 14),
    "Bluesmobile": (5.3, 2.0, 1.5, 3.0, 0.38, 0.38, 0.25, 1900, 920, 215, 0, 9, 14, (0.83, 0.57, 0.34), 5, 12),
    "Pantera": (4.3, 1.85, 1.1, 2.5, 0.34, 0.37, 0.19, 1400, 1100, 255, 3, 11, 16, (0.89, 0.68, 0.43), 5, 15),
    "Delorean": (4.3, 1.85, 1.15, 2.4, 0.34, 0.36, 0.2, 1250, 980, 230, 5, 10, 15, (0.85, 0.6, 0.36), 5, 15),
    "Demon": (5.0, 1.95, 1.4, 2.9, 0.37, 0.39, 0.22, 1850, 1200, 250, 4, 10, 15, (0.9, 0.68, 0.42), 6, 16),
    "Catalina": (5.5, 2.0, 1.4, 3.1, 0.38, 0.38, 0.24, 1900, 900, 210, 0, 9, 14, (0.82, 0.55, 0.32), 5, 13),
    "Mopo": (1.9, 0.7, 1.1, 1.25, 0.3, 0.3, 0.2, 220, 950, 200, 0, 12, 15, (0.84, 0.55, 0.3), 4, 8),
    "Pickup": (5.4, 2.0, 1.8, 3.3, 0.4, 0.4, 0.26, 2100, 950, 210, 0, 9, 15, (0.83, 0.56, 0.33), 5, 12),
    "MonsterPickup": (5.2, 2.4, 2.5, 3.2, 0.78, 0.78, 0.52, 3000, 1050, 195, 0, 10, 18, (0.8, 0.5, 0.28), 4, 10),
    "Impala": (5.4, 2.0, 1.4, 3.0, 0.38, 0.38, 0.24, 1850, 930, 220, 0, 9.5, 14, (0.84, 0.58, 0.34), 5, 13),
    "Viper": (4.5, 1.95, 1.2, 2.5, 0.35, 0.38, 0.19, 1500, 1150, 260, 5, 10.5, 16, (0.9, 0.7, 0.45), 5, 15),
    "Mustang": (4.7, 1.9, 1.35, 2.7, 0.36, 0.37, 0.22, 1550, 1000, 240, 3, 10, 15, (0.87, 0.63, 0.38), 5, 15),
    "CorvetteC7": (4.5, 1.95, 1.2, 2.7, 0.36, 0.37, 0.19, 1500, 1120, 260, 5, 10.5, 16, (0.9, 0.7, 0.46), 5, 15),
    "Toronado": (5.4, 2.0, 1.4, 3.0, 0.38, 0.38, 0.24, 2000, 940, 215, 0, 9, 14, (0.84, 0.57, 0.33), 5, 12),
    "Ferrari330P4": (4.2, 1.8, 1.0, 2.4, 0.33, 0.36, 0.18, 1000, 1150, 260, 5, 11.5, 16, (0.9, 0.7, 0.44), 5, 15),
    "FerrariBerlinetta": (4.6, 1.95, 1.2, 2.65, 0.35, 0.37, 0.19, 1550, 1200, 265, 6, 10.5, 16, (0.91, 0.72, 0.48), 5, 15),
    "HippieVan": (4.3, 1.75, 2.0, 2.4, 0.36, 0.36, 0.25, 1300, 800, 180, 0, 8.5, 14, (0.78, 0.5, 0.28), 4, 10),
    "ZerkAstonMartin": (4.7, 1.95, 1.25, 2.8, 0.36, 0.37, 0.19, 1600, 1150, 260, 5, 10.5, 16, (0.9, 0.7, 0.46), 5, 15),
    "Testarossa": (4.5, 2.0, 1.15, 2.55, 0.35, 0.37, 0.19, 1550, 1100, 255, 4, 10.5, 16, (0.89, 0.68, 0.44), 5, 15),
    "Bandit": (4.9, 1.9, 1.3, 2.7, 0.36, 0.37, 0.22, 1550, 1000, 235, 2, 10, 15, (0.86, 0.61, 0.36), 5, 16),
    "Bugatti": (4.5, 2.0, 1.2, 2.7, 0.36, 0.37, 0.18, 1950, 1300, 270, 8, 10, 16, (0.93, 0.78, 0.55), 5, 14),
    "Pickup_1954": (4.9, 1.9, 1.8, 2.9, 0.39, 0.39, 0.25, 1700, 880, 200, 0, 9, 14, (0.8, 0.52, 0.3), 5, 12),
    "Pickup_1954_monster": (4.9, 2.3, 2.4, 2.9, 0.72, 0.72, 0.48, 2600, 1000, 195, 0, 10.5, 18, (0.8, 0.5, 0.28), 4, 10),
}

# --- Visual: colours of each model's body, trim and driver (body, trim, driver).
COLOURS = {
    "Camaro": ("#E8A317", "#1E1E22", "#2850C8"), "Charger": ("#B01E1E", "#18181A", "#E0E0E0"),
    "HotRod": ("#D2381E", "#F2C14E", "#202020"), "Cop": ("#F4F4F4", "#101014", "#2040A0"),
    "Vette": ("#1F6FD1", "#E8E8E8", "#C82828"), "Monster": ("#4CB830", "#202020", "#F0A000"),
    "Mercury": ("#7A2E8E", "#D8D8D8", "#30A0A0"), "CoolRod": ("#1A1A1A", "#E84A1A", "#E0C020"),
    "Fastback": ("#2E8B57", "#F0F0F0", "#C83030"), "Roadrunner": ("#F07A10", "#101010", "#3070D0"),
    "Schoolbus": ("#F5C400", "#151515", "#D03030"), "Countach": ("#F2E200", "#202020", "#2060D0"),
    "Bluesmobile": ("#121218", "#F0F0F0", "#303030"), "Pantera": ("#E03A12", "#181818", "#F0F0F0"),
    "Delorean": ("#B8BEC4", "#2A2A2E", "#3A7AE0"), "Demon": ("#5A0A12", "#C0C0C0", "#F0B020"),
    "Catalina": ("#6FB5D8", "#F4F4F4", "#B02020"), "Mopo": ("#C8102E", "#202020", "#1050B0"),
    "Pickup": ("#3B5BA0", "#D0D0D0", "#E07020"), "MonsterPickup": ("#E0301E", "#1A1A1A", "#30B040"),
    "Impala": ("#8C1C3C", "#E0E0E0", "#2080C0"), "Viper": ("#1040C0", "#F4F4F4", "#E02020"),
    "Mustang": ("#F2F2F2", "#1030A0", "#C02020"), "CorvetteC7": ("#F0B000", "#181818", "#1A60C0"),
    "Toronado": ("#4A6A3A", "#D8D0B0", "#A03020"), "Ferrari330P4": ("#D01010", "#F0F0F0", "#F0D000"),
    "FerrariBerlinetta": ("#A80A0A", "#202020", "#F0F0F0"), "HippieVan": ("#40B0A0", "#F2E8C8", "#E060A0"),
    "ZerkAstonMartin": ("#3C5A50", "#C8C8C8", "#D0A020"), "Testarossa": ("#E81818", "#101010", "#F0E000"),
    "Bandit": ("#101010", "#D4A520", "#C02020"), "Bugatti": ("#1C3C8C", "#0C0C10", "#F0F0F0"),
    "Pickup_1954": ("#8FC0A0", "#E8E8E8", "#A04020"), "Pickup_1954_monster": ("#D06A20", "#202020", "#2070C0"),
}


# --- Visual: the side profile of each model. A style gives the lower body's
# top line (z from tail 0 to nose 1, height as a share of the chassis) and
# the glasshouse outline over it (height as a share of the cabin above).
STYLES = {
    "coupe": ([(0, 0.92), (0.04, 1.05), (0.3, 1.05), (0.75, 1.0), (0.97, 0.9), (1, 0.74)],
              [(0.26, 0), (0.33, 0.96), (0.48, 1.0), (0.63, 0.96), (0.71, 0)]),
    "fastback": ([(0, 0.8), (0.04, 0.95), (0.75, 0.92), (0.97, 0.78), (1, 0.55)],
                 [(0.06, 0), (0.3, 0.72), (0.48, 1.0), (0.57, 0.96), (0.7, 0)]),
    "wedge": ([(0, 0.95), (0.04, 1.05), (0.33, 1.05), (0.6, 0.82), (0.95, 0.42), (1, 0.32)],
              [(0.16, 0), (0.3, 0.9), (0.44, 1.0), (0.72, 0)]),
    "sedan": ([(0, 0.9), (0.04, 1.0), (0.24, 1.0), (0.72, 0.95), (0.97, 0.85), (1, 0.65)],
              [(0.24, 0), (0.33, 1.0), (0.58, 1.0), (0.68, 0)]),
    "pickup": ([(0, 0.95), (0.02, 1.08), (0.4, 1.08), (0.42, 0.92), (0.44, 0.95), (0.62, 0.95), (0.97, 0.9),
                (1, 0.7)],
               [(0.44, 0), (0.46, 1.0), (0.6, 1.0), (0.65, 0)]),
    "van": ([(0, 0.9), (0.02, 1.0), (0.97, 1.0), (1, 0.8)],
            [(0.02, 0), (0.04, 1.0), (0.88, 1.0), (0.98, 0)]),
    "bus": ([(0, 0.95), (0.02, 1.0), (0.84, 1.0), (0.86, 0.72), (0.99, 0.68), (1, 0.5)],
            [(0.02, 0), (0.03, 1.0), (0.83, 1.0), (0.855, 0)]),
    "hotrod": ([(0, 0.8), (0.05, 1.0), (0.3, 1.0), (0.35, 0.88), (0.97, 0.84), (1, 0.7)],
               [(0.07, 0), (0.12, 0.95), (0.28, 1.0), (0.35, 0)]),
}
STYLE_OF = {
    "Camaro": "coupe", "Charger": "coupe", "Mustang": "coupe", "Roadrunner": "coupe", "Demon": "coupe",
    "Bandit": "coupe", "Vette": "coupe", "Monster": "coupe",
    "Fastback": "fastback", "ZerkAstonMartin": "fastback", "FerrariBerlinetta": "fastback",
    "Countach": "wedge", "Pantera": "wedge", "Testarossa": "wedge", "Ferrari330P4": "wedge", "Delorean": "wedge",
    "Bugatti": "wedge", "Viper": "wedge", "CorvetteC7": "wedge",
    "Cop": "sedan", "Mercury": "sedan", "Bluesmobile": "sedan", "Catalina": "sedan", "Impala": "sedan",
    "Toronado": "sedan",
    "Pickup": "pickup", "Pickup_1954": "pickup", "MonsterPickup": "pickup", "Pickup_1954_monster": "pickup",
    "HippieVan": "van", "Schoolbus": "bus", "HotRod": "hotrod", "CoolRod": "hotrod",
}

# --- Sound: the engine voice of each model (tools/synth makes one set per family).
VOICE_OF = {
    "Vette": "Sports", "Countach": "Sports", "Pantera": "Sports", "Viper": "Sports", "CorvetteC7": "Sports",
    "Ferrari330P4": "Sports", "FerrariBerlinetta": "Sports", "ZerkAstonMartin": "Sports", "Testarossa": "Sports",
    "Bugatti": "Sports",
    "Delorean": "SmallFour", "HippieVan": "SmallFour",
    "Schoolbus": "Diesel", "Pickup": "Diesel", "Pickup_1954": "Diesel",
    "Mopo": "TwoStroke",
}

# --- Paint: every model's own colour is paint job 0; jobs 1 to 3 come from this palette.
PALETTE = {
    "Red": "#C81E1E", "Blue": "#1E50C8", "Black": "#141418", "White": "#EEEEEE", "Yellow": "#F0C814",
    "Green": "#2E9B4E", "Orange": "#F07814", "Purple": "#7A2E9E", "Silver": "#B8BEC4", "Teal": "#20A0A0",
}


def paints_for(name):
    """Three palette paints far from the model's own colour, picked the same way every run."""
    own = COLOURS[name][0]

    def rgb(h):
        return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))

    def distance(a, b):
        return sum((x - y) ** 2 for x, y in zip(rgb(a), rgb(b)))

    ranked = sorted(PALETTE, key=lambda k: (-distance(PALETTE[k], own), k))
    offset = sum(map(ord, name)) % 3
    picked = ranked[offset:offset + 5:2][:3]
    return ["materials/cars/" + name] + ["materials/paint/" + p for p in picked]


def profile_fields(name, length, height, chassis_bottom, chassis_h):
    """The profile and roof line of the model, in metres in the car's axes."""
    style = STYLE_OF.get(name)
    if not style:
        return {}, None
    lower, roof = STYLES[style]
    half = length / 2
    belt = chassis_bottom + chassis_h
    top = chassis_bottom + height - 0.05

    def z_of(f):
        return round(-half + f * length, 4)

    profile = []
    for f, h in lower:
        profile += [z_of(f), round(chassis_bottom + h * chassis_h, 4)]
    line = []
    for f, h in roof:
        line += [z_of(f), round(belt + h * (top - belt), 4)]
    zs = [z_of(f) for f, _ in roof]
    return {"profile": profile, "roofLine": line}, (zs[0], zs[-1])


def visual_fields(name, length, width, height, chassis_bottom, chassis_h, cabin_len, cabin_offset, bike, tyres, radii):
    """The CarBodyModel fields: what the car looks like, built when it is made."""
    body, trim, driver = COLOURS[name]
    shape, cabin = profile_fields(name, length, height, chassis_bottom, chassis_h)
    if cabin:
        cabin_len = cabin[1] - cabin[0]
        cabin_offset = (cabin[0] + cabin[1]) / 2
    fields = {
        "bodyColor": body, "trimColor": trim, "driverColor": driver,
        "length": length, "width": width, "height": height,
        "chassisBottom": round(chassis_bottom, 4), "chassisHeight": round(chassis_h, 4),
        "cabinLength": round(cabin_len, 4), "cabinOffset": round(cabin_offset, 4), "openTop": bike,
        "Tyres": tyres, "TyreRadii": radii, "tyreWidth": round(0.12 if bike else width * 0.16, 3),
    }
    fields.update(shape)
    return fields


def top_at(fields, z):
    """Height of the lower body's top at z (the chassis top without a profile)."""
    p = fields.get("profile")
    if not p:
        return fields["chassisBottom"] + fields["chassisHeight"]
    pts = list(zip(p[0::2], p[1::2]))
    if z <= pts[0][0]:
        return pts[0][1]
    for (z0, y0), (z1, y1) in zip(pts, pts[1:]):
        if z <= z1:
            return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
    return pts[-1][1]


def roof_top(fields):
    line = fields.get("roofLine")
    if line:
        return max(line[1::2])
    return fields["chassisBottom"] + fields["height"]


def primitive(b, name, parent, position, scale, material, shape=1, rotation=None, components=()):
    o = b.obj(name, parent=parent, position=position, rotation=rotation,
              components=[("MeshFilter", {"primitive": shape}), ("MeshRenderer", {"sharedMaterials": [material]})]
              + list(components))
    o["scale"] = r3(scale)
    return o


def add_presentation(b, name, car, visual, frame, fields, spec, wheel_nodes, tyres, ride, bike, controller):
    """Mounts and lists of the part visuals, the effects and the sound."""
    (length, width, height, base, rf, rr, travel, mass, engine, *_rest) = spec
    half = length / 2
    cb, ch = fields["chassisBottom"], fields["chassisHeight"]
    k = round(width / 1.9, 3)
    paints = paints_for(name)

    def mount(mname, parent, position, scale=None, rotation=None):
        o = b.obj(mname, parent=parent, position=position, rotation=rotation)
        if scale is not None:
            o["scale"] = r3(scale if isinstance(scale, list) else [scale] * 3)
        return o

    bonnet_z = half * (0.45 if STYLE_OF.get(name) != "hotrod" else 0.55)
    engine_mount = mount("EngineMount", visual, [0, top_at(fields, bonnet_z), bonnet_z], k)
    nose_z = half * 0.9
    hood = mount("HoodOrnamentMount", visual, [0, top_at(fields, nose_z), nose_z], k)
    bumper = mount("FrontBumperMount", visual, [0, cb + ch * 0.2, half + 0.1], k)
    if bike:
        roof_mount = mount("AccessoriesMount", visual, [0, cb + ch + 0.05, -half * 0.6], k * 0.6)
    else:
        line = fields.get("roofLine")
        roof_z = fields["cabinOffset"]
        roof_mount = mount("AccessoriesMount", visual, [0, roof_top(fields) + 0.05, roof_z], k)
        del line
    paint_mount = mount("PaintJobMount", visual, [0, cb + ch * 0.62, 0], [width, 1, length])
    exhaust_group = b.obj("ExhaustFlames", parent=visual, position=[0, cb + ch * 0.18, -half - 0.08])
    exhaust_mounts = []
    for side in ((0,) if bike else (-1, 1)):
        m = mount("ExhaustMount%d" % len(exhaust_mounts), exhaust_group, [side * width * 0.28, 0, 0],
                  rotation=[0, 180, 0])
        exhaust_mounts.append(m["id"])

    spoilers = [b.obj("Spoiler0", parent=visual)["id"]]
    tail_z = -half + length * 0.04
    tail_top = top_at(fields, tail_z)
    if not bike:
        lip = primitive(b, "Spoiler1", visual, [0, tail_top + 0.04, tail_z], [width * 0.92, 0.06, length * 0.06],
                        paints[0])
        spoilers.append(lip["id"])
        wing = b.obj("Spoiler2", parent=visual, position=[0, tail_top, tail_z])
        primitive(b, "Wing", wing, [0, 0.32, 0], [width * 0.98, 0.05, length * 0.08], paints[0])
        for side in (-1, 1):
            primitive(b, "Post", wing, [side * width * 0.3, 0.16, 0], [0.06, 0.32, 0.1], paints[0])
        spoilers.append(wing["id"])

    rim_mounts = []
    for tyre in tyres:
        m = b.obj("RimMount", parent={"id": tyre}, position=[0, 0, 0])
        radius = rf if len(rim_mounts) < (1 if bike else 2) else rr
        m["scale"] = r3([1, radius * 2, radius * 2])
        rim_mounts.append(m["id"])

    b.add(car, "CarVisualsController", {
        "CarType": CAR_INDEX[name],
        "EngineParent": engine_mount["id"], "HoodOrnamentParent": hood["id"], "FrontBumperParent": bumper["id"],
        "AccessoriesParent": roof_mount["id"], "PaintJobParent": paint_mount["id"],
        "WheelParents": rim_mounts, "ExhaustFlamesParent": exhaust_mounts, "EngineParents": [engine_mount["id"]],
        "Spoilers": spoilers, "Materials": paints,
    })

    # Effects ride on the car body itself, not on its swinging visual.
    ground = -ride + 0.05
    rear_z = -base / 2
    track = 0 if bike else width / 2 - 0.15
    effects = {}
    for group in ("DustParent", "DesertDustParent"):
        g = b.obj(group.replace("Parent", ""), parent=car)
        for side in ((0, 0) if bike else (-1, 1)):
            b.obj("Emitter", parent=g, position=[side * track, ground, rear_z - (rr * 0.6)])
        effects[group] = g["id"]
    effects["FlipEffectParent"] = b.obj("FlipEffect", parent=car, position=[0, roof_top(fields) + 0.6, 0])["id"]
    effects["SpeedLinesParent"] = b.obj("SpeedLines", parent=car, position=[0, cb + height * 0.5, 0])["id"]
    effects["ElectricityDeathParent"] = b.obj("ElectricityDeath", parent=car, position=[0, cb + ch * 0.5, 0])["id"]
    effects["ExhaustFlamesParent"] = exhaust_group["id"]
    b.add(car, "CarEffectController", effects)

    voice = VOICE_OF.get(name, "BigV8")
    pitch = round(1.0 + (engine - 1000) / 1000 * 0.4 - (mass - 1500) / 20000, 3)
    b.add(car, "CarSoundController", {
        "engineVoice": "settings/audio/engines/" + voice, "clipList": "settings/audio/CarClips",
        "carEngineSoundMixerPitch": max(0.75, min(1.25, pitch)), "UseRevLimiter": voice == "Sports",
    })
    del controller, frame, wheel_nodes


def r3(v):
    return [round(x, 4) for x in v]


class Builder:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def ident(self):
        i = self.next_id
        self.next_id += 1
        return i

    def obj(self, name, parent=None, position=None, rotation=None, tag=None, layer=CAR_LAYER, components=()):
        o = {"id": self.ident(), "name": name}
        if tag:
            o["tag"] = tag
        o["layer"] = layer
        if parent is not None:
            o["parent"] = parent["id"]
        if position is not None:
            o["position"] = r3(position)
        if rotation is not None:
            o["rotation"] = r3(rotation)
        o["components"] = []
        for c in components:
            self.add(o, c[0], c[1] if len(c) > 1 else None)
        self.objects.append(o)
        return o

    def add(self, o, type_name, fields=None):
        c = {"id": self.ident(), "type": type_name}
        if fields:
            c["fields"] = fields
        o["components"].append(c)
        return c


def curve(points):
    """Keys through (km/h, factor) with tangents from the neighbouring slopes."""
    keys = []
    for i, (t, v) in enumerate(points):
        if i == 0:
            slope = (points[1][1] - v) / (points[1][0] - t)
        elif i == len(points) - 1:
            slope = (v - points[i - 1][1]) / (t - points[i - 1][0])
        else:
            slope = (points[i + 1][1] - points[i - 1][1]) / (points[i + 1][0] - points[i - 1][0])
        keys.append([t, v, round(slope, 6), round(slope, 6)])
    return {"keys": keys}


def build(name, spec):
    (length, width, height, base, rf, rr, travel, mass, engine, top, boost, flip_air, flip_ground, falloff, tilt,
     burnout) = spec
    bike = name == "Mopo"
    wheels = 2 if bike else 4
    spring = mass * GRAVITY / (wheels * REST_COMPRESSION)
    # Compression counts over the travel alone on long-travel cars, else over the whole ray.
    span = travel if travel >= 0.35 else max(rf, rr) + travel
    damping = 2 * DAMPING_RATIO * math.sqrt(spring * span * mass / wheels)

    def rest_distance(radius):
        """How far above the ground a wheel node rides at rest."""
        if travel >= 0.35:
            return radius + (1 - REST_COMPRESSION) * travel
        return (1 - REST_COMPRESSION) * (radius + travel)

    ride = max(rest_distance(rf), rest_distance(rr))
    chassis_h = height * 0.45
    chassis_bottom = ride * 0.15  # above the car's origin
    chassis_c = chassis_bottom + chassis_h / 2
    cabin_h = height - chassis_h - 0.05
    cabin_len = length * (0.45 if name not in ("Schoolbus", "HippieVan") else 0.9)
    cabin_c = chassis_bottom + chassis_h + cabin_h / 2
    half_base = base / 2
    half_track = width / 2 - 0.15

    b = Builder()
    root = b.obj(name, tag="carmain")
    car = b.obj("Car", parent=root, tag="car")
    body = b.add(car, "Rigidbody", {"mass": mass, "drag": 0.04, "angularDrag": 0.6, "maxAngularVelocity": 7,
                                    "interpolation": 1, "constraints": CAR_CONSTRAINTS})
    b.add(car, "BoxCollider", {"center": r3([0, chassis_c, 0]), "size": r3([width, chassis_h, length])})
    controller = b.add(car, "CarController")
    b.add(car, "CarFlips")
    cabin = b.obj("Cabin", parent=car, tag="car",
                  components=[("BoxCollider", {"center": r3([0, cabin_c, -length * 0.05]),
                                               "size": r3([width * 0.9, cabin_h, cabin_len])})])
    # The roof covers the whole top of the cabin and stands just above it: a car
    # that lies upside down touches the ground with its roof, whatever its tilt,
    # and so counts its time on the roof.
    b.obj("Roof", parent=car, tag="roof",
          components=[("BoxCollider", {"center": r3([0, chassis_bottom + height - 0.05, -length * 0.05]),
                                       "size": r3([width * 0.9 + 0.02, 0.1, cabin_len + 0.02])})])
    del cabin

    if bike:
        layout = [("WheelFront", [0, 0, half_base], rf), ("WheelRear", [0, 0, -half_base], rr)]
    else:
        layout = [("WheelFL", [-half_track, 0, half_base], rf), ("WheelFR", [half_track, 0, half_base], rf),
                  ("WheelRL", [-half_track, 0, -half_base], rr), ("WheelRR", [half_track, 0, -half_base], rr)]
    wheel_nodes, tyres = [], []
    for wname, pos, radius in layout:
        d = rest_distance(radius)
        node = b.obj(wname, parent=car, position=[pos[0], d - ride, pos[2]])
        drop = max(d - radius, 0)
        tyre = b.obj("Tyre" + wname[5:], parent=node, position=[0, -drop, 0])
        wheel_nodes.append(node["id"])
        tyres.append(tyre["id"])
    model = b.obj("Model", parent=car)
    # Heavy-topped cars and the bike ride on a centre of mass set just below
    # the axles, where the engine pushes, so that the push lifts no wheel.
    com = b.obj("CenterOfMass", parent=car, position=[0, min(rest_distance(rf), rest_distance(rr)) - ride - 0.05, 0])
    drift = b.obj("DriftCenterPoint", parent=car, position=[0, chassis_c, 0])

    frame = b.obj("wobblyFrame", parent=root, tag="car")
    b.add(frame, "Rigidbody", {"mass": round(mass * 0.03, 2), "drag": 0.04, "angularDrag": 2,
                               "interpolation": 1})
    b.add(frame, "HingeJoint", {"connectedBody": body["id"], "anchor": r3([0, chassis_bottom, 0]),
                                "axis": [1, 0, 0], "useSpring": True,
                                "spring": {"spring": round(mass * 4, 1), "damper": round(mass * 0.4, 1)},
                                "useLimits": True, "limits": {"min": -3, "max": 3}})
    # The hinged body's hits (its capsule) count as the car's own.
    b.add(frame, "CollisionForward")
    visual = b.obj("VisualBody", parent=frame)
    body_fields = visual_fields(name, length, width, height, chassis_bottom, chassis_h, cabin_len, -length * 0.05, bike,
                                tyres, [r for _, _, r in layout])
    # The driver's jolt: a node on a spring that the car's body drags about.
    jolt = b.obj("DriverJolt", parent=car, components=[("DriverJolt",)])
    body_fields["driverJolt"] = jolt["id"]
    b.add(visual, "CarBodyModel", body_fields)
    add_presentation(b, name, car, visual, frame, body_fields, spec, wheel_nodes, tyres, ride, bike, controller)
    b.obj("BodyCapsule", parent=frame, tag="car",
          components=[("CapsuleCollider", {"center": r3([0, chassis_c, 0]), "radius": round(min(chassis_h, width) * 0.4, 3),
                                           "height": round(length * 0.8, 3), "direction": 2})])

    falloff_points = [(0, 1.0), (100, falloff[0]), (200, falloff[1]), (300, falloff[2]), (400, falloff[2] * 0.5)]
    controller["fields"] = {
        "CarType": CAR_INDEX[name],
        "FrontWheelRadius": rf,
        "RearWheelRadius": rr,
        "SuspensionTravel": travel,
        "WheelGoThroughCarAmount": round(travel * 0.5, 3),
        "SpringConstant": round(spring, 1),
        "Damping": round(damping, 1),
        "GarageTireScaler": 1,
        "MaxWheelDeltaAngleInDegrees": 80,
        "ForceCurve": curve(falloff_points),
        "EngineForce": engine,
        "MaxSpeedKMH": top,
        "BrakingFactor": 0.3,
        "BodyTiltingTorqueWhenAccelelrating": tilt,
        "FlipTorqueOnGround": flip_ground,
        "FlipTorqueOnAir": flip_air,
        "SandSlowingPercentage01": 0.5,
        "BurnoutMaxAngle": burnout,
        "BurnoutFrequency": 3,
        "WheelWidth": round(0.22 if bike else width * 0.14, 3),
        "speedBoostMaxPercentage": boost,
        "isItMonsterCar": name == "Pickup_1954_monster",
        "Wheels": wheel_nodes,
        "WheelModels": tyres,
        "Model": model["id"],
        "CenterOfMass": com["id"],
        "DriftCenterPoint": drift["id"],
        "VisualBody": visual["id"],
        "wobblyFrame": frame["id"],
    }
    return {"objects": b.objects}


def car_indices(repo):
    """The model values, read from the enumeration in core/Car.h."""
    indices = {}
    with open(os.path.join(repo, "core", "Car.h"), encoding="utf-8") as f:
        for line in f:
            line = line.strip().rstrip(",")
            if "=" in line and not line.startswith(("//", "/", "enum")):
                key, value = (p.strip() for p in line.split("=", 1))
                if value.isdigit():
                    indices[key] = int(value)
    return indices


def dump_objects(objects):
    """One object a line, the way the other data files read."""
    lines = ",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in objects)
    return '{\n  "objects": [\n' + lines + "\n  ]\n}\n"


def main():
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "resources")
    global CAR_INDEX
    CAR_INDEX = car_indices(repo)
    missing = [n for n, i in CAR_INDEX.items() if i < 34 and n not in MODELS]
    if missing:
        sys.exit("no model numbers for: " + ", ".join(missing))
    out = os.path.join(resources, "templates", "cars")
    os.makedirs(out, exist_ok=True)
    for name, spec in MODELS.items():
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            f.write(dump_objects(build(name, spec)["objects"]))


CAR_INDEX = {}

if __name__ == "__main__":
    main()
