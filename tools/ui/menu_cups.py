"""The cup round's results panel: four driver rows in finishing order, a points
column per round of the longest cup, the total, and the cup victory banner.
Called by make_results_templates.py for the cup panel; the cups themselves come
from tools/cups/make_cups.py."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cups"))
import make_cups  # noqa: E402

ACTIVE_COLOUR = "settings/ui/CupRoundActive"
INACTIVE_COLOUR = "settings/ui/CupRoundInactive"


def colour(r, path, value):
    full = os.path.join(r.ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"type": "ColorSO", "fields": {"color": value}}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def results_panel(r, doc, panel, fields):
    """`r` is make_results_templates.py, whose helpers lay the panel out."""
    colour(r, ACTIVE_COLOUR, r.GOLD)
    colour(r, INACTIVE_COLOUR, r.WHITE)
    rounds = max(len(cup[2]) for cup in make_cups.CUPS)
    place_w, name_w, col_w, total_w, height, gap = 50, 220, 92, 120, 80, 8
    table = doc.obj("CupTable", panel, r.at((0, 1), (760, 40 + 4 * (height + gap)), (40, -190), (0, 1)))
    head = doc.obj("Header", table, r.at((0, 1), (760, 40), (0, 0), (0, 1)))
    for j in range(rounds):
        r.text(doc, "Round%d" % (j + 1), head, r.at((0, 0.5), (col_w, 40), (place_w + name_w + j * col_w, 0), (0, 0.5)),
               "第%d轮" % (j + 1), 26, r.GREY)
    r.text(doc, "Total", head, r.at((1, 0.5), (total_w, 40), (0, 0), (1, 0.5)), "总分", 26, r.GREY, r.RIGHT)
    rows = []
    for i in range(4):
        row, _ = r.image(doc, "CupRow%d" % (i + 1), table,
                         r.at((0, 1), (760, height), (0, -40 - gap - i * (height + gap)), (0, 1)), r.ROW)
        mine, _ = r.image(doc, "PlayerHighlight", row, r.stretch(), "#F29A1F55", active=False)
        r.text(doc, "Place", row, r.at((0, 0.5), (place_w, height), (0, 0), (0, 0.5)), str(i + 1), 38, r.GOLD)
        _, name = r.text(doc, "Name", row, r.at((0, 0.5), (name_w, height), (place_w, 0), (0, 0.5)), "", 32,
                         r.WHITE, r.LEFT, rich=False)
        columns = []
        for j in range(rounds):
            _, c = r.text(doc, "Points%d" % (j + 1), row,
                          r.at((0, 0.5), (col_w, height), (place_w + name_w + j * col_w, 0), (0, 0.5)), "", 30)
            columns.append(c["id"])
        _, total = r.text(doc, "TotalPoints", row, r.at((1, 0.5), (total_w, height), (-10, 0), (1, 0.5)), "0", 40,
                          r.GOLD, r.RIGHT)
        out, _ = r.text(doc, "Disqualified", row, r.at((0, 0.5), (90, 34), (place_w + name_w - 90, -22), (0, 0.5)),
                        "出局", 24, "#E74C3C", active=False)
        comp = doc.comp(row, "CupDriverInfoUI", {
            "activeRoundTextColorSO": ACTIVE_COLOUR, "inactiveRoundTextColorSO": INACTIVE_COLOUR,
            "pointsTotalText": total["id"], "driverNameText": name["id"], "pointsFromRounds": columns,
            "disqualifiedParent": out["id"], "visibleIfIsPlayer": [mine["id"]], "visibleIfINotPlayer": []})
        rows.append(comp["id"])
    victory = doc.obj("CupVictory", panel, r.at((0, 1), (760, 90), (40, -590), (0, 1)), active=False)
    r.image(doc, "Banner", victory, r.stretch(), "#F29A1F")
    r.text(doc, "Text", victory, r.stretch(), "恭喜夺冠!", 52, r.WHITE)
    fields.update({"cupDataHandler": "settings/CupDataHandler", "cupDriverInfoUIs": rows,
                   "wholeCupVictoryParent": victory["id"]})
