#!/usr/bin/env python3
"""Writes the menus as data under resources/: the main menu (side bar, top
bar, level and cup maps, section pages, store page, change-name panel), the
map's button and path-piece templates, the store panel, the garage's top bar,
the small menu dialogs, their animator controllers and settings (icon assets,
cups, colours). Laid out on the 1920x1080 reference canvas, scaled to fit
width or height. Run from anywhere; the files are committed."""

import json
import os
import pathlib
import runpy

import menu_daily_tasks
import menu_events

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

GOLD = "#FFC83D"
WHITE = "#FFFFFF"
PANEL = "#22304AF2"
ROW = "#2E4064"
ORANGE = "#F29A1F"
BLUE = "#4A6A9A"
GREEN = "#3DBA5A"
GREY = "#8C96A8"
DARK = "#000000A6"
GEM = "#7FD8FF"
RED = "#E04848"
NIGHT = "#131C2E"

LEFT, CENTRE, RIGHT = 3, 4, 5
TOP_LEFT, TOP_CENTRE = 0, 1

# Sections of the main menu (the hub's numbers).
S_LEVELS, S_EVENTS, S_STORE, S_MONSTER, S_CUPS, S_ENDLESS, S_TASKS = range(7)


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
        if fields is not None:
            c["fields"] = fields
        o["components"].append(c)
        return c

    def write(self, path):
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            json.dump({"objects": self.objects}, f, ensure_ascii=False, indent=1)
            f.write("\n")


def rt(o):
    """The rectangle component's id."""
    return o["components"][0]["id"]


def stretch(inset=(0, 0)):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset[0], -inset[1]],
            "anchoredPosition": [0, 0]}


def edges(left, bottom, right, top):
    """Stretched to the parent, inset by each edge."""
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(left + right), -(bottom + top)],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2]}


