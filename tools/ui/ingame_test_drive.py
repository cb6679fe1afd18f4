"""The level-start test-drive offer of the in-game screen: a card at the right
edge with the offered car's picture and name and the button that plays the
advert, and its animator controller (appear, disappear, instaHide). The card
is written into the in-game screen's template (its objects keep ids from
OFFER_FIRST on, so a rerun replaces them) and the screen's offer fields point
at it. make_results_templates.py calls in with one line (write_offer)."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
SCREEN = os.path.join(ROOT, "templates", "ui", "GameUI.json")
CONTROLLER = "settings/ui/TestDriveOffer"
CAR_ICONS = "settings/cars/CarIcons"

OFFER_FIRST, OFFER_LAST = 400, 449

GOLD = "#FFC83D"
WHITE = "#FFFFFF"
ORANGE = "#F29A1F"
CARD = "#1E3A66F0"
LEFT, CENTRE = 3, 4


def _at(anchor, size, pos, pivot=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot or anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def _stretch(inset=(0, 0)):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [-inset[0], -inset[1]],
            "anchoredPosition": [0, 0]}


class _Card:
    """Objects with ids in the offer's own range."""

    def __init__(self):
        self.objects = []
        self.next_id = OFFER_FIRST

    def _id(self):
        i = self.next_id
        self.next_id += 1
        assert i <= OFFER_LAST, "the offer outgrew its id range"
        return i

    def obj(self, name, parent, rect, active=True):
        o = {"id": self._id(), "name": name, "parent": parent["id"]}
        if not active:
            o["active"] = False
        o["components"] = [{"id": self._id(), "type": "RectTransform", "fields": rect}]
        self.objects.append(o)
        return o

    def comp(self, o, type_name, fields=None):
        c = {"id": self._id(), "type": type_name}
        if fields is not None:
            c["fields"] = fields
        o["components"].append(c)
        return c

    def text(self, name, parent, rect, value, size, colour, align=CENTRE):
        o = self.obj(name, parent, rect)
        c = self.comp(o, "Text", {"text": value, "fontSize": size, "alignment": align, "color": colour,
                                  "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": 20,
                                  "resizeTextMaxSize": size})
        self.comp(o, "Shadow", {"effectColor": [0, 0, 0, 0.75], "effectDistance": [3, -3]})
        return o, c

    def image(self, name, parent, rect, colour, raycast=False, extra=None):
        o = self.obj(name, parent, rect)
        fields = {"color": colour, "raycastTarget": raycast}
        fields.update(extra or {})
        return o, self.comp(o, "Image", fields)


def _keys(*pairs):
    return {"keys": [list(p) for p in pairs]}


def _scale(path, values):
    curve = _keys(*values)
    return {"path": path, "property": "scale", "x": curve, "y": curve, "z": _keys((0, 1), (values[-1][0], 1))}


def _active(path, value, length):
    return {"path": path, "property": "active", "x": _keys((0, value), (length, value))}


def _write_controller():
    fields = {
        "defaultState": "Hidden",
        "parameters": [{"name": n, "type": "trigger"} for n in ("appear", "disappear", "instaHide")],
        "states": [
            {"name": "Hidden", "clip": {"length": 0.1, "tracks": [_active("Card", 0, 0.1)]}},
            {"name": "Appear", "clip": {"length": 0.3, "tracks": [
                _active("Card", 1, 0.3), _scale("Card", [(0, 0.6), (0.2, 1.06), (0.3, 1)])]}},
            {"name": "Shown", "clip": {"length": 1.2, "loop": True, "tracks": [
                _active("Card", 1, 1.2), _scale("Card/BtnTestDriveOffer", [(0, 1), (0.6, 1.06), (1.2, 1)])]}},
            {"name": "Disappear", "clip": {"length": 0.25, "tracks": [
                _active("Card", 1, 0.25), _scale("Card", [(0, 1), (0.25, 0)])]}},
        ],
        "transitions": [
            {"from": "", "to": "Appear", "conditions": [{"parameter": "appear", "mode": "if"}]},
            {"from": "", "to": "Disappear", "conditions": [{"parameter": "disappear", "mode": "if"}]},
            {"from": "", "to": "Hidden", "conditions": [{"parameter": "instaHide", "mode": "if"}]},
            {"from": "Appear", "to": "Shown", "hasExitTime": True, "exitTime": 1},
            {"from": "Disappear", "to": "Hidden", "hasExitTime": True, "exitTime": 1},
        ],
    }
    full = os.path.join(ROOT, CONTROLLER + ".json")
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"type": "AnimatorController", "fields": fields}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def _card(root, screen):
    """The offer under the screen's root `root`, whose GameUI component is `screen`."""
    c = _Card()
    # Under the pause button, clear of the level's banner and above the flip button.
    holder = c.obj("TestDriveOffer", root, _at((1, 1), (360, 300), (-36, -190), (1, 1)))
    animator = c.comp(holder, "Animator", {"controller": CONTROLLER})
    card, _ = c.image("Card", holder, _stretch(), CARD, raycast=True)
    card["active"] = False
    c.text("Title", card, _at((0.5, 1), (330, 54), (0, -8), (0.5, 1)), "免费试驾!", 40, GOLD)
    _, picture = c.image("CarImage", card, _at((0.5, 1), (210, 105), (0, -62), (0.5, 1)), WHITE,
                         extra={"preserveAspect": True})
    _, name = c.text("CarName", card, _at((0.5, 1), (330, 44), (0, -168), (0.5, 1)), "", 34, WHITE)
    button = c.obj("BtnTestDriveOffer", card, _at((0.5, 0), (320, 72), (0, 14), (0.5, 0)))
    look = c.comp(button, "Image", {"color": ORANGE})
    c.comp(button, "Button", {"targetGraphic": look["id"],
                              "onClick": [{"target": screen["id"], "method": "OnRewardedAdStartOfLevelPressed"}]})
    c.text("Label", button, _stretch((16, 6)), "▶ 看视频试驾", 34, WHITE)
    return c.objects, {"adAtStartOfLevelAnimator": animator["id"], "TestDriveCarNameText": name["id"],
                       "TestDriveCarImage": picture["id"], "carUiIconHandlerSO": CAR_ICONS}


def write_offer():
    _write_controller()
    with open(SCREEN, encoding="utf-8") as f:
        doc = json.load(f)
    objects = [o for o in doc["objects"] if not OFFER_FIRST <= o["id"] <= OFFER_LAST]
    root = objects[0]
    screen = next(c for c in root["components"] if c["type"] == "GameUI")
    card, fields = _card(root, screen)
    screen.setdefault("fields", {}).update(fields)
    doc["objects"] = objects + card
    with open(SCREEN, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=2)
