"""The part shop of the garage screen as data: one customisation rig per garage car under the
garage's view controller (a view per part kind with its camera aimed at the part and the part
menu of that kind, and the upgrade ceremony's view with its dolly path and follow curve), the
part purchase window and the customisation buttons. The cameras are placed from each car's
bounds (the box colliders of its template). Called by menu_garage.py; the helpers are
make_menu_templates.py's."""

import json
import os

# Part kinds (core/CarPart.h) and the views of a rig (garage/GarageViewState.h).
ENGINE, PAINTJOB, SPOILER, EXHAUST, TIRE, HOOD, BUMPER, ACCESSORIES = range(8)

# field of the rig, part kind, view name, label. The hood ornament and front bumper have no
# tabs in the garage, so their views are left out of the rigs.
VIEWS = (("tireCamParent", TIRE, "Tire", "轮胎"),
         ("paintJobCamParent", PAINTJOB, "PaintJob", "涂装"),
         ("engineCamParent", ENGINE, "Engine", "引擎"),
         ("exhaustCamParent", EXHAUST, "Exhaust", "排气"),
         ("spoilerCamParent", SPOILER, "Spoiler", "尾翼"),
         ("accessoriesCamParent", ACCESSORIES, "Accessories", "配件"))

# Above the orbit camera's resting priority, below its 999 while a drag holds it.
VIEW_PRIORITY = 40
CEREMONY_PRIORITY = 45


