"""The endless mode's screens: the in-level HUD (score, multiplier, mission number,
the set's timer and three mission rows), the endless revive dialog, and the records
and trick descriptions on the main menu's endless page. Called by
make_menu_templates.py, whose layout helpers it uses (passed in as `m`)."""

ROWS = 3
ICONS = 1


def write_hud(m):
    doc = m.Doc()
    root = doc.obj("EndlessChallengeUiHandler", None, m.stretch())
    # Top left, clear of the in-game screen's clock at the top centre and its pause button.
    top = doc.obj("Top", root, m.at((0, 1), (560, 140), (20, -10), (0, 1)))
    m.image(doc, "Back", top, m.stretch(), "#131C2EB0")
    m.text(doc, "MissionTitle", top, m.at((0, 1), (90, 60), (14, -8), (0, 1)), "任务", 34, m.GREY, m.LEFT)
    _, mission = m.text(doc, "MissionNumber", top, m.at((0, 1), (80, 60), (100, -8), (0, 1)), "1", 44, m.WHITE,
                        m.LEFT)
    _, points = m.text(doc, "Points", top, m.at((0, 1), (260, 70), (170, -4), (0, 1)), "0", 60, m.GOLD)
    _, mult = m.text(doc, "Multiplier", top, m.at((1, 1), (120, 70), (-14, -4), (1, 1)), "1X", 50, m.GREEN,
                     m.RIGHT)
    _, done = m.text(doc, "StuntsDone", top, m.at((0, 0), (90, 50), (14, 10), (0, 0)), "0/3", 36, m.WHITE,
                     m.LEFT)
    timer_o, timer = m.slider(doc, "Timer", top, m.at((0, 0), (300, 20), (110, 26), (0, 0)), m.ORANGE)
    _, timer_text = m.text(doc, "TimerText", top, m.at((1, 0), (130, 50), (-14, 10), (1, 0)), "60.00", 36,
                           m.WHITE, m.RIGHT)
    rows = []
    panel = doc.obj("Rows", root, m.at((0, 1), (560, 3 * 96), (20, -165), (0, 1)))
    for i in range(ROWS):
        row = doc.obj("Row%d" % i, panel, m.at((0, 1), (560, 86), (0, -96 * i), (0, 1)))
        m.image(doc, "Back", row, m.stretch(), "#22304AD0")
        slots = []
        for j in range(ICONS):
            slot = doc.obj("Icon%d" % j, row, m.at((0, 0.5), (70, 70), (12 + 150 * j, 0), (0, 0.5)))
            _, icon = m.image(doc, "Icon", slot, m.stretch(), m.WHITE)
            bar, bar_s = m.slider(doc, "Slider", row, m.at((0, 0), (460, 12), (90, 8), (0, 0)), m.GREEN)
            fill = [o for o in doc.objects if o.get("parent") == bar["id"] and o["name"] == "Fill"][0]
            _, amount = m.text(doc, "Amount", row, m.at((1, 1), (220, 44), (-12, -6), (1, 1)), "", 34, m.WHITE,
                               m.RIGHT)
            _, multi = m.text(doc, "Multi", slot, m.at((1, 0), (60, 30), (6, -4), (1, 0)), "", 24, m.GOLD, m.RIGHT)
            # A done trick hides its amount (and a done mission its name): the mark says so where the amount stood.
            mark, _ = m.image(doc, "Done", row, m.at((1, 1), (150, 44), (-12, -6), (1, 1)), m.GREEN, active=False)
            m.text(doc, "Text", mark, m.stretch(), "已完成", 30, m.WHITE)
            c = doc.comp(slot, "EndlessChallengeIconSlider", {
                "icon": icon["id"], "slider": bar_s["id"], "sliderFill": fill["components"][1]["id"],
                "amountText": amount["id"], "multiplierText": multi["id"], "completionMark": mark["id"]})
            slots.append(c["id"])
        _, name = m.text(doc, "Name", row, m.at((0, 1), (260, 44), (85, -6), (0, 1)), "", 34, m.WHITE, m.LEFT)
        r = doc.comp(row, "EndlessChallengeUI", {"challengeNameText": name["id"], "iconSliders": slots})
        rows.append(r["id"])
    doc.comp(root, "EndlessChallengeUiHandler", {
        "endlessChallengeUIs": rows, "timerSlider": timer["id"], "timerTimeText": timer_text["id"],
        "pointMultiplierText": mult["id"], "pointsAmountText": points["id"], "stuntsDoneAmountText": done["id"],
        "missionNumberText": mission["id"]})
    doc.write("templates/dialogs/EndlessChallengeUiHandler.json")


