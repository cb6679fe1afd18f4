"""A boom gate over the road and a warning sign beside it (courses.DECOR's "gate"),
laid by level_trains.LevelDecor: scenery the car's arrival sets moving through
wired animation triggers.

The gate's boom rises as the car comes (ActivateAnimation, once until a revive,
which lowers it again); the rise's last frame calls an AnimationEventListener that
lights the gate's lamp. The sign beside it stands still until the car
passes, then spins (ChangeAnimation; a revive stills it again).
"""
import json
import os

GATE_CONTROLLER = "settings/levels/BoomGate"
SIGN_CONTROLLER = "settings/levels/GateSign"
GATE_RISE = 0.5  # s for the boom to go up
GATE_ANGLE = 80.0  # degrees the boom rises
GATE_WARNING = 45.0  # metres before the boom at which the car sets it rising
SIGN_SPIN = 0.8  # s a turn of the sign
LOOKS = {"boom": "materials/levels/Squeezer", "post": "materials/Metal", "lamp": "materials/decor/Ring",
         "sign": "materials/levels/SpeedLimit"}


def gate_controller():
    """"Down" holds the boom across the road, "Up" raises it and calls the lamp at its top."""
    def boom(keys):
        return {"path": "BoomPivot", "property": "rotation", "x": {"keys": [[0, 0]]}, "y": {"keys": [[0, 0]]},
                "z": {"keys": keys}}
    up = {"length": GATE_RISE, "tracks": [boom([[0, 0], [GATE_RISE, GATE_ANGLE]])],
          "events": [{"time": GATE_RISE, "function": "OnAnimationEvent"}]}
    down = {"length": 0.1, "tracks": [boom([[0, 0]])]}
    c = {"type": "AnimatorController", "fields": {"defaultState": "Down", "states": [
        {"name": "Down", "clip": down}, {"name": "Up", "clip": up}]}}
    return json.dumps(c, indent=2) + "\n"


def sign_controller():
    """"Still" holds the sign's board facing the road, "Spin" turns it round and round."""
    def board(keys, length, loop):
        clip = {"length": length, "tracks": [{"path": "SignBoard", "property": "rotation", "x": {"keys": [[0, 0]]},
                                               "y": {"keys": keys}, "z": {"keys": [[0, 0]]}}]}
        if loop:
            clip["loop"] = True
        return clip
    c = {"type": "AnimatorController", "fields": {"defaultState": "Still", "states": [
        {"name": "Still", "clip": board([[0, 0]], 0.1, False)},
        {"name": "Spin", "clip": board([[0, 0], [SIGN_SPIN, 360.0]], SIGN_SPIN, True)}]}}
    return json.dumps(c, indent=2) + "\n"


def controllers(resources):
    """The animation controllers the gates use, by file."""
    return {os.path.join(resources, GATE_CONTROLLER + ".json"): gate_controller(),
            os.path.join(resources, SIGN_CONTROLLER + ".json"): sign_controller()}


def gate(decor, ordinal, at):
    """A boom gate across the road `at` metres along flat `ordinal`, and its sign 15 m on."""
    o, s, width = decor.o, decor.s, decor.c.width
    sp = o.piece("flat", ordinal)
    heading = sp["start"][3]
    # Local axes: x across the road (towards the back), z along it.
    g = s.add("BoomGate", decor.c.root, position=o.pose_point(sp["start"], at, up=0.0), rotation=(0, heading, 0),
              components=[{"type": "BoxCollider", "fields": {
                  "isTrigger": True, "size": [width, 6, 2], "center": [0, 3, -GATE_WARNING]}}])
    far = -(width / 2 + 0.6)  # the post behind the road, clear of the camera
    decor.cube("GatePost", g, (far, 1.5, 0), (0.5, 3, 0.5), LOOKS["post"])
    pivot = s.add("BoomPivot", g, position=(far, 2.6, 0))
    decor.cube("Boom", pivot, (width / 2 + 0.4, 0, 0), (width + 0.8, 0.35, 0.35), LOOKS["boom"])
    lamp = decor.cube("GateLamp", g, (far, 3.3, 0), (0.5, 0.5, 0.5), LOOKS["lamp"], active=False)
    decor.component(g, "Animator", {"controller": GATE_CONTROLLER})
    decor.component(g, "ActivateAnimation", {"theAnimationName": "Up", "onlyOnce": True})
    decor.component(g, "AnimationEventListener", {"onAnimationEvent": [
        {"target": lamp["id"], "method": "SetActive", "arg": True}]})
    sign = s.add("GateSign", decor.c.root, position=o.pose_point(sp["start"], at + 15, up=0.0),
                 rotation=(0, heading, 0), components=[{"type": "BoxCollider", "fields": {
                     "isTrigger": True, "size": [width, 6, 2], "center": [0, 3, 0]}}])
    decor.cube("SignPost", sign, (far, 1.2, 0), (0.3, 2.4, 0.3), LOOKS["post"])
    board = s.add("SignBoard", sign, position=(far, 2.9, 0))
    decor.cube("SignFace", board, (0, 0, 0), (0.15, 1.2, 1.6), LOOKS["sign"])
    decor.component(sign, "Animator", {"controller": SIGN_CONTROLLER})
    decor.component(sign, "ChangeAnimation", {"theBasicAnimationName": "Still", "theAnimationNameToChange": "Spin",
                                              "onlyOnce": True})