def at(anchor, size, pos, pivot=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot or anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(doc, name, parent, rect, value, size=40, color=WHITE, align=CENTRE, rich=True, active=True,
         overflow=False):
    o = doc.obj(name, parent, rect, active)
    fields = {"text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if not rich:
        fields["supportRichText"] = False
    if overflow:
        fields["verticalOverflow"] = 1
    return o, doc.comp(o, "Text", fields)


def image(doc, name, parent, rect, color, active=True, raycast=False):
    o = doc.obj(name, parent, rect, active)
    return o, doc.comp(o, "Image", {"color": color, "raycastTarget": raycast})


def button(doc, name, parent, rect, label, color, target, method, arg=None, active=True, size=40):
    o = doc.obj(name, parent, rect, active)
    img = doc.comp(o, "Image", {"color": color})
    call = {"target": target["id"], "method": method}
    if arg is not None:
        call["arg"] = arg
    doc.comp(o, "Button", {"targetGraphic": img["id"], "onClick": [call]})
    lb = None
    if label is not None:
        _, lb = text(doc, "Text", o, stretch((16, 8)), label, size)
    return o, lb


def canvas_root(doc, name, order):
    root = doc.obj(name, None, stretch())
    doc.comp(root, "Canvas", {"sortingOrder": order})
    doc.comp(root, "CanvasScaler", {"uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1})
    doc.comp(root, "GraphicRaycaster")
    return root


def slider(doc, name, parent, rect, fill_color):
    o = doc.obj(name, parent, rect)
    image(doc, "Background", o, stretch(), "#3A4A66")
    fill, _ = image(doc, "Fill", o, stretch(), fill_color)
    s = doc.comp(o, "Slider", {"fillRect": rt(fill), "interactable": False})
    return o, s


def settings(path, type_name, fields):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"type": type_name, "fields": fields}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def keys(*pairs):
    return {"keys": [list(p) for p in pairs]}


def active_track(path, value, length):
    return {"path": path, "property": "active", "x": keys((0, value), (length, value))}


def scale_track(path, values):
    curve = keys(*values)
    return {"path": path, "property": "scale", "x": curve, "y": curve, "z": keys((0, 1), (values[-1][0], 1))}


# ---------------------------------------------------------------- settings assets

THEMES = ["Arizona", "Port", "LA", "City", "Arizona_Road", "Beach", "Industrial", "Rocky_Mountains",
          "Ancient_Ruins", "SkyFleet", "Ocean", "Spanish_Town", "Spanish_Countryside"]
DIFFICULTY_TEXTS = ["入门", "简单", "较易", "中等", "较难", "困难", "很难", "极难"]
DIFFICULTY_COLOURS = ["#2ECC71", "#58D68D", "#F4D03F", "#F5B041", "#EB984E", "#E74C3C", "#C0392B", "#B07CC6"]

# The cups themselves (settings/cups/, settings/CupDataHandler.json) come from tools/cups/make_cups.py.


def write_settings():
    settings("settings/ui/LevelThemeIcons.json", "LevelThemeIconsHandlerSO", {
        "pictures": "settings/ui/MenuPictures",
        "DefaultSpriteForBasicLevelButtons": "Default_basic",
        "DefaultSpriteForLargeLevelButtons": "Default_large",
        "ThemeBasicLevelButtons": [t + "_basic" for t in THEMES],
        "ThemeLargeLevelButtons": [t + "_large" for t in THEMES],
    })
    settings("settings/ui/LevelDifficultyIcons.json", "LevelDIfficultyIconHandlerSO", {
        "pictures": "settings/ui/MenuPictures",
        "DefaultSprite": "difficulty_default",
        "defaultText": "未知",
        "DifficultySprites": ["difficulty_%d" % i for i in range(8)],
        "DifficultyTexts": DIFFICULTY_TEXTS,
        "DifficultyColors": DIFFICULTY_COLOURS,
    })
    settings("settings/ui/PriceShort.json", "ColorSO", {"color": "#8C96A8"})
    settings("settings/ui/SceneLightsOn.json", "BoolVariable", {"InitialValue": True})
    # A tooltip: hidden until "appear", hidden again on "disappear".
    full = os.path.join(ROOT, "settings/ui/Tooltip.json")
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"type": "AnimatorController", "fields": {
            "defaultState": "Hidden",
            "parameters": [{"name": "appear", "type": "trigger"}, {"name": "disappear", "type": "trigger"}],
            "states": [
                {"name": "Hidden", "clip": {"length": 0.1, "tracks": [active_track("Panel", 0, 0.1)]}},
                {"name": "Shown", "clip": {"length": 0.25, "tracks": [
                    active_track("Panel", 1, 0.25), scale_track("Panel", [(0, 0.6), (0.15, 1.08), (0.25, 1)])]}},
            ],
            "transitions": [
                {"from": "", "to": "Shown", "conditions": [{"parameter": "appear", "mode": "if"}]},
                {"from": "", "to": "Hidden", "conditions": [{"parameter": "disappear", "mode": "if"}]},
            ],
        }}, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- map buttons

BUTTON = 150
CUP_BUTTON = 200


def lock_look(doc, parent):
    """The locked look: a dark cover and a drawn padlock."""
    locked, _ = image(doc, "Locked", parent, stretch(), "#0B1220CC", active=False)
    shackle, _ = image(doc, "Shackle", locked, at((0.5, 0.5), (44, 44), (0, 16)), "#C8CED8")
    image(doc, "Hole", shackle, at((0.5, 0.5), (24, 30), (0, -4)), "#0B1220")
    image(doc, "Body", locked, at((0.5, 0.5), (64, 48), (0, -16)), "#C8CED8")
    return locked


def write_level_button():
    doc = Doc()
    root = doc.obj("LevelButton", None, at((0, 0.5), (BUTTON, BUTTON), (0, 0), (0.5, 0.5)))
    face = doc.comp(root, "Image", {"color": ROW})
    btn = doc.comp(root, "Button", {"targetGraphic": face["id"]})
    comp = doc.comp(root, "LevelButtonUI")
    highlight, hl_img = image(doc, "Highlight", root, stretch((-26, -26)), GOLD, active=False)
    enabled = doc.obj("Enabled", root, stretch())
    _, theme = image(doc, "Theme", enabled, stretch((12, 12)), WHITE)
    image(doc, "Shade", enabled, at((0.5, 0), (BUTTON - 12, 56), (0, 6), (0.5, 0)), "#00000080")
    normal = doc.obj("Normal", root, stretch())
    _, number = text(doc, "Number", normal, at((0.5, 0.5), (BUTTON, 80), (0, 22)), "", 60, WHITE, rich=False)
    stars = []
    for i in range(3):
        star = doc.obj("Star%d" % (i + 1), normal, at((0.5, 0), (40, 40), ((i - 1) * 42, 12), (0.5, 0)))
        dark, dark_img = image(doc, "Dark", star, stretch(), "#00000000")
        text(doc, "Glyph", dark, stretch(), "★", 40, "#3A4A66", overflow=True)
        lit, lit_img = image(doc, "Lit", star, stretch(), "#00000000", active=False)
        text(doc, "Glyph", lit, stretch(), "★", 40, GOLD, overflow=True)
        stars.append(doc.comp(star, "StarUI", {"inactiveStarImage": dark_img["id"], "activeStarImage": lit_img["id"]}))
    bonus = doc.obj("Bonus", root, stretch(), active=False)
    _, bonus_label = text(doc, "BonusLabel", bonus, at((0.5, 1), (BUTTON, 44), (0, -8), (0.5, 1)), "奖励关", 32, GOLD)
    _, gems = text(doc, "Gems", bonus, at((0.5, 0.5), (BUTTON, 60), (0, -10)), "", 44, GEM)
    text(doc, "GemLabel", bonus, at((0.5, 0), (BUTTON, 36), (0, 10), (0.5, 0)), "钻石", 28, GEM)
    keys_mark, _ = image(doc, "AllKeys", root, at((0, 1), (44, 44), (-6, 6), (0, 1)), "#8E6BD8", active=False)
    text(doc, "Key", keys_mark, stretch(), "钥", 28, WHITE)
    locked = lock_look(doc, root)
    new_mark, _ = image(doc, "New", root, at((1, 1), (48, 48), (10, 10), (1, 1)), RED, active=False)
    text(doc, "Mark", new_mark, stretch(), "!", 40, WHITE)
    goal = doc.obj("GoalAnimation", root, stretch((-10, -10)), active=False)
    doc.comp(goal, "Image", {"color": "#FFC83D55", "raycastTarget": False})
    star_fields = [star["id"] for star in stars]
    comp["fields"] = {
        "starUIs": star_fields,
        "highlightImages": [hl_img["id"]],
        "levelNumberText": number["id"],
        "bonusLevelText": bonus_label["id"],
        "gemsFromLevelText": gems["id"],
        "buttonScript": btn["id"],
        "enableAndDisableButtonParent": enabled["id"],
        "disabledButtonParent": locked["id"],
        "allKeysFoundParent": keys_mark["id"],
        "normalLevelStuffParent": normal["id"],
        "bonusLevelStuffParent": bonus["id"],
        "attentionNewLevelGO": new_mark["id"],
        "levelThemeIconsHandlerSO": "settings/ui/LevelThemeIcons",
        "themeImages": [theme["id"]],
        "textColorEnabled": WHITE,
        "textColorDisabled": GREY,
        "shortTermGoalAnimation": goal["id"],
    }
    doc.write("templates/ui/LevelButton.json")


def write_connector(path, length, height):
    doc = Doc()
    root = doc.obj("Connector", None, at((0, 0.5), (length, height), (0, 0), (0, 0.5)))
    comp = doc.comp(root, "LevelButtonConnector")
    opened, _ = image(doc, "Open", root, stretch(), "#E8C46A")
    closed, _ = image(doc, "Closed", root, stretch(), "#4A5568", active=False)
    comp["fields"] = {"pathIsOpenParent": opened["id"], "pathIsClosedParent": closed["id"]}
    doc.write(path)


def write_cup_button():
    doc = Doc()
    root = doc.obj("CupButton", None, at((0, 0.5), (CUP_BUTTON, CUP_BUTTON), (0, 0), (0.5, 0.5)))
    face = doc.comp(root, "Image", {"color": ROW})
    btn = doc.comp(root, "Button", {"targetGraphic": face["id"]})
    comp = doc.comp(root, "LevelButtonUI")
    _, hl_img = image(doc, "Highlight", root, stretch((-26, -26)), GOLD, active=False)
    enabled = doc.obj("Enabled", root, stretch())
    _, theme = image(doc, "Theme", enabled, stretch((12, 12)), WHITE)
    image(doc, "Shade", enabled, at((0.5, 0), (CUP_BUTTON - 12, 92), (0, 6), (0.5, 0)), "#00000099")
    normal = doc.obj("Normal", root, stretch())
    _, number = text(doc, "Number", normal, at((0.5, 1), (CUP_BUTTON, 56), (0, -10), (0.5, 1)), "", 44, WHITE)
    _, name = text(doc, "Name", normal, at((0.5, 0), (CUP_BUTTON, 44), (0, 48), (0.5, 0)), "", 32, WHITE, rich=False)
    _, rounds = text(doc, "Rounds", normal, at((0.5, 0), (CUP_BUTTON, 36), (0, 12), (0.5, 0)), "", 28, GOLD)
    bonus = doc.obj("Bonus", root, stretch(), active=False)
    places = []
    for i, (label, colour) in enumerate([("第1名", GOLD), ("第2名", "#D0D6E0"), ("第3名", "#D08A4E"),
                                         ("第4名", GREY)]):
        p, _ = image(doc, "Place%d" % (i + 1), root, at((1, 1), (96, 40), (8, 8), (1, 1)), colour, active=False)
        text(doc, "Text", p, stretch(), label, 26, NIGHT)
        places.append(p["id"])
    locked = lock_look(doc, root)
    comp["fields"] = {
        "highlightImages": [hl_img["id"]],
        "levelNumberText": number["id"],
        "levelNameText": name["id"],
        "cupRoundsText": rounds["id"],
        "buttonScript": btn["id"],
        "enableAndDisableButtonParent": enabled["id"],
        "disabledButtonParent": locked["id"],
        "normalLevelStuffParent": normal["id"],
        "bonusLevelStuffParent": bonus["id"],
        "levelThemeIconsHandlerSO": "settings/ui/LevelThemeIcons",
        "themeImages": [theme["id"]],
        "cupPositionAchievedParents": places,
        "textColorEnabled": WHITE,
        "textColorDisabled": GREY,
    }
    doc.write("templates/ui/CupButton.json")


# ---------------------------------------------------------------- the main menu

SIDE_W = 260
TOP_H = 130


def map_view(doc, parent, name, rect):
    """A horizontal scroll view; returns the view, its scroll component and the content."""
    view = doc.obj(name, parent, rect)
    doc.comp(view, "Image", {"color": "#0B122066", "raycastTarget": True})
    scroll = doc.comp(view, "ScrollRect", {"horizontal": True, "vertical": False, "movementType": 2})
    content = doc.obj("Content", view, {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                        "sizeDelta": [2000, 0], "anchoredPosition": [0, 0]})
    scroll["fields"]["content"] = rt(content)
    return view, scroll, content


def marker(doc, parent, name, label, colour):
    m = doc.obj(name, parent, at((0, 0.5), (10, 10), (0, 0), (0.5, 0.5)), active=False)
    flag, _ = image(doc, "Flag", m, at((0.5, 0.5), (170, 44), (0, -112)), colour)
    text(doc, "Label", flag, stretch(), label, 28, NIGHT)
    return m


def write_main_menu():
    doc = Doc()
    root = canvas_root(doc, "MainMenu", 20)
    menu = doc.comp(root, "MainMenuUI")
    doc.comp(root, "MyMainMenuHandle")
    lights = doc.comp(root, "SceneLightsToggler", {"lightsEnabledBoolVariable": "settings/ui/SceneLightsOn"})
    tips = doc.comp(root, "LoadingScreenTipsHandler", {
        "tipsDefault": "settings/TipsDefault", "racingLevelTips": "settings/TipsRacing",
        "trainRaceLevelTips": "settings/TipsTrainRace", "basicLevelTips": "settings/TipsBasic"})
    # a light tint: the menu backdrop shows through
    image(doc, "Background", root, stretch(), NIGHT + "38")

    # ------------------------------------------------ section pages
    pages = doc.obj("Pages", root, edges(SIDE_W + 20, 0, 20, TOP_H))
    page_switches = []

    def page(name, section):
        p = doc.obj(name, pages, stretch(), active=section == S_LEVELS)
        page_switches.append(doc.comp(pages, "EnableBasedOnMainMenuState",
                                      {"enabledIfThisState": section, "enabledParent": p["id"]}))
        return p

    # The level map.
    levels = page("LevelPage", S_LEVELS)
    view, scroll, content = map_view(doc, levels, "LevelMap", edges(0, 360, 0, 20))
    connectors = doc.obj("Connectors", content, stretch())
    buttons = doc.obj("Buttons", content, stretch())
    markers = doc.obj("Markers", content, stretch())
    cups_marker = marker(doc, markers, "CupsUnlocked", "杯赛解锁", GOLD)
    events_marker = marker(doc, markers, "ChallengesUnlocked", "赛事解锁", GEM)
    endless_marker = marker(doc, markers, "EndlessUnlocked", "无尽解锁", GREEN)
    focus = doc.comp(view, "ScrollRectFocus", {"_scrollRectComponent": scroll["id"]})
    info, _ = image(doc, "InfoCorner", levels, at((0, 0), (560, 330), (0, 10), (0, 0)), PANEL)
    _, name = text(doc, "LevelName", info, at((0, 1), (520, 60), (20, -10), (0, 1)), "", 36, GOLD, LEFT)
    diff = doc.obj("Difficulty", info, at((0, 1), (300, 50), (20, -74), (0, 1)))
    _, diff_icon = image(doc, "Icon", diff, at((0, 0.5), (44, 44), (0, 0), (0, 0.5)), WHITE)
    _, diff_text = text(doc, "Text", diff, at((0, 0.5), (240, 50), (56, 0), (0, 0.5)), "", 32, WHITE, LEFT)
    objective_texts, objective_marks = [], []
    for i in range(3):
        line = doc.obj("Objective%d" % (i + 1), info, at((0, 1), (520, 46), (20, -132 - i * 50), (0, 1)))
        text(doc, "Bullet", line, at((0, 0.5), (40, 46), (0, 0), (0, 0.5)), "★", 32, GREY, overflow=True)
        done, _ = text(doc, "Done", line, at((0, 0.5), (40, 46), (0, 0), (0, 0.5)), "★", 32, GOLD, active=False,
                       overflow=True)
        _, t = text(doc, "Text", line, at((0, 0.5), (470, 46), (48, 0), (0, 0.5)), "", 30, WHITE, LEFT)
        objective_texts.append(t["id"])
        objective_marks.append(done["id"])
    secrets = doc.obj("Keys", info, at((1, 1), (200, 50), (-20, -74), (1, 1)), active=False)
    text(doc, "Label", secrets, at((0, 0.5), (90, 50), (0, 0), (0, 0.5)), "钥匙", 28, "#B79CF0", LEFT)
    _, secrets_text = text(doc, "Count", secrets, at((1, 0.5), (110, 50), (0, 0), (1, 0.5)), "", 30, WHITE, RIGHT)
    gem_row = doc.obj("Gems", info, at((1, 1), (200, 50), (-20, -20), (1, 1)))
    text(doc, "Label", gem_row, at((0, 0.5), (90, 50), (0, 0), (0, 0.5)), "钻石", 28, GEM, LEFT)
    _, gems_text = text(doc, "Count", gem_row, at((1, 0.5), (110, 50), (0, 0), (1, 0.5)), "", 30, WHITE, RIGHT)
    button(doc, "BtnStart", levels, at((0.5, 0), (420, 110), (0, 230), (0.5, 0)), "开始", ORANGE, menu,
           "OnStartButtonClicked", size=52)
    level_map = doc.comp(levels, "LevelSelectionHandler", {
        "levelSelectionType": 0,
        "scrollRect": scroll["id"],
        "scrollRectSmoothFocus": focus["id"],
        "LevelButtonTemplate": "templates/ui/LevelButton",
        "LevelButtonConnectorTemplate": "templates/ui/LevelButtonConnector",
        "LevelButtonsParent": buttons["id"],
        "LevelButtonConnectorParent": connectors["id"],
        "levelDifficultyIconHandlerSO": "settings/ui/LevelDifficultyIcons",
        "cupsUnlockedAtThisLevelRectTransform": rt(cups_marker),
        "challengesUnlockedAtThisLevelRectTransform": rt(events_marker),
        "endlessUnlockedAtThisLevelRectTransform": rt(endless_marker),
        "levelSelectionProperties": {"firstLevelStartingPositionX": 220, "distanceBetweenLevelButtons": 260,
                                     "bonusLevelDistance": [20, 180]},
        "levelInfoUI": {
            "chosenLevelNameText": name["id"], "difficultyLevelText": diff_text["id"],
            "difficultyLevelIcon": diff_icon["id"], "levelObjectiveFinishedGOs": objective_marks,
            "levelObjectiveTexts": objective_texts, "secretsFoundText": secrets_text["id"],
            "gemsRewardText": gems_text["id"], "secretsFoundParent": secrets["id"]},
        "LevelButtonPoolSize": 25,
    })

    # The cup map.
    cups = page("CupPage", S_CUPS)
    cups_on = doc.obj("CupsOpen", cups, stretch(), active=False)
    text(doc, "Title", cups_on, at((0.5, 1), (900, 70), (0, -10), (0.5, 1)), "杯赛", 52, GOLD)
    cview, cscroll, ccontent = map_view(doc, cups_on, "CupMap", edges(0, 200, 0, 100))
    cconnectors = doc.obj("Connectors", ccontent, stretch())
    cbuttons = doc.obj("Buttons", ccontent, stretch())
    text(doc, "Hint", cups_on, at((0.5, 0), (1200, 60), (0, 110), (0.5, 0)), "三名电脑对手，每轮按名次积分，总分第一即夺冠",
         30, GREY)
    cfocus = doc.comp(cview, "ScrollRectFocus", {"_scrollRectComponent": cscroll["id"]})
    cup_map = doc.comp(cups_on, "LevelSelectionHandler", {
        "levelSelectionType": 2,
        "scrollRect": cscroll["id"],
        "scrollRectSmoothFocus": cfocus["id"],
        "LevelButtonTemplate": "templates/ui/CupButton",
        "LevelButtonConnectorTemplate": "templates/ui/CupButtonConnector",
        "LevelButtonsParent": cbuttons["id"],
        "LevelButtonConnectorParent": cconnectors["id"],
        "cupDataHandler": "settings/CupDataHandler",
        "levelSelectionProperties": {"firstLevelStartingPositionX": 260, "distanceBetweenLevelButtons": 300,
                                     "bonusLevelDistance": [0, 0]},
        "LevelButtonPoolSize": 25,
    })
    cups_off = doc.obj("CupsLocked", cups, stretch())
    text(doc, "Title", cups_off, at((0.5, 0.5), (1200, 80), (0, 60)), "杯赛", 56, GREY)
    text(doc, "Text", cups_off, at((0.5, 0.5), (1200, 60), (0, -20)), "完成第11关即可解锁杯赛", 36, WHITE)

    # The events, endless and tasks sections: their own screens come later.
    events = page("EventsPage", S_EVENTS)
    text(doc, "Title", events, at((0.5, 0.5), (1200, 80), (0, 60)), "每日赛事", 56, GOLD)
    text(doc, "Text", events, at((0.5, 0.5), (1200, 60), (0, -20)), "每天三场与幽灵车手的比赛，即将开放", 36, WHITE)
    endless = page("EndlessPage", S_ENDLESS)
    endless_on = doc.obj("EndlessOpen", endless, stretch(), active=False)
    text(doc, "Title", endless_on, at((0.5, 0.5), (1200, 80), (0, 120)), "无尽模式", 56, GOLD)
    button(doc, "BtnEndlessStart", endless_on, at((0.5, 0.5), (420, 110), (0, -20)), "开始", ORANGE, menu,
           "OnEndlessStartButtonClicked", size=52)
    endless_off = doc.obj("EndlessLocked", endless, stretch())
    text(doc, "Title", endless_off, at((0.5, 0.5), (1200, 80), (0, 60)), "无尽模式", 56, GREY)
    text(doc, "Text", endless_off, at((0.5, 0.5), (1200, 60), (0, -20)), "完成第26关即可解锁无尽模式", 36, WHITE)
    tasks = page("TasksPage", S_TASKS)
    text(doc, "Title", tasks, at((0.5, 0.5), (1200, 80), (0, 120)), "每日任务", 56, GOLD)
    button(doc, "BtnOpenDailyTasks", tasks, at((0.5, 0.5), (420, 100), (0, 0)), "查看任务", BLUE, menu,
           "OnOpenDailyTasksButtonPressed")
    tasks_window, _ = image(doc, "DailyTasksWindow", tasks, at((0.5, 0.5), (900, 220), (0, -190)), PANEL,
                            active=False)
    text(doc, "Text", tasks_window, stretch((40, 40)), "今天的任务即将发布", 36, WHITE)

    # The store page.
    store = page("StorePage", S_STORE)
    store_ui = store_page(doc, store, menu)

    # ------------------------------------------------ side bar
    side, _ = image(doc, "SideBar", root, {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                           "sizeDelta": [SIDE_W, -TOP_H], "anchoredPosition": [0, -TOP_H / 2]}, PANEL)
    sidebar = doc.comp(side, "MainMenuSidebar")
    entries = [("Side_Levels", "关卡", "OnLevelsButtonPressed", "LevelsSideButton", "#E8C46A"),
               ("Side_Events", "每日赛事", "OnEventsButtonPressed", "EventsSideButton", GEM),
               ("Side_Cups", "杯赛", "OnRacingCupsButtonPressed", "CupRacingSideButton", GOLD),
               ("Side_Endless", "无尽模式", "OnEndlessModeButtonPressed", "EndlessSideButton", GREEN),
               ("Side_Tasks", "每日任务", "OnDailyTasksButtonPressed", None, GREY),
               ("Side_Store", "商店", "OnStoreButtonPressed", "StoreSideButton", ORANGE)]
    side_fields = {}
    side_rects = {}
    markers_by_name = {}
    for i, (obj_name, title, method, field, colour) in enumerate(entries):
        b, _ = button(doc, obj_name, side, at((0.5, 1), (SIDE_W - 30, 128), (0, -20 - i * 148), (0.5, 1)), None,
                      ROW, sidebar, method)
        hl, _ = image(doc, "Highlight", b, at((0, 0.5), (10, 128), (0, 0), (0, 0.5)), GOLD, active=False)
        _, icon = image(doc, "Icon", b, at((0.5, 1), (44, 44), (0, -14), (0.5, 1)), colour)
        # Lit by its side button; the daily tasks have no highlight of their own.
        _, title_text = text(doc, "Title", b, at((0.5, 0), (SIDE_W - 40, 50), (0, 12), (0.5, 0)), title, 34,
                             WHITE if field else GREY)
        side_rects[obj_name] = rt(b)
        if field:
            side_fields[field] = doc.comp(b, "MainMenuSideButton", {
                "highLight": hl["id"], "iconImage": icon["id"], "titleText": title_text["id"],
                "highlightedIconColor": WHITE, "nonHighlightedIconColor": GREY})["id"]
        mark, _ = image(doc, "NewMarker", b, at((1, 1), (40, 40), (-6, -6), (1, 1)), RED, active=False)
        text(doc, "Mark", mark, stretch(), "!", 32, WHITE)
        markers_by_name[obj_name] = mark
    events_off, _ = button(doc, "Side_EventsDisabled", side, at((0.5, 1), (SIDE_W - 30, 128), (0, -168), (0.5, 1)),
                           "每日赛事", "#3A4A66", sidebar, "OnEventsDISABLED_ButtonPressed", active=False, size=34)
    not_found, _ = image(doc, "EventsNotFound", root, at((0, 1), (520, 70), (SIDE_W + 20, -TOP_H - 170), (0, 1)),
                         PANEL, active=False)
    text(doc, "Text", not_found, stretch((20, 10)), "暂时没有赛事", 32, WHITE)
    side_fields.update({
        "EventsNotFoundMessage": not_found["id"], "EventsDisabledButton": events_off["id"],
        "newEventsAttentionMarker": markers_by_name["Side_Events"]["id"],
        "newCupsAvailableAttentionMarker": markers_by_name["Side_Cups"]["id"],
        "newEndlessModeAvailableMarker": markers_by_name["Side_Endless"]["id"]})
    sidebar["fields"] = side_fields

    # ------------------------------------------------ top bar
    top, top_ui, top_refs = top_bar(doc, root, menu)

    # ------------------------------------------------ overlays
    name_panel(doc, root, top_ui)
    loading, _ = image(doc, "LoadingGarageScreen", root, stretch(), "#0B1220F5", active=False, raycast=True)
    text(doc, "Title", loading, at((0.5, 0.5), (1200, 90), (0, 60)), "车库准备中...", 56, GOLD)
    _, tip = text(doc, "Tip", loading, at((0.5, 0.5), (1500, 120), (0, -60)), "", 34, WHITE)
    debug, _ = button(doc, "BtnDebug", root, at((1, 0), (160, 70), (-20, 70), (1, 0)), "调试", "#5B2C6F", menu,
                      "OnDebugButtonPressed", active=False, size=32)
    version, vtext = text(doc, "VersionText", root, at((1, 0), (300, 44), (-20, 14), (1, 0)), "版本 1.0", 26, GREY,
                          RIGHT, rich=False)
    doc.comp(version, "VersionText", {"_text": vtext["id"]})

    menu["fields"] = {
        "levelSelectionHandler": level_map["id"],
        "cupRaceSelectionHandler": cup_map["id"],
        "loadingScreenTipsHandler": tips["id"],
        "loadingScreenTipText": tip["id"],
        "LoadingGarageScreen": loading["id"],
        "dailyTasksWindow": tasks_window["id"],
        "mainMenuSidebar": sidebar["id"],
        "sceneLightsToggler": lights["id"],
        "cupsEnabledParent": cups_on["id"],
        "cupsDisabledParent": cups_off["id"],
        "endlessEnabledParent": endless_on["id"],
        "endlessDisabledParent": endless_off["id"],
        "m_rtBtnCupTab": side_rects["Side_Cups"],
        "m_rtBtnEventTab": side_rects["Side_Events"],
        "m_rtBtnEndlessTab": side_rects["Side_Endless"],
        "m_rtTopMenuGem": top_refs["gem"],
        "m_rtTopMenuCoin": top_refs["coin"],
        "debugButton": debug["id"],
    }
    menu_daily_tasks.add_to_main_menu(doc, menu)
    menu_events.add_events_page(doc, events, pages)
    __import__("menu_endless").build(__import__("sys").modules[__name__], doc, endless_on)
    doc.write("templates/ui/MainMenu.json")


def tooltip(doc, parent, name, rect, message):
    holder = doc.obj(name, parent, rect)
    anim = doc.comp(holder, "Animator", {"controller": "settings/ui/Tooltip"})
    panel, _ = image(doc, "Panel", holder, stretch(), "#0B1220F2", active=False)
    text(doc, "Text", panel, stretch((24, 12)), message, 28, WHITE)
    return anim


def top_bar(doc, root, menu):
    bar, _ = image(doc, "TopBar", root, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                          "sizeDelta": [0, TOP_H], "anchoredPosition": [0, 0]}, "#0B1220")
    ui = doc.comp(bar, "MenuTopUI")
    f = {}
    # The player's name: a tap opens the change-name panel.
    name_btn, _ = button(doc, "BtnPlayerName", bar, at((0, 0.5), (360, 90), (20, 0), (0, 0.5)), None, ROW, ui,
                         "ToggleChangeNamePanel")
    _, f["PlayerNameText"] = text(doc, "PlayerName", name_btn, stretch((24, 8)), "", 36, WHITE, LEFT, rich=False)
    # Experience: level badge and bar.
    xp = doc.obj("Experience", bar, at((0, 0.5), (440, 90), (400, 0), (0, 0.5)))
    badge, _ = button(doc, "BtnXp", xp, at((0, 0.5), (90, 90), (0, 0), (0, 0.5)), None, BLUE, ui,
                      "OnXpButtonPressed")
    _, f["ExperienceLevelText"] = text(doc, "Level", badge, stretch(), "1", 44, WHITE)
    xp_bar, xp_slider = slider(doc, "XpSlider", xp, at((0, 0.5), (320, 28), (110, 10), (0, 0.5)), "#5FD3F3")
    _, gain = text(doc, "Gain", xp, at((0, 0.5), (320, 36), (110, -28), (0, 0.5)), "", 26, GEM, LEFT)
    f["experienceSlider"] = xp_slider["id"]
    f["XpInfoAnimator"] = tooltip(doc, bar, "XpTooltip", at((0, 0), (600, 90), (400, -100), (0, 1)),
                                  "每升一级奖励250金币和5钻石")["id"]
    # Keys found.
    keys_btn, _ = button(doc, "BtnKeys", bar, at((0.5, 0.5), (200, 90), (-130, 0)), None, ROW, ui,
                         "OnHiddenKeyButtonPressed")
    text(doc, "Label", keys_btn, at((0, 0.5), (80, 90), (10, 0), (0, 0.5)), "钥匙", 28, "#B79CF0", LEFT)
    _, f["SecretsText"] = text(doc, "Count", keys_btn, at((1, 0.5), (110, 90), (-10, 0), (1, 0.5)), "0/0", 32, WHITE,
                               RIGHT)
    f["KeyInfoAnimator"] = tooltip(doc, bar, "KeyTooltip", at((0.5, 0), (640, 90), (-130, -100), (0.5, 1)),
                                   "每关都藏着钥匙，集齐可得大奖")["id"]
    # The wallet: coins and gems, each with a "+" into the store.
    refs = {}
    for key, label, colour, method, x, field in (("coin", "金币", GOLD, "OnMoreCoinsButtonPressed", -620, "CoinText"),
                                                 ("gem", "钻石", GEM, "OnMoreNotesButtonPressed", -330, "NoteText")):
        box, _ = image(doc, "Wallet_" + key, bar, at((1, 0.5), (270, 80), (x, 0), (1, 0.5)), ROW)
        icon, _ = image(doc, "Icon", box, at((0, 0.5), (52, 52), (12, 0), (0, 0.5)), colour)
        refs[key] = rt(icon)
        _, f[field] = text(doc, "Amount", box, at((0, 0.5), (140, 80), (72, 0), (0, 0.5)), "0", 34, WHITE, LEFT)
        plus, _ = button(doc, "BtnMore_" + key, box, at((1, 0.5), (60, 60), (-10, 0), (1, 0.5)), "+", GREEN, ui,
                         method, size=40)
    button(doc, "BtnSettings", bar, at((1, 0.5), (150, 80), (-20, 0), (1, 0.5)), "设置", BLUE, menu,
           "OnSettingsButtonPressed", size=34)
    _, f["CheckpointContinuesText"] = text(doc, "CheckpointContinues", bar, at((0.5, 0), (10, 10), (0, 0), (0.5, 0)),
                                           "", 20)
    f["NameTooShortMessage"] = "名字至少需要3个字符"
    f["NameContainsBannedMarkMessage"] = "Your name can't "
    f["bannedNamesList"] = "settings/BannedNames"
    ui["fields"] = ids(f)
    f = ui["fields"]
    # The menu's experience bar counts new experience up and keeps the top bar in step.
    doc.comp(xp, "ExperienceLevelSlider", {"thisInstanceWorksInThisUiState": 1, "menuTopUI": ui["id"],
                                          "experienceSlider": xp_slider["id"],
                                          "experienceLevelText": f["ExperienceLevelText"],
                                          "experienceAmountText": gain["id"]})
    return bar, ui, refs


def name_panel(doc, root, top_ui):
    panel = doc.obj("ChangeNamePanel", root, stretch(), active=False)
    image(doc, "Mask", panel, stretch(), DARK, raycast=True)
    box, _ = image(doc, "Content", panel, at((0.5, 0.5), (1000, 560), (0, 0)), PANEL, raycast=True)
    text(doc, "Title", box, at((0.5, 1), (900, 90), (0, -30), (0.5, 1)), "修改名字", 56, GOLD)
    field_obj = doc.obj("NameInput", box, at((0.5, 0.5), (760, 100), (0, 50)))
    field_bg = doc.comp(field_obj, "Image", {"color": "#0B1220"})
    _, field_text = text(doc, "Text", field_obj, stretch((40, 10)), "", 44, WHITE, LEFT, rich=False)
    _, placeholder = text(doc, "Placeholder", field_obj, stretch((40, 10)), "输入新名字", 44, GREY, LEFT)
    field = doc.comp(field_obj, "InputField", {"targetGraphic": field_bg["id"], "textComponent": field_text["id"],
                                               "placeholder": placeholder["id"]})
    error = doc.obj("Error", box, at((0.5, 0.5), (900, 60), (0, -40)), active=False)
    text(doc, "Text", error, stretch(), "", 32, RED, rich=False)
    set_btn, _ = button(doc, "BtnSetName", box, at((0.5, 0), (300, 100), (170, 40), (0.5, 0)), "确定", ORANGE, top_ui,
                        "OnChangeNamePanelSetNameButtonPressed")
    close_btn, _ = button(doc, "BtnCloseName", box, at((0.5, 0), (300, 100), (-170, 40), (0.5, 0)), "取消", BLUE, top_ui, "OnCloseChangeNamePanelButtonPressed")
    top_ui["fields"].update({"NameInputField": field["id"], "ChangeNamePanel": panel["id"],
                             "ChangeNamePanelTooShortNameErrorMessage": error["id"]})


STORE_COSTS = [5, 20, 50, 100]


def ids(fields):
    """Component and object dicts in a field table become their ids."""
    return {k: (v["id"] if isinstance(v, dict) and "id" in v else v) for k, v in fields.items()}


def store_page(doc, page, menu):
    # The page is the store's own object: it hides itself when the section changes and the hub shows it again.
    store_obj = page
    ui = doc.comp(store_obj, "StoreUI")
    head, _ = image(doc, "Header", store_obj, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                "sizeDelta": [0, 100], "anchoredPosition": [0, 0]}, PANEL)
    text(doc, "Title", head, at((0.5, 0.5), (600, 90), (0, 0)), "商店", 56, GOLD)
    button(doc, "BtnStoreBack", head, at((0, 0.5), (200, 80), (20, 0), (0, 0.5)), "返回", BLUE, ui,
           "OnBackButtonPressed")
    coins = doc.obj("CoinCounter", head, at((1, 0.5), (260, 80), (-20, 0), (1, 0.5)))
    image(doc, "Icon", coins, at((0, 0.5), (52, 52), (0, 0), (0, 0.5)), GOLD)
    text(doc, "Amount", coins, at((1, 0.5), (190, 80), (0, 0), (1, 0.5)), "0", 36, WHITE, RIGHT)
    doc.comp(coins, "CoinInfo", {"showIncreaseAnimation": True})
    garage_note, _ = text(doc, "GarageNote", head, at((0.5, 0), (900, 40), (0, -40), (0.5, 0)), "在车库中也可以打开商店",
                          26, GREY, active=False)
    view = doc.obj("View", store_obj, edges(0, 0, 0, 110))
    doc.comp(view, "Image", {"color": "#0B122066", "raycastTarget": True})
    scroll = doc.comp(view, "ScrollRect", {"horizontal": False, "vertical": True, "movementType": 2})
    content = doc.obj("Content", view, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                        "sizeDelta": [0, 1200], "anchoredPosition": [0, 0]})
    scroll["fields"]["content"] = rt(content)
    top_pos = doc.obj("Top", content, at((0.5, 1), (10, 10), (0, 0), (0.5, 1)))

    def group(name, title, height):
        g = doc.obj(name, content, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                    "sizeDelta": [-80, height], "anchoredPosition": [0, 0]})
        image(doc, "Panel", g, stretch(), PANEL)
        text(doc, "Title", g, at((0, 1), (600, 60), (30, -10), (0, 1)), title, 40, GOLD, LEFT)
        return g

    free = group("FreeGroup", "免费奖励", 300)
    for i, (label, method) in enumerate((("观看视频 +500金币", "Btn_FreeCoin"), ("观看视频 +5钻石", "Btn_FreeGems"))):
        b, _ = button(doc, "BtnFree%s" % ("Coin" if i == 0 else "Gems"), free,
                      at((0.5, 0), (640, 150), ((i - 0.5) * 700, 40), (0.5, 0)), label, GREEN if i == 0 else BLUE, ui, method, size=38)
    coins_group = group("CoinsGroup", "钻石兑换金币", 360)
    items = []
    for i, cost in enumerate(STORE_COSTS):
        item = doc.obj("StoreItem%d" % (i + 1), coins_group, at((0, 0), (340, 250), (30 + i * 370, 30), (0, 0)))
        frame = doc.comp(item, "Image", {"color": ROW})
        doc.comp(item, "Button", {"targetGraphic": frame["id"],
                                        "onClick": [{"target": ui["id"], "method": "OnConvertGemsToCoinsPressed",
                                                     "arg": i}]})
        _, sold = image(doc, "CoinIcon", item, at((0.5, 1), (70, 70), (0, -20), (0.5, 1)), GOLD)
        _, amount = text(doc, "Amount", item, at((0.5, 1), (320, 60), (0, -96), (0.5, 1)), "", 44, GOLD)
        price = doc.obj("Price", item, at((0.5, 0), (280, 70), (0, 16), (0.5, 0)))
        image(doc, "Back", price, stretch(), "#0B1220")
        _, currency = image(doc, "GemIcon", price, at((0, 0.5), (44, 44), (16, 0), (0, 0.5)), GEM)
        _, pay = text(doc, "Cost", price, at((1, 0.5), (180, 70), (-16, 0), (1, 0.5)), "", 40, WHITE, RIGHT)
        disabler, _ = image(doc, "Disabled", item, stretch(), "#0B1220AA", active=False)
        store_item = doc.comp(item, "StoreItem", {
            "uiLinks": {"soldItemIconImage": sold["id"], "boughtWithCurrencyIconImage": currency["id"],
                        "frameImage": frame["id"], "amountToGetText": amount["id"],
                        "inGameCurrenciesUiParent": price["id"], "disablerParent": disabler["id"]},
            "gemsToCoinsProperties": {"amountToPayText": pay["id"]}})
        items.append(store_item["id"])
    ui["fields"] = {
        "storeProperties": {"storeItemsConvertToCoins": items, "buyCoinsGemCosts": STORE_COSTS},
        "OnlyVisibleInGarage": garage_note["id"], "VisibleAreaRectTransform": rt(view),
        "ContentRectTransform": rt(content), "storeTopRectPosition": rt(top_pos),
        "coinsGroupParent": rt(coins_group), "freeGroupParent": rt(free), "scrollRect": scroll["id"]}
    return ui