def write_revive(m):
    doc = m.Doc()
    root = m.dialog_root(doc, "ReviveDialog2")
    comp = doc.comp(root, "ReviveDialog2")
    c = doc.obj("Content", root, m.at((0.5, 0.5), (1100, 660), (0, 0)))
    m.image(doc, "Back", c, m.stretch(), m.PANEL)
    m.text(doc, "Title", c, m.at((0.5, 1), (900, 100), (0, -40), (0.5, 1)), "复活", 64, m.GOLD)
    m.text(doc, "Message", c, m.at((0.5, 1), (900, 60), (0, -140), (0.5, 1)), "继续这次无尽之旅？", 42, m.WHITE)
    ring, _ = m.image(doc, "CountDown", c, m.at((0.5, 1), (200, 200), (0, -215), (0.5, 1)), "#3B4D6E")
    fill_o = doc.obj("Fill", ring, m.stretch())
    fill = doc.comp(fill_o, "Image", {"color": m.GOLD, "type": 3, "fillMethod": 4, "fillAmount": 1,
                                      "raycastTarget": False})
    m.image(doc, "Hole", ring, m.at((0.5, 0.5), (160, 160), (0, 0)), "#22304A")
    _, count = m.text(doc, "Seconds", ring, m.stretch(), "15", 72, m.WHITE)
    free, _ = m.button(doc, "Btn_FreeRevive", c, m.at((0.5, 0), (340, 110), (-190, 120), (0.5, 0)), "看视频复活",
                       m.GREEN, comp, "Btn_FreeRevive")
    gem, _ = m.button(doc, "Btn_GemRevive", c, m.at((0.5, 0), (340, 110), (190, 120), (0.5, 0)), None, "#2F8FD8",
                      comp, "Btn_GemRevive")
    # The label, then a gem and the price beside it: side by side, never over each other.
    m.text(doc, "Label", gem, m.at((0, 0.5), (176, 80), (18, 0), (0, 0.5)), "钻石复活", 40, m.WHITE, m.LEFT)
    m.image(doc, "Gem", gem, m.at((0, 0.5), (36, 36), (204, 0), (0, 0.5)), m.GEM)
    _, price = m.text(doc, "Price", gem, m.at((0, 0.5), (84, 80), (248, 0), (0, 0.5)), "5", 48, m.WHITE, m.LEFT)
    m.button(doc, "Btn_GiveUp", c, m.at((0.5, 0), (260, 70), (0, 30), (0.5, 0)), "放弃", m.BLUE, comp, "Btn_GiveUp",
             size=36)
    comp["fields"] = {"m_lbCountDownTime": count["id"], "m_ImgFill": fill["id"], "m_ObjBtnFree": free["id"],
                      "m_ObjBtnGem": gem["id"], "m_lbGemPrice": price["id"]}
    doc.write("templates/dialogs/ReviveDialog2.json")


STATS = [("bestScoreText", "历史最高分"), ("bestScoreTodayText", "今日最高分"),
         ("furthestDistanceAmountText", "最远距离"), ("challengePartsAmountText", "单局最多任务"),
         ("bestMultiplierText", "最高倍数"), ("flipsAmountText", "空翻总数"), ("frontFlipsAmountText", "前空翻"),
         ("backFlipsAmountText", "后空翻"), ("doubleFlipsAmountText", "二连翻"), ("tripleFlipsAmountText", "三连翻"),
         ("completedChallengesAmountText", "完成任务"), ("failedChallengesAmountText", "失败任务"),
         ("distanceDrivenCumulative", "累计距离")]


