"""The environment a level scene gets from its theme and its course's
"environment" entry: the atmosphere (fog, camera range, sun, ambient), the
sky dome and its silhouette layer, and the level's framed moments.

A course's "environment" may name, by the index of a piece in its course:
    "fog_zones":    [(piece, length, colour, start, end)]    a fog bank over the piece
    "camera_zones": [piece]     a wider camera over a loop or a jump
    "signs":        [piece]     a roadside sign facing the screen before the piece
and the whole level:
    "fog":          (colour, start, end)                     in place of the theme's
    "own_sun":      (colour, intensity, pitch, yaw)          the level's sun replaces the base scene's
    "night":        {"start": h, "end": h, "sunrise": h, "sunset": h}
                    the clock runs from `start` at the start line to `end` at the goal
"""
import math

import atmosphere

SKY_MATERIAL = "materials/sky/%s"
SIGN_MATERIAL = "materials/sky/Sign"
SKY_PICTURE = "textures/sky/%s.png"
# The sky dome's centre stands this far above the start spot (about the camera's eye).
SKY_LIFT = 3.0
LAYER_BASE = -20.0  # bottom of the silhouette strip, below the road
JUMP_SHOT = 90.0  # metres of a jump the wider shot frames


def add_atmosphere(scene, root, theme_index, env):
    t = atmosphere.THEMES[theme_index]
    fog, start, end = env.get("fog", t["fog"])
    lo, hi, kmh = t["fov"]
    s = scene
    own_light = "own_sun" in env or "night" in env
    sun_colour, intensity, pitch, yaw = t["sun"]
    sun_dir = s.add("SunDirection", root, rotation=(pitch, yaw, 0))
    fields = {"isFogEnabled": True, "fogColor": fog, "startDistance": start, "endDistance": end,
              "fogmode": 1, "maincamera_minFOV": lo, "maincamera_maxFOV": hi, "maincamera_maxFOV_speed": kmh,
              # a level with its own sun leaves the base scene's alone
              "useDefinedEnvColors": not own_light, "directionalLightColor": sun_colour,
              "directionalLightIntensity": intensity, "useDefinedOrientation": True,
              "directionalLightOrientationObject": sun_dir["id"],
              "ambientSkyColor": t["ambient"][0], "ambientEquatorColor": t["ambient"][1],
              "ambientGroundColor": t["ambient"][2]}
    s.add("Atmosphere", root, components=[{"type": "FogParameters", "fields": fields}])


def add_sky(scene, root, theme_index, night):
    t = atmosphere.THEMES[theme_index]
    name = t["name"]
    s = scene
    d = atmosphere.SKY_RADIUS * 2
    picture = {"file": SKY_PICTURE % name}
    material = SKY_MATERIAL % name
    layer_material = SKY_MATERIAL % (name + "Layer")
    if night:
        layer_material = SKY_MATERIAL % (name + "NightLayer")
        picture["blendFile"] = SKY_PICTURE % (name + "_night")
        material = SKY_MATERIAL % (name + "Night")
    # turned so that the dome's seam lies behind the camera
    sky = s.add("Sky", root, position=(0, SKY_LIFT, 0), rotation=(0, 90, 0), scale=(d, d, d), tag="skybox",
                layer=atmosphere.BACKDROP_LAYER, components=[
        {"type": "MeshFilter", "fields": {"primitive": 2}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [material], "castShadows": False,
                                            "receiveShadows": False}},
        {"type": "BackdropPicture", "fields": picture}])
    h = atmosphere.LAYER_HEIGHT
    s.add("SkyLayer", root, position=(0, LAYER_BASE + h / 2, atmosphere.LAYER_Z),
          scale=(atmosphere.LAYER_WIDTH, h, 1), components=[
              {"type": "MeshFilter", "fields": {"primitive": 4}},
              {"type": "MeshRenderer", "fields": {"sharedMaterials": [layer_material],
                                                  "castShadows": False, "receiveShadows": False}},
              {"type": "BackdropPicture", "fields": {"file": SKY_PICTURE % (name + "_layer")}},
              {"type": "ParallaxMovement", "fields": {"target": sky["id"], "multiplier": atmosphere.LAYER_SPEED}}])
    return sky


