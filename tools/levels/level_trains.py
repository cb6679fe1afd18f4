"""The trains, level texts and moving scenery of the campaign (courses.TRAINS,
courses.CHECKPOINT_TEXTS and courses.DECOR), laid by make_levels.py after the
hazards and before the kill zone, from the poses the course recorded.

The level's texts sit on a screen canvas of their own ("LevelTexts"): one
CheckpointTextScript that the checkpoints' triggers and a train race's
start timer call by wiring.
"""
import math

import level_gates

# Train cars: length along the track, height, width; the gap between two cars.
CAR_LENGTH = 12.0
CAR_HEIGHT = 3.2
CAR_WIDTH = 3.0
CAR_GAP = 1.5
TRAIN_CARS = 4
RACE_LANE = 10.0  # metres behind the road's centre line (away from the camera)
# The synthesiser's train sounds (tools/synth).
TRAIN_RUNNING_CLIP = "audio/objects/TrainRunning.wav"
TRAIN_HORN_CLIP = "audio/objects/TrainHorn.wav"
SFX_GROUP = "settings/audio/groups/Sfx"
LOOKS = {"engine": "materials/decor/TrainEngine", "wagon": "materials/decor/TrainWagon",
         "rails": "materials/decor/Rails", "crate": "materials/Wood", "river": "materials/decor/River",
         "bolt": "materials/decor/Lightning", "pump": "materials/decor/Pump", "hammer": "materials/Metal",
         "blade": "materials/Wood", "ring": "materials/decor/Ring", "cloud": "materials/decor/Cloud",
         "flag": "materials/decor/Flag"}


def r4(v):
    return round(v + 0.0, 4)


def vec(*vs):
    return [r4(v) for v in vs]