def add_menu_page(m, doc, page):
    """The records and the trick descriptions, on the open endless page (objects added last)."""
    # Both panels hang from the top corners of the page, clear of the start button between them
    # and of the board's button below the records.
    stats = doc.obj("EndlessStats", page, m.at((0, 1), (480, 640), (20, -20), (0, 1)))
    m.image(doc, "Back", stats, m.stretch(), m.PANEL)
    _, title = m.text(doc, "Title", stats, m.at((0.5, 1), (440, 60), (0, -10), (0.5, 1)), "", 40, m.GOLD)
    fields = {"titleTexts": [title["id"]]}
    for i, (field, label) in enumerate(STATS):
        y = -74 - 40 * i
        m.text(doc, "Label", stats, m.at((0, 1), (240, 40), (24, y), (0, 1)), label, 28, m.GREY, m.LEFT)
        _, value = m.text(doc, field, stats, m.at((1, 1), (180, 40), (-24, y), (1, 1)), "0", 28, m.WHITE, m.RIGHT)
        fields[field] = value["id"]
    tricks = doc.obj("EndlessTricks", page, m.at((1, 1), (560, 640), (-20, -20), (1, 1)))
    m.image(doc, "Back", tricks, m.stretch(), m.PANEL)
    m.text(doc, "Title", tricks, m.at((0.5, 1), (520, 60), (0, -10), (0.5, 1)), "任务说明", 40, m.GOLD)
    parent = doc.obj("Descriptions", tricks, m.at((0, 1), (530, 560), (16, -80), (0, 1)))
    row = doc.obj("DescriptionRow", tricks, m.at((0, 1), (530, 46), (0, 0), (0, 1)), active=False)
    _, icon = m.image(doc, "Icon", row, m.at((0, 0.5), (36, 36), (0, 0), (0, 0.5)), m.GOLD)
    _, desc = m.text(doc, "Text", row, m.at((0, 0.5), (486, 44), (44, 0), (0, 0.5)), "", 28, m.WHITE, m.LEFT)
    doc.comp(row, "EndlessChallengeMainMenuDescriptionUI", {"icon": icon["id"], "description": desc["id"]})
    debug, _ = m.button(doc, "BtnDeleteStats", stats, m.at((0.5, 0), (300, 60), (0, 10), (0.5, 0)), "删除记录",
                        m.RED, stats, "DEBUG_DeleteAllEndlessModeStats", active=False, size=30)
    fields.update({"endlessChallengeDataSO": "settings/endless/EndlessChallengeData",
                   "challengeDescriptionTemplate": row["id"], "challengeDescriptionsParent": rt_of(parent),
                   "DEBUG_deleteStatsButtonGO": debug["id"]})
    menu = doc.comp(stats, "EndlessMainMenu", fields)
    for o in doc.objects:
        for c in o["components"]:
            if c["type"] == "Button" and o is debug:
                c["fields"]["onClick"][0]["target"] = menu["id"]


def rt_of(o):
    return o["components"][0]["id"]


def build(m, doc, endless_page):
    add_menu_page(m, doc, endless_page)
    write_hud(m)
    write_revive(m)


def results_panel(r, doc, panel, fields):
    """The endless results: the run's score against the previous best, then each source's score.
    `r` is make_results_templates.py, whose helpers lay it out."""
    box = doc.obj("EndlessScore", panel, r.at((0, 1), (760, 520), (60, -190), (0, 1)))
    r.text(doc, "Label", box, r.at((0, 1), (300, 60), (0, 0), (0, 1)), "得分", 40, r.GREY, r.LEFT)
    _, points = r.text(doc, "Points", box, r.at((0, 1), (420, 110), (300, 10), (0, 1)), "0", 80, r.GOLD, r.LEFT)
    best = doc.obj("HighScore", box, r.at((0, 1), (760, 60), (0, -100), (0, 1)))
    _, compared = r.text(doc, "Compared", best, r.at((0, 0.5), (300, 60), (0, 0), (0, 0.5)), "", 34, r.GREY, r.LEFT)
    _, previous = r.text(doc, "Previous", best, r.at((0, 0.5), (300, 60), (300, 0), (0, 0.5)), "", 34, r.WHITE,
                         r.LEFT)
    mark = doc.obj("NewHighScore", box, r.at((0, 1), (760, 60), (0, -160), (0, 1)), active=False)
    _, new_text = r.text(doc, "Text", mark, r.stretch(), "", 40, r.GREEN, r.LEFT)
    sources = {}
    for i, (field, label) in enumerate([("scoreFromDistanceDrivenText", "距离"),
                                        ("scoreFromFrontFlipsText", "前空翻"),
                                        ("scoreFromBackFlipsText", "后空翻"),
                                        ("scoreFromRingsOfFireText", "火圈")]):
        row = doc.obj("Source%d" % i, box, r.at((0, 1), (760, 56), (0, -240 - 60 * i), (0, 1)))
        r.text(doc, "Label", row, r.at((0, 0.5), (300, 56), (0, 0), (0, 0.5)), label, 34, r.GREY, r.LEFT)
        _, value = r.text(doc, "Value", row, r.at((0, 0.5), (300, 56), (300, 0), (0, 0.5)), "+0", 34, r.WHITE,
                          r.LEFT)
        sources[field] = value["id"]
    fields.update(sources)
    fields.update({"pointsAmountInRunText": points["id"], "endlessPointsPreviousHighScoremountText": previous["id"],
                   "comparedHighScoreText": compared["id"], "newHighScoreText": new_text["id"],
                   "newHighScoreGO": mark["id"], "highScoreParent": best["id"]})