def add_lights(scene, root, env, sky, length):
    s = scene
    if "own_sun" in env:
        colour, intensity, pitch, yaw = env["own_sun"]
        s.add("LevelSun", root, rotation=(pitch, yaw, 0),
              components=[{"type": "Light", "fields": {"type": 1, "color": colour, "intensity": intensity}}])
        s.add("LevelLight", root, components=[{"type": "LevelLight"}])
    if "night" in env:
        n = env["night"]
        sun = s.add("LevelSun", root, rotation=(30, -30, 0),
                    components=[{"type": "Light", "fields": {"type": 1, "color": "#FFE2BC", "intensity": 1}}])
        moon = s.add("Moon", root, rotation=(50, 30, 0),
                     components=[{"type": "Light", "fields": {"type": 1, "color": "#9CB4FF", "intensity": 0}}])
        s.add("LevelLight", root, components=[{"type": "LevelLight"}])
        hours = n["end"] - n["start"]
        fields = {"timeMultiplier": round(hours * 3600.0 / length, 3), "startHour": n["start"],
                  "sunLight": sun["components"][0]["id"], "sunriseHour": n["sunrise"], "sunsetHour": n["sunset"],
                  "dayAmbientLight": "#8A8C84", "nightAmbientLight": "#1C2234",
                  # the sun's downward share to daylight: dark once it is below the horizon
                  "lightChangeCurve": {"keys": [[-1, 0, 0, 0], [0, 0, 0, 0], [0.35, 1, 0, 0], [1, 1, 0, 0]]},
                  "maxSunLightIntensity": 1.05, "moonLight": moon["components"][0]["id"],
                  "maxMoonLightIntensity": 0.35, "skybox": sky["components"][1]["id"], "skyboxBlendTime": 2}
        s.add("TimeOfDay", root, components=[{"type": "TimeController", "fields": fields}])


def fog_zone(course, start, length, colour, near, far):
    x, y, z, heading = start
    s = course.scene
    fx, fz = course_dir(heading)
    cx, cz = x + fx * length / 2, z + fz * length / 2
    s.add(course.name("FogZone"), course.root, position=(cx, y + 10, cz), rotation=(0, heading, 0), components=[
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [40, 60, length]}},
        {"type": "FogChanger", "fields": {"fogColor": colour, "startDistance": near, "endDistance": far,
                                          "transitionTimeInSeconds": 1, "Easing": 2}}])


def course_dir(heading):
    a = math.radians(heading)
    return math.sin(a), math.cos(a)


def camera_zone(course, kind, start, end):
    """A wider shot over a loop or a jump, the aim ahead of the car."""
    s = course.scene
    (x0, y0, z0, heading), (x1, y1, z1, _) = start, end
    length = max(30.0, ((x1 - x0) ** 2 + (z1 - z0) ** 2) ** 0.5)
    if kind != "loop":
        # a jump's piece runs on over its long landing: frame the flight only
        length = min(length, JUMP_SHOT)
        fx, fz = course_dir(heading)
        x1, z1 = x0 + fx * length, z0 + fz * length
    if kind == "loop":
        offset, aim, fov = (0, 9, -38), (6, 5, 0), 50
    else:
        offset, aim, fov = (-8, 8, -34), (14, 3, 0), 48
    zone = s.add(course.name("CameraZone"), course.root, position=((x0 + x1) / 2, max(y0, y1) + 8, (z0 + z1) / 2),
                 rotation=(0, heading, 0))
    cam = s.add("ZoneCamera", zone, components=[{"type": "VirtualCamera", "fields": {
        "priority": 0, "lens": {"fieldOfView": fov, "nearClipPlane": 0.1, "farClipPlane": 1000},
        "body": {"offset": list(offset), "binding": 0, "xDamping": 0.4, "yDamping": 0.6, "zDamping": 0.4},
        "aim": {"trackedOffset": [0, 0.5, 0], "horizontalDamping": 0.3, "verticalDamping": 0.4}}}])
    zone["components"] = [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [30, 50, length]}, "id": s.new_id()},
        {"type": "CameraZone", "fields": {"ShouldFollowPlayer": True, "ShouldLookAtPlayer": True,
                                          "Cam": cam["components"][0]["id"], "AimOffset": list(aim)},
         "id": s.new_id()}]


def sign(course, start):
    x, y, z, heading = start
    fx, fz = course_dir(heading)
    side = -(course.width / 2 + 3)  # behind the road, seen across it
    px, pz = x + fz * side, z - fx * side
    s = course.scene
    s.add(course.name("SignPost"), course.root, position=(px, y + 1.5, pz), scale=(0.25, 3, 0.25),
                 components=[{"type": "MeshFilter", "fields": {"primitive": 1}},
                             {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/Metal"]}}])
    s.add(course.name("Sign"), course.root, position=(px, y + 3.8, pz - 0.2), scale=(3.2, 1.6, 1), components=[
        {"type": "MeshFilter", "fields": {"primitive": 4}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [SIGN_MATERIAL], "castShadows": False}},
        {"type": "BackdropPicture", "fields": {"file": "textures/sky/Sign.png"}},
        {"type": "RotateTowardsCamera"}])


def add_level_environment(course, spec, marks, length):
    """Everything above for one built course; `marks` holds each piece's start and end pose."""
    env = spec.get("environment", {})
    theme = course.level["Theme"]
    add_atmosphere(course.scene, course.root, theme, env)
    sky = add_sky(course.scene, course.root, theme, "night" in env)
    add_lights(course.scene, course.root, env, sky, length)
    for piece, zone_length, colour, near, far in env.get("fog_zones", []):
        fog_zone(course, marks[piece][1], zone_length, colour, near, far)
    for piece in env.get("camera_zones", []):
        kind, start, end = marks[piece]
        camera_zone(course, kind, start, end)
    for piece in env.get("signs", []):
        sign(course, marks[piece][1])
