#!/usr/bin/env python3
"""Writes resources/templates/debug/DebugTools.json: the developer tools that a
run with --debug adds to the game's persistent objects. The log overlay, the
screenshot, quit and frame-rate tools sit on the root; a transparent hidden
button in the main menu's top-right corner opens the debug panel after eight
quick presses."""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "resources/templates/debug/DebugTools.json"

# Component ids the wiring below refers to.
LOGGER, FPS, UNLOCK, PRINTER, PICTURE, HIDDEN, PANEL = 2, 3, 4, 7, 12, 33, 40


def rect(cid, amin, amax, pivot, size, pos):
    return {"id": cid, "type": "RectTransform",
            "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "sizeDelta": size, "anchoredPosition": pos}}


def text(cid, value, size, color="#FFFFFF"):
    return {"id": cid, "type": "Text",
            "fields": {"text": value, "fontSize": size, "alignment": 4, "color": color, "raycastTarget": False}}


def obj(oid, name, parent, components, active=True):
    o = {"id": oid, "name": name, "components": components}
    if parent is not None:
        o["parent"] = parent
    if not active:
        o["active"] = False
    return o


def log(line):
    return {"target": LOGGER, "method": "AddLog", "arg": line}


FULL = ([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def button(oid, name, label, y, calls, color="#4A6A9A"):
    return [
        obj(oid, name, PANEL, [rect(oid + 1, [0.5, 1], [0.5, 1], [0.5, 1], [560, 80], [0, y]),
                            {"id": oid + 2, "type": "Image", "fields": {"color": color}},
                            {"id": oid + 3, "type": "Button", "fields": {"targetGraphic": oid + 2, "onClick": calls}}]),
        obj(oid + 4, "Text", oid, [rect(oid + 5, *FULL), text(oid + 6, label, 38)]),
    ]


objects = [
    obj(1, "DebugTools", None, [
        {"id": LOGGER, "type": "DebugLogger"},
        {"id": FPS, "type": "ToggleFpsVisibility"},
        {"id": UNLOCK, "type": "UnlockLevelsDebug"},
        {"id": 5, "type": "ScreenShots"},
        {"id": 6, "type": "Exit"},
        {"id": PRINTER, "type": "DEBUG_PrintItemList", "fields": {"Car": "settings/carparts/Camaro"}},
    ]),
    # Shows what the main camera shows, square, on a transparent background.
    obj(10, "PictureCamera", 1, [
        {"id": 11, "type": "Camera", "enabled": False},
        {"id": PICTURE, "type": "EditorScreenShots", "fields": {"followMainCamera": True}},
    ]),
    obj(20, "DebugToolsCanvas", 1, [
        rect(21, *FULL),
        {"id": 22, "type": "Canvas", "fields": {"sortingOrder": 29000}},
        {"id": 23, "type": "CanvasScaler",
         "fields": {"uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1}},
        {"id": 24, "type": "ShowOnMainMenu", "fields": {"target": 25}},
    ]),
    obj(25, "OnMainMenu", 20, [rect(26, *FULL)], active=False),
    obj(30, "DebugHiddenButton", 25, [
        rect(31, [1, 1], [1, 1], [1, 1], [180, 180], [0, 0]),
        # Seen by the pointer, not by the player.
        {"id": 32, "type": "Image", "fields": {"color": [1, 1, 1, 0]}},
        {"id": HIDDEN, "type": "HiddenDebugButton",
         "fields": {"EventToTriggerAfterPresses": [{"target": PANEL, "method": "SetActive", "arg": True},
                                                   log("调试面板已打开")]}},
        {"id": 34, "type": "Button",
         "fields": {"targetGraphic": 32, "onClick": [{"target": HIDDEN, "method": "OnPress"}]}},
    ]),
    # High on the screen, clear of the log overlay's band below it.
    obj(PANEL, "DebugPanel", 25, [rect(41, [0.5, 1], [0.5, 1], [0.5, 1], [640, 600], [0, -40]),
                                   {"id": 42, "type": "Image", "fields": {"color": "#22304AF2"}}], active=False),
    obj(43, "Title", PANEL, [rect(44, [0, 1], [1, 1], [0.5, 1], [-40, 80], [0, -10]),
                             text(45, "开发者工具", 46, "#FFC83D")]),
    *button(50, "BtnDebugUnlock", "解锁全部关卡", -100,
            [{"target": UNLOCK, "method": "UnlockLevels"}, log("全部关卡已解锁")]),
    *button(60, "BtnDebugFps", "帧率显示", -190, [{"target": FPS, "method": "FpsVisiblityOnOff"}, log("帧率显示已切换")]),
    *button(70, "BtnDebugPicture", "相机截图", -280, [{"target": PICTURE, "method": "TakeScreenShot"}, log("相机截图")]),
    *button(80, "BtnDebugItems", "打印物品编号", -370, [{"target": PRINTER, "method": "PrintNow"}, log("物品编号已写入日志")]),
    *button(90, "BtnDebugClose", "关闭", -490, [{"target": PANEL, "method": "SetActive", "arg": False}], "#4A5568"),
]

OUT.parent.mkdir(parents=True, exist_ok=True)
OUT.write_text(json.dumps({"objects": objects}, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
