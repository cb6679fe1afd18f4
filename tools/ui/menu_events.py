"""The daily events' screens: the events page of the main menu (three level
cards, the time left, the locked notice) and the finish dialog after an event
race. Called from make_menu_templates.py; the page's objects go at the end of
the main menu's template so that the ids before them stay as they are."""

import make_menu_templates as m

CARD_W, CARD_H = 460, 700
CAR_W, CAR_H = 300, 224


def add_events_page(doc, page, host):
    """Fills the events page `page`; the page component sits on `host`, which is always active,
    so that it follows the hub's sections while the page is hidden."""
    # The page's notice stays in the template, hidden: the page has its own screens now.
    for o in doc.objects:
        if o.get("parent") == page["id"]:
            o["active"] = False
    ui = doc.comp(host, "EventMenuUI")
    root = doc.obj("EventsRoot", page, m.stretch(), active=False)
    m.text(doc, "Title", root, m.at((0, 1), (600, 80), (30, -10), (0, 1)), "每日赛事", 56, m.GOLD, m.LEFT)
    _, time_left = m.text(doc, "TimeLeft", root, m.at((1, 1), (700, 70), (-30, -16), (1, 1)), "", 36, m.WHITE,
                          m.RIGHT, rich=False)
    m.button(doc, "BtnEventsBack", root, m.at((1, 0), (220, 90), (-30, 30), (1, 0)), "返回", m.BLUE, ui,
             "OnExitButtonPressed", size=38)
    content = doc.obj("EventsContent", root, m.edges(0, 130, 0, 100))
    cards = []
    for i in range(3):
        x = (i - 1) * (CARD_W + 90)
        cards.append(card(doc, content, i, m.at((0.5, 0.5), (CARD_W, CARD_H), (x, 0))))
    locked = doc.obj("EventsLocked", root, m.stretch(), active=False)
    m.text(doc, "Title", locked, m.at((0.5, 0.5), (1200, 80), (0, 60)), "每日赛事", 56, m.GREY)
    m.text(doc, "Text", locked, m.at((0.5, 0.5), (1300, 60), (0, -20)), "通关第20关即可解锁每日赛事，每天与三位幽灵车手比赛",
           36, m.WHITE)
    ui["fields"] = {"ContentAvailableScreen": content["id"], "EventsLockedScreen": locked["id"],
                    "ParentObject": root["id"], "TimeLeftText": time_left["id"]}
    # The page's colours and the finish dialog come with it.
    write_settings()
    write_finish_dialog()
    return ui


