#!/usr/bin/env python3
"""The level generator refuses courses a run cannot end on."""
import copy
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import course_distance  # noqa: E402
import make_levels  # noqa: E402

LEVEL = {"Index": 99, "IsBonusLevel": False, "GemReward": 1, "LevelCode": "T", "Theme": 0, "TargetTime": 20.0,
         "Difficulty": 0, "IsRacingLevel": False, "IsTrainRacing": False, "LevelVersion": 0,
         "NumberOfSecretCollectibles": 0}


def build(course, racing=False, opponents=()):
    level = dict(LEVEL, IsRacingLevel=racing)
    scene = make_levels.Scene(False)
    c = make_levels.Course(level, scene)
    c.build({"course": course, "opponents": list(opponents)})
    return scene, c


COURSE = [make_levels.courses.F(100), make_levels.courses.J(2.0, 12, 12, 100), make_levels.courses.F(50)]


class CheckCourseTest(unittest.TestCase):
    def test_a_generated_course_passes(self):
        for course in (COURSE, make_levels.courses.S(300, 6, 0) + [make_levels.courses.F(50)],
                       [("helix", 30, 12, 2, {}), make_levels.courses.F(50)]):
            scene, c = build(course)
            make_levels.check_course(scene.objects, c)

    def test_refused(self):
        def without_kill_zone(objects, c):
            return [o for o in objects if o["name"] != "KillZone"], c

        def kill_zone_short_of_the_start(objects, c):
            zone = next(o for o in objects if o["name"] == "KillZone")
            size = zone["components"][0]["fields"]["size"]
            zone["position"][0] += size[2] / 2  # now begins at the course's middle
            return objects, c

        def kill_zone_above_a_pit_floor(objects, c):
            zone = next(o for o in objects if o["name"] == "KillZone")
            zone["position"][1] += 20
            return objects, c

        def short_run_out(objects, c):
            c.run_out = 40.0
            return objects, c

        cases = [(without_kill_zone, "no kill zone"), (kill_zone_short_of_the_start, "behind the start"),
                 (kill_zone_above_a_pit_floor, "no kill zone under"), (short_run_out, "run-out")]
        for change, why in cases:
            scene, c = build(COURSE)
            objects, c = change(copy.deepcopy(scene.objects), c)
            with self.assertRaisesRegex(make_levels.CourseError, why, msg=change.__name__):
                make_levels.check_course(objects, c)

    def test_opponent_spots_too_close_are_refused(self):
        scene, c = build(COURSE, True, [(1, "A", 3.5), (2, "B", 5.0)])
        with self.assertRaisesRegex(make_levels.CourseError, "1.50 m apart"):
            make_levels.check_course(scene.objects, c)
        scene, c = build(COURSE, True, [(1, "A", 3.5), (2, "B", -3.5), (4, "C", 7.0)])
        make_levels.check_course(scene.objects, c)

    def test_loops_a_car_at_full_gas_cannot_go_round_are_refused(self):
        build([make_levels.courses.F(20), ("loop", make_levels.LOOP_RADIUS, {})])
        for course, why in (([make_levels.courses.F(20), ("loop", 12, {})], "radius 12"),
                            ([make_levels.courses.F(100), ("loop", make_levels.LOOP_RADIUS, {})], "from the start")):
            with self.assertRaisesRegex(make_levels.CourseError, why):
                build(course)


class NearCopyTest(unittest.TestCase):
    C = make_levels.courses
    BASE = [C.F(120), C.J(2.5, 14, 16, 260), C.F(60), C.K(40, 18, 260), C.F(150)]

    def test_courses_that_play_the_same_are_near_copies(self):
        C, BASE = self.C, self.BASE
        cases = [
            ("the same course", list(BASE), True),
            ("cut into more flats and checkpoints", [C.F(60), C.CP, C.F(60)] + BASE[1:], True),
            ("a little longer", BASE[:-1] + [C.F(250)], True),
            ("one piece changed", [C.F(120), C.J(2.5, 14, 0, 260)] + BASE[2:], True),
            ("one piece changed, a third longer", [C.F(120), C.J(2.5, 14, 0, 260)] + BASE[2:-1] + [C.F(450)], False),
            ("two pieces more", BASE[:-1] + [C.F(60), C.H(50, 1.5), C.F(150)], False),
            ("a sharp bend for a gentle one", [C.F(120)] + C.S(300, 6) + BASE[1:], False),
            ("the same pieces, half as long again", [C.F(120 + 700)] + BASE[1:], False),
        ]
        for why, course, near in cases:
            pairs = course_distance.near_copies({"base": BASE, "other": course})
            self.assertEqual(bool(pairs), near, why)

    def test_the_campaign_holds_no_near_copies(self):
        self.assertEqual(course_distance.near_copies({k: v["course"] for k, v in self.C.COURSES.items()}), [])

    def test_the_generator_refuses_a_table_with_a_near_copy(self):
        copied = dict(self.C.COURSES["5"], course=list(self.C.COURSES["2"]["course"]))
        old = self.C.COURSES["5"]
        self.C.COURSES["5"] = copied
        try:
            argv, sys.argv = sys.argv, ["make_levels.py", "--check", "--no-visuals"]
            self.assertEqual(make_levels.main(), 1)
        finally:
            sys.argv = argv
            self.C.COURSES["5"] = old


class OpeningLoopTest(unittest.TestCase):
    def test_what_stands_on_a_piece_stays_on_it_when_the_level_opens_with_the_loop(self):
        courses = make_levels.courses
        spec = {"course": [courses.F(100), courses.J(2.0, 12, 12, 100), courses.F(50)],
                "hazards": [("fence", 2, 10), ("roller", 1)], "zones": [("mud", 1, 30, 20), ("water", 1)],
                "decor": [("windmill", 160), ("ring", 2, 20)],
                "environment": {"signs": [1], "fog_zones": [(2, 200, "#FFFFFF", 6, 90)]}}
        looped = copy.deepcopy(spec)
        courses.open_with_loop(looped)
        shift = len(courses.LOOP)

        def nth(course, kind, ordinal):
            """The place in the course of its `ordinal`-th piece of the kind."""
            return [i for i, p in enumerate(course) if p[0] == kind][ordinal - 1]

        for table in ("hazards", "zones", "decor"):
            for before, after in zip(spec[table], looped[table]):
                if before[0] in courses.BY_FLAT:
                    self.assertEqual(nth(looped["course"], "flat", after[1]),
                                     nth(spec["course"], "flat", before[1]) + shift)
                elif before[0] not in courses.BY_ALONG:
                    self.assertEqual(after, before, "jumps keep their ordinals: the loop adds none")
        for before, after in zip(spec["environment"]["signs"], looped["environment"]["signs"]):
            self.assertEqual(after, before + shift)
        self.assertEqual(looped["environment"]["fog_zones"][0][0], 2 + shift)
        self.assertEqual(looped["course"][shift:], spec["course"])
        # set pieces by metres from the start move on by the length the loop lays
        _, c = build(courses.LOOP + [courses.F(50)])
        self.assertAlmostEqual(looped["decor"][0][1] - 160, c.spans[shift]["start"][0], places=3)


if __name__ == "__main__":
    unittest.main()