def car_bounds(m, car):
    """The box that holds the car's box colliders: (min, max) corners, x across, z along."""
    with open(os.path.join(m.ROOT, "templates", "cars", car + ".json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    lo, hi = [1e9] * 3, [-1e9] * 3
    for o in objects:
        for c in o.get("components", []):
            if c["type"] != "BoxCollider":
                continue
            fields = c.get("fields", {})
            centre, size = fields.get("center", [0, 0, 0]), fields.get("size", [1, 1, 1])
            for i in range(3):
                lo[i] = min(lo[i], centre[i] - size[i] / 2)
                hi[i] = max(hi[i], centre[i] + size[i] / 2)
    if lo[0] > hi[0]:
        return [-1, 0, -2.5], [1, 1.5, 2.5]
    return lo, hi


def view_shots(lo, hi):
    """Per part kind: where the camera stands and the point it looks at, in the spot's space
    (the car faces +z)."""
    w, h, length = hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]
    front, rear, top, mid = hi[2], lo[2], hi[1], (lo[1] + hi[1]) / 2
    side = -(w / 2 + 1.6)
    r = lambda v: [round(x, 3) for x in v]
    return {
        TIRE: (r([side - 0.6, 0.6, front - 0.9]), r([lo[0], 0.35, front - 1.0])),
        PAINTJOB: (r([side - length * 1.25, mid + 1.9, length * 0.2]), r([0, mid, 0])),
        ENGINE: (r([-1.2, top + 1.4, front + 2.6]), r([0, top - 0.2, front - length * 0.2])),
        EXHAUST: (r([side * 0.7, 0.6, rear - 2.2]), r([lo[0] * 0.5, 0.3, rear])),
        SPOILER: (r([side * 0.6, top + 1.3, rear - 2.6]), r([0, top - 0.1, rear + 0.3])),
        ACCESSORIES: (r([side, top + 1.8, front + 1.2]), r([0, top, 0])),
    }, h, length


def ceremony_path(lo, hi):
    """A swing from the car's front corner round to a three-quarter side view, ending high
    enough that the orbit camera takes over from it at its own elevation."""
    w, length, top = hi[0] - lo[0], hi[2] - lo[2], hi[1]
    far = max(length, 4) * 1.15 + w
    r = lambda v: [round(x, 3) for x in v]
    return [r([-w * 0.4, top * 0.6, far]), r([-far * 0.8, top + 0.6, far * 0.55]),
            r([-far, top + 1.2, -far * 0.2])]


def menu(m, doc, view, kind, label, rig_info, storage):
    """A part menu on its own canvas under its view object: name, icon, steps, owned mark, upgrade
    notice and the price button."""
    canvas = doc.obj("PartMenu", view, m.stretch())
    doc.comp(canvas, "Canvas", {"sortingOrder": 22})
    doc.comp(canvas, "CanvasScaler", {"uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1})
    doc.comp(canvas, "GraphicRaycaster")
    panel, _ = m.image(doc, "Panel", canvas, m.at((0.5, 0), (900, 200), (0, 150), (0.5, 0)), m.NIGHT + "D0",
                       raycast=True)
    part_menu = doc.comp(canvas, "CarPartSelectionMenu")
    # The kind's icon and name sit on the panel's top edge, clear of the step buttons.
    _, icon = m.image(doc, "Icon", panel, m.at((0, 1), (50, 50), (20, 56), (0, 1)), m.GOLD)
    _, kind_label = m.text(doc, "Kind", panel, m.at((0, 1), (260, 56), (80, 58), (0, 1)), label, 34, m.GREY, m.LEFT)
    _, name = m.text(doc, "PartName", panel, m.at((0.5, 1), (520, 70), (0, -70), (0.5, 1)), "", 44, m.WHITE,
                     rich=False)
    _, maker = m.text(doc, "Maker", panel, m.at((0.5, 1), (520, 30), (0, -140), (0.5, 1)), "", 24, m.GREY,
                      rich=False)
    m.button(doc, "BtnPrevPart", panel, m.at((0, 0.5), (110, 140), (14, -10), (0, 0.5)), "<", m.BLUE, part_menu,
             "OnPreviousPartButtonPressed", size=64)
    m.button(doc, "BtnNextPart", panel, m.at((1, 0.5), (110, 140), (-14, -10), (1, 0.5)), ">", m.BLUE, part_menu,
             "OnNextPartButtonPressed", size=64)
    owned, _ = m.text(doc, "Owned", panel, m.at((1, 1), (200, 50), (-140, -20), (1, 1)), "已拥有", 32, m.GREEN)
    notice, _ = m.image(doc, "UnlocksWithUpgrade", panel, m.at((1, 1), (260, 60), (-140, -14), (1, 1)),
                        "#3B2A66E0", active=False)
    _, unlock = m.text(doc, "Text", notice, m.stretch((10, 4)), "", 30, m.GOLD, rich=False)
    buy_button(m, doc, panel, "BtnBuyPart", m.at((1, 1), (260, 70), (-140, -14), (1, 1)))
    part_menu["fields"] = {"carUpgradeStorage": storage, "carCustomizationInfo": rig_info["id"],
                           "UnlocksWithUpgradeGO": notice["id"], "OwnedGO": owned["id"],
                           "carPartCategory": kind, "partNameText": name["id"],
                           "partManufacturerNameText": maker["id"], "unlocksWithUpgradeText": unlock["id"],
                           "partCategoryIconImage": icon["id"]}
    del kind_label


def buy_button(m, doc, parent, name, rect, colour=None, active=True):
    """A BuyButton: the purchase word, the price and the currency icon."""
    o = doc.obj(name, parent, rect, active)
    img = doc.comp(o, "Image", {"color": colour or m.GREEN})
    btn = doc.comp(o, "Button", {"targetGraphic": img["id"]})
    _, word = m.text(doc, "Purchase", o, m.at((0, 0.5), (110, 60), (12, 0), (0, 0.5)), "购买", 30, m.WHITE, m.LEFT)
    _, money = m.image(doc, "Currency", o, m.at((1, 0.5), (34, 34), (-12, 0), (1, 0.5)), m.GOLD)
    _, price = m.text(doc, "Price", o, m.at((1, 0.5), (120, 60), (-52, 0), (1, 0.5)), "0", 32, m.WHITE, m.RIGHT,
                      rich=False)
    return o, doc.comp(o, "BuyButton", {"PurchaseText": word["id"], "PriceText": price["id"], "MoneyImage": money["id"],
                                     "Button": btn["id"], "NotEnoughCurrencyPriceColorSO": "settings/cars/PriceShort"})


def camera(doc, name, parent, position, target, priority):
    cam = doc.obj(name, parent)
    cam["position"] = position
    doc.comp(cam, "VirtualCamera", {"priority": priority, "lookAt": target["id"],
                                    "aim": {"horizontalDamping": 0, "verticalDamping": 0},
                                    "lens": {"fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 200}})
    return cam


def car_lift(m, car):
    """How far the garage lifts the car's body so its lowest tyre touches the floor: the depth of the
    tyres' lowest point under the car's origin, as the template places wheel, tyre and radius."""
    with open(os.path.join(m.ROOT, "templates", "cars", car + ".json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    by_id = {o["id"]: o for o in objects}
    for o in objects:
        for c in o.get("components", []):
            if c["type"] != "CarBodyModel":
                continue
            fields = c.get("fields", {})
            tyres, radii = fields.get("Tyres", []), fields.get("TyreRadii", [0.5])
            lowest = 0.0
            for i, tyre_id in enumerate(tyres):
                tyre = by_id.get(tyre_id)
                if not tyre:
                    continue
                wheel = by_id.get(tyre.get("parent"), {})
                y = wheel.get("position", [0, 0, 0])[1] + tyre.get("position", [0, 0, 0])[1]
                lowest = min(lowest, y - radii[min(i, len(radii) - 1)])
            return -lowest
    return 0.0


def add_rigs(m, doc, view_controller, garage_cars, car_values, spot_height=0.0):
    """One rig per garage car under the view controller, in list order."""
    storage = "settings/cars/CarUpgradeStorage"
    for car in garage_cars:
        lo, hi = car_bounds(m, car)
        shots, _, _ = view_shots(lo, hi)
        rig = doc.obj("Rig_" + car, view_controller, active=False)
        # The car stands on its wheels on the spot, its body this far over the garage's floor.
        rig["position"] = [0, round(spot_height + car_lift(m, car), 3), 0]
        info = doc.comp(rig, "CarCustomizationInfo")
        fields = {"car": car_values[car]}
        for field, kind, view_name, label in VIEWS:
            view = doc.obj(view_name + "View", rig, active=False)
            position, look = shots[kind]
            target = doc.obj("Target", view)
            target["position"] = look
            camera(doc, "Camera", view, position, target, VIEW_PRIORITY)
            menu(m, doc, view, kind, label, info, storage)
            fields[field] = view["id"]
        ceremony = doc.obj("UpgradeCeremonyView", rig, active=False)
        track = doc.obj("DollyTrack", ceremony)
        dolly = doc.comp(track, "DollyTrack", {"waypoints": ceremony_path(lo, hi)})
        look = doc.obj("LookAt", ceremony)
        look["position"] = [0, round((lo[1] + hi[1]) / 2, 3), 0]
        cam = camera(doc, "Camera", ceremony, ceremony_path(lo, hi)[0], look, CEREMONY_PRIORITY)
        cart = doc.comp(cam, "DollyCart", {"track": dolly["id"]})
        doc.comp(ceremony, "GarageUpgradeCamera", {"carCustomizationInfo": info["id"],
                                                   "secondsUntilCameraPathFinished": 1, "vcam": cart["id"],
                                                   "lookAtTransform": look["id"], "dollyTrack": dolly["id"]})
        fields["upgradeCeremonyCamParent"] = ceremony["id"]
        info["fields"] = fields


def add_customization(m, doc, g, canvas, customize, garage, view_comp, tabs):
    """The customisation buttons (views and done), the part tabs opening the part shop, and the
    part purchase window."""
    by_id = {o["id"]: o for o in doc.objects}
    for field, _, _ in tabs:
        button = [c for c in by_id[g[field]]["components"] if c["type"] == "Button"][0]
        button["fields"]["onClick"].insert(0, {"target": garage["id"], "method": "OpenCustomizationUI"})
    # Beside the part menu along the bottom, clear of the stats, Play and the tabs.
    m.button(doc, "BtnPrevView", customize, m.at((0.5, 0), (110, 160), (-540, 170), (0.5, 0)), "<<", m.BLUE,
             view_comp, "SwitchToPreviousCustomizationView", size=56)
    m.button(doc, "BtnNextView", customize, m.at((0.5, 0), (110, 160), (540, 170), (0.5, 0)), ">>", m.BLUE,
             view_comp, "SwitchToNextCustomizationView", size=56)
    done, _ = m.button(doc, "BtnCustomizeDone", customize, m.at((0, 0), (220, 100), (280, 50), (0, 0)), "完成",
                       m.ORANGE, view_comp, "OnCustomizeExit", size=44)
    [c for c in done["components"] if c["type"] == "Button"][0]["fields"]["onClick"].append(
        {"target": garage["id"], "method": "OpenCarSelectionUI"})

    window = doc.obj("ConfirmPurchasePart", canvas, m.stretch(), active=False)
    m.image(doc, "Mask", window, m.stretch(), [0, 0, 0, 0.6], raycast=True)
    box, _ = m.image(doc, "Content", window, m.at((0.5, 0.5), (1000, 560), (0, 0)), m.PANEL, raycast=True)
    _, icon = m.image(doc, "HeaderIcon", box, m.at((0.5, 1), (70, 70), (-380, -30), (0.5, 1)), m.GOLD)
    _, head = m.text(doc, "Header", box, m.at((0.5, 1), (700, 80), (0, -24), (0.5, 1)), "", 56, m.GOLD)
    _, subtitle = m.text(doc, "Subtitle", box, m.at((0.5, 1), (900, 50), (0, -110), (0.5, 1)), "", 34, m.WHITE)
    _, body = m.text(doc, "Body", box, m.at((0.5, 0.5), (900, 160), (0, 20)), "", 38, m.WHITE)
    buy, _ = buy_button(m, doc, box, "BtnConfirmPartPurchase", m.at((0.5, 0), (320, 100), (170, 40), (0.5, 0)))
    cancel, _ = m.button(doc, "BtnCancelPartPurchase", box, m.at((0.5, 0), (260, 100), (-170, 40), (0.5, 0)), "取消",
                         m.BLUE, window, "SetActive", arg=False, size=40)
    win = doc.comp(window, "UiWindow", {"headerIcon": icon["id"], "headerText": head["id"],
                                        "subTitleText": subtitle["id"], "defaultTextBody": body["id"],
                                        "buyButton": buy["id"]})
    del cancel
    g["ConfirmPurchasePartDialog"] = window["id"]
    g["confirmCarPartPurchaseUiWindow"] = win["id"]


def add_upgrade(m, doc, g, canvas, sub, garage):
    """The upgrade button with its badge's owner, the upgrade window (advert, advert series, coin
    and gem prices), its banner and sparkle, the older upgrade spotlight, the preview tool, the
    test-drive button and the spotlight panel."""
    by_id = {o["id"]: o for o in doc.objects}
    holder = by_id[g["UpgradeButtonParent"]]
    holder["components"][0]["fields"] = m.at((0, 1), (250, 76), (360, -m.TOP_H - 137), (0, 1))
    up, _ = m.button(doc, "BtnUpgrade", holder, m.stretch(), "升级", m.GREEN, garage, "OnUpgradeButtonPressed",
                     size=38)
    g["garageUpgradeUI"] = doc.comp(holder, "GarageUpgradeUI", {"carUpgradeStorage": "settings/cars/CarUpgradeStorage",
                                                                "upgradeButton": up["id"]})["id"]
    g["m_rtUpgradeButton"] = m.rt(up)

    window = doc.obj("UpgradeWindow", canvas, m.stretch(), active=False)
    box, _ = m.image(doc, "Content", window, m.at((1, 0.5), (760, 720), (-40, 0), (1, 0.5)), m.PANEL, raycast=True)
    _, icon = m.image(doc, "HeaderIcon", box, m.at((0, 1), (70, 70), (30, -24), (0, 1)), m.GREEN)
    _, head = m.text(doc, "Header", box, m.at((0.5, 1), (560, 80), (0, -20), (0.5, 1)), "", 56, m.GOLD)
    _, subtitle = m.text(doc, "Subtitle", box, m.at((0.5, 1), (560, 56), (0, -100), (0.5, 1)), "", 40, m.WHITE,
                         rich=False)
    _, body = m.text(doc, "Body", box, m.at((0.5, 1), (680, 200), (0, -170), (0.5, 1)), "", 34, m.WHITE)
    gem, _ = buy_button(m, doc, box, "BtnUpgradeGems", m.at((0.5, 0), (300, 96), (-165, 36), (0.5, 0)), m.BLUE)
    coin, _ = buy_button(m, doc, box, "BtnUpgradeCoins", m.at((0.5, 0), (300, 96), (165, 36), (0.5, 0)))
    advert = doc.obj("BtnUpgradeAdvert", box, m.at((0.5, 0), (400, 96), (0, 150), (0.5, 0)))
    advert_img = doc.comp(advert, "Image", {"color": m.ORANGE})
    advert_btn = doc.comp(advert, "Button", {"targetGraphic": advert_img["id"]})
    flag, _ = m.image(doc, "VideoFlag", advert, m.at((0, 0.5), (56, 40), (24, 0), (0, 0.5)), m.WHITE)
    label, _ = m.text(doc, "Label", advert, m.at((0, 0.5), (240, 70), (150, 0), (0, 0.5)), "免费升级", 36, m.WHITE)
    doc.comp(advert, "TutorialUpgradeComp", {"m_rtText": m.rt(label), "m_ObjVideoFlag": flag["id"]})
    g["m_rtUpgradeButton2"] = m.rt(advert)

    series = doc.obj("AdvertSeries", box, m.at((0.5, 0), (680, 130), (0, 150), (0.5, 0)), active=False)
    _, title = m.text(doc, "Title", series, m.at((0, 1), (260, 50), (0, 0), (0, 1)), "", 32, m.GOLD, m.LEFT,
                      rich=False)
    sections = []
    for i in range(6):
        section = doc.obj("Section%d" % i, series, m.at((0, 0), (50, 24), (i * 56, 8), (0, 0)))
        off, _ = m.image(doc, "Disabled", section, m.stretch(), "#3A4A66")
        paid, _ = m.image(doc, "PaidFor", section, m.stretch(), m.GREEN, active=False)
        on, _ = m.image(doc, "Active", section, m.stretch(), m.GOLD, active=False)
        sections.append(doc.comp(section, "PartialUpgradeSection", {"disabledParent": off["id"],
                                                                    "paidForParent": paid["id"],
                                                                    "activeParent": on["id"]})["id"])
    # The one-button-per-advert layout: kept hidden, the series draws its sections.
    row = doc.obj("SeriesButtons", series, m.at((0, 0), (336, 60), (0, 40), (0, 0)), active=False)
    buttons = []
    for i in range(6):
        b = doc.obj("SeriesButton%d" % i, row, m.at((0, 0), (50, 50), (i * 56, 0), (0, 0)))
        off, _ = m.image(doc, "Disabled", b, m.stretch(), "#3A4A66")
        paid, _ = m.image(doc, "PaidFor", b, m.stretch(), m.GREEN, active=False)
        on = doc.obj("Active", b, m.stretch(), active=False)
        on_img = doc.comp(on, "Image", {"color": m.ORANGE})
        on_btn = doc.comp(on, "Button", {"targetGraphic": on_img["id"]})
        _, label = m.text(doc, "Title", b, m.stretch((4, 4)), "", 18, m.WHITE, rich=False)
        buttons.append(doc.comp(b, "PartialUpgradeButton", {
            "buttonDisabledParent": off["id"], "buttonPaidForParent": paid["id"], "buttonActiveParent": on["id"],
            "activeButtonScript": on_btn["id"], "buttonTitle": label["id"]})["id"])
    watch = doc.obj("BtnWatchSeriesAdvert", series, m.at((1, 0.5), (300, 96), (0, 0), (1, 0.5)))
    watch_img = doc.comp(watch, "Image", {"color": m.ORANGE})
    watch_btn = doc.comp(watch, "Button", {"targetGraphic": watch_img["id"]})
    _, count = m.text(doc, "Progress", watch, m.stretch((16, 8)), "", 36, m.WHITE, rich=False)
    g["partialUpgradeButtonHandler"] = doc.comp(series, "PartialUpgradeButtonHandler", {
        "partialUpgradeButtons": buttons, "partialUpgradeSections": sections, "titleText": title["id"], "buttonTexts": [count["id"]],
        "watchPartialAdButton": watch_btn["id"]})["id"]
    info, _ = m.text(doc, "SeriesInfo", box, m.at((0.5, 0), (680, 40), (0, 290), (0.5, 0)), "看完广告即可升级", 28,
                     m.GREY, active=False)
    g["partialUpgradeInfoObject"] = info["id"]
    m.button(doc, "BtnUpgradeCancel", box, m.at((1, 1), (80, 80), (-16, -16), (1, 1)), "X", m.RED, garage,
             "OnUpgradePreviewCancelPressed", size=44)
    g["buyUpgradeUiWindow"] = doc.comp(window, "UiWindow", {
        "headerIcon": icon["id"], "headerText": head["id"], "subTitleText": subtitle["id"],
        "defaultTextBody": body["id"], "buttonAgree": advert_btn["id"], "buyButton": gem["id"],
        "buyButton_2": coin["id"]})["id"]
    # Adverts never come and go offline; the window redraws its offer if they do.
    doc.comp(window, "UpgradeAdAvailabilityChangeListener")
    g["CarUpgradeParticle"] = "templates/effects/CarUpgradeParticle"

    banner, _ = m.image(doc, "UpgradeBanner", canvas, m.at((0.5, 1), (900, 150), (0, -m.TOP_H - 80), (0.5, 1)),
                        m.NIGHT + "E0", active=False)
    _, btitle = m.text(doc, "Title", banner, m.at((0.5, 1), (860, 60), (0, -10), (0.5, 1)), "", 40, m.GOLD)
    _, bmsg = m.text(doc, "Message", banner, m.at((0.5, 0), (860, 70), (0, 10), (0.5, 0)), "", 48, m.WHITE)
    g["animatedMessageScript_forCarUpgrade"] = doc.comp(banner, "AnimatedMessage",
                                                        {"titleText": btitle["id"], "messageText": bmsg["id"]})["id"]

    # The older spotlight over the upgrade button: a dark veil with the button's shape cut out.
    spotlight = doc.obj("UpgradeSpotlight", canvas, m.stretch())
    veil, _ = m.image(doc, "Veil", spotlight, m.stretch(), [0, 0, 0, 0.55], active=False, raycast=True)
    cut, cut_img = m.image(doc, "CutOut", veil, m.at((0.5, 0.5), (100, 100), (0, 0)), m.GREEN + "60")
    doc.comp(spotlight, "GarageUpgradeTutorial", {"tutorialObject": veil["id"], "rectTransformToCopyFrom": m.rt(up),
                                               "movedAndScaledRectTransform": m.rt(cut), "cutOutImage": cut_img["id"]})
    # The upgrade-table preview tool and the advert-unlock counts: the garage hides the tool when it first runs.
    creator = doc.obj("CarUpgradeCreator", canvas, m.stretch())
    doc.comp(creator, "CarUpgradeCreator")
    preview = doc.obj("PreviewRow", creator, m.at((0.5, 0.5), (600, 80), (0, 0)), active=False)
    doc.comp(preview, "CarUpgradePreviewUI")
    skin = doc.obj("SkinButton", preview, m.at((0, 0.5), (80, 80), (0, 0), (0, 0.5)))
    doc.comp(skin, "CarUpgradeSkinSelectionButton")
    g["CarUpgradeCreator"] = creator["id"]
    doc.comp(doc.obj("WatchAdsForCar", sub), "WatchMultipleAdsToGetPrize")

    drive, _ = m.button(doc, "BtnTestDrive", sub, m.at((1, 0), (340, 100), (-40, 560), (1, 0)), "试驾", m.BLUE,
                        garage, "OnTestDriveButtonPressed", active=False, size=44)
    g["TestDriveButton"] = drive["id"]
    spot, _ = m.image(doc, "TestDriveSpotLight", sub, m.at((0.5, 1), (520, 150), (0, -m.TOP_H - 80), (0.5, 1)),
                      "#1E3A66E0", active=False)
    m.text(doc, "Title", spot, m.at((0, 1), (300, 44), (16, -8), (0, 1)), "今日试驾", 30, m.GOLD, m.LEFT)
    _, car_img = m.image(doc, "CarImage", spot, m.at((0, 0), (150, 96), (16, 10), (0, 0)), "#FFFFFF30")
    _, car_name = m.text(doc, "CarName", spot, m.at((0, 0), (200, 60), (176, 30), (0, 0)), "", 34, m.WHITE, m.LEFT,
                         rich=False)
    look = doc.obj("BtnSpotLightCar", spot, m.at((1, 0), (130, 70), (-14, 14), (1, 0)))
    look_img = doc.comp(look, "Image", {"color": m.ORANGE})
    look_btn = doc.comp(look, "Button", {"targetGraphic": look_img["id"]})
    m.text(doc, "Text", look, m.stretch((8, 4)), "看看", 32)
    g["testDriveSpotLightUIScript"] = doc.comp(spot, "TestDriveSpotLightUI", {
        "CarImage": car_img["id"], "CarNameText": car_name["id"], "Button": look_btn["id"],
        "CarUiIconHandlerSO": "settings/cars/CarIcons"})["id"]
    del watch_btn