# ---------------------------------------------------------------- the store panel

def write_store_panel():
    doc = Doc()
    root = canvas_root(doc, "StorePanel", 50)
    shop = doc.comp(root, "Shop")
    bg, _ = image(doc, "Background", root, stretch(), "#000000B3", raycast=True)
    # Over the main menu the panel leaves the side bar and the top bar free.
    window, _ = image(doc, "Window", root, edges(SIDE_W + 20, 20, 20, TOP_H + 10), PANEL, raycast=True)
    text(doc, "Title", window, at((0.5, 1), (600, 80), (0, -14), (0.5, 1)), "商店", 52, GOLD)
    coin_box = doc.obj("Coins", window, at((0, 1), (300, 70), (30, -20), (0, 1)))
    coin_icon, _ = image(doc, "Icon", coin_box, at((0, 0.5), (50, 50), (0, 0), (0, 0.5)), GOLD)
    text(doc, "Amount", coin_box, at((0, 0.5), (220, 70), (64, 0), (0, 0.5)), "0", 36, WHITE, LEFT)
    doc.comp(coin_box, "CoinInfo", {"showIncreaseAnimation": True})
    gem_icon, _ = image(doc, "GemIcon", window, at((1, 1), (50, 50), (-190, -30), (1, 1)), GEM)
    tabs = doc.obj("Tabs", window, at((0.5, 1), (900, 70), (0, -110), (0.5, 1)))
    for i, label in enumerate(("每日特惠", "钻石", "兑换")):
        button(doc, "Tab_%d" % i, tabs, at((0.5, 0.5), (280, 64), ((i - 1) * 300, 0)), label, BLUE, shop, "MoveTo",
               arg=i, size=34)
    view = doc.obj("View", window, edges(20, 20, 20, 200))
    doc.comp(view, "Image", {"color": "#0B122066", "raycastTarget": True})
    scroll = doc.comp(view, "ScrollRect", {"horizontal": True, "vertical": False, "movementType": 2,
                                           "inertia": False})
    content = doc.obj("Content", view, {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                        "sizeDelta": [3500, 0], "anchoredPosition": [0, 0]})
    scroll["fields"]["content"] = rt(content)

    def section(name, x, width, title):
        s = doc.obj(name, content, {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                    "sizeDelta": [width, -40], "anchoredPosition": [x, 0]})
        image(doc, "Panel", s, stretch(), ROW)
        text(doc, "Title", s, at((0.5, 1), (width - 40, 70), (0, -20), (0.5, 1)), title, 44, GOLD)
        return s

    daily = section("DailyBuy", 20, 1040, "每日特惠")
    text(doc, "Text", daily, at((0.5, 0.5), (960, 120), (0, 40)), "每天都可以观看视频领取免费金币", 36, WHITE)
    b, _ = button(doc, "BtnShopFreeCoin", daily, at((0.5, 0), (560, 130), (0, 60), (0.5, 0)), "免费金币 +500", GREEN,
                  shop, "Btn_FreeCoin", size=40)
    gem = section("GemSection", 1100, 880, "钻石")
    text(doc, "Text", gem, at((0.5, 0.5), (800, 120), (0, 40)), "观看视频领取免费钻石", 36, WHITE)
    button(doc, "BtnShopFreeGems", gem, at((0.5, 0), (560, 130), (0, 60), (0.5, 0)), "免费钻石 +5", BLUE, shop,
           "Btn_FreeGems", size=40)
    gem_marker = doc.obj("GemMarker", gem, stretch())
    exchange = section("ExchangeSection", 2020, 1360, "钻石兑换金币")
    ex_marker = doc.obj("ExchangeMarker", exchange, stretch())
    tab = doc.comp(exchange, "IAPTabExchange")
    items = []
    for i in range(4):
        item, _ = image(doc, "ExchangeItem%d" % (i + 1), exchange, at((0, 0), (300, 330), (40 + i * 325, 50), (0, 0)),
                        "#22304A")
        comp = doc.comp(item, "IAPExchangeItem")
        c_icon, _ = image(doc, "CoinIcon", item, at((0.5, 1), (70, 70), (0, -24), (0.5, 1)), GOLD)
        _, coin_text = text(doc, "Coins", item, at((0.5, 1), (280, 60), (0, -104), (0.5, 1)), "", 40, GOLD)
        ex_btn, _ = button(doc, "BtnExchange%d" % (i + 1), item, at((0.5, 0), (250, 90), (0, 24), (0.5, 0)), None,
                           ORANGE, comp, "Btn_Exchange")
        image(doc, "GemIcon", ex_btn, at((0, 0.5), (44, 44), (20, 0), (0, 0.5)), GEM)
        _, gem_text = text(doc, "Gems", ex_btn, at((1, 0.5), (150, 90), (-20, 0), (1, 0.5)), "", 40, WHITE, RIGHT)
        comp["fields"] = {"m_lbGem": gem_text["id"], "m_lbCoin": coin_text["id"], "m_rtCoinIcon": rt(c_icon)}
        items.append(comp["id"])
    tab["fields"] = {"m_ExchangeItemArr": items}
    close, _ = button(doc, "BtnStoreClose", window, at((1, 1), (100, 100), (-16, -16), (1, 1)), "✕", RED, shop,
                      "Btn_Close", size=48)
    shop["fields"] = {"m_ObjBg": bg["id"], "m_ObjBtnClose": close["id"], "m_rtContent": rt(content),
                      "m_posExchange": rt(ex_marker), "m_posGem": rt(gem_marker), "m_rtCoin": rt(coin_icon),
                      "m_rtGem": rt(gem_icon)}
    doc.write("templates/ui/StorePanel.json")


