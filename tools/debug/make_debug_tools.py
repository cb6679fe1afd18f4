#!/usr/bin/env python3
"""Writes resources/templates/debug/DebugTools.json: the developer tools that a
run with --debug adds to the game's persistent objects. The log overlay, the
screenshot, quit and frame-rate tools sit on the root; a transparent hidden
button in the main menu's top-right corner opens the debug panel after eight
quick presses. Also writes resources/scenes/ParticleViewer.json, the effect
viewer the panel opens: one effect template at a time, Z and X to step."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "resources/templates/debug/DebugTools.json"
VIEWER_OUT = ROOT / "resources/scenes/ParticleViewer.json"

# Component ids the wiring below refers to.
LOGGER, FPS, UNLOCK, PRINTER, PICTURE, HIDDEN, PANEL, VIEWER = 2, 3, 4, 7, 12, 33, 40, 8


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
        {"id": VIEWER, "type": "DebugParticleViewer"},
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
    obj(PANEL, "DebugPanel", 25, [rect(41, [0.5, 1], [0.5, 1], [0.5, 1], [640, 690], [0, -40]),
                                   {"id": 42, "type": "Image", "fields": {"color": "#22304AF2"}}], active=False),
    obj(43, "Title", PANEL, [rect(44, [0, 1], [1, 1], [0.5, 1], [-40, 80], [0, -10]),
                             text(45, "开发者工具", 46, "#FFC83D")]),
    *button(50, "BtnDebugUnlock", "解锁全部关卡", -100,
            [{"target": UNLOCK, "method": "UnlockLevels"}, log("全部关卡已解锁")]),
    *button(60, "BtnDebugFps", "帧率显示", -190, [{"target": FPS, "method": "FpsVisiblityOnOff"}, log("帧率显示已切换")]),
    *button(70, "BtnDebugPicture", "相机截图", -280, [{"target": PICTURE, "method": "TakeScreenShot"}, log("相机截图")]),
    *button(80, "BtnDebugItems", "打印物品编号", -370, [{"target": PRINTER, "method": "PrintNow"}, log("物品编号已写入日志")]),
    *button(100, "BtnDebugParticles", "特效预览", -460,
            [{"target": PANEL, "method": "SetActive", "arg": False}, {"target": VIEWER, "method": "Open"}]),
    *button(90, "BtnDebugClose", "关闭", -580, [{"target": PANEL, "method": "SetActive", "arg": False}], "#4A5568"),
]

# The effects a level can show; the pool, the floating texts and the skid marks are no effect to look at.
EFFECTS = ["Collect", "Crash", "DesertDust", "Dust", "ElectricityDeath", "ExhaustFlamesDefault", "Explosion",
           "Explosion2", "FlipCoin", "Planks", "Rocks", "Sparks", "SpeedLines"]

viewer = [
    obj(1, "ParticleViewer", None, [
        {"id": 2, "type": "Particles",
         "fields": {"m_TemplateList": [f"templates/effects/{name}" for name in EFFECTS], "m_ParticleName": 33}},
        {"id": 3, "type": "DebugParticleViewer", "fields": {"closesLoadingScreen": True}},
    ]),
    # Over every other camera, on a plain backdrop, looking at where the templates stand.
    {"id": 10, "name": "ViewerCamera", "parent": 1, "position": [0, 2, -9], "rotation": [8, 0, 0], "components": [
        {"id": 11, "type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 200,
                                                 "depth": 50, "clearFlags": 2,
                                                 "backgroundColor": [0.16, 0.18, 0.22, 1]}}]},
    obj(20, "ViewerCanvas", 1, [
        rect(21, *FULL),
        {"id": 22, "type": "Canvas", "fields": {"sortingOrder": 29500}},
        {"id": 23, "type": "CanvasScaler",
         "fields": {"uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1}},
    ]),
    obj(30, "EffectName", 20, [rect(31, [0, 1], [1, 1], [0.5, 1], [0, 90], [0, -30]),
                               {"id": 32, "type": "Image", "fields": {"color": "#22304AC0", "raycastTarget": False}}]),
    obj(34, "Text", 30, [rect(35, *FULL), text(33, "", 48, "#FFC83D")]),
    obj(40, "Hint", 20, [rect(41, [0, 0], [1, 0], [0.5, 0], [0, 60], [0, 40]),
                         text(42, "Z / X 切换特效", 34)]),
    obj(50, "BtnParticleViewerBack", 20, [rect(51, [0, 1], [0, 1], [0, 1], [220, 90], [30, -30]),
                                          {"id": 52, "type": "Image", "fields": {"color": "#4A5568"}},
                                          {"id": 53, "type": "Button",
                                           "fields": {"targetGraphic": 52, "onClick": [{"target": 3, "method": "Close"}]}}]),
    obj(54, "Text", 50, [rect(55, *FULL), text(56, "返回", 38)]),
]

OUT.parent.mkdir(parents=True, exist_ok=True)
OUT.write_text(json.dumps({"objects": objects}, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
VIEWER_OUT.write_text(json.dumps({"objects": viewer}, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
