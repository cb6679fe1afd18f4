#!/usr/bin/env python3
"""Writes the results screen, the in-level dialogs and their animator
controllers as data under resources/. Laid out on the 1920x1080 reference
canvas (scaled to match width or height), so they fit landscape phones and
desktop windows alike. Run from the repository root; the files are committed."""

import json
import os

import menu_daily_tasks

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "resources")

GOLD = "#FFC83D"
WHITE = "#FFFFFF"
PANEL = "#22304AF2"
ROW = "#2E4064"
ORANGE = "#F29A1F"
BLUE = "#4A6A9A"
GREEN = "#3DBA5A"
GREY = "#8C96A8"
DARK = "#000000A6"

# Text anchors: 3 middle left, 4 middle centre, 5 middle right.
LEFT, CENTRE, RIGHT = 3, 4, 5


class Doc:
    """One template: objects with local ids, children after their parents."""

    def __init__(self):
        self.objects = []
        self.next_id = 1

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def obj(self, name, parent=None, rect=None, active=True):
        o = {"id": self.new_id(), "name": name}
        if parent is not None:
            o["parent"] = parent["id"]
        if not active:
            o["active"] = False
        o["components"] = []
        self.objects.append(o)
        if rect is not None:
            self.comp(o, "RectTransform", rect)
        return o

    def comp(self, o, type_name, fields=None):
        c = {"id": self.new_id(), "type": type_name}
        if fields:
            c["fields"] = fields
        o["components"].append(c)
        return c

    def write(self, path):
        for o in self.objects:
            o.pop("_item", None)
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            json.dump({"objects": self.objects}, f, ensure_ascii=False, indent=1)
            f.write("\n")


def stretch(inset=(0, 0)):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset[0], -inset[1]],
            "anchoredPosition": [0, 0]}


