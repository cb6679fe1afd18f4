"""The progression screens of the menus and the results panel, written into the
templates the other ui generators build: the daily tasks (settings, the
task lists with their texts, the window with its rows, the main menu's task
buttons with badges, the in-game completion note), the experience level-up
screen (main menu and results panel) and the secret-key rewards (the key
progress window of the key dialog, the main menu's key button, key check and
all-keys prize window). The generators call in with one line each:
make_menu_templates.py (add_to_main_menu, write_settings) and
make_results_templates.py (add_to_results, add_key_progress)."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

GOLD = "#FFC83D"
WHITE = "#FFFFFF"
PANEL = "#22304AF2"
ROW = "#2E4064"
ORANGE = "#F29A1F"
BLUE = "#4A6A9A"
GREEN = "#3DBA5A"
GREY = "#8C96A8"
GEM = "#7FD8FF"
RED = "#E04848"
KEY = "#B79CF0"
LEFT, CENTRE, RIGHT = 3, 4, 5

SETTINGS = "settings/daily/DailySettings"
ROW_TEMPLATE = "templates/ui/DailyTaskRow"
NOTE_TEMPLATE = "templates/ui/TaskCompletedNotification"
KEY_REWARDS = "settings/ui/SecretKeyRewards"

# The task kinds by their stored values.
KINDS = ["CompleteLevel", "CompleteBonusLevel", "CompleteLevelThreeStars", "CompleteSpecificLevel",
         "CompleteSpecificLevelThreeStars", "CompleteCups", "CompleteEvents", "EndlessPointsOneGame",
         "EndlessPointsTotal", "CoinsCollectedTotal", "CoinsCollectedOneGame", "FrontFlips", "BackFlips",
         "DistanceDriven", "CollectSecretKeyFromSpecificLevel", "CollectSecretKeys", "PlayWithSpecificCar",
         "DieSpecificWay", "SpeedRunSpecificLevel", "AirTimeTotal", "PlayGameMode", "CollectTotalStars",
         "PlayLevelWithoutDying", "CollectAllCoinsInALevel", "BeatYourTime", "DoubleFlips",
         "FinishLevelWithoutDying"]
FAMILIES = ["CompleteLevel", "CollectCoins", "CollectKeys", "Flips", "PlayEvents", "Distance", "Airtime", "Die",
            "UseCar"]

# kind: (icon family, amounts easy/medium/hard, description, title, coin modifier).
# "!!!" is the amount (or the level, death cause), ";;;" the time limit or key count of a level task.
TASKS = {
    "CompleteLevel": (0, [2, 4, 6], "完成 !!! 个关卡", "通关 !!! 次", 1),
    "CompleteBonusLevel": (0, [1, 1, 2], "完成 !!! 个奖励关卡", "奖励关卡", 1.2),
    "CompleteLevelThreeStars": (0, [1, 2, 3], "以三星完成 !!! 个关卡", "三星 !!! 次", 1.2),
    "CompleteSpecificLevel": (0, [1], "完成!!!", "挑战关卡", 1),
    "CompleteSpecificLevelThreeStars": (0, [1], "以三星完成!!!", "三星挑战", 1.3),
    "CoinsCollectedTotal": (1, [30, 80, 150], "收集 !!! 枚金币", "金币 !!!", 1),
    "CoinsCollectedOneGame": (1, [10, 20, 30], "在一局中收集 !!! 枚金币", "一局 !!! 金币", 1),
    "FrontFlips": (3, [5, 12, 25], "完成 !!! 次前空翻", "前空翻 !!!", 1),
    "BackFlips": (3, [5, 12, 25], "完成 !!! 次后空翻", "后空翻 !!!", 1),
    "DoubleFlips": (3, [1, 3, 6], "一次跳跃中连续翻转两周 !!! 次", "连翻 !!!", 1.2),
    "DistanceDriven": (5, [1000, 2500, 5000], "驾驶 !!! 米", "里程 !!!", 1),
    "AirTimeTotal": (6, [10, 25, 50], "在空中停留 !!! 秒", "滞空 !!! 秒", 1),
    "CollectSecretKeyFromSpecificLevel": (2, [1, 2, 3], "在!!!中找到 ;;; 把隐藏钥匙", "关卡钥匙", 1.3),
    "CollectSecretKeys": (2, [1, 2, 3], "找到 !!! 把隐藏钥匙", "钥匙 !!!", 1.2),
    "DieSpecificWay": (7, [1], "以“!!!”的方式失败一次", "意外", 0.8),
    "SpeedRunSpecificLevel": (0, [1], "在 ;;; 秒内完成!!!", "竞速", 1.3),
    "BeatYourTime": (0, [1, 2, 3], "刷新 !!! 次关卡最佳时间", "破纪录 !!!", 1.2),
    "FinishLevelWithoutDying": (0, [1, 2, 4], "不使用检查点完成 !!! 个关卡", "一气呵成 !!!", 1),
    # Cars and modes: "!!!" is the car's name or the mode's own name, so these ask for one play.
    "PlayWithSpecificCar": (8, [1], "驾驶!!!出发一次", "座驾", 1),
    "PlayGameMode": (4, [1], "玩一局!!!模式", "模式", 1),
    "CompleteCups": (4, [1, 2, 3], "完成 !!! 场杯赛比赛", "杯赛 !!!", 1.2),
    "CompleteEvents": (4, [1, 2, 3], "赢得 !!! 场每日挑战", "每日挑战 !!!", 1.2),
    "EndlessPointsOneGame": (4, [500, 1500, 3000], "在一局无尽模式中获得 !!! 分", "无尽 !!! 分", 1.2),
    "EndlessPointsTotal": (4, [1500, 4000, 8000], "在无尽模式中累计获得 !!! 分", "累计 !!! 分", 1),
}

# The kinds each list offers: only kinds the game reports, with the plain key kind beside the level-key kind.
LISTS = {
    "Easy": ["CompleteLevel", "CompleteSpecificLevel", "CoinsCollectedTotal", "CoinsCollectedOneGame", "FrontFlips",
             "BackFlips", "DistanceDriven", "AirTimeTotal", "CollectSecretKeys", "CollectSecretKeyFromSpecificLevel",
             "DieSpecificWay", "FinishLevelWithoutDying", "PlayWithSpecificCar", "PlayGameMode"],
    "Medium": ["CompleteLevel", "CompleteSpecificLevel", "CompleteLevelThreeStars", "CompleteBonusLevel",
               "CoinsCollectedTotal", "CoinsCollectedOneGame", "FrontFlips", "BackFlips", "DoubleFlips",
               "DistanceDriven", "AirTimeTotal", "CollectSecretKeys", "CollectSecretKeyFromSpecificLevel",
               "SpeedRunSpecificLevel", "BeatYourTime", "PlayGameMode", "CompleteCups", "CompleteEvents",
               "EndlessPointsOneGame"],
    "Hard": ["CompleteLevel", "CompleteSpecificLevelThreeStars", "CompleteLevelThreeStars", "CompleteBonusLevel",
             "CoinsCollectedTotal", "DoubleFlips", "DistanceDriven", "AirTimeTotal", "CollectSecretKeys",
             "CollectSecretKeyFromSpecificLevel", "SpeedRunSpecificLevel", "BeatYourTime",
             "FinishLevelWithoutDying", "CompleteCups", "CompleteEvents", "EndlessPointsOneGame",
             "EndlessPointsTotal"],
}


# ---------------------------------------------------------------- small writers


def _dump(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def _rt(o):
    return o["components"][0]["id"]


def _at(anchor, size, pos, pivot=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot or anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def _stretch(inset=(0, 0)):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset[0], -inset[1]], "anchoredPosition": [0, 0]}


def _text(doc, name, parent, rect, value, size=36, color=WHITE, align=CENTRE, active=True, best_fit=False):
    o = doc.obj(name, parent, rect, active)
    fields = {"text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if best_fit:
        fields.update({"resizeTextForBestFit": True, "resizeTextMinSize": 20, "resizeTextMaxSize": size})
    return o, doc.comp(o, "Text", fields)


def _image(doc, name, parent, rect, color, active=True, raycast=False):
    o = doc.obj(name, parent, rect, active)
    return o, doc.comp(o, "Image", {"color": color, "raycastTarget": raycast})


def _button(doc, name, parent, rect, label, color, target, method, active=True, size=34):
    o = doc.obj(name, parent, rect, active)
    img = doc.comp(o, "Image", {"color": color})
    b = doc.comp(o, "Button", {"targetGraphic": img["id"], "onClick": [{"target": target["id"], "method": method}]})
    lb = None
    if label is not None:
        _, lb = _text(doc, "Text", o, _stretch((12, 6)), label, size)
    return o, b, lb


def _slider(doc, name, parent, rect, fill):
    o = doc.obj(name, parent, rect)
    _image(doc, "Background", o, _stretch(), "#3A4A66")
    f, _ = _image(doc, "Fill", o, _stretch(), fill)
    return o, doc.comp(o, "Slider", {"fillRect": _rt(f), "interactable": False})


def _keys(*pairs):
    return {"keys": [list(p) for p in pairs]}


def _scale(path, values):
    curve = _keys(*values)
    return {"path": path, "property": "scale", "x": curve, "y": curve, "z": _keys((0, 1), (values[-1][0], 1))}


def _find(doc, name, parent=None):
    for o in doc.objects:
        if o["name"] == name and (parent is None or o.get("parent") == parent["id"]):
            return o
    raise KeyError(name)


def _component(doc, type_name):
    for o in doc.objects:
        for c in o["components"]:
            if c["type"] == type_name:
                return o, c
    raise KeyError(type_name)


# ---------------------------------------------------------------- settings and shared templates


def write_settings():
    """The task settings and lists, the key rewards, the row and note templates and their animations."""
    lists = {}
    for difficulty, kinds in LISTS.items():
        refs = []
        for kind in kinds:
            family, amounts, desc, title, modifier = TASKS[kind]
            path = "settings/daily/%s_%s" % (difficulty, kind)
            _dump(path, {"type": "DailyTaskSO", "fields": {
                "Id": "%s_%s" % (difficulty.lower(), kind), "OwnTaskType": KINDS.index(kind),
                "OwnGeneralTaskType": family, "AmountsNeededForCompletion": amounts, "Description": desc,
                "TitleText": title, "ShortDescription": desc, "CoinPrizeModifier": modifier}})
            refs.append(path)
        lists["PossibleTypes" + difficulty] = refs
    fields = {"seasonTaskSprites": ["task_" + f.lower() for f in FAMILIES], "BaseCoinPrize": 100,
              "TimeBetweenNewTaskRandomization": 24, "seasonTaskHighlightColor_Level": GOLD,
              "seasonTaskHighlightColor_Amount": GEM}
    fields.update(lists)
    _dump(SETTINGS, {"type": "DailySettingsSO", "fields": fields})
    _dump(KEY_REWARDS, {"type": "SecretKeyRewardSettingsSO", "fields": {
        "every5Reward": {"amount": 100, "currency": 0}, "every10Reward": {"amount": 5, "currency": 1},
        "every25Reward": {"amount": 15, "currency": 1}, "every50Reward": {"amount": 2000, "currency": 0},
        "every100Reward": {"amount": 50, "currency": 1}}})
    _write_animators()
    _write_row()
    _write_note()


def _write_animators():
    # A row: hidden, appearing, re-rolling (the text changes halfway), and pulsing while claimable.
    _dump("settings/ui/DailyTaskRow", {"type": "AnimatorController", "fields": {
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": {"length": 0.1, "tracks": []}},
            {"name": "SeasonTaskHide", "clip": {"length": 0.1, "tracks": [_scale("Body", [(0, 0), (0.1, 0)])]}},
            {"name": "AppearOnScreen", "clip": {"length": 0.3, "tracks": [
                _scale("Body", [(0, 0.6), (0.2, 1.05), (0.3, 1)])],
                "events": [{"time": 0.3, "function": "CanStartAnimation"}]}},
            {"name": "RerollTask", "clip": {"length": 0.4, "tracks": [
                _scale("Body", [(0, 1), (0.2, 0.05), (0.4, 1)])],
                "events": [{"time": 0.2, "function": "UpdateTaskText"}]}},
            {"name": "TaskIdleClaimable", "clip": {"length": 1.2, "loop": True, "tracks": [
                _scale("Body/Claim", [(0, 1), (0.6, 1.08), (1.2, 1)])]}},
        ],
        "transitions": [
            {"from": "AppearOnScreen", "to": "Idle", "hasExitTime": True, "exitTime": 1},
            {"from": "RerollTask", "to": "Idle", "hasExitTime": True, "exitTime": 1},
        ],
    }})
    # The claim-all control: greyed while locked (a shake when pressed so), pulsing once it can pay.
    lock = lambda value, length: {"path": "Lock", "property": "active", "x": _keys((0, value), (length, value))}
    _dump("settings/ui/DailyClaimAll", {"type": "AnimatorController", "fields": {
        "defaultState": "Locked",
        "parameters": [{"name": n, "type": "trigger"} for n in
                       ("ClaimableTrue", "ClaimableFalse", "PressedButLocked", "ClaimPressed")],
        "states": [
            {"name": "Locked", "clip": {"length": 0.1, "tracks": [lock(1, 0.1)]}},
            {"name": "Claimable", "clip": {"length": 1.0, "loop": True, "tracks": [
                lock(0, 1.0), _scale("", [(0, 1), (0.5, 1.06), (1.0, 1)])]}},
            {"name": "Shake", "clip": {"length": 0.3, "tracks": [
                lock(1, 0.3), _scale("", [(0, 1), (0.1, 0.92), (0.2, 1.04), (0.3, 1)])]}},
            {"name": "Pressed", "clip": {"length": 0.25, "tracks": [lock(0, 0.25), _scale("", [(0, 1), (0.25, 0.8)])],
                                         "events": [{"time": 0.25, "function": "OnClaimButtonAnimationFinished"}]}},
        ],
        "transitions": [
            {"from": "", "to": "Claimable", "conditions": [{"parameter": "ClaimableTrue", "mode": "if"}]},
            {"from": "", "to": "Locked", "conditions": [{"parameter": "ClaimableFalse", "mode": "if"}]},
            {"from": "", "to": "Shake", "conditions": [{"parameter": "PressedButLocked", "mode": "if"}]},
            {"from": "", "to": "Pressed", "conditions": [{"parameter": "ClaimPressed", "mode": "if"}]},
            {"from": "Shake", "to": "Locked", "hasExitTime": True, "exitTime": 1},
        ],
    }})
    # The completion note: shown for a while, then it disappears and goes.
    _dump("settings/ui/TaskCompletedNotification", {"type": "AnimatorController", "fields": {
        "defaultState": "Show",
        "states": [
            {"name": "Show", "clip": {"length": 2.6, "tracks": [_scale("Box", [(0, 0.5), (0.2, 1.06), (0.3, 1),
                                                                                  (2.6, 1)])],
                                      "events": [{"time": 0.3, "function": "StartCountingPoints"},
                                                 {"time": 2.6, "function": "DisappearNotification"}]}},
            {"name": "Disappear", "clip": {"length": 0.35, "tracks": [_scale("Box", [(0, 1), (0.35, 0)])],
                                           "events": [{"time": 0.35, "function": "DestroySelf"}]}},
        ],
        "transitions": [],
    }})


class _Doc:
    """A template of its own (the row and the note)."""

    def __init__(self):
        self.objects = []
        self.next_id = 1

    def obj(self, name, parent=None, rect=None, active=True):
        o = {"id": self.next_id, "name": name}
        self.next_id += 1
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
        c = {"id": self.next_id, "type": type_name}
        self.next_id += 1
        if fields is not None:
            c["fields"] = fields
        o["components"].append(c)
        return c

    def write(self, path):
        _dump(path, {"objects": self.objects})


def _write_row():
    doc = _Doc()
    root = doc.obj("DailyTaskRow", None, _at((0.5, 1), (1380, 168), (0, 0), (0.5, 1)))
    row = doc.comp(root, "DailySingleTaskUI")
    anim = doc.comp(root, "Animator", {"controller": "settings/ui/DailyTaskRow"})
    body, _ = _image(doc, "Body", root, _stretch(), ROW)
    f = {"TaskAnimator": anim["id"]}
    _, f["taskTitle"] = _text(doc, "Title", body, _at((0, 1), (520, 50), (28, -14), (0, 1)), "", 34, GOLD, LEFT)
    _, f["taskDescription"] = _text(doc, "Description", body, _at((0, 1), (760, 56), (28, -64), (0, 1)), "", 36,
                                    WHITE, LEFT, best_fit=True)
    bar, f["ProgressSlider"] = _slider(doc, "Progress", body, _at((0, 0), (560, 22), (28, 22), (0, 0)), GREEN)
    _, f["taskAmount"] = _text(doc, "Amount", body, _at((0, 0), (200, 44), (600, 12), (0, 0)), "", 30, WHITE, LEFT)
    coins = doc.obj("Reward", body, _at((1, 0.5), (190, 70), (-470, 0), (1, 0.5)))
    _image(doc, "Coin", coins, _at((0, 0.5), (44, 44), (0, 0), (0, 0.5)), GOLD)
    _, f["rewardText"] = _text(doc, "Amount", coins, _at((0, 0.5), (140, 70), (54, 0), (0, 0.5)), "", 36, GOLD,
                               LEFT)
    reroll, _, _ = _button(doc, "Reroll", body, _at((1, 0.5), (200, 84), (-250, 0), (1, 0.5)), "换一个", BLUE, row,
                           "ReRollThisTask", size=30)
    f["RerollObject"] = reroll["id"]
    go, f["TaskButton"], _ = _button(doc, "GoTo", body, _at((1, 0.5), (200, 84), (-30, 0), (1, 0.5)), "前往", ORANGE,
                                     row, "TakeToTaskButtonPressed", active=False, size=30)
    claim, _, _ = _button(doc, "Claim", body, _at((1, 0.5), (200, 84), (-30, 0), (1, 0.5)), None, GREEN, row,
                          "ClaimPrize", active=False)
    f["ClaimObject"] = claim["id"]
    _text(doc, "Label", claim, _at((0.5, 1), (200, 44), (0, -4), (0.5, 1)), "领取", 30)
    _, f["rewardTextClaim"] = _text(doc, "Amount", claim, _at((0.5, 0), (200, 40), (0, 4), (0.5, 0)), "", 26, GOLD)
    check, _ = _text(doc, "CheckMark", body, _at((1, 0.5), (70, 70), (-250, 0), (1, 0.5)), "✔", 56, GREEN,
                     active=False)
    f["CheckMarkImage"] = check["id"]
    particles, _ = _text(doc, "ClaimedEffect", body, _at((1, 0.5), (260, 84), (-20, 0), (1, 0.5)), "已领取", 32,
                         GREY, active=False)
    f["claimedParticlesParent"] = particles["id"]
    row["fields"] = {k: (v["id"] if isinstance(v, dict) else v) for k, v in f.items()}
    doc.write(ROW_TEMPLATE)


def _write_note():
    doc = _Doc()
    root = doc.obj("TaskCompletedNotification", None, _at((0.5, 1), (900, 110), (0, 0), (0.5, 1)))
    note = doc.comp(root, "TaskCompletedNotification")
    anim = doc.comp(root, "Animator", {"controller": "settings/ui/TaskCompletedNotification"})
    box, _ = _image(doc, "Box", root, _stretch(), "#1B2A44F0")
    # The first text of the copy is the one the in-game screen fills.
    _, label = _text(doc, "Text", box, _at((0, 0.5), (700, 100), (170, 0), (0, 0.5)), "", 34, WHITE, LEFT,
                     best_fit=True)
    _text(doc, "Caption", box, _at((0, 0.5), (160, 100), (10, 0), (0, 0.5)), "任务完成", 30, GOLD)
    note["fields"] = {"TextField": label["id"], "Anim": anim["id"]}
    doc.write(NOTE_TEMPLATE)


# ---------------------------------------------------------------- the level-up screen


def level_up_screen(doc, parent, slider_comp):
    """The level-up screen over `parent`, shown by the experience bar `slider_comp` at each level reached."""
    screen = doc.obj("LevelUpScreen", parent, _stretch(), active=False)
    up = doc.comp(screen, "ExperienceLevelUpUI")
    _image(doc, "Mask", screen, _stretch(), "#000000B3", raycast=True)
    box, _ = _image(doc, "Box", screen, _at((0.5, 0.5), (900, 640), (0, 0)), "#22304AFA", raycast=True)
    _text(doc, "Title", box, _at((0.5, 1), (800, 90), (0, -30), (0.5, 1)), "等级提升!", 64, GOLD)
    _text(doc, "LevelLabel", box, _at((0.5, 1), (300, 50), (0, -130), (0.5, 1)), "等级", 34, GREY)
    # Tall enough for a line of the big digits, which a shorter box would cut off.
    _, level = _text(doc, "Level", box, _at((0.5, 1), (300, 180), (0, -170), (0.5, 1)), "", 120, WHITE)
    rewards = doc.obj("Rewards", box, _at((0.5, 0.5), (700, 90), (0, -90)))
    panel = doc.comp(rewards, "RewardReceived")
    coin_line = doc.obj("Coins", rewards, _at((0, 0.5), (330, 90), (0, 0), (0, 0.5)))
    _image(doc, "Icon", coin_line, _at((0, 0.5), (56, 56), (20, 0), (0, 0.5)), GOLD)
    _, coin_text = _text(doc, "Amount", coin_line, _at((0, 0.5), (240, 90), (90, 0), (0, 0.5)), "", 48, GOLD, LEFT)
    gem_line = doc.obj("Gems", rewards, _at((1, 0.5), (330, 90), (0, 0), (1, 0.5)))
    _image(doc, "Icon", gem_line, _at((0, 0.5), (56, 56), (20, 0), (0, 0.5)), GEM)
    _, gem_text = _text(doc, "Amount", gem_line, _at((0, 0.5), (240, 90), (90, 0), (0, 0.5)), "", 48, GEM, LEFT)
    panel["fields"] = {"rewardReceivedUI": {"gemsParent": gem_line["id"], "coinsParent": coin_line["id"],
                                            "gemsAmountText": gem_text["id"], "coinsAmountText": coin_text["id"]}}
    claim, _, _ = _button(doc, "BtnClaim", box, _at((0.5, 0), (320, 100), (0, 40), (0.5, 0)), "领取奖励", ORANGE, up,
                          "OnExperienceClaimed", active=False, size=40)

    def ceremony(name, label, colour, method):
        c = doc.obj(name, screen, _stretch(), active=False)
        _image(doc, "Mask", c, _stretch(), "#000000B3", raycast=True)
        inner, _ = _image(doc, "Box", c, _at((0.5, 0.5), (700, 420), (0, 0)), "#22304AFA", raycast=True)
        _image(doc, "Icon", inner, _at((0.5, 1), (120, 120), (0, -50), (0.5, 1)), colour)
        _, amount = _text(doc, "Amount", inner, _at((0.5, 0.5), (600, 90), (0, -20)), label, 64, colour)
        _button(doc, "BtnOk", inner, _at((0.5, 0), (280, 96), (0, 36), (0.5, 0)), "收下", ORANGE, up, method)
        return c, amount

    coins, coin_amount = ceremony("CoinCeremony", "", GOLD, "OnCoinsRewardClaimed")
    gems, gem_amount = ceremony("GemCeremony", "", GEM, "OnGemsRewardClaimed")
    summary, _, _ = _button(doc, "BtnContinue", box, _at((0.5, 0), (320, 100), (0, 40), (0.5, 0)), "继续", GREEN, up,
                            "OnWholeLevelUpThingieFInished", active=False, size=40)
    _button(doc, "BtnClose", box, _at((1, 1), (80, 80), (-16, -16), (1, 1)), "×", BLUE, up,
            "OnWholeLevelUpThingieFInished", size=48)
    up["fields"] = {"LevelNumberText": level["id"], "coinAmount": coin_amount["id"], "gemAmount": gem_amount["id"],
                    "celebrationAfterSeconds": 1.2, "enabledAtCelebration": [claim["id"]],
                    "enabledAtSummary": [summary["id"]], "coinCeremony": coins["id"], "gemCeremony": gems["id"],
                    "rewardReceivedScript": panel["id"], "experienceLevelSlider": slider_comp["id"]}
    slider_comp.setdefault("fields", {})["LevelUpCanvas"] = screen["id"]
    return screen


# ---------------------------------------------------------------- a reward line


def reward_item(doc, parent, name, rect, colour):
    """One reward line: the reward's icon, the currency's mark with "+amount", or an unlocked item's caption.
    Returns the line's SingleRewardItem and its amount text."""
    line = doc.obj(name, parent, rect)
    item = doc.comp(line, "SingleRewardItem")
    _, icon = _image(doc, "RewardIcon", line, _at((0, 0.5), (72, 72), (0, 0), (0, 0.5)), colour)
    currency = doc.obj("Currency", line, _at((0, 0.5), (280, 90), (84, 0), (0, 0.5)))
    _, mark = _image(doc, "CurrencyIcon", currency, _at((0, 0.5), (30, 30), (0, 0), (0, 0.5)), colour)
    _, amount = _text(doc, "Amount", currency, _at((0, 0.5), (240, 90), (40, 0), (0, 0.5)), "", 44, colour, LEFT)
    unlocked = doc.obj("Unlocked", line, _at((0, 0.5), (280, 90), (84, 0), (0, 0.5)), active=False)
    _, unlocked_text = _text(doc, "Text", unlocked, _stretch(), "已解锁", 40, ORANGE, LEFT)
    item["fields"] = {"uiLinks": {"rewardIconImage": icon["id"], "currencyIconImage": mark["id"],
                                  "currencyParent": currency["id"], "unlockedItemParent": unlocked["id"],
                                  "amountText": amount["id"], "unlockedText": unlocked_text["id"]},
                      "coinsRewardProperties": {"rewardType": 0}, "gemsRewardProperties": {"rewardType": 1}}
    return item, amount