def card(doc, parent, i, rect):
    o, _ = m.image(doc, "EventCard%d" % i, parent, rect, m.PANEL)
    f = {}
    _, f["DifficultyText"] = m.text(doc, "Difficulty", o, m.at((0.5, 1), (CARD_W - 40, 50), (0, -12), (0.5, 1)), "",
                                    34, m.GOLD)
    theme, f_theme = m.image(doc, "Theme", o, m.at((0.5, 1), (CARD_W - 40, 150), (0, -66), (0.5, 1)), m.WHITE)
    f["themeImages"] = [f_theme["id"]]
    _, f["LevelName"] = m.text(doc, "LevelName", theme, m.at((0.5, 0), (CARD_W - 40, 50), (0, 4), (0.5, 0)), "", 34,
                               m.WHITE, rich=False)
    car, f_car = m.image(doc, "OpponentCar", o, m.at((0.5, 1), (CAR_W, CAR_H), (0, -214), (0.5, 1)), m.WHITE)
    f["OpponentCarImage"] = f_car["id"]
    row = doc.obj("Opponent", o, m.at((0.5, 1), (CARD_W - 40, 50), (0, -444), (0.5, 1)))
    _, flag = m.image(doc, "Flag", row, m.at((0, 0.5), (60, 40), (0, 0), (0, 0.5)), m.WHITE)
    _, name = m.text(doc, "Name", row, m.at((0, 0.5), (220, 50), (70, 0), (0, 0.5)), "", 32, m.WHITE, m.LEFT,
                     rich=False)
    _, f["OpponentTime"] = m.text(doc, "Time", row, m.at((1, 0.5), (150, 50), (0, 0), (1, 0.5)), "", 32, m.GEM,
                                  m.RIGHT)
    f["OpponentFlags"] = [flag["id"]]
    f["OpponentNames"] = [name["id"]]
    you = doc.obj("PlayerTime", o, m.at((0.5, 1), (CARD_W - 40, 44), (0, -498), (0.5, 1)))
    f["PlayerTimeParent"] = you["id"]
    m.text(doc, "Label", you, m.at((0, 0.5), (150, 44), (0, 0), (0, 0.5)), "你的成绩", 28, m.GREY, m.LEFT)
    _, f["PlayerTime"] = m.text(doc, "Time", you, m.at((0, 0.5), (130, 44), (150, 0), (0, 0.5)), "", 30, m.WHITE,
                                m.LEFT)
    _, f["PlayerDeltaTime"] = m.text(doc, "Delta", you, m.at((1, 0.5), (110, 44), (-24, 0), (1, 0.5)), "", 30, m.RED,
                                     m.RIGHT)
    _, f["PlayerDeltaTimeSecondsText"] = m.text(doc, "Seconds", you, m.at((1, 0.5), (24, 44), (0, 0), (1, 0.5)), "s",
                                                26, m.RED, m.RIGHT)
    stats = doc.obj("Stats", o, m.at((0.5, 1), (CARD_W - 40, 40), (0, -546), (0.5, 1)))
    m.text(doc, "WinLabel", stats, m.at((0, 0.5), (50, 40), (0, 0), (0, 0.5)), "胜", 28, m.GREEN, m.LEFT)
    _, f["Winners"] = m.text(doc, "Wins", stats, m.at((0, 0.5), (80, 40), (44, 0), (0, 0.5)), "0", 28, m.WHITE, m.LEFT)
    m.text(doc, "LossLabel", stats, m.at((0, 0.5), (50, 40), (130, 0), (0, 0.5)), "负", 28, m.RED, m.LEFT)
    _, f["Losers"] = m.text(doc, "Losses", stats, m.at((0, 0.5), (80, 40), (174, 0), (0, 0.5)), "0", 28, m.WHITE,
                            m.LEFT)
    _, f["m_lbRank"] = m.text(doc, "Rank", stats, m.at((1, 0.5), (170, 40), (0, 0), (1, 0.5)), "", 28, m.GOLD, m.RIGHT)
    _, f["OpponentXpLevelText"] = m.text(doc, "OpponentXp", o, m.at((1, 1), (10, 10), (0, 0), (1, 1)), "", 10)
    comp = doc.comp(o, "EventLevelInfoUI")
    go, _ = m.button(doc, "BtnRace%d" % i, o, m.at((0.5, 0), (300, 86), (0, 24), (0.5, 0)), "开始比赛", m.ORANGE, comp,
                     "OnButtonPressed", size=38)
    off, _ = m.image(doc, "BtnLocked", o, m.at((0.5, 0), (300, 86), (0, 24), (0.5, 0)), "#3A4A66", active=False)
    m.text(doc, "Text", off, m.stretch(), "先赢下前一场", 32, m.GREY)
    won, _ = m.image(doc, "WonBadge", o, m.at((1, 1), (110, 44), (-10, -10), (1, 1)), m.GREEN, active=False)
    m.text(doc, "Text", won, m.stretch(), "已获胜", 28, m.WHITE)
    f["ButtonActiveGO"] = go["id"]
    f["ButtonInactiveGO"] = off["id"]
    f["enabledIfHasWon"] = [won["id"]]
    f["enabledIfNotYetWon"] = []
    f["levelThemeIconsHandlerSO"] = "settings/ui/LevelThemeIcons"
    f["redColorSO"] = "settings/ui/EventRed"
    f["greenColorSO"] = "settings/ui/EventGreen"
    if i < 2:
        # The path to the next card: lit once this card is won; the last card has none.
        link = doc.obj("Connector", o, m.at((1, 0.5), (90, 14), (0, 0), (0, 0.5)))
        lit, _ = m.image(doc, "Open", link, m.stretch(), m.GOLD, active=False)
        dark, _ = m.image(doc, "Closed", link, m.stretch(), "#3A4A66")
        connector = doc.comp(link, "LevelButtonConnector", {"pathIsOpenParent": lit["id"],
                                                           "pathIsClosedParent": dark["id"]})
        f["levelButtonConnector"] = connector["id"]
    comp["fields"] = m.ids(f)
    return comp