def at(anchor, size, pos, pivot=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot or anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(doc, name, parent, rect, value, size=44, color=WHITE, align=CENTRE, rich=True, active=True,
         overflow=False):
    o = doc.obj(name, parent, rect, active)
    fields = {"text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if not rich:
        fields["supportRichText"] = False
    if overflow:
        # Symbols drawn larger than a line fits: the glyph may reach past the box.
        fields["verticalOverflow"] = 1
    return o, doc.comp(o, "Text", fields)


def image(doc, name, parent, rect, color, active=True, raycast=False, extra=None):
    o = doc.obj(name, parent, rect, active)
    fields = {"color": color, "raycastTarget": raycast}
    fields.update(extra or {})
    return o, doc.comp(o, "Image", fields)


def button(doc, name, parent, rect, label, color, target, method, active=True, size=44):
    o = doc.obj(name, parent, rect, active)
    img = doc.comp(o, "Image", {"color": color})
    doc.comp(o, "Button", {"targetGraphic": img["id"], "onClick": [{"target": target["id"], "method": method}]})
    _, lb = text(doc, "Text", o, stretch((20, 12)), label, size)
    return o, lb


def dialog_root(doc, name):
    root = doc.obj(name, None, stretch())
    doc.comp(root, "CanvasGroup")
    image(doc, "Mask", root, stretch(), [0, 0, 0, 0.6], raycast=True)
    return root


def content(doc, root, size=(1100, 640)):
    c, _ = image(doc, "Content", root, at((0.5, 0.5), size, (0, 0)), PANEL, raycast=True)
    return c


def btn_column(doc, parent, rect, item=90, gap=15):
    """The slanted button column: its children are laid out and slid in by code."""
    col = doc.obj("BtnLayout", parent, rect)
    layout = doc.comp(col, "MyBtnLayout", {"m_Gap": gap, "m_ItemHeight": item, "m_DelayItemTime": 0.1})
    col["_item"] = item
    return col, layout


def column_button(doc, col, name, label, color, target, method):
    # Anchored at the column's top left; the layout places and slides it.
    item = col.get("_item", 90)
    o, _ = button(doc, name, col, at((0, 1), (400, item), (744, -item / 2), (0, 0.5)), label, color, target, method,
                  size=40)
    return o


# ---------------------------------------------------------------- animators

def keys(*pairs):
    return {"keys": [list(p) for p in pairs]}


def settings(path, fields):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"type": "AnimatorController", "fields": fields}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def active_track(path, value, length):
    return {"path": path, "property": "active", "x": keys((0, value), (length, value))}


def scale_track(path, values):
    curve = keys(*values)
    return {"path": path, "property": "scale", "x": curve, "y": curve, "z": keys((0, 1), (values[-1][0], 1))}


def write_animators():
    # A results star: dark until "hasAppeared", then the lit star pops in.
    settings("settings/ui/ResultStar.json", {
        "defaultState": "Dark",
        "parameters": [{"name": "hasAppeared", "type": "bool"}],
        "states": [
            {"name": "Dark", "clip": {"length": 0.1, "tracks": [active_track("Lit", 0, 0.1)]}},
            {"name": "Lit", "clip": {"length": 0.35, "tracks": [
                active_track("Lit", 1, 0.35), scale_track("Lit", [(0, 0.2), (0.2, 1.35), (0.35, 1)])]}},
        ],
        "transitions": [
            {"from": "Dark", "to": "Lit", "conditions": [{"parameter": "hasAppeared", "mode": "if"}]},
            {"from": "Lit", "to": "Dark", "conditions": [{"parameter": "hasAppeared", "mode": "ifNot"}]},
        ],
    })
    # A goal mark: a tick on "Success", a cross on "Failure".
    settings("settings/ui/ResultMark.json", {
        "defaultState": "Open",
        "parameters": [{"name": "Success", "type": "trigger"}, {"name": "Failure", "type": "trigger"}],
        "states": [
            {"name": "Open", "clip": {"length": 0.1, "tracks": [
                active_track("Tick", 0, 0.1), active_track("Cross", 0, 0.1)]}},
            {"name": "Success", "clip": {"length": 0.3, "tracks": [
                active_track("Tick", 1, 0.3), active_track("Cross", 0, 0.3),
                scale_track("Tick", [(0, 0.3), (0.15, 1.3), (0.3, 1)])]}},
            {"name": "Failure", "clip": {"length": 0.3, "tracks": [
                active_track("Tick", 0, 0.3), active_track("Cross", 1, 0.3),
                scale_track("Cross", [(0, 0.3), (0.15, 1.3), (0.3, 1)])]}},
        ],
        "transitions": [
            {"from": "", "to": "Success", "conditions": [{"parameter": "Success", "mode": "if"}]},
            {"from": "", "to": "Failure", "conditions": [{"parameter": "Failure", "mode": "if"}]},
        ],
    })
    # A standings row: the player's row lights up.
    settings("settings/ui/ResultRow.json", {
        "defaultState": "Plain",
        "parameters": [{"name": "isHighlighted", "type": "bool"}],
        "states": [
            {"name": "Plain", "clip": {"length": 0.1, "tracks": [active_track("Highlight", 0, 0.1)]}},
            {"name": "Highlighted", "clip": {"length": 0.1, "tracks": [active_track("Highlight", 1, 0.1)]}},
        ],
        "transitions": [
            {"from": "Plain", "to": "Highlighted", "conditions": [{"parameter": "isHighlighted", "mode": "if"}]},
            {"from": "Highlighted", "to": "Plain", "conditions": [{"parameter": "isHighlighted", "mode": "ifNot"}]},
        ],
    })
    # The three-star prize: hidden glow until "prizeWon".
    settings("settings/ui/ResultPrize.json", {
        "defaultState": "Idle",
        "parameters": [{"name": "prizeWon", "type": "trigger"}],
        "states": [
            {"name": "Idle", "clip": {"length": 0.1, "tracks": [active_track("Glow", 0, 0.1)]}},
            {"name": "Won", "clip": {"length": 0.5, "tracks": [
                active_track("Glow", 1, 0.5), scale_track("Glow", [(0, 0.5), (0.25, 1.2), (0.5, 1)])]}},
        ],
        "transitions": [{"from": "", "to": "Won", "conditions": [{"parameter": "prizeWon", "mode": "if"}]}],
    })


def animator(doc, o, controller):
    return doc.comp(o, "Animator", {"controller": controller})


def mark(doc, parent, name, rect):
    """A goal mark: hidden tick and cross switched by the mark animator."""
    m = doc.obj(name, parent, rect)
    anim = animator(doc, m, "settings/ui/ResultMark")
    text(doc, "Tick", m, stretch(), "✔", 44, GREEN, active=False, overflow=True)
    text(doc, "Cross", m, stretch(), "✘", 44, "#E04848", active=False, overflow=True)
    return anim


# ---------------------------------------------------------------- results screen

def write_results():
    doc = Doc()
    root = doc.obj("GameSuccessUI", None, stretch())
    screen = doc.comp(root, "GameSuccessUI")
    # The menu, replay and next buttons call the in-game screen, which lives
    # outside this template: the relay on the root forwards them.
    relay = doc.comp(root, "GameSuccessUIButtons")
    # A tap anywhere on the cover skips a phase of the panel's timeline.
    cover = doc.obj("Cover", root, stretch())
    cover_img = doc.comp(cover, "Image", {"color": DARK})
    doc.comp(cover, "Button", {"targetGraphic": cover_img["id"],
                               "onClick": [{"target": screen["id"], "method": "OnSkipLevelSuccessPhase"}]})
    loading, _ = image(doc, "LoadingScreen", root, stretch(), "#000000", active=False)

    # Left half: stars, the panel's counters, the stat lines. Right half:
    # title, standings of racing levels, the button column.
    panel, _ = image(doc, "Panel", root, at((0.5, 0.5), (1500, 900), (0, 0)), PANEL)
    f = {}
    _, f["levenNumberText"] = text(doc, "LevelNumber", panel, at((0, 1), (300, 70), (40, -25), (0, 1)), "", 44,
                                   GOLD, LEFT)
    _, f["levelNameText"] = text(doc, "LevelName", panel, at((0.5, 1), (760, 70), (0, -25), (0.5, 1)), "", 44,
                                 WHITE, CENTRE, rich=False)
    three = doc.obj("ThreeStarPrice", panel, at((1, 1), (330, 70), (-40, -25), (1, 1)))
    text(doc, "Label", three, at((0, 0.5), (190, 60), (0, 0), (0, 0.5)), "三星钻石", 32, GREY, LEFT)
    _, f["threeStarPriceAmountText"] = text(doc, "Amount", three, at((1, 0.5), (130, 60), (0, 0), (1, 0.5)), "+0",
                                            40, "#7FD8FF", RIGHT)

    stars = doc.obj("StarHandler", panel, at((0, 1), (600, 180), (100, -110), (0, 1)))
    stars_group = doc.comp(stars, "CanvasGroup")
    star_anims = []
    for i in range(3):
        s = doc.obj("Star%d" % (i + 1), stars, at((0.5, 0.5), (180, 180), ((i - 1) * 190, 0), (0.5, 0.5)))
        star_anims.append(animator(doc, s, "settings/ui/ResultStar"))
        text(doc, "Dark", s, stretch(), "★", 130, "#3A4A66", overflow=True)
        text(doc, "Lit", s, stretch(), "★", 130, GOLD, active=False, overflow=True)
    prize = doc.obj("ThreeStarPrize", stars, at((0.5, 0), (600, 50), (0, 0), (0.5, 1)))
    prize_anim = animator(doc, prize, "settings/ui/ResultPrize")
    text(doc, "Glow", prize, stretch(), "三星奖励!", 36, GOLD, active=False)
    handler = doc.comp(stars, "LevelSuccessStarHandler", {
        "starAnimators": [a["id"] for a in star_anims], "threeStarsPrizeAnimation": prize_anim["id"]})

    # The bottom band of the screen stays clear for the in-game screen's double-reward offer.
    stats = doc.obj("Stats", panel, at((0, 0), (700, 150), (60, 130), (0, 0)))
    flip = doc.obj("StatFieldFlipCoins", stats, at((0, 1), (700, 60), (0, 0), (0, 1)))
    text(doc, "Label", flip, at((0, 0.5), (360, 60), (0, 0), (0, 0.5)), "空翻奖励金币", 36, GREY, LEFT)
    flip_bonus = doc.obj("FlipBonus", flip, at((1, 0.5), (300, 60), (0, 0), (1, 0.5)))
    _, flip_text = text(doc, "FlipCoinBonus", flip_bonus, stretch(), "+0", 36, GOLD, RIGHT)
    record = doc.obj("StatFieldRecord", stats, at((0, 0), (700, 70), (0, 0), (0, 0)))
    # Each value stands beside its own label, the finish time too.
    text(doc, "Label", record, at((0, 0.5), (190, 60), (0, 0), (0, 0.5)), "本次用时", 36, GREY, LEFT)
    _, f["finishTimeText"] = text(doc, "FinishTime", record, at((0, 0.5), (180, 60), (200, 0), (0, 0.5)), "", 36,
                                  WHITE, LEFT)
    best = doc.obj("PersonalBestTime", record, at((1, 0.5), (300, 60), (0, 0), (1, 0.5)), active=False)
    text(doc, "Label", best, at((0, 0.5), (110, 60), (0, 0), (0, 0.5)), "最佳", 36, GREY, LEFT)
    _, f["recordTimeInLevelText"] = text(doc, "Record", best, at((1, 0.5), (190, 60), (0, 0), (1, 0.5)), "", 36,
                                         WHITE, RIGHT)
    new_record, _ = text(doc, "NewRecord", record, at((0.5, 0.5), (150, 60), (50, 0), (0.5, 0.5)), "新纪录!", 36,
                         GOLD, active=False)
    old_record = doc.obj("OldRecord", record, at((0.5, 0.5), (10, 10), (0, 0)))
    watch_ad = doc.obj("ButtonWatchAd", panel, at((1, 0), (10, 10), (-10, 10), (1, 0)))

    table = doc.obj("Standings", panel, at((1, 1), (640, 282), (-40, -190), (1, 1)), active=False)
    names, times, rows = [], [], []
    for i in range(4):
        row, _ = image(doc, "Row%d" % (i + 1), table, at((0, 1), (640, 66), (0, -i * 72), (0, 1)), ROW)
        rows.append(animator(doc, row, "settings/ui/ResultRow"))
        image(doc, "Highlight", row, stretch(), "#F29A1F66", active=False)
        text(doc, "Place", row, at((0, 0.5), (70, 66), (10, 0), (0, 0.5)), str(i + 1), 40, GOLD)
        _, n = text(doc, "Name", row, at((0, 0.5), (330, 66), (90, 0), (0, 0.5)), "", 36, WHITE, LEFT, rich=False)
        box = doc.obj("TimeBox", row, at((1, 0.5), (200, 66), (-20, 0), (1, 0.5)))
        _, t = text(doc, "Time", box, stretch(), "", 36, WHITE, RIGHT)
        names.append(n)
        times.append(t)

    kinds = [("CoinsAndTimeLimitLevelSuccess", "CoinsAndTime"), ("TrainRacingLevelSuccess", "TrainRacing"),
             ("RacingLevelSuccess", "Racing"), ("CupLevelSuccess", "Cup"), ("EndlessLevelSuccess", "Endless")]
    row_kinds = {
        "CoinsAndTime": [("Finish", "完成关卡", "LevelFinishedAnimator", None),
                         ("Time", "用时", "TimeReachedInLevelAnimator", "TimeReachedInLevelCounterText"),
                         ("Coins", "金币", "CoinsCounterAnimator", "CoinsCounterText")],
        "TrainRacing": [("Finish", "完成关卡", "LevelFinishedAnimator", None),
                        ("Train", "击败火车", "TrainBeatAnimator", None),
                        ("Coins", "金币", "CoinsCounterAnimator", "CoinsCounterText")],
        "Racing": [("Place3", "第三名", None, None), ("Place2", "第二名", None, None), ("Place1", "第一名", None, None)],
    }
    panels, groups = [], []
    for type_name, label in kinds:
        p = doc.obj(label + "Panel", panel, stretch())
        group = doc.comp(p, "CanvasGroup", {"alpha": 0, "blocksRaycasts": False, "interactable": False})
        comp = doc.comp(p, type_name)
        comp["enabled"] = False
        fields = {"levelSuccessStarHandler": handler["id"]}
        _, title = text(doc, "Title", p, at((1, 1), (640, 70), (-40, -110), (1, 1)), "", 50, GOLD)
        fields["TitleText"] = title["id"]
        if label in row_kinds:
            # The running time under the stars (and the three-star prize line), with its label.
            clock = doc.obj("TimeCounterRow", p, at((0, 1), (700, 60), (60, -350), (0, 1)))
            text(doc, "Label", clock, at((0, 0.5), (190, 60), (0, 0), (0, 0.5)), "计时", 34, GREY, LEFT)
            _, general = text(doc, "TimeCounter", clock, at((0, 0.5), (300, 60), (200, 0), (0, 0.5)), "", 44, WHITE,
                              LEFT)
            fields["TimeCounterGeneralText"] = general["id"]
            fields["FlipCoinBonusAmountText"] = flip_text["id"]
            lines = doc.obj("Lines", p, at((0, 1), (700, 200), (60, -420), (0, 1)))
            marks = []
            for j, (row_name, caption, anim_field, counter_field) in enumerate(row_kinds[label]):
                r = doc.obj(row_name, lines, at((0, 1), (700, 60), (0, -j * 66), (0, 1)))
                text(doc, "Label", r, at((0, 0.5), (190, 60), (0, 0), (0, 0.5)), caption, 34, GREY, LEFT)
                m = mark(doc, r, "Mark", at((1, 0.5), (60, 60), (0, 0), (1, 0.5)))
                marks.append(m["id"])
                if anim_field:
                    fields[anim_field] = m["id"]
                if counter_field:
                    _, counter = text(doc, "Counter", r, at((0, 0.5), (210, 60), (200, 0), (0, 0.5)), "", 34,
                                      WHITE, LEFT)
                    fields[counter_field] = counter["id"]
                if row_name == "Time":
                    text(doc, "TargetLabel", r, at((1, 0.5), (80, 60), (-210, 0), (1, 0.5)), "目标", 30, GREY, RIGHT)
                    _, target = text(doc, "Target", r, at((1, 0.5), (130, 60), (-80, 0), (1, 0.5)), "", 30, WHITE,
                                     RIGHT)
                    fields["TimeTargetText"] = target["id"]
            if label == "Racing":
                fields["RaceFinishPositionAnimators3rdTo1st"] = marks
        col, layout = btn_column(doc, p, at((1, 0), (600, 280), (-40, 115), (1, 0)), item=80, gap=12)
        fields["m_MyBtnLayout"] = layout["id"]
        for name, caption, color, target, method in [
                ("btn_menu", "主菜单", BLUE, relay, "OnMenuClicked"),
                ("btn_replay", "重新开始", BLUE, relay, "RestartPressed"),
                ("btn_continue", "下一关", ORANGE, relay, "OnNextLevelPressed"),
                ("btn_skip", "看视频跳过", GREEN, screen, "Btn_Skip"),
                ("btn_gem_skip", "10钻石跳过", GREEN, screen, "Btn_SkipByGem")]:
            b = column_button(doc, col, name, caption, color, target, method)
            b["active"] = False
        if label == "Endless":
            __import__("menu_endless").results_panel(__import__("sys").modules[__name__], doc, p, fields)
        if label == "Cup":
            __import__("menu_cups").results_panel(__import__("sys").modules[__name__], doc, p, fields)
        comp["fields"] = fields
        panels.append(comp)
        groups.append(group)

    screen["fields"] = {
        "ButtonWatchAdGO": watch_ad["id"], "StarHandlerGO": stars["id"], "ThreeStarPriceGO": three["id"],
        "StatFieldFlipCoinsGO": flip["id"], "StatFieldRecord": record["id"],
        "StarHandlerCanvasGroup": stars_group["id"], "levelSuccessStarHandler": handler["id"],
        "RacingLevelUiParts": [table["id"]], "NonRacingLevelUiParts": [stats["id"]],
        "driverNameTexts": [n["id"] for n in names], "driverFinishTimeTexts": [t["id"] for t in times],
        # The cup's own standings come with the cup screen; until then both name the race rows.
        "racingPositionAnimators1stTo4th": [a["id"] for a in rows],
        "cupPositionAnimators1stTo4th": [a["id"] for a in rows],
        "levenNumberText": f["levenNumberText"]["id"], "levelNameText": f["levelNameText"]["id"],
        "finishTimeText": f["finishTimeText"]["id"], "recordTimeInLevelText": f["recordTimeInLevelText"]["id"],
        "threeStarPriceAmountText": f["threeStarPriceAmountText"]["id"],
        "newRecordSetParent": new_record["id"], "oldRecordShownParent": old_record["id"],
        "LoadingScreen": loading["id"], "FlipBonusGO": flip_bonus["id"], "PersonalBestTimeGO": best["id"],
        "coinsAndTimeLimitLevelSuccess": panels[0]["id"], "trainRacingLevelSuccess": panels[1]["id"],
        "racingLevelSuccess": panels[2]["id"], "cupLevelSuccess": panels[3]["id"],
        "endlessLevelSuccess": panels[4]["id"],
        "coinsAndTimeLimitLevelSuccessCanvasGroup": groups[0]["id"],
        "trainRacingLevelSuccessCanvasGroup": groups[1]["id"], "racingLevelSuccessCanvasGroup": groups[2]["id"],
        "cupLevelSuccessCanvasGroup": groups[3]["id"], "endlessLevelSuccessCanvasGroup": groups[4]["id"],
        "levelSuccesses": [p["id"] for p in panels],
    }
    menu_daily_tasks.add_to_results(doc, root)
    doc.write("templates/ui/GameSuccessUI.json")


# ---------------------------------------------------------------- dialogs

def write_pause():
    doc = Doc()
    root = dialog_root(doc, "PauseDialog")
    comp = doc.comp(root, "PauseDialog")
    c = content(doc, root)
    text(doc, "Title", c, at((0, 1), (480, 100), (60, -40), (0, 1)), "暂停", 64, GOLD, LEFT)
    level_info(doc, c)
    skip_level(doc, c)
    col, layout = btn_column(doc, c, at((0, 0.5), (500, 480), (540, 0), (0, 0.5)))
    fields = {"m_BtnLayout": layout["id"]}
    for field, name, label, color in [("m_ObjBtnContinue", "Btn_Continue", "继续", ORANGE),
                                      ("m_ObjBtnReplay", "Btn_Replay", "重新开始", BLUE),
                                      ("m_ObjBtnRevive", "Btn_Revive", "看视频复活", GREEN),
                                      ("m_ObjBtnGarage", "Btn_Garage", "车库", BLUE),
                                      ("m_ObjBtnHome", "Btn_Home", "主菜单", BLUE)]:
        fields[field] = column_button(doc, col, name, label, color, root, name)["id"]
    comp["fields"] = fields
    fix_targets(doc, root, comp)
    doc.write("templates/dialogs/PauseDialog.json")


def write_fail():
    doc = Doc()
    root = dialog_root(doc, "FailDialog")
    comp = doc.comp(root, "FailDialog")
    c = content(doc, root)
    # The fail caption names the loss each time the dialog shows.
    _, caption = text(doc, "Title", c, at((0, 1), (480, 100), (60, -60), (0, 1)), "游戏失败", 64, GOLD, LEFT)
    doc.comp(doc.objects[-1], "FailText")
    text(doc, "Message", c, at((0, 1), (480, 200), (60, -180), (0, 1)), "再试一次吧！", 42, WHITE, LEFT)
    col, layout = btn_column(doc, c, at((0, 0.5), (500, 480), (540, 0), (0, 0.5)))
    fields = {"m_MyBtnLayout": layout["id"]}
    for field, name, label, color in [("m_ObjBtnReplay", "Btn_Replay", "重新开始", ORANGE),
                                      ("m_ObjBtnRevive", "Btn_Revive", "看视频复活", GREEN),
                                      ("m_ObjBtnSkip", "Btn_Skip", "看视频跳过", GREEN),
                                      ("m_ObjBtnGemSkip", "Btn_SkipByGem", "10钻石跳过", GREEN),
                                      ("m_ObjBtnHome", "Btn_Home", "主菜单", BLUE)]:
        fields[field] = column_button(doc, col, name, label, color, root, name)["id"]
    comp["fields"] = fields
    fix_targets(doc, root, comp)
    doc.write("templates/dialogs/FailDialog.json")


def level_info(doc, parent):
    """The level information panel: number, name, stars so far, the three objectives, keys, sound toggles."""
    panel = doc.obj("CurrentLevelInfo", parent, at((0, 1), (470, 400), (60, -140), (0, 1)))
    info = doc.comp(panel, "CurrentLevelInfoUI")
    _, number = text(doc, "LevelNumber", panel, at((0, 1), (80, 56), (0, 0), (0, 1)), "", 44, GOLD, LEFT)
    _, name = text(doc, "LevelName", panel, at((0, 1), (380, 56), (90, 0), (0, 1)), "", 40, WHITE, LEFT, rich=False)
    lines, done, undone = [], [], []
    for i in range(3):
        row = doc.obj("Objective%d" % (i + 1), panel, at((0, 1), (470, 52), (0, -70 - i * 56), (0, 1)))
        d, _ = text(doc, "Finished", row, at((0, 0.5), (44, 52), (0, 0), (0, 0.5)), "★", 40, GOLD, active=False)
        u, _ = text(doc, "NotFinished", row, at((0, 0.5), (44, 52), (0, 0), (0, 0.5)), "★", 40, "#3A4A66")
        _, line = text(doc, "Text", row, at((0, 0.5), (420, 52), (50, 0), (0, 0.5)), "", 32, WHITE, LEFT, rich=False)
        lines.append(line["id"])
        done.append(d["id"])
        undone.append(u["id"])
    extra = doc.obj("AdditionalText", panel, at((0, 1), (470, 52), (0, -250), (0, 1)))
    keys = doc.obj("KeysFound", extra, stretch())
    text(doc, "Label", keys, at((0, 0.5), (190, 52), (0, 0), (0, 0.5)), "钥匙", 32, GREY, LEFT)
    _, found = text(doc, "Count", keys, at((0, 0.5), (200, 52), (120, 0), (0, 0.5)), "0/0", 32, "#C9A7FF", LEFT)
    toggles = {}
    for j, (field, label, method) in enumerate([("m_MusicToggle", "音乐", "Btn_Music"),
                                                 ("m_SoundToggle", "音效", "Btn_Sound")]):
        # Left of the slanted button column's lowest rows.
        t = doc.obj(label, panel, at((0, 0), (140, 70), (j * 150, 0), (0, 0)))
        back = doc.comp(t, "Image", {"color": ROW})
        check = doc.obj("Check", t, at((0, 0.5), (50, 50), (10, 0), (0, 0.5)))
        mark_img = doc.comp(check, "Image", {"color": GREEN, "raycastTarget": False})
        text(doc, "Label", t, at((0, 0.5), (80, 60), (66, 0), (0, 0.5)), label, 32, WHITE, LEFT)
        toggle = doc.comp(t, "Toggle", {"targetGraphic": back["id"], "graphic": mark_img["id"],
                                        "onValueChanged": [{"target": info["id"], "method": method}]})
        toggles[field] = toggle["id"]
    info["fields"] = {"levelNumberText": number["id"], "levelNameText": name["id"], "levelObjectiveTexts": lines,
                      "levelObjectiveFinishedGOs": done, "levelObjectiveNotFinishedGOs": undone,
                      "keysFoundText": found["id"], "keysFoundParent": keys["id"],
                      "additionalTextParent": extra["id"], **toggles}
    return panel


def skip_level(doc, parent):
    """The skip-level offer, under the information panel; it shows itself only when the level can be skipped."""
    holder = doc.obj("SkipLevel", parent, at((0, 0), (470, 70), (60, 20), (0, 0)))
    skip = doc.comp(holder, "SkipLevelWithRewardedAd")
    b, _ = button(doc, "Btn_SkipLevel", holder, stretch(), "看视频跳过本关", GREEN, {"id": skip["id"]},
                  "OnSkipButtonPressed", active=False, size=36)
    skip["fields"] = {"MainSkipButton": b["id"]}


def fix_targets(doc, root, comp):
    """Buttons made before the dialog component point at the root; aim them at the component."""
    for o in doc.objects:
        for c in o["components"]:
            if c["type"] == "Button":
                for call in c.get("fields", {}).get("onClick", []):
                    if call["target"] == root["id"]:
                        call["target"] = comp["id"]


def write_revive():
    doc = Doc()
    root = dialog_root(doc, "ReviveDialog1")
    comp = doc.comp(root, "ReviveDialog1")
    c = content(doc, root, (1100, 680))
    text(doc, "Title", c, at((0.5, 1), (900, 100), (0, -40), (0.5, 1)), "复活", 64, GOLD)
    text(doc, "Message", c, at((0.5, 1), (900, 60), (0, -140), (0.5, 1)), "从复活点继续比赛？", 42, WHITE)
    ring, _ = image(doc, "CountDown", c, at((0.5, 1), (200, 200), (0, -215), (0.5, 1)), "#3B4D6E")
    _, fill = image(doc, "Fill", ring, stretch(), GOLD, extra={"type": 3, "fillMethod": 4, "fillAmount": 1})
    image(doc, "Hole", ring, at((0.5, 0.5), (160, 160), (0, 0)), "#22304A")
    _, count = text(doc, "Seconds", ring, stretch(), "15", 72, WHITE)
    normal = doc.obj("NormalState", c, at((0.5, 0), (1000, 200), (0, 40), (0.5, 0)))
    free, free_label = button(doc, "Btn_FreeRevive", normal, at((0.5, 1), (460, 110), (0, 0), (0.5, 1)),
                              "免费复活", ORANGE, root, "Btn_FreeRevive")
    video, _ = button(doc, "Btn_VideoRevive", normal, at((0.5, 1), (340, 110), (-190, 0), (0.5, 1)), "看视频复活",
                      GREEN, root, "Btn_VideoRevive")
    gem, _ = button(doc, "Btn_GemRevive", normal, at((0.5, 1), (340, 110), (190, 0), (0.5, 1)), "5钻石复活",
                    "#2F8FD8", root, "Btn_GemRevive")
    button(doc, "Btn_GiveUp", normal, at((0.5, 0), (260, 70), (0, 0), (0.5, 0)), "放弃", BLUE, root, "Btn_GiveUp",
           size=36)
    tutorial, _ = button(doc, "Btn_Tutorial", c, at((0.5, 0), (460, 110), (0, 130), (0.5, 0)), "免费复活", ORANGE,
                         root, "Btn_FreeRevive", active=False)
    # The gem offer in place of the advert: shown only when no advert revive is offered.
    more = doc.obj("GetMoreContinues", normal, stretch())
    gem_instead, _ = button(doc, "Btn_GemsInsteadOfAd", more, at((0.5, 1), (460, 110), (0, 0), (0.5, 1)), "5钻石复活",
                            "#2F8FD8", root, "Btn_GemRevive", active=False)
    doc.comp(more, "GetMoreContinuesUI", {"SuccessBonusGemsReplaceAdButton": gem_instead["id"]})
    comp["fields"] = {
        "m_lbCountDownTime": count["id"], "m_ImgFill": fill["id"],
        "m_rtBtnTutorial": tutorial["components"][0]["id"], "m_ObjNormalState": normal["id"],
        "m_rtBtnVideo": video["components"][0]["id"], "m_rtBtnGem": gem["components"][0]["id"],
        "m_rtFreeBtn": free["components"][0]["id"], "m_lbRestFreeCount": free_label["id"],
    }
    fix_targets(doc, root, comp)
    doc.write("templates/dialogs/ReviveDialog1.json")


def write_tutorial():
    doc = Doc()
    root = doc.obj("TutorialDialog", None, stretch())
    doc.comp(root, "CanvasGroup")
    comp = doc.comp(root, "TutorialDialog")
    image(doc, "Mask", root, stretch(), [0, 0, 0, 0.7], raycast=True)
    unmask = doc.obj("Unmask", root, at((0.5, 0.5), (460, 110), (0, 0)))
    img = doc.comp(unmask, "Image", {"color": "#FFFFFF33"})
    doc.comp(unmask, "Button", {"targetGraphic": img["id"], "onClick": [{"target": comp["id"], "method": "Btn_Unmask"}]})
    # The arrow's tip is the hand's top left corner, which sits on the spotlight.
    hand = doc.obj("Hand", root, at((0.5, 0.5), (110, 110), (0, 0), (0, 1)))
    doc.comp(hand, "Text", {"text": "↖", "fontSize": 90, "alignment": 0, "color": WHITE, "raycastTarget": False,
                            "verticalOverflow": 1})
    desc, _ = text(doc, "DescText", root, at((0.5, 1), (1200, 80), (0, -120), (0.5, 1)), "新的玩法已解锁，点这里看看！",
                   44, WHITE, active=False)
    close, _ = button(doc, "Btn_Close", root, at((1, 1), (120, 120), (-40, -40), (1, 1)), "✕", BLUE, comp,
                      "Btn_Close", size=56)
    comp["fields"] = {"m_rtHand": hand["components"][0]["id"], "m_rtUnmask": unmask["components"][0]["id"],
                      "m_ObjDescText": desc["id"]}
    doc.write("templates/dialogs/TutorialDialog.json")


def write_settings():
    doc = Doc()
    root = dialog_root(doc, "SettingDialog")
    comp = doc.comp(root, "SettingCanvas")
    c = content(doc, root, (1100, 720))
    text(doc, "Title", c, at((0.5, 1), (900, 100), (0, -30), (0.5, 1)), "设置", 64, GOLD)
    fields = {"m_tContent": c["id"]}
    for j, (row_name, caption, field, method) in enumerate([("MusicRow", "音乐", "m_MusicToggle", "Btn_Music"),
                                                            ("SoundRow", "音效", "m_SoundToggle", "Btn_Sound")]):
        r = doc.obj(row_name, c, at((0.5, 1), (800, 90), (0, -150 - j * 110), (0.5, 1)))
        text(doc, "Label", r, at((0, 0.5), (400, 90), (0, 0), (0, 0.5)), caption, 46, WHITE, LEFT)
        t = doc.obj("Tgl_Music" if j == 0 else "Tgl_Sound", r, at((1, 0.5), (90, 90), (0, 0), (1, 0.5)))
        bg = doc.comp(t, "Image", {"color": "#3B4D6E"})
        toggle = doc.comp(t, "Toggle", {"targetGraphic": bg["id"]})
        _, check = image(doc, "Checkmark", t, stretch((24, 24)), GOLD)
        toggle["fields"]["graphic"] = check["id"]
        toggle["fields"]["onValueChanged"] = [{"target": comp["id"], "method": method}]
        fields[field] = toggle["id"]
    q = doc.obj("QualityRow", c, at((0.5, 1), (800, 90), (0, -370), (0.5, 1)))
    text(doc, "Label", q, at((0, 0.5), (400, 90), (0, 0), (0, 0.5)), "画质", 46, WHITE, LEFT)
    qb, _ = button(doc, "Btn_GraphicsQuality", q, at((1, 0.5), (240, 90), (0, 0), (1, 0.5)), "", BLUE, comp,
                   "Btn_GraphicsQuality")
    high, _ = text(doc, "TextHigh", qb, stretch(), "高", 44, GOLD, active=False)
    normal, _ = text(doc, "TextNormal", qb, stretch(), "普通", 44, WHITE)
    _, lb_id = text(doc, "Id", c, at((0, 0), (500, 60), (60, 150), (0, 0)), "用户id:", 32, GREY, LEFT, rich=False)
    button(doc, "Btn_Yinsi", c, at((1, 0), (230, 70), (-300, 150), (1, 0)), "隐私政策", BLUE, comp, "Btn_Yinsi", size=32)
    button(doc, "Btn_FuWu", c, at((1, 0), (230, 70), (-50, 150), (1, 0)), "用户协议", BLUE, comp, "Btn_FuWu", size=32)
    qq = doc.obj("QQ", c, at((0, 0), (10, 10), (0, 0)))
    wx = doc.obj("Wx", c, at((0, 0), (10, 10), (0, 0)))
    button(doc, "Btn_Close", c, at((0.5, 0), (300, 100), (0, 30), (0.5, 0)), "关闭", ORANGE, comp, "Btn_Close")
    fields.update({"m_ObjTextHigh": high["id"], "m_ObjTextNormal": normal["id"], "m_lbId": lb_id["id"],
                   "m_ObjQQ": qq["id"], "m_ObjWx": wx["id"]})
    comp["fields"] = fields
    doc.write("templates/dialogs/SettingDialog.json")


def write_secret_key():
    doc = Doc()
    root = dialog_root(doc, "SecretKeyDialog")
    comp = doc.comp(root, "SecretKeyDialog")
    c = content(doc, root)
    text(doc, "Title", c, at((0.5, 1), (900, 100), (0, -40), (0.5, 1)), "隐藏钥匙", 64, GOLD)
    text(doc, "Message", c, at((0.5, 0.5), (900, 260), (0, 20)),
         "每关都藏着钥匙，找到它们！\n集齐全部钥匙可得 5000 金币和 100 钻石。", 42, WHITE)
    button(doc, "Btn_Close", c, at((0.5, 0), (300, 100), (0, 40), (0.5, 0)), "好的", ORANGE, comp, "Btn_Close")
    menu_daily_tasks.add_key_progress(doc, c)
    doc.write("templates/dialogs/SecretKeyDialog.json")


if __name__ == "__main__":
    write_animators()
    write_results()
    write_pause()
    write_fail()
    write_revive()
    write_tutorial()
    write_settings()
    write_secret_key()
    __import__("ingame_test_drive").write_offer()