class LevelDecor:
    def __init__(self, objects):
        """`objects` is make_levels' LevelObjects for the course (poses, triggers, looks)."""
        self.o = objects
        self.c = objects.c
        self.s = objects.s
        self.spec = objects.spec
        self.text_script = None

    # ---- helpers ---------------------------------------------------------------
    def cube(self, name, parent, position, scale, material, rotation=None, primitive=1, active=True):
        o = self.s.add(name, parent, position=position, rotation=rotation, scale=scale, active=active)
        if self.s.visuals:
            o["components"] += [{"type": "MeshFilter", "fields": {"primitive": primitive}, "id": self.s.new_id()},
                                {"type": "MeshRenderer", "fields": {"sharedMaterials": [material]},
                                 "id": self.s.new_id()}]
        return o

    def component(self, o, kind, fields=None):
        c = {"type": kind, "id": self.s.new_id()}
        if fields:
            c["fields"] = fields
        o["components"].append(c)
        return c

    def call(self, component, method):
        return {"target": component["id"], "method": method}

    def texts(self):
        """The level's message text on a canvas of its own, made once."""
        if self.text_script:
            return self.text_script
        canvas = self.s.add("LevelTexts", self.c.root, components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                 "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}},
            {"type": "Canvas", "fields": {"sortingOrder": 50}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1920, 1080],
                                                "screenMatchMode": 1}}])
        text = self.s.add("CheckpointText", canvas, components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.62], "anchorMax": [0.5, 0.62],
                                                 "pivot": [0.5, 0.5], "sizeDelta": [1100, 150],
                                                 "anchoredPosition": [0, 0]}},
            {"type": "Text", "fields": {"text": "", "fontSize": 96, "alignment": 4, "color": "#FFFFFF",
                                        "raycastTarget": False}},
            {"type": "Shadow", "fields": {"effectColor": [0, 0, 0, 1], "effectDistance": [4, -4]}},
            {"type": "Outline", "fields": {"effectColor": [0, 0, 0, 1], "effectDistance": [2, -2]}},
            {"type": "CheckpointTextScript"}])
        self.text_script = text["components"][-1]
        return self.text_script

    def along_road(self, along, side=0.0, up=0.0):
        """A point `along` metres from the start spot on a straight level, `side` metres behind the road."""
        sp = self.c.spans[0]
        x, y, z, heading = sp["start"]
        fx, fz = math.sin(math.radians(heading)), math.cos(math.radians(heading))
        return (x + fx * along - fz * side, y + up, z + fz * along + fx * side)

    def goal_x(self):
        goal = next(o for o in self.s.objects if o["name"] == "Goal")
        return goal["position"][0]

    # ---- checkpoint texts --------------------------------------------------------
    def checkpoint_texts(self):
        script = self.texts()
        for o in list(self.s.objects):
            if o.get("tag") != "checkpoint":
                continue
            self.s.add("CheckpointTextTrigger", self.c.root, position=o["position"], components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 6, self.c.width]}},
                {"type": "CarTriggerEventSender",
                 "fields": {"OntriggerEnterEvent": [self.call(script, "ShowCheckPointText")]}}])

    # ---- trains ------------------------------------------------------------------
    def train_cars(self, root, first, step, axis, count, race=False):
        """`count` cars from `first`, each `step` further back, their length along `axis` ("x" or "z")."""
        cars = []
        for i in range(count):
            p = (first[0] + step[0] * i, first[1] + step[1] * i, first[2] + step[2] * i)
            size = vec(CAR_LENGTH, CAR_HEIGHT, CAR_WIDTH) if axis == "x" else vec(CAR_WIDTH, CAR_HEIGHT, CAR_LENGTH)
            car = self.s.add("TrainEngine" if i == 0 else "TrainWagon", root, position=p, tag="train", components=[
                {"type": "BoxCollider", "fields": {"size": size}},
                {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}])
            if race and i == 0:
                self.component(car, "TrainRaceHandler")
            look = LOOKS["engine"] if i == 0 else LOOKS["wagon"]
            self.cube("TrainBody", car, (0, 0, 0), tuple(size), look)
            # a cab roof on the engine, a stripe on the wagons
            if i == 0:
                cab = (CAR_LENGTH * 0.3, CAR_HEIGHT * 0.62, 0) if axis == "x" else (0, CAR_HEIGHT * 0.62, CAR_LENGTH * 0.3)
                self.cube("Cab", car, cab, (3.5, 0.8, CAR_WIDTH * 0.9) if axis == "x" else (CAR_WIDTH * 0.9, 0.8, 3.5),
                          LOOKS["wagon"])
            cars.append(car)
        return cars

    def sound(self, root, engine):
        """The horn on the train, the running sound riding on its engine (the train's
        direct children are its cars)."""
        # silent until the train moves (the train turns its sounds on and off); muted with the sound effects
        running = self.s.add("TrainRunning", engine, components=[
            {"type": "AudioSource", "fields": {"clip": TRAIN_RUNNING_CLIP, "outputAudioMixerGroup": SFX_GROUP,
                                               "loop": True, "playOnAwake": False, "spatialBlend": 1.0,
                                               "maxDistance": 250, "volume": 0.8}}])
        self.component(root, "TrainSoundController", {"HornFrequencyMin": 5, "HornFrequencyMax": 15,
                                                      "HornClip": TRAIN_HORN_CLIP,
                                                      "TrainSources": [running["components"][0]["id"]]})

    def race(self, kmh, later_kmh, zone_share, accel=5.0, lead=6.0):
        """A train on rails behind the road racing the player to the goal: it starts
        beside the car with the run, speeds up to `kmh` and, at `zone_share` of the
        way, to `later_kmh`; reaching its goal first makes the player lose."""
        goal = self.goal_x()
        parent = self.s.add("Train", self.c.root)
        track = self.s.add("TrainTrack", parent)
        end = goal + 120
        x = -20.0
        while x <= end + 0.01:
            # at the cars' centre height: the cars are placed on the curve itself
            self.s.add("Rail", track, position=self.along_road(x, RACE_LANE, CAR_HEIGHT / 2 + 0.1))
            x += 40.0
        length = end + 20
        bed = self.along_road(length / 2 - 20, RACE_LANE, -0.15)
        self.cube("RailBed", parent, bed, (length, 0.3, 3.6), LOOKS["rails"])
        root = self.s.add("RaceTrain", parent)
        first = self.along_road(lead + CAR_LENGTH / 2, RACE_LANE, CAR_HEIGHT / 2 + 0.1)
        cars = self.train_cars(root, first, (-(CAR_LENGTH + CAR_GAP), 0, 0), "x", TRAIN_CARS, race=True)
        self.component(root, "SplineTrain", {"SplineTransformParent": track["id"], "StartTrainMethod": 1,
                                             "MaxSpeedKMH": kmh, "AccelerationMS2": accel})
        self.sound(root, cars[0])
        # where the train's run ends: its own goal on its lane
        self.s.add("TrainGoal", parent, position=self.along_road(goal, RACE_LANE, 2.0), tag="goal", components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 8, 2]}}])
        self.s.add("TrainSpeedZone", parent, position=self.along_road(goal * zone_share, RACE_LANE, 2.0), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 8, 2]}},
            {"type": "ModifySplineTrainSpeedZone", "fields": {"MaxSpeedKMH": later_kmh}}])
        # "Beat The Train!" as the run begins
        script = self.texts()
        self.s.add("TrainStartText", parent, components=[
            {"type": "TimedWiredEvents", "fields": {"wiredEvents": [[self.call(script, "ShowTrainStartText")]],
                                                    "secondsBetweenEvents": [0.2]}}])
        return parent

    def pit(self, ordinal, kmh=90.0):
        """A train through the pit of a jump, across the road: set off as the car
        runs up to the kicker, it passes under the car in the air."""
        sp = self.o.piece("jump", ordinal)
        x, y, z, heading, gap = sp["pit"]
        centre = self.o.pose_point((x, y, z, heading), gap / 2, up=-6 + CAR_HEIGHT / 2 + 0.05)
        parent = self.s.add("PitTrain", self.c.root)
        track = self.s.add("PitTrack", parent)
        for dz in (-70, -35, 0, 35, 70, 105):
            self.s.add("Rail", track, position=(centre[0], centre[1] - CAR_HEIGHT / 2, centre[2] + dz))
        self.cube("PitRailBed", parent, (centre[0], centre[1] - CAR_HEIGHT / 2 - 0.15, centre[2] + 17.5),
                  (3.6, 0.3, 175), LOOKS["rails"])
        # set off by the player's car 70 m before the kicker's lip
        kicker = sp["start"]
        at = self.o.pose_point(kicker, -40, up=2.0)
        root = self.s.add("JumpTrain", parent, position=at, rotation=(0, 0, 0), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [4, 6, self.c.width]}}])
        # the cars' places are kept under the unturned root, relative to it
        first = (centre[0] - at[0], centre[1] - at[1], centre[2] - 24 - at[2])
        cars = self.train_cars(root, first, (0, 0, -(CAR_LENGTH + CAR_GAP)), "z", 3)
        self.component(root, "SplineTrain2", {"SplineTransformParent": track["id"], "StartTrainMethod": 2,
                                              "MaxSpeedKMH": kmh, "AccelerationMS2": 12.0})
        self.component(root, "TrainHandler")
        self.sound(root, cars[0])

    def scatter(self, along, kmh=0.0):
        """Crates on the race train's rails that the train throws aside as it arrives."""
        parent = self.s.add("RailCrates", self.c.root)
        base = self.along_road(along, RACE_LANE, 0.0)
        self.s.add("CrateStand", parent, position=(base[0], base[1] - 0.5, base[2]), components=[
            {"type": "BoxCollider", "fields": {"size": [8, 1, 4]}}])
        crates = []
        for i, (dx, dy) in enumerate(((-1.5, 0.5), (0, 0.5), (1.5, 0.5), (-0.75, 1.5), (0.75, 1.5))):
            crate = self.s.add("Crate", parent, position=(base[0] + dx, base[1] + dy, base[2]), components=[
                {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                {"type": "Rigidbody", "fields": {"mass": 20}}])
            self.cube("CrateLook", crate, (0, 0, 0), (0.98, 0.98, 0.98), LOOKS["crate"])
            crates.append(crate["id"])
        # pushed away from the road, up and on, as the engine comes
        push = self.s.add("CratePush", parent, position=self.along_road(along - 16, RACE_LANE, 2.0),
                          rotation=(-35, 20, 0), components=[
                              {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [4, 6, 2]}}])
        self.component(push, "AddForceToObject", {"direction": push["id"], "force": 600.0, "ObjectsToForce": crates})
        # dust thrown up where the train passes
        dust = self.s.add("TrainDust", parent, position=self.along_road(along, RACE_LANE, 0.3), active=False, components=[
            {"type": "ParticleSystem", "fields": {
                "main": {"duration": 1.0, "looping": False, "startLifetime": 1.2, "startSpeed": 4, "startSize": 0.8,
                         "startColor": [0.8, 0.72, 0.6, 0.8], "gravityModifier": 0.2, "simulationSpace": 1,
                         "playOnAwake": False, "maxParticles": 60},
                "emission": {"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
                "shape": {"enabled": True, "shapeType": 0, "angle": 30, "radius": 1.5}}}])
        self.s.add("DustTrigger", parent, position=self.along_road(along - 4, RACE_LANE, 2.0), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [4, 6, 2]}},
            {"type": "ActivateParticleEffect", "fields": {"theParticles": dust["components"][0]["id"]}}])

    def river(self, along, length, side=32.0):
        """A river running behind the road, its water sliding along."""
        o = self.cube("River", self.c.root, self.along_road(along, side, -0.6), (length, 0.1, 16), LOOKS["river"])
        if self.s.visuals:
            o["components"].insert(0, {"type": "BackdropPicture", "fields": {"file": "textures/decor/River.png"},
                                       "id": self.s.new_id()})
            self.component(o, "RiverFlow", {"speedX": 0.004})

    def lightning(self, along, side=80.0, up=30.0):
        """A bolt far behind the road that flickers and widens, and starts over."""
        o = self.cube("Lightning", self.c.root, self.along_road(along, side, up), (3, 60, 0.1), LOOKS["bolt"])
        if self.s.visuals:
            o["components"].insert(0, {"type": "BackdropPicture", "fields": {"file": "textures/decor/Lightning.png"},
                                       "id": self.s.new_id()})
            self.component(o, "LightningAnim", {"speedY": 0.07, "scaleChange": 0.25, "scaleChangeLimit": 9.0})

    def pump(self, along, side=20.0):
        """An oil pump behind the road: its beam nods and the rod follows the beam's end."""
        base = self.along_road(along, side, 0.0)
        parent = self.s.add("OilPump", self.c.root, position=base)
        self.cube("PumpPost", parent, (0, 2.5, 0), (0.6, 5, 0.6), LOOKS["pump"])
        beam = self.s.add("PumpBeam", parent, position=(0, 5, 0), components=[
            {"type": "hammermove", "fields": {"maxAngle": 18}}])
        self.cube("BeamLook", beam, (0, 0, 0), (9, 0.6, 0.6), LOOKS["pump"])
        head = self.s.add("BeamEnd", beam, position=(4.5, 0, 0))
        foot = self.s.add("WellHead", parent, position=(4.5, 0.3, 0))
        self.cube("WellLook", foot, (0, 0, 0), (1.2, 0.6, 1.2), LOOKS["pump"])
        line = self.s.add("PumpRod", parent, components=[
            {"type": "LineRenderer", "fields": {"sharedMaterials": [LOOKS["pump"]], "widthMultiplier": 0.25}},
            {"type": "OilPumpLine", "fields": {"pointends": [head["id"], foot["id"]]}}])
        return line

    def hammer(self, along, side=18.0, slam_flat=None):
        """A steam hammer swinging over a yard behind the road."""
        base = self.along_road(along, side, 0.0)
        parent = self.s.add("SteamHammer", self.c.root, position=base)
        self.cube("HammerFrame", parent, (0, 6, 0), (1, 12, 1), LOOKS["hammer"])
        arm = self.s.add("HammerArm", parent, position=(0, 12, 0), components=[
            {"type": "hammermove", "fields": {"maxAngle": 60}}])
        self.cube("Handle", arm, (0, -4, 0), (0.5, 8, 0.5), LOOKS["hammer"])
        self.cube("Head", arm, (0, -8.5, 0), (3, 2, 2), LOOKS["pump"])
        # the slam as the car passes the yard
        self.s.add("HammerSlam", self.c.root, position=self.along_road(along, 0, 2), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 6, self.c.width]}},
            {"type": "PlayFXSound", "fields": {"effectType": 0}}])

    def clouds(self, count=6, side=120.0, up=45.0, spacing=60.0):
        """A row of clouds drifting back along the sky, endlessly."""
        parent = self.s.add("DriftingClouds", self.c.root, components=[
            {"type": "RollingEnvironment", "fields": {"MovingSpeed": 3.0}}])
        for i in range(count):
            piece = self.s.add("CloudPiece", parent, position=self.along_road(i * spacing, side, up + (i % 2) * 6))
            self.cube("Cloud", piece, (0, 0, 0), (22, 6, 1), LOOKS["cloud"])
            puff = self.cube("Puff", piece, (6, 3, 0), (10, 5, 1), LOOKS["cloud"])
            self.component(piece, "RandomizeContents", {"objectsToRandomize": [puff["id"]]})

    def windmill(self, along, side=22.0):
        """A windmill behind the road, its blades turning."""
        base = self.along_road(along, side, 0.0)
        parent = self.s.add("Windmill", self.c.root, position=base)
        self.cube("Tower", parent, (0, 5, 0), (1.2, 10, 1.2), LOOKS["pump"])
        hub = self.s.add("Blades", parent, position=(0, 10, -0.8), components=[
            {"type": "Rotator", "fields": {"rotationValues": [0, 0, -70]}}])
        for k in range(4):
            self.cube("Blade", hub, (0, 0, 0), (0.6, 9, 0.15), LOOKS["blade"], rotation=(0, 0, k * 45.0))

    def ring(self, ordinal, at):
        """A spinning ring over the road; driving through it sets off its sparkles and a slam."""
        sp = self.o.piece("flat", ordinal)
        centre = self.o.pose_point(sp["start"], at, up=4.0)
        ring = self.s.add("SpinningRing", self.c.root, position=centre, components=[
            {"type": "RingParticleScript", "fields": {"speed": [90, 0, 0]}}])
        for k in range(8):
            a = math.radians(k * 45)
            self.cube("RingPart", ring, (0, 3.2 * math.sin(a), 3.2 * math.cos(a)), (0.4, 0.4, 2.6),
                      LOOKS["ring"], rotation=(k * 45.0, 0, 0))
        sparkle = self.s.add("RingSparkle", self.c.root, position=centre, active=False)
        for k in range(6):
            self.cube("Spark", sparkle, (0.3 * (k - 2.5), 0.6 * math.sin(k), 0.5 * math.cos(k)), (0.3, 0.3, 0.3),
                      "materials/levels/Sparks")
        self.s.add("RingTrigger", self.c.root, position=centre, components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 8, self.c.width]}},
            {"type": "EffectTrigger", "fields": {"Effects": [sparkle["id"]]}}])

    def banner(self, ordinal, at):
        """A banner over the road that shows as the car comes and fades once it has passed;
        a flag goes up over the goal and the level's event sets off fireworks."""
        sp = self.o.piece("flat", ordinal)
        centre = self.o.pose_point(sp["start"], at, up=7.0)
        board = self.cube("Banner", self.c.root, centre, (0.2, 2.5, self.c.width), LOOKS["flag"])
        shown = self.s.add("BannerShow", self.c.root, position=self.o.pose_point(sp["start"], at - 40, up=2), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 6, self.c.width]}},
            {"type": "ActivateObject", "fields": {"activeObject": board["id"]}}])
        if self.s.visuals:
            fade = self.s.add("BannerFade", self.c.root, position=self.o.pose_point(sp["start"], at + 4, up=2),
                              components=[{"type": "BoxCollider", "fields": {"isTrigger": True,
                                                                             "size": [2, 6, self.c.width]}}])
            self.component(fade, "ChangeRendererAlpha", {
                "image": board["components"][1]["id"],
                "alphaCurve": {"keys": [[0, 1, 0, 0], [1.5, 0, 0, 0]]}})
        del shown  # the banner hides until the car comes
        goal = next(o for o in self.s.objects if o["name"] == "Goal")
        flag = self.s.add("GoalFlag", self.c.root, position=self.o.pose_point(sp["start"], at, up=9.0), active=False)
        self.cube("FlagLook", flag, (0, 0, 0), (0.1, 1.2, 2), LOOKS["flag"])
        self.s.add("FlagTrigger", self.c.root, position=self.o.pose_point(sp["start"], at, up=2), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 6, self.c.width]}},
            {"type": "ReParentObject", "fields": {"newParent": goal["id"], "theChild": flag["id"]}}])
        # the level's own event: raised as the car passes the banner, heard by the fireworks
        fireworks = self.s.add("Fireworks", self.c.root, position=self.along_road(0, 30, 20), active=False)
        burst = self.s.add("Burst", fireworks, components=[
            {"type": "AppearAfterSecondsFromEnable", "fields": {"SecondsToAppear": 0.5}}])
        sparks = []
        for k in range(5):
            sparks.append(self.cube("FireworkSpark", burst, (4 * math.cos(k * 1.25), 4 * math.sin(k * 1.25), 0),
                                    (0.6, 0.6, 0.6), "materials/levels/Sparks")["id"])
        burst["components"][0]["fields"]["objectsToShow"] = sparks
        self.component(fireworks, "WiredEventOnEnable", {"onEnable": [{"target": burst["id"], "method": "SetActive",
                                                                       "arg": True}]})
        fireworks["position"] = vec(*self.o.pose_point(sp["start"], at + 60, up=20))
        fireworks["position"][2] = r4(fireworks["position"][2] + 30)
        self.s.add("FireworksListener", self.c.root, components=[
            {"type": "GameEventListener", "fields": {"Event": "settings/events/BannerPassed", "Response": [
                {"target": fireworks["id"], "method": "SetActive", "arg": True}]}}])
        self.s.add("BannerEvent", self.c.root, position=self.o.pose_point(sp["start"], at, up=2), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 6, self.c.width]}},
            {"type": "CarTriggerEventSender", "fields": {"OntriggerEnterEvent": [
                {"asset": "settings/events/BannerPassed", "method": "Raise"}]}}])

    def gate(self, ordinal, at):
        """A boom gate over the road that rises as the car comes, and a sign that spins as it passes."""
        level_gates.gate(self, ordinal, at)

    def starts_itself(self):
        """The run starts with the level, without waiting for a pedal."""
        self.s.add("StartImmediately", self.c.root, components=[{"type": "StartImmediately"}])

    def depth_camera(self, along):
        """A camera over the road `along` metres from the start that asks for a depth texture; its view rect is
        empty, so it draws nothing of its own."""
        self.s.add("DepthCamera", self.c.root, position=(along, 20, -60), rotation=(15, 0, 0), components=[
            {"type": "Camera", "fields": {"rect": [0, 0, 0, 0], "depth": -5}},
            {"type": "FixDepthForAndroid"}])

    def place(self):
        for kind, *args in self.spec.get("trains", []):
            getattr(self, kind)(*args)
        if self.spec.get("checkpoint_texts"):
            self.checkpoint_texts()
        for kind, *args in self.spec.get("decor", []):
            getattr(self, kind)(*args)