# ---------------------------------------------------------------- the garage's top bar

def write_garage_top_bar():
    doc = Doc()
    bar = doc.obj("GarageTopBar", None, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "sizeDelta": [0, TOP_H], "anchoredPosition": [0, 0]})
    doc.comp(bar, "Image", {"color": "#0B1220CC", "raycastTarget": False})
    top = doc.comp(bar, "MyTopMenu")
    f = {}
    name_box, _ = image(doc, "Name", bar, at((0, 0.5), (340, 90), (20, 0), (0, 0.5)), ROW)
    _, f["m_lbPlayerName"] = text(doc, "Text", name_box, stretch((24, 8)), "", 36, WHITE, LEFT, rich=False)
    lvl, _ = button(doc, "BtnGarageXp", bar, at((0, 0.5), (90, 90), (380, 0), (0, 0.5)), None, BLUE, top,
                    "Btn_ToggleXPTip")
    _, f["m_lbPlayerLevel"] = text(doc, "Level", lvl, stretch(), "1", 44, WHITE)
    _, xp = slider(doc, "XpSlider", bar, at((0, 0.5), (300, 28), (490, 0), (0, 0.5)), "#5FD3F3")
    f["m_SliderExperience"] = xp["id"]
    tip, _ = image(doc, "XpTip", bar, at((0, 0), (600, 90), (380, -100), (0, 1)), "#0B1220F2")
    text(doc, "Text", tip, stretch((24, 12)), "每升一级奖励250金币和5钻石", 28, WHITE)
    f["m_rtXpTip"] = rt(tip)
    for key, label, colour, method, x, field, btn_field in (
            ("key", "钥匙", "#B79CF0", "Btn_Key", -1090, "m_lbKey", "m_BtnKey"),
            ("coin", "金币", GOLD, "Btn_Coin", -800, "m_lbCoin", "m_BtnCoin"),
            ("gem", "钻石", GEM, "Btn_Gem", -510, "m_lbGem", "m_BtnGem")):
        b, _ = button(doc, "BtnGarage_" + key, bar, at((1, 0.5), (270, 80), (x, 0), (1, 0.5)), None, ROW, top, method)
        image(doc, "Icon", b, at((0, 0.5), (52, 52), (12, 0), (0, 0.5)), colour)
        _, f[field] = text(doc, "Amount", b, at((1, 0.5), (190, 80), (-12, 0), (1, 0.5)), "0", 34, WHITE, RIGHT)
        f[btn_field] = b["components"][-1]["id"]
    store = doc.obj("BtnGarageStore", bar, at((1, 0.5), (150, 80), (-340, 0), (1, 0.5)))
    opener = doc.comp(store, "OpenStore")
    store_img = doc.comp(store, "Image", {"color": ORANGE})
    doc.comp(store, "Button", {"targetGraphic": store_img["id"],
                               "onClick": [{"target": opener["id"], "method": "OpenStoreAtPosition"}]})
    ads, _ = text(doc, "Text", store, stretch((10, 8)), "商店", 34, WHITE)
    offers, _ = text(doc, "Offers", store, at((1, 1), (36, 36), (6, 6), (1, 1)), "!", 30, RED, active=False)
    doc.comp(store, "StoreButton", {"enabledIfAdsAvailable": ads["id"], "enabledIfNewSpecialOffersAvailable": offers["id"],
                                    "openStoreScript": opener["id"]})
    b, _ = button(doc, "BtnGarageSettings", bar, at((1, 0.5), (150, 80), (-20, 0), (1, 0.5)), "设置", BLUE, top,
                  "Btn_Setting", size=34)
    more, _ = button(doc, "BtnMoreGame", bar, at((0.5, 0.5), (150, 80), (0, 0)), "更多", BLUE, top, "Btn_MoreGame",
                     size=34)
    f["m_ObjMoreGame"] = more["id"]
    top["fields"] = ids(f)
    doc.write("templates/ui/GarageTopBar.json")


