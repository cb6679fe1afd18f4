"""The garage screen as data: its template (the car spot with floor, lights and
camera, the screen over it: car name, stat bars, key notice, buy button, part
tabs, the car list, Play and Back), the car button template, the stat bar
bounds, the car icon table and the garage block of the base scene. Called by
make_menu_templates.py; the helpers are that module's."""

import json
import os
import pathlib


def write_garage(m=None):
    if m is None:
        import make_menu_templates as m
    write_stat_settings(m)
    write_icon_table(m)
    write_car_button(m)
    write_garage_screen(m)
    write_base_scene(m)


# ---------------------------------------------------------------- stat bar bounds

# The bars run from the weakest garage car to the strongest with its last upgrade level, as the
# car templates (tools/cars/make_car_templates.py) and the upgrade tables' largest bonuses give
# them: power is the engine force less half the mass (car body and hinged body), flip speed the
# air torque over the bodies' mean angular drag (at least 1.25), top speed the base speed with
# the boost share.
MAX_BONUS = {"power": 0.30, "flip": 0.15, "top": 0.10}  # tools/cars/make_car_upgrades.py


def car_stats(m, car):
    with open(os.path.join(m.ROOT, "templates", "cars", car + ".json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    fields, bodies = {}, []
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "CarController":
                fields = c.get("fields", {})
            if c["type"] == "Rigidbody":
                bodies.append((c.get("fields", {}).get("mass", 1.0), c.get("fields", {}).get("angularDrag", 0.05)))
    mass = sum(b[0] for b in bodies[:2])
    drag = max(1.25, sum(b[1] for b in bodies[:2]) / 2)
    force, torque = fields.get("EngineForce", 1000), fields.get("FlipTorqueOnAir", 10)
    top, boost = fields.get("MaxSpeedKMH", 250), fields.get("speedBoostMaxPercentage", 0) / 100
    return {"power": (force - mass / 2, force * (1 + MAX_BONUS["power"]) - mass / 2),
            "flip": (torque / drag, torque / drag * (1 + MAX_BONUS["flip"])),
            "top": (top * (1 + boost), top * (1 + MAX_BONUS["top"] + boost))}


def write_stat_settings(m):
    stats = [car_stats(m, c) for c in GARAGE]
    bounds = {}
    for key, lo, hi, step in (("power", "powerSliderMinValue", "powerSliderMaxValue", 100),
                              ("flip", "flipSpeedSliderMinValue", "flipSpeedSliderMaxValue", 0.5),
                              ("top", "topSpeedMinValue", "topSpeedMaxValue", 10)):
        low = min(s[key][0] for s in stats)
        high = max(s[key][1] for s in stats)
        # A step below the weakest, so it still shows a sliver of bar.
        bounds[lo] = (int(low // step) - 1) * step
        bounds[hi] = -(-high // step) * step
    m.settings("settings/cars/CarStatSettings.json", "CarStatSettingsSO", bounds)


# ---------------------------------------------------------------- car icons

GARAGE = ["Charger", "Impala", "Camaro", "HippieVan", "Fastback", "ZerkAstonMartin", "Pickup", "Roadrunner",
          "Pickup_1954", "Toronado", "Pickup_1954_monster", "Mustang", "Catalina", "Bluesmobile", "Testarossa",
          "Bandit", "Delorean", "CoolRod", "HotRod", "Mercury", "Vette", "CorvetteC7", "Demon", "Viper",
          "FerrariBerlinetta", "Pantera", "Ferrari330P4", "Monster", "Schoolbus", "Countach", "Bugatti"]
CAR_VALUES = {
    "Camaro": 0, "Charger": 1, "HotRod": 2, "Vette": 4, "Monster": 5, "Mercury": 6, "CoolRod": 7,
    "Fastback": 8, "Roadrunner": 9, "Schoolbus": 10, "Countach": 11, "Bluesmobile": 12, "Pantera": 13,
    "Delorean": 14, "Demon": 15, "Catalina": 16, "Pickup": 18, "Impala": 20, "Viper": 21, "Mustang": 22,
    "CorvetteC7": 23, "Toronado": 24, "Ferrari330P4": 25, "FerrariBerlinetta": 26, "HippieVan": 27,
    "ZerkAstonMartin": 28, "Testarossa": 29, "Bandit": 30, "Bugatti": 31, "Pickup_1954": 32,
    "Pickup_1954_monster": 33,
}


def write_icon_table(m):
    """The icons are the car photos of tools/cars/make_car_icons.sh; a car whose picture is
    missing gets no entry and its button keeps the plain image."""
    have = [c for c in GARAGE if os.path.exists(os.path.join(m.ROOT, "textures", "cars", c + ".png"))]
    m.settings("settings/cars/CarIconPictures.json", "PictureListSO",
               {"pictures": [{"name": c, "file": "textures/cars/%s.png" % c} for c in have]})
    m.settings("settings/cars/CarIcons.json", "CarUiIconHandler",
               {"pictures": "settings/cars/CarIconPictures",
                "carIcons": [{"carType": CAR_VALUES[c], "carIcon": c} for c in have]})
    m.settings("settings/cars/PriceNormal.json", "ColorSO", {"color": m.WHITE})
    m.settings("settings/cars/PriceShort.json", "ColorSO", {"color": m.RED})


# ---------------------------------------------------------------- the car button

BUTTON_W, BUTTON_H = 230, 190


def write_car_button(m):
    doc = m.Doc()
    root = doc.obj("CarButton", None, m.at((0, 0.5), (BUTTON_W, BUTTON_H), (0, 0), (0, 0.5)))
    img = doc.comp(root, "Image", {"color": m.ROW})
    btn = doc.comp(root, "Button", {"targetGraphic": img["id"]})
    ui = doc.comp(root, "CarSelectionButtonUI")
    f = {"selectCarButton": btn["id"], "carUiIconHandlerSO": "settings/cars/CarIcons",
         "gemPriceColorNormalSO": "settings/cars/PriceNormal", "priceCannotAffordColorSO": "settings/cars/PriceShort"}
    frame, _ = m.image(doc, "Frame", root, m.stretch(), "#FFFFFF22")
    high, _ = m.image(doc, "Highlight", root, m.stretch((-10, -10)), m.GOLD + "AA", active=False)
    f["frameParent"], f["highLightParent"] = frame["id"], high["id"]
    _, car_img = m.image(doc, "CarImage", root, m.at((0.5, 1), (200, 120), (0, -8), (0.5, 1)), "#FFFFFF10")
    f["carImage"] = car_img["id"]
    _, f["carNameText"] = m.text(doc, "Name", root, m.at((0.5, 0), (220, 40), (0, 8), (0.5, 0)), "", 26, m.WHITE,
                                 rich=False)
    price, price_img = m.image(doc, "PriceBadge", root, m.at((1, 1), (110, 40), (-4, -4), (1, 1)), m.NIGHT + "D0")
    _, price_txt = m.text(doc, "Price", price, m.stretch((8, 0)), "0", 26, m.WHITE, m.RIGHT)
    m.image(doc, "Currency", price, m.at((0, 0.5), (26, 26), (6, 0), (0, 0.5)), m.GEM)
    f["priceParent"], f["priceText"] = price_img["id"], price_txt["id"]
    key, _ = m.image(doc, "KeyBadge", root, m.at((1, 1), (110, 40), (-4, -4), (1, 1)), "#5A3D8AD0", active=False)
    _, f["hiddenKeyPriceText"] = m.text(doc, "KeyPrice", key, m.stretch((8, 0)), "0", 26, m.RED, m.RIGHT)
    f["hiddenKeyPriceParent"] = key["id"]
    owned, _ = m.text(doc, "Owned", root, m.at((0, 1), (100, 36), (6, -6), (0, 1)), "已拥有", 22, m.GREEN, m.LEFT)
    locked, _ = m.image(doc, "Locked", root, m.stretch(), "#00000055")
    f["activeIfCarOwned"], f["inactiveIfCarOwned"] = [owned["id"]], [locked["id"]]
    drive, _ = m.text(doc, "TestDrive", root, m.at((0, 0), (120, 30), (6, 44), (0, 0)), "试驾", 22, m.ORANGE,
                      m.LEFT, active=False)
    f["testDriveAvailableParent"] = drive["id"]
    stars = []
    for i in range(3):
        s = doc.obj("Star%d" % i, root, m.at((1, 0), (24, 24), (-8 - i * 26, 48), (1, 0)))
        _, off = m.image(doc, "Off", s, m.stretch(), "#FFFFFF30")
        _, on = m.image(doc, "On", s, m.stretch(), m.GOLD, active=False)
        stars.append(doc.comp(s, "StarUI", {"inactiveStarImage": off["id"], "activeStarImage": on["id"]})["id"])
    f["starUIs"] = stars
    centre = doc.obj("Centre", root, m.at((0.5, 0.5), (4, 4), (0, 0)))
    f["centerToRectPos"] = m.rt(centre)
    ui["fields"] = m.ids(f)
    doc.write("templates/ui/CarSelectionButton.json")


# ---------------------------------------------------------------- the garage screen

# The garage set stands in the menu's valley, off to the side of the sections' cameras.
SET_POSITION = [160, 600, -60]
# The top of the floor disc (its centre 0.01 up, 0.04 thick), where the cars' wheels stand.
SPOT_HEIGHT = 0.03


def bar(m, doc, parent, name, rect, back, fill_color):
    o = doc.obj(name, parent, rect)
    m.image(doc, "Background", o, m.stretch(), back)
    fill, _ = m.image(doc, "Fill", o, m.stretch(), fill_color)
    return o, doc.comp(o, "Slider", {"fillRect": m.rt(fill), "interactable": False})


def stat_bar(m, doc, parent, name, y, colour):
    row = doc.obj(name, parent, m.at((0, 1), (560, 80), (20, y), (0, 1)))
    _, name_txt = m.text(doc, "Name", row, m.at((0, 1), (220, 40), (0, 0), (0, 1)), "", 30, m.WHITE, m.LEFT)
    _, amount = m.text(doc, "Amount", row, m.at((1, 1), (220, 40), (0, 0), (1, 1)), "0", 30, m.GOLD, m.RIGHT,
                       rich=False)
    place = m.at((0, 0), (560, 24), (0, 6), (0, 0))
    _, up_slider = bar(m, doc, row, "UpgradeBar", place, "#3A4A66", m.GREEN)
    # Drawn over the upgrade mark, with a clear background so the mark shows past its end.
    _, cur_slider = bar(m, doc, row, "CurrentBar", place, "#00000000", colour)
    return doc.comp(row, "CarStatUI", {"carUpgradeStorage": "settings/cars/CarUpgradeStorage",
                                       "statNameText": name_txt["id"], "amountText": amount["id"],
                                       "CurrentValueSlider": cur_slider["id"], "UpgradeSlider": up_slider["id"]})


def write_garage_screen(m):
    doc = m.Doc()
    root = doc.obj("GarageScreen", None)
    garage = doc.comp(root, "GarageUI")
    doc.comp(root, "GarageCarAnimations")
    g = {"carUpgradeStorage": "settings/cars/CarUpgradeStorage",
         "carUpgradeSettingsSO": "settings/cars/CarUpgradeSettings",
         "CarStatSettingsSO": "settings/cars/CarStatSettings",
         "CarSelectionButtonTemplate": "templates/ui/CarSelectionButton"}

    # ------------------------------------------------ the 3D set
    world = doc.obj("GarageSet", root)
    world["position"] = SET_POSITION
    # The spot is the floor disc's top: the garage stands each car's wheels on it.
    spot = doc.obj("CarSpot", world)
    spot["position"], spot["rotation"] = [0, SPOT_HEIGHT, 0], [0, 0, 0]
    floor = doc.obj("Floor", world)
    floor["position"], floor["scale"] = [0, 0.01, 0], [14, 0.04, 14]
    doc.comp(floor, "MeshFilter", {"primitive": 3})
    doc.comp(floor, "MeshRenderer", {"sharedMaterials": ["materials/Metal"], "castShadows": False})
    # What the car stands on: its wheels find the ground here and it holds still.
    ground = doc.obj("FloorCollider", world)
    ground["position"], ground["scale"] = [0, -0.47, 0], [30, 1, 30]
    doc.comp(ground, "BoxCollider")
    back = doc.obj("BackWall", world)
    back["position"], back["scale"] = [0, 6, 16], [60, 14, 0.5]
    doc.comp(back, "MeshFilter", {"primitive": 1})
    doc.comp(back, "MeshRenderer", {"sharedMaterials": ["materials/Road"], "castShadows": False})
    for name, pos, rot, colour, intensity in (("KeyLight", [0, 10, -4], [55, 20, 0], "#FFF4E0", 1.1),
                                              ("FillLight", [0, 6, 8], [25, 200, 0], "#9FB8FF", 0.45)):
        light = doc.obj(name, world)
        light["position"], light["rotation"], light["tag"] = pos, rot, "MenuLight"
        doc.comp(light, "Light", {"type": 1, "color": colour, "intensity": intensity, "shadows": 0})
    look = doc.obj("LookAt", world)
    # Aimed under the car, so the car stands above the list along the bottom of the screen.
    look["position"] = [0, -0.1, 0]
    # The orbit camera turns about the spot.
    rig = doc.obj("CameraRig", world)
    rig["position"] = [0, SPOT_HEIGHT, 0]
    cam = doc.obj("OrbitCamera", rig)
    cam["position"] = [0, 1.5, -11.5]
    doc.comp(cam, "VirtualCamera", {"priority": 30, "lookAt": look["id"],
                                    "aim": {"horizontalDamping": 0, "verticalDamping": 0},
                                    "lens": {"fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 200}})
    g["CarPosition"], g["CameraTransform"], g["CameraLookAtTransform"] = spot["id"], cam["id"], look["id"]
    view = doc.obj("GarageViewController", world)
    g["garageViewController"] = doc.comp(view, "GarageViewController")["id"]
    __import__("menu_part_shop").add_rigs(m, doc, view, GARAGE, CAR_VALUES, SPOT_HEIGHT)

    # ------------------------------------------------ the screen
    canvas = m.canvas_root(doc, "GarageCanvas", 20)
    doc.objects.remove(canvas)
    canvas["parent"] = root["id"]
    doc.objects.insert(doc.objects.index(root) + 1, canvas)
    top = doc.obj("GarageTopBar", canvas, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                           "sizeDelta": [0, m.TOP_H], "anchoredPosition": [0, 0]})
    doc.comp(top, "UiTemplateLoader", {"uiTemplate": "templates/ui/GarageTopBar"})
    g["m_ObjTopMenu"] = top["id"]

    sub = doc.obj("Screen", canvas, m.stretch())
    g["subCanvasDisabledDuringUpgrade"] = sub["id"]
    headers = []
    _, h = m.text(doc, "ChosenLevel", sub, m.at((0.5, 1), (1200, 60), (0, -m.TOP_H - 10), (0.5, 1)), "", 34, m.GOLD)
    headers.append(h["id"])
    g["ChosenLevelNameTexts"] = headers
    _, g["CarNameText"] = m.text(doc, "CarName", sub, m.at((0, 1), (700, 80), (40, -m.TOP_H - 70), (0, 1)), "", 60,
                                 m.WHITE, m.LEFT, rich=False)
    lvl = doc.obj("UpgradeLevel", sub, m.at((0, 1), (300, 50), (40, -m.TOP_H - 150), (0, 1)))
    m.text(doc, "Label", lvl, m.at((0, 0.5), (120, 50), (0, 0), (0, 0.5)), "等级", 32, m.GREY, m.LEFT)
    _, g["CarUpgradeLevelText"] = m.text(doc, "Level", lvl, m.at((0, 0.5), (120, 50), (110, 0), (0, 0.5)), "1", 36,
                                         m.GOLD, m.LEFT, rich=False)
    g["CarUpgradeLevelParent"] = lvl["id"]

    # Stat bars, left.
    stats, _ = m.image(doc, "Stats", sub, m.at((0, 1), (600, 300), (30, -m.TOP_H - 210), (0, 1)), m.NIGHT + "A0")
    g["PowerStatUI"] = stat_bar(m, doc, stats, "Power", -16, m.ORANGE)["id"]
    g["FlipSpeedStatUI"] = stat_bar(m, doc, stats, "FlipSpeed", -110, "#5FD3F3")["id"]
    g["TopSpeedStatUI"] = stat_bar(m, doc, stats, "TopSpeed", -204, "#E86BF0")["id"]

    # Key notice and the buy button, right.
    notice, _ = m.image(doc, "KeyNotice", sub, m.at((1, 1), (520, 170), (-40, -m.TOP_H - 80), (1, 1)), "#3B2A66E0",
                        active=False)
    m.text(doc, "Title", notice, m.at((0.5, 1), (480, 50), (0, -14), (0.5, 1)), "收集钥匙解锁", 34, m.WHITE)
    m.image(doc, "KeyIcon", notice, m.at((0.5, 0), (46, 46), (-70, 30), (0.5, 0)), "#B79CF0")
    _, g["CarUnlockedWithKeysPriceText"] = m.text(doc, "Keys", notice, m.at((0.5, 0), (200, 70), (40, 18), (0.5, 0)),
                                                  "0", 54, m.GOLD, rich=False)
    g["CarHiddenScreen"] = notice["id"]
    buy = doc.obj("BtnBuyCar", sub, m.at((1, 0), (340, 110), (-400, 435), (1, 0)), active=False)
    buy_img = doc.comp(buy, "Image", {"color": m.GREEN})
    buyer = doc.comp(buy, "MyBuyButton")
    doc.comp(buy, "Button", {"targetGraphic": buy_img["id"], "onClick": [{"target": buyer["id"], "method": "Btn_Buy"}]})
    m.text(doc, "Label", buy, m.at((0, 0.5), (120, 80), (14, 0), (0, 0.5)), "购买", 38, m.WHITE, m.LEFT)
    _, cur = m.image(doc, "Currency", buy, m.at((1, 0.5), (40, 40), (-16, 0), (1, 0.5)), m.GEM)
    _, price = m.text(doc, "Price", buy, m.at((1, 0.5), (160, 80), (-64, 0), (1, 0.5)), "0", 40, m.WHITE, m.RIGHT,
                      rich=False)
    buyer["fields"] = {"m_lbPrice": price["id"], "m_imgCurrency": cur["id"], "m_ColorSO": "settings/cars/PriceShort"}
    g["m_BuyBtn"] = buyer["id"]

    # Part tabs, right (the part shop behind them comes later; the tabs say what the car has).
    # Two columns of four, clear of the Play button under them.
    tabs = doc.obj("PartTabs", sub, m.at((1, 1), (450, 220), (-40, -m.TOP_H - 80), (1, 1)), active=False)
    g["CustomizeTabsParent"] = tabs["id"]
    tab_names = (("TabEngine", "引擎", "OnEngineTabPressed"), ("TabPaintJob", "涂装", "OnPaintJobTabPressed"),
                 ("TabTire", "轮胎", "OnTireTabPressed"), ("TabSpoiler", "尾翼", "OnSpoilerTabPressed"),
                 ("TabMuffler", "排气", "OnMufflerTabPressed"), ("TabAccessories", "配件", "OnAccessoriesTabPressed"),
                 ("TabHoodOrnament", "车标", "OnHoodOrnamentTabPressed"),
                 ("TabFrontBumper", "保险杠", "OnFrontBumperTabPressed"))
    view_comp = {"id": g["garageViewController"]}
    for i, (field, label, method) in enumerate(tab_names):
        place = m.at((1, 1), (220, 50), (-(1 - i // 4) * 230, -(i % 4) * 56), (1, 1))
        b, _ = m.button(doc, field, tabs, place, label, m.BLUE, view_comp, method, size=28)
        g[field] = b["id"]

    # The car list along the bottom, with the arrows beside it.
    only, _ = m.text(doc, "OnlyThisCar", sub, m.at((0.5, 0), (900, 60), (0, 260), (0.5, 0)), "本关只能使用这辆车", 38,
                     m.GOLD, active=False)
    listing = doc.obj("CarSelection", sub, m.edges(0, 0, 0, 0))
    g["CarSelectionUiParent"] = listing["id"]
    lst = doc.obj("CarList", listing, m.at((0.5, 0), (1480, BUTTON_H + 30), (0, 180), (0.5, 0)))
    view_o, scroll, content = m.map_view(doc, lst, "CarListView", m.stretch())
    focus = doc.comp(view_o, "ScrollRectFocus", {"_scrollRectComponent": scroll["id"]})
    g["scrollRectSmoothFocus"] = focus["id"]
    g["CarSelectionButtonsParent"] = m.rt(content)
    g["CarSelectionContentRectTransform"] = m.rt(content)
    prev, _ = m.button(doc, "BtnPrevCar", listing, m.at((0.5, 0), (110, BUTTON_H), (-810, 195), (0.5, 0)), "<", m.BLUE,
                       garage, "OnPreviousCarClicked", size=70)
    nxt, _ = m.button(doc, "BtnNextCar", listing, m.at((0.5, 0), (110, BUTTON_H), (810, 195), (0.5, 0)), ">", m.BLUE,
                      garage, "OnNextCarClicked", size=70)
    g["ActiveIfOnlyOneCarAllowedInLevel"] = [only["id"]]
    g["InactiveIfOnlyOneCarAllowedInLevel"] = [lst["id"], prev["id"], nxt["id"]]
    g["UpgradeButtonParent"] = doc.obj("UpgradeButton", listing, m.at((0, 0), (10, 10), (0, 0)))["id"]
    __import__("menu_part_shop").add_upgrade(m, doc, g, canvas, sub, garage)

    # A swipe over the car browses too.
    swipe = doc.obj("SwipeArea", sub, m.edges(640, 340, 600, 260))
    doc.comp(swipe, "Image", {"color": "#00000000", "raycastTarget": True})
    doc.comp(swipe, "SwipeHandler", {"rectTransformSwipeArea": m.rt(swipe),
                                     "OnSwipeLeft": [{"target": garage["id"], "method": "OnNextCarClicked"}],
                                     "OnSwipeRight": [{"target": garage["id"], "method": "OnPreviousCarClicked"}]})

    m.button(doc, "BtnPlay", sub, m.at((1, 0), (340, 120), (-40, 430), (1, 0)), "开始", m.ORANGE, garage,
             "OnPlayClicked", size=52)
    # Under the car list's left end, clear of the stat panel above it.
    m.button(doc, "BtnBack", sub, m.at((0, 0), (220, 100), (40, 50), (0, 0)), "返回", m.BLUE, garage,
             "OnBackClicked", size=44)

    customize = doc.obj("Customization", canvas, m.stretch(), active=False)
    g["CustomizationUiParent"] = customize["id"]
    cancel = doc.obj("CustomizationCancel", customize, m.at((0, 0), (10, 10), (0, 0)), active=False)
    g["CustomizationCancelButtonParent"] = cancel["id"]
    __import__("menu_part_shop").add_customization(m, doc, g, canvas, customize, garage, view_comp, tab_names)
    g["UpgradePreviewParent"] = doc.obj("UpgradePreview", canvas, m.stretch(), active=False)["id"]

    # Effects and messages.
    poof, _ = m.image(doc, "CarAppears", sub, m.at((0.5, 0.5), (10, 10), (0, 0)), "#FFFFFF00", active=False)
    g["CarDisappearsEffect"] = poof["id"]
    sparkle = doc.obj("CarBought", canvas, m.stretch())
    bought = doc.comp(sparkle, "CarBoughtEffect")
    particles, _ = m.image(doc, "Sparkle", sparkle, m.at((0.5, 0.5), (900, 900), (0, 60)), m.GOLD + "30",
                           active=False)
    bought["fields"] = {"m_ObjParticle": particles["id"]}
    banner, _ = m.image(doc, "Banner", canvas, m.at((0.5, 1), (900, 150), (0, -m.TOP_H - 80), (0.5, 1)),
                        m.NIGHT + "E0", active=False)
    _, title = m.text(doc, "Title", banner, m.at((0.5, 1), (860, 60), (0, -10), (0.5, 1)), "", 40, m.GOLD)
    _, msg = m.text(doc, "Message", banner, m.at((0.5, 0), (860, 70), (0, 10), (0.5, 0)), "", 44, m.WHITE)
    g["animatedMessageScript_Main"] = doc.comp(banner, "AnimatedMessage",
                                               {"titleText": title["id"], "messageText": msg["id"]})["id"]

    window = doc.obj("NewCarUnlocked", canvas, m.stretch(), active=False)
    m.image(doc, "Mask", window, m.stretch(), [0, 0, 0, 0.6], raycast=True)
    box, _ = m.image(doc, "Content", window, m.at((0.5, 0.5), (1000, 560), (0, 0)), m.PANEL, raycast=True)
    _, head = m.text(doc, "Header", box, m.at((0.5, 1), (900, 80), (0, -24), (0.5, 1)), "", 56, m.GOLD)
    _, subtitle = m.text(doc, "Subtitle", box, m.at((0.5, 1), (900, 60), (0, -110), (0.5, 1)), "", 40, m.WHITE)
    _, body = m.text(doc, "Body", box, m.at((0.5, 0.5), (900, 120), (0, 0)), "", 34, m.WHITE)
    win = doc.comp(window, "UiWindow")
    agree = doc.obj("BtnNewCarAgree", box, m.at((0.5, 0), (300, 100), (0, 40), (0.5, 0)))
    agree_img = doc.comp(agree, "Image", {"color": m.ORANGE})
    agree_btn = doc.comp(agree, "Button", {"targetGraphic": agree_img["id"]})
    m.text(doc, "Text", agree, m.stretch((16, 8)), "去看看", 40)
    win["fields"] = {"headerText": head["id"], "subTitleText": subtitle["id"], "defaultTextBody": body["id"],
                     "buttonAgree": agree_btn["id"]}
    # Agreeing (or the close button) hides the window; the agree button's own listener selects the car.
    agree_btn["fields"]["onClick"] = [{"target": window["id"], "method": "SetActive", "arg": False}]
    g["newCarUnlockedUiWindow"] = win["id"]
    g["NewCarUnlockedUI"] = window["id"]

    loading, _ = m.image(doc, "LoadingPanel", canvas, m.stretch(), "#0B1220F5", active=False, raycast=True)
    m.text(doc, "Text", loading, m.at((0.5, 0.5), (800, 100), (0, 0)), "加载中...", 54, m.WHITE)
    g["LoadingPanel"] = loading["id"]
    garage["fields"] = m.ids(g)
    doc.write("templates/ui/GarageScreen.json")


# ---------------------------------------------------------------- the base scene

BASE_FIRST, BASE_LAST = 5100, 5199


def write_base_scene(m):
    """The garage object of the base scene loads the screen (objects 18 and 5100-5199 are
    this tool's); the car catalogue names the upgrade tables. The file keeps its layout:
    its top-level objects are split at their starts and only these are rewritten."""
    base = pathlib.Path(m.ROOT) / "scenes" / "Base.json"
    start = "\n    {\n      \"id\": "
    text = base.read_text(encoding="utf-8")
    opening = text.index("[", text.index('"objects"')) + 1
    closing = text.rindex("]")
    pieces = [p for p in text[opening:closing].split(start) if p.strip()]
    entries = [(int(p.split(",", 1)[0]), start + p.rstrip().rstrip(",")) for p in pieces]
    garage = {"id": 18, "name": "GarageParent", "parent": 14, "active": False, "components": [
        {"id": BASE_FIRST, "type": "UiTemplateLoader", "fields": {"uiTemplate": "templates/ui/GarageScreen"}}]}
    block = "\n    " + json.dumps(garage, indent=2, ensure_ascii=False).replace("\n", "\n    ")
    # The test drive lives for the whole run beside the garage, which it outlasts.
    drive = {"id": BASE_FIRST + 90, "name": "TestDrive", "components": [
        {"id": BASE_FIRST + 91, "type": "TestDrive"}, {"id": BASE_FIRST + 92, "type": "TestDriveSpotLightHandler"}]}
    block += ",\n    " + json.dumps(drive, indent=2, ensure_ascii=False).replace("\n", "\n    ")
    kept = []
    for i, t in entries:
        if i == 18:
            kept.append((i, block))
        elif i != 19 and not BASE_FIRST <= i <= BASE_LAST:
            kept.append((i, t))
    out = text[:opening] + ",".join(t for _, t in kept) + "\n  " + text[closing:]
    field = '"CarPartStorageSO": "settings/CarPartStorage"'
    if '"carUpgradeStorage"' not in out:
        out = out.replace(field, field + ',\n            "carUpgradeStorage": "settings/cars/CarUpgradeStorage"', 1)
    json.loads(out)
    base.write_text(out, encoding="utf-8")