# ---------------------------------------------------------------- the main menu


def add_to_main_menu(doc, menu):
    """The daily-task window, the task buttons' badges, the key button, key checks and the level-up screen."""
    root = _find(doc, "MainMenu")
    tasks_page = _find(doc, "TasksPage")
    window = _find(doc, "DailyTasksWindow")
    # The window covers the page; its old notice goes.
    placeholder = _find(doc, "Text", window)
    doc.objects.remove(placeholder)
    window["components"][0]["fields"] = _stretch((40, 20))
    tasks = doc.comp(root, "DailyTaskUI")
    ads = doc.comp(root, "DailyTaskAdsHandler")
    _text(doc, "Title", window, _at((0.5, 1), (900, 80), (0, -20), (0.5, 1)), "每日任务", 56, GOLD)
    _, time_left = _text(doc, "TimeLeft", window, _at((1, 1), (520, 60), (-40, -30), (1, 1)), "", 30, GREY, RIGHT)
    rows = doc.obj("Rows", window, {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                    "sizeDelta": [1380, 540], "anchoredPosition": [0, -110]})
    doc.comp(rows, "VerticalLayoutGroup", {"spacing": 14, "childAlignment": 1, "childControlWidth": False,
                                           "childControlHeight": False, "childForceExpandWidth": False,
                                           "childForceExpandHeight": False})
    claim_all, claim_btn, claim_title = _button(doc, "BtnClaimAll", window,
                                                _at((0.5, 0), (420, 100), (0, 40), (0.5, 0)), "领取奖励", ORANGE,
                                                tasks, "ClaimAllDailyTaskReward", size=40)
    _text(doc, "Gems", claim_all, _at((1, 0.5), (160, 60), (170, 0), (1, 0.5)), "+10 钻石", 30, GEM)
    _image(doc, "Lock", claim_all, _stretch(), "#1B2433B0")
    claim_anim = doc.comp(claim_all, "Animator", {"controller": "settings/ui/DailyClaimAll"})
    reroll_all, reroll_btn, _ = _button(doc, "BtnRerollAll", window, _at((0.5, 0), (420, 100), (0, 40), (0.5, 0)),
                                        "换一组新任务", BLUE, ads, "Btn_RerollAll", active=False, size=36)
    claimed, _ = _text(doc, "ClaimedEffect", window, _at((0.5, 0), (600, 50), (0, 150), (0.5, 0)),
                       "今日奖励已领取!", 32, GOLD, active=False)
    _button(doc, "BtnCloseTasks", window, _at((0, 1), (150, 70), (30, -25), (0, 1)), "返回", BLUE, tasks,
            "CloseWindow", size=32)
    tasks["fields"] = {"dailySettingsSO": SETTINGS, "window": window["id"], "singleTaskUIParent": _rt(rows),
                       "timeTillNextTasks": time_left["id"], "taskDescriptionTextTemplate": ROW_TEMPLATE,
                       "claimRewardsButton": claim_btn["id"], "rerollAllButton": reroll_btn["id"],
                       "claimAllButtonAnimator": claim_anim["id"], "claimAllButtonTitles": [claim_title["id"]],
                       "claimedParticlesParent": claimed["id"]}

    # Badges on the buttons that lead to the tasks.
    for name in ("BtnOpenDailyTasks", "Side_Tasks"):
        b = _find(doc, name)
        claims, _ = _image(doc, "ClaimsBadge", b, _at((1, 1), (44, 44), (-4, -4), (1, 1)), RED, active=False)
        _text(doc, "Mark", claims, _stretch(), "!", 32)
        no_claims = doc.obj("NoClaims", b, _at((1, 1), (10, 10), (0, 0), (1, 1)), active=False)
        fresh, _ = _image(doc, "NewBadge", b, _at((0, 1), (60, 36), (4, -4), (0, 1)), GREEN, active=False)
        _text(doc, "Mark", fresh, _stretch(), "新", 26)
        doc.comp(b, "DailyTaskButton", {"ClaimsAvailableParent": claims["id"],
                                        "NoClaimsAvailableParent": no_claims["id"],
                                        "NewDailyTasksAvailableParent": fresh["id"]})

    # Keys: the button on the level page opens the key dialog; the check opens it by itself at a new milestone.
    level_page = _find(doc, "LevelPage")
    check = doc.comp(root, "SecretKeyRewardCheck")
    key_btn, _, _ = _button(doc, "BtnSecretKeys", level_page, _at((1, 0), (240, 100), (-20, 240), (1, 0)), None,
                            "#5B4A8A", check, "ShowSecretKeyDialog")
    _text(doc, "Label", key_btn, _stretch((12, 6)), "钥匙奖励", 34, KEY)
    # The all-keys prize window.
    prize = doc.obj("AllKeysWindow", root, _stretch(), active=False)
    _image(doc, "Mask", prize, _stretch(), "#000000A6", raycast=True)
    box, _ = _image(doc, "Box", prize, _at((0.5, 0.5), (900, 560), (0, 0)), PANEL, raycast=True)
    window_comp = doc.comp(prize, "UiWindow")
    _, header = _text(doc, "Header", box, _at((0.5, 1), (800, 90), (0, -30), (0.5, 1)), "", 56, GOLD)
    _, subtitle = _text(doc, "Subtitle", box, _at((0.5, 1), (800, 50), (0, -120), (0.5, 1)), "", 30, GREY)
    _, body = _text(doc, "Body", box, _at((0.5, 0.5), (800, 80), (0, 60)), "", 40)
    coin_item, coins = reward_item(doc, box, "Coins", _at((0.5, 0.5), (360, 90), (-190, -40)), GOLD)
    gem_item, gems = reward_item(doc, box, "Gems", _at((0.5, 0.5), (360, 90), (190, -40)), GEM)
    checker = doc.comp(root, "SecretKeyAmountChecker", {"AllAvailableKeysCollectedUiWindow": window_comp["id"],
                                                        "coinPrizeAmount": coins["id"], "gemPrizeAmount": gems["id"],
                                                        "coinPrizeItem": coin_item["id"],
                                                        "gemPrizeItem": gem_item["id"]})
    _button(doc, "BtnOk", box, _at((0.5, 0), (300, 100), (0, 40), (0.5, 0)), "太好了", ORANGE, checker,
            "CloseAllAvailableKeysCollectedUiWindow")
    window_comp["fields"] = {"headerText": header["id"], "subTitleText": subtitle["id"], "defaultTextBody": body["id"]}
    menu.setdefault("fields", {})["secretKeyAmountChecker"] = checker["id"]

    # The top bar's experience bar stops at each level reached for the level-up screen.
    _, bar = _component(doc, "ExperienceLevelSlider")
    level_up_screen(doc, root, bar)
    return tasks_page