# ---------------------------------------------------------------- small dialogs

def dialog_root(doc, name):
    root = doc.obj(name, None, stretch())
    doc.comp(root, "CanvasGroup")
    image(doc, "Mask", root, stretch(), [0, 0, 0, 0.6], raycast=True)
    return root


def write_dialogs():
    doc = Doc()
    root = dialog_root(doc, "RateMeDialog")
    comp = doc.comp(root, "RateMeDialog")
    box, _ = image(doc, "Content", root, at((0.5, 0.5), (1000, 520), (0, 0)), PANEL, raycast=True)
    text(doc, "Title", box, at((0.5, 1), (900, 90), (0, -30), (0.5, 1)), "喜欢这个游戏吗？", 56, GOLD)
    text(doc, "Text", box, at((0.5, 0.5), (900, 120), (0, 40)), "给我们一个好评吧！", 40, WHITE)
    for i, (name, label, method, colour) in enumerate((("Btn_Never", "不再提示", "OnNeverClicked", GREY),
                                                       ("Btn_Later", "以后再说", "OnNoClicked", BLUE),
                                                       ("Btn_Yes", "好评", "OnYesClicked", ORANGE))):
        button(doc, name, box, at((0.5, 0), (280, 100), ((i - 1) * 300, 40), (0.5, 0)), label, colour, comp, method)
    doc.write("templates/dialogs/RateMeDialog.json")

    doc = Doc()
    root = dialog_root(doc, "NotLoggedInReminder")
    comp = doc.comp(root, "NotLoggedInReminderUI")
    box, _ = image(doc, "Content", root, at((0.5, 0.5), (1100, 560), (0, 0)), PANEL, raycast=True)
    text(doc, "Title", box, at((0.5, 1), (900, 90), (0, -30), (0.5, 1)), "登录提醒", 56, GOLD)
    _, info = text(doc, "Info", box, at((0.5, 0.5), (1000, 220), (0, 30)), "", 34, WHITE, rich=False)
    for i, (name, label, method, colour) in enumerate((("Btn_Close", "关闭", "CloseDialog", BLUE),
                                                       ("Btn_Settings", "设置", "OpenSettings", ORANGE))):
        b, _ = button(doc, name, box, at((0.5, 0), (300, 100), ((i - 0.5) * 340, 40), (0.5, 0)), label, colour, comp,
                      method)
    comp["fields"] = {"InfoText": info["id"]}
    doc.write("templates/dialogs/NotLoggedInReminder.json")

    doc = Doc()
    root = dialog_root(doc, "DebugCanvas")
    comp = doc.comp(root, "DebugCanvas")
    box, _ = image(doc, "Content", root, at((0.5, 0.5), (1000, 700), (0, 0)), PANEL, raycast=True)
    text(doc, "Title", box, at((0.5, 1), (900, 90), (0, -30), (0.5, 1)), "调试", 56, GOLD)
    rows = (("Btn_AddGems", "+100 钻石", "Btn_AddGems"), ("Btn_RemoveGems", "-100 钻石", "Btn_RemoveGems"),
            ("Btn_AddCoins", "+1000 金币", "Btn_AddCoins"), ("Btn_RemoveCoins", "-1000 金币", "Btn_RemoveCoins"),
            ("Btn_UnlockLevels", "解锁关卡", "Btn_UnlockLevels"), ("Btn_Close", "关闭", "Btn_Close"))
    for i, (name, label, method) in enumerate(rows):
        x = -230 if i % 2 == 0 else 230
        y = 130 - (i // 2) * 140
        b, _ = button(doc, name, box, at((0.5, 0.5), (420, 110), (x, y - 40)), label,
                      RED if name == "Btn_Close" else BLUE, comp, method)
    doc.write("templates/dialogs/DebugCanvas.json")


if __name__ == "__main__":
    write_settings()
    menu_daily_tasks.write_settings()
    write_level_button()
    write_cup_button()
    write_connector("templates/ui/LevelButtonConnector.json", 110, 14)
    write_connector("templates/ui/CupButtonConnector.json", 50, 7)
    write_main_menu()
    write_store_panel()
    write_garage_top_bar()
    write_dialogs()
    __import__("menu_garage").write_garage()
    # The rank board is added to the main menu by its own script; run it here so this one command
    # leaves the main menu whole.
    runpy.run_path(str(pathlib.Path(__file__).with_name("make_rank_board.py")))