def write_settings():
    m.settings("settings/ui/EventRed.json", "ColorSO", {"color": m.RED})
    m.settings("settings/ui/EventGreen.json", "ColorSO", {"color": m.GREEN})


def write_finish_dialog():
    doc = m.Doc()
    root = m.dialog_root(doc, "EventFinishDialog")
    comp = doc.comp(root, "EventFinishedUI")
    box, _ = m.image(doc, "Content", root, m.at((0.5, 0.5), (1640, 820), (0, 0)), m.PANEL, raycast=True)
    m.text(doc, "Title", box, m.at((0.5, 1), (900, 80), (0, -20), (0.5, 1)), "每日挑战", 52, m.GOLD)
    f = {}
    _, f["LevelNameText"] = m.text(doc, "LevelName", box, m.at((0.5, 1), (900, 56), (0, -96), (0.5, 1)), "", 38,
                                   m.WHITE, rich=False)
    win_note, _ = m.text(doc, "Won", box, m.at((0.5, 1), (900, 60), (0, -156), (0.5, 1)), "你赢了！下一场比赛已开放", 40,
                         m.GREEN, active=False)
    loss_note, _ = m.text(doc, "Lost", box, m.at((0.5, 1), (900, 60), (0, -156), (0.5, 1)), "差一点！再试一次吧", 40,
                          m.RED, active=False)
    for side, x, label, colour in (("Winner", -520, "胜者", m.GOLD), ("Loser", 40, "败者", m.GREY)):
        s, _ = m.image(doc, side, box, m.at((0.5, 0.5), (520, 440), (x, -40)), m.ROW)
        m.text(doc, "Label", s, m.at((0.5, 1), (600, 50), (0, -8), (0.5, 1)), label, 34, colour)
        _, car = m.image(doc, "Car", s, m.at((0.5, 1), (CAR_W, CAR_H), (0, -58), (0.5, 1)), m.WHITE)
        _, flag = m.image(doc, "Flag", s, m.at((0, 0), (60, 40), (24, 80), (0, 0)), m.WHITE)
        _, name = m.text(doc, "Name", s, m.at((0, 0), (220, 50), (96, 76), (0, 0)), "", 34, m.WHITE, m.LEFT, rich=False)
        _, time = m.text(doc, "Time", s, m.at((1, 0), (200, 50), (-24, 76), (1, 0)), "", 36, m.WHITE, m.RIGHT)
        _, delta = m.text(doc, "Delta", s, m.at((1, 0), (200, 44), (-24, 24), (1, 0)), "", 32,
                          m.GREEN if side == "Winner" else m.RED, m.RIGHT)
        f[side + "Car"], f[side + "Flag"], f[side + "NameText"] = car["id"], flag["id"], name["id"]
        f[side + "TimeText"], f[side + "DeltaTimeText"] = time["id"], delta["id"]
    # The slanted column of the dialogs: its children slide in from the right.
    col = doc.obj("BtnLayout", box, m.at((1, 0.5), (460, 420), (-20, -40), (1, 0.5)))
    layout = doc.comp(col, "MyBtnLayout", {"m_Gap": 15, "m_ItemHeight": 90, "m_DelayItemTime": 0.1})
    for field, name, label, colour in (("m_ObjBtnContinue", "Btn_Continue", "继续", m.ORANGE),
                                       ("m_ObjBtnReplay", "Btn_Replay", "再来一次", m.ORANGE),
                                       ("m_ObjBtnHome", "Btn_Home", "主菜单", m.BLUE)):
        b, _ = m.button(doc, name, col, m.at((0, 1), (400, 90), (744, -45), (0, 0.5)), label, colour, comp, name)
        b["active"] = False
        f[field] = b["id"]
    f["m_MyBtnLayout"] = layout["id"]
    f["activeOnlyAfterWin"] = [win_note["id"]]
    f["activeOnlyAfterLoss"] = [loss_note["id"]]
    comp["fields"] = m.ids(f)
    doc.write("templates/dialogs/EventFinishDialog.json")
