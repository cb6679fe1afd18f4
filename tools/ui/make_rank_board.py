#!/usr/bin/env python3
"""Adds the leaderboard button and the endless board panel to the endless page of
the main menu's template, resources/templates/ui/MainMenu.json (objects 7000-7099,
replaced on every run). tools/ui/make_menu_templates.py, which writes that
template afresh, runs it last."""
import json
import pathlib

BASE = pathlib.Path(__file__).resolve().parents[2] / "resources/templates/ui/MainMenu.json"
# The endless page of the menu: the board stands by it whether or not the road is open yet.
MENU_CANVAS = 166
FIRST, LAST = 7000, 7099


def rect(cid, amin, amax, pivot, size, pos):
    return {"id": cid, "type": "RectTransform",
            "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "sizeDelta": size, "anchoredPosition": pos}}


def text(cid, value, size, color="#FFFFFF", align=4, rich=True):
    f = {"text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if not rich:
        f["supportRichText"] = False
    return {"id": cid, "type": "Text", "fields": f}


def obj(oid, name, parent, components, active=True):
    o = {"id": oid, "name": name, "parent": parent, "components": components}
    if not active:
        o["active"] = False
    return o


FULL = ([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])
objects = [
    # The menu's entry: one button at the bottom left.
    obj(7000, "BtnRank", MENU_CANVAS, [rect(7001, [0, 0], [0, 0], [0, 0], [300, 100], [60, 140]),
                                       {"id": 7002, "type": "Image", "fields": {"color": "#3B82C4"}},
                                       {"id": 7003, "type": "Button",
                                        "fields": {"targetGraphic": 7002,
                                                   "onClick": [{"target": 7012, "method": "Btn_Open"}]}}]),
    obj(7004, "Text", 7000, [rect(7005, *FULL), text(7006, "排行榜", 40)]),
    # The panel, closed until the button opens it.
    obj(7010, "EndlessRankPanel", MENU_CANVAS, [
        rect(7011, *FULL),
        {"id": 7012, "type": "EndlessRank"},
        {"id": 7013, "type": "EndlessRankManager",
         "fields": {"m_ObjEndlessMainMenu": 7010, "m_ObjLoading": 7040, "m_ObjLoadSuccess": 7050,
                    "m_ObjLoadFailed": 7043, "m_rtScrollViewContent": 7061, "m_pfItem": 7070,
                    "m_lbMyRank": 7035, "unlockColumn": 0}},
        {"id": 7014, "type": "Image", "fields": {"color": [0, 0, 0, 0.6]}}], active=False),
    obj(7020, "Window", 7010, [rect(7021, [0.5, 0], [0.5, 1], [0.5, 0.5], [1200, 0], [0, 0]),
                               {"id": 7022, "type": "Image", "fields": {"color": "#22304AF2"}}]),
    obj(7030, "Title", 7020, [rect(7031, [0, 1], [1, 1], [0.5, 1], [-120, 60], [0, -4]),
                              text(7032, "无尽模式排行榜", 46, "#FFC83D")]),
    obj(7033, "MyRank", 7020, [rect(7034, [0, 1], [1, 1], [0.5, 1], [-120, 44], [0, -62]),
                               text(7035, "", 34)]),
    obj(7040, "Loading", 7020, [rect(7041, *FULL), text(7042, "加载中...", 44)], active=False),
    obj(7043, "LoadFailed", 7020, [rect(7044, *FULL)], active=False),
    obj(7045, "Message", 7043, [rect(7046, [0, 0.5], [1, 0.5], [0.5, 0.5], [-120, 80], [0, 60]),
                                text(7047, "加载失败，请检查网络", 44)]),
    obj(7048, "BtnRetry", 7043, [rect(7049, [0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [300, 100], [0, -80]),
                                 {"id": 7080, "type": "Image", "fields": {"color": "#F29A1F"}},
                                 {"id": 7081, "type": "Button",
                                  "fields": {"targetGraphic": 7080,
                                             "onClick": [{"target": 7013, "method": "Btn_Retry"}]}}]),
    obj(7082, "Text", 7048, [rect(7083, *FULL), text(7084, "重试", 40)]),
    obj(7050, "LoadSuccess", 7020, [rect(7051, *FULL)], active=False),
    # Nine rows of 60 in view.
    obj(7052, "ScrollView", 7050, [rect(7053, [0.5, 1], [0.5, 1], [0.5, 1], [1000, 540], [0, -110]),
                                   {"id": 7054, "type": "Image", "fields": {"color": "#00000040"}},
                                   {"id": 7055, "type": "ScrollRect",
                                    "fields": {"content": 7061, "horizontal": False, "vertical": True,
                                               "movementType": 2,
                                               "onValueChanged": [{"target": 7013,
                                                                   "method": "CB_ScrollViewValueChanged"}]}}]),
    obj(7060, "Content", 7052, [rect(7061, [0, 1], [1, 1], [0.5, 1], [0, 0], [0, 0])]),
    obj(7070, "Item", 7060, [rect(7071, [0, 1], [1, 1], [0.5, 1], [0, 60], [0, 0]),
                             {"id": 7072, "type": "Image", "fields": {"color": "#F29A1F80"}},
                             {"id": 7073, "type": "EndlessRankItemUI",
                              "fields": {"m_lbRank": 7076, "m_lbName": 7086, "m_lbScore": 7089, "m_imgBg": 7072}}],
        active=False),
    obj(7074, "Rank", 7070, [rect(7075, [0, 0], [0, 1], [0, 0.5], [140, 0], [20, 0]), text(7076, "", 34)]),
    obj(7085, "Name", 7070, [rect(7087, [0, 0], [1, 1], [0.5, 0.5], [-400, 0], [0, 0]),
                             text(7086, "", 34, align=3, rich=False)]),
    obj(7088, "Score", 7070, [rect(7090, [1, 0], [1, 1], [1, 0.5], [220, 0], [-20, 0]),
                              text(7089, "", 34, align=5)]),
    obj(7091, "BtnClose", 7020, [rect(7092, [0.5, 0], [0.5, 0], [0.5, 0], [300, 56], [0, 6]),
                                 {"id": 7093, "type": "Image", "fields": {"color": "#4A5568"}},
                                 {"id": 7094, "type": "Button",
                                  "fields": {"targetGraphic": 7093,
                                             "onClick": [{"target": 7012, "method": "Btn_Close"}]}}]),
    obj(7095, "Text", 7091, [rect(7096, *FULL), text(7097, "关闭", 34)]),
]

# The objects go in as a block of their own at the end, so the rest of the file keeps its layout.
MARK = "\n    {\n      \"id\": 7000,"
text_ = BASE.read_text(encoding="utf-8")
if MARK in text_:
    text_ = text_[: text_.index(MARK)].rstrip().rstrip(",") + "\n  ]\n}\n"
head = text_.rstrip()
assert head.endswith("]\n}"), "unexpected end of MainMenu.json"
head = head[: head.rindex("]")].rstrip()
block = ",\n".join("    " + json.dumps(o, indent=2, ensure_ascii=False).replace("\n", "\n    ") for o in objects)
BASE.write_text(head + ",\n" + block + "\n  ]\n}\n", encoding="utf-8")
json.loads(BASE.read_text(encoding="utf-8"))