# ---------------------------------------------------------------- the results panel and the key dialog


def add_to_results(doc, root):
    """An experience bar under the results panel, counting once the panel releases the experience."""
    panel = _find(doc, "Panel", root)
    xp = doc.obj("Experience", panel, _at((0.5, 0), (560, 70), (-330, 30), (0.5, 0)))
    badge, _ = _image(doc, "Badge", xp, _at((0, 0.5), (70, 70), (0, 0), (0, 0.5)), BLUE)
    _, level = _text(doc, "Level", badge, _stretch(), "1", 38)
    _, s = _slider(doc, "XpSlider", xp, _at((0, 0.5), (300, 24), (90, 0), (0, 0.5)), "#5FD3F3")
    _, gain = _text(doc, "Gain", xp, _at((1, 0.5), (150, 60), (0, 0), (1, 0.5)), "", 32, GEM, LEFT)
    bar = doc.comp(xp, "ExperienceLevelSlider", {"thisInstanceWorksInThisUiState": 3, "experienceSlider": s["id"],
                                                "experienceLevelText": level["id"],
                                                "experienceAmountText": gain["id"]})
    level_up_screen(doc, root, bar)


def add_key_progress(doc, content):
    """The key progress bar with its milestone markers and the next key car, in the key dialog."""
    dialog = None
    for o in doc.objects:
        if o["id"] == content.get("parent"):
            dialog = o
    message = _find(doc, "Message", content)
    message["components"][0]["fields"] = _at((0.5, 1), (1000, 80), (0, -125), (0.5, 1))
    message["components"][1]["fields"]["fontSize"] = 32
    progress = doc.obj("KeyProgress", content, _at((0.5, 0.5), (1000, 260), (0, -20)))
    ui = doc.comp(progress, "SecretKeyProgressUI")
    _, current = _text(doc, "Current", progress, _at((0, 1), (200, 60), (0, 0), (0, 1)), "", 44, KEY, LEFT)
    _, versus = _text(doc, "Total", progress, _at((1, 1), (300, 60), (0, 0), (1, 1)), "", 36, WHITE, RIGHT)
    bar_obj, bar = _slider(doc, "Bar", progress, _at((0.5, 0.5), (900, 30), (0, 10)), KEY)
    bar["fields"]["value"] = 0.1  # set when the window opens; a fill with no width would be a broken template
    fade, _ = _image(doc, "LeftFade", bar_obj, _at((0, 0.5), (40, 30), (0, 0), (0, 0.5)), "#22304AA0", active=False)
    _, start = _text(doc, "Start", progress, _at((0.5, 0.5), (80, 40), (-450, -30)), "", 28, GREY)
    markers = doc.obj("Markers", bar_obj, _stretch())
    pool = []
    for i in range(6):
        # A marker starts as a zero-wide strip at the bar's left end; its right edge is moved along the bar.
        m = doc.obj("Marker%d" % i, markers, {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [1, 0.5],
                                             "sizeDelta": [-900, 0], "anchoredPosition": [-900, 0]}, active=False)
        _image(doc, "Pin", m, _at((1, 0.5), (8, 46), (0, 0), (0.5, 0.5)), WHITE)
        _, need = _text(doc, "Keys", m, _at((1, 0), (90, 40), (45, -46), (1, 0)), "", 26, WHITE)
        parents, effects, amounts = [], [], []
        for j, (label, colour) in enumerate((("✔", GREEN), ("金币", GOLD), ("钻石", GEM))):
            p = doc.obj(["Collected", "Coins", "Gems"][j], m, _at((1, 1), (110, 44), (55, 48), (1, 0)), active=False)
            _image(doc, "Back", p, _stretch(), "#1B2A44")
            _, t = _text(doc, "Amount", p, _stretch((8, 2)), label, 26, colour)
            fx, _ = _text(doc, "Claimed", p, _at((0.5, 1), (110, 30), (0, 30), (0.5, 1)), "已获得", 22, GREEN,
                          active=False)
            parents.append(p["id"])
            effects.append(fx["id"])
            amounts.append(t["id"])
        car, _ = _text(doc, "Car", m, _at((1, 1), (110, 30), (55, 96), (1, 0)), "新车", 24, ORANGE, active=False)
        comp = doc.comp(m, "SecretKeyRewardUI", {"carRewardParent": car["id"], "keyAmountNeededText": need["id"],
                                                 "rectTransform": _rt(m), "rewardTypeParents": parents,
                                                 "rewardTypeClaimEffectsParents": effects,
                                                 "rewardTypeAmountTexts": amounts})
        pool.append(comp["id"])
    hint = doc.obj("NextCar", progress, _at((1, 0), (320, 60), (0, 0), (1, 0)), active=False)
    hint_ui = doc.comp(hint, "SecretKeyNextCarRewardUI")
    _text(doc, "Label", hint, _at((0, 0.5), (200, 60), (0, 0), (0, 0.5)), "下一辆车:", 28, ORANGE, LEFT)
    _, hint_keys = _text(doc, "Keys", hint, _at((1, 0.5), (110, 60), (0, 0), (1, 0.5)), "", 30, KEY, RIGHT)
    hint_ui["fields"] = {"keyAmountNeededText": hint_keys["id"]}
    _, subtitle = _text(doc, "Subtitle", progress, _at((0.5, 0), (700, 50), (-120, 0), (0.5, 0)), "", 32, GOLD)
    ui["fields"] = {"secretKeyRewardSettingsSO": KEY_REWARDS, "secretKeyUiNextCarRewardWindow": hint_ui["id"],
                    "progressSlider": bar["id"], "sliderLeftSideGradientParent": fade["id"],
                    "secretKeyRewardUIs": pool, "currentKeyAmountText": current["id"],
                    "currentVsMaxKeyAmountText": versus["id"], "subTitleText": subtitle["id"],
                    "sliderStartingPointKeyAmountText": start["id"], "waitForSecondsBeforeMovingSlider": 0.4}
    return dialog
