"""Each level theme's air, light and sky: read by make_levels.py (the level's
atmosphere and backdrop objects) and make_sky.py (the backdrop pictures).

Colours are "#RRGGBB". `fog` is (colour, start, end) of the linear fog; the
sky picture's horizon takes the fog colour so that far scenery melts into it.
`fov` is the chase camera's (min, max, km/h at max). `sun` is (colour,
intensity, pitch, yaw); `ambient` the sky, horizon and ground colours.
`sky` is (zenith, horizon) and `land` names the silhouette drawn at the
horizon with its far and near colours; `clouds` counts the cloud banks (26 unless given).
"""

THEMES = {
    0: {"name": "Arizona", "fog": ("#E9CDA2", 90, 620), "fov": (40, 60, 100),
        "sun": ("#FFE2B8", 1.0, 42, -35), "ambient": ("#6E7C92", "#8A7460", "#4A3A2C"),
        "sky": ("#3478E4", "#F1D6AA"), "land": ("mesas", "#C47A4E", "#9A5436"), "clouds": 0},
    1: {"name": "Port", "fog": ("#C9DCE6", 70, 520), "fov": (40, 60, 100),
        "sun": ("#FFF4E0", 0.9, 50, -20), "ambient": ("#6A7A8E", "#66707A", "#3A4048"),
        "sky": ("#4D84C4", "#D3E3EC"), "land": ("port", "#7C8896", "#56606C")},
    2: {"name": "LA", "fog": ("#F2C79A", 90, 600), "fov": (40, 62, 110),
        "sun": ("#FFD2A0", 1.05, 28, -50), "ambient": ("#7A6E8E", "#8E7262", "#45383A"),
        "sky": ("#3F62B4", "#F6C890"), "land": ("skyline_low", "#8C6E80", "#5E4A5E")},
    3: {"name": "City", "fog": ("#D0D6DD", 60, 480), "fov": (38, 58, 100),
        "sun": ("#F4F2EC", 0.85, 55, -25), "ambient": ("#667384", "#6A6C70", "#3C3E42"),
        "sky": ("#5B7EA8", "#D8DDE2"), "land": ("skyline", "#8490A0", "#4E5868")},
    4: {"name": "Arizona_Road", "fog": ("#EED8B2", 100, 650), "fov": (40, 62, 110),
        "sun": ("#FFE6C0", 1.05, 38, -30), "ambient": ("#708098", "#8C7864", "#4C3C2E"),
        "sky": ("#4788D6", "#F0DAB2"), "land": ("buttes", "#B86E46", "#8E4E34")},
    5: {"name": "Beach", "fog": ("#D6EEF6", 90, 640), "fov": (40, 60, 100),
        "sun": ("#FFF6E4", 1.1, 60, -15), "ambient": ("#7890A8", "#8A8C84", "#5A5446"),
        "sky": ("#3A98DE", "#DCF0F6"), "land": ("dunes", "#E0CC98", "#C8B07A")},
    6: {"name": "Industrial", "fog": ("#BDB6A6", 50, 420), "fov": (40, 60, 100),
        "sun": ("#F0E2C8", 0.8, 46, -40), "ambient": ("#6C6E72", "#6E665A", "#3A3630"),
        "sky": ("#6C7880", "#C6BFAE"), "land": ("factory", "#7A746C", "#4C4640")},
    7: {"name": "Rocky_Mountains", "fog": ("#CFE2F0", 110, 700), "fov": (40, 60, 100),
        "sun": ("#F8F6F0", 1.0, 48, -20), "ambient": ("#6E84A0", "#6E7A80", "#3E4440"),
        "sky": ("#3470C4", "#CFE3F2"), "land": ("peaks", "#8494A8", "#5C6A7C")},
    8: {"name": "Ancient_Ruins", "fog": ("#E8DCBA", 80, 560), "fov": (40, 60, 100),
        "sun": ("#FFEACC", 0.95, 40, -45), "ambient": ("#74808E", "#8A7C64", "#4A4032"),
        "sky": ("#5A8EC6", "#EADDBA"), "land": ("ruins", "#B0A080", "#8A7858")},
    9: {"name": "SkyFleet", "fog": ("#C4DCF6", 120, 800), "fov": (44, 66, 120),
        "sun": ("#FFFFFF", 1.15, 35, -30), "ambient": ("#8AA4C8", "#A0AEC0", "#C8D0DC"),
        "sky": ("#1C58B6", "#C0DAF6"), "land": ("clouds", "#F2F6FC", "#DCE6F2")},
    10: {"name": "Ocean", "fog": ("#C8E6F2", 100, 700), "fov": (40, 60, 100),
         "sun": ("#FFF8EC", 1.05, 52, -25), "ambient": ("#7090B0", "#6E8A96", "#30505E"),
         "sky": ("#2C84CE", "#CAE8F4"), "land": ("islands", "#6A9AA8", "#3E6E7E")},
    11: {"name": "Spanish_Town", "fog": ("#F0DEBC", 80, 560), "fov": (40, 60, 100),
         "sun": ("#FFE4BC", 1.0, 36, -40), "ambient": ("#748098", "#947A62", "#4E3E32"),
         "sky": ("#4888D4", "#F2E0BE"), "land": ("town", "#C88E66", "#A0663E")},
    12: {"name": "Spanish_Countryside", "fog": ("#E4EACA", 100, 660), "fov": (40, 60, 100),
         "sun": ("#FFF0D0", 1.0, 44, -30), "ambient": ("#74889E", "#7E8464", "#3E4430"),
         "sky": ("#4C92D6", "#E6ECCA"), "land": ("fields", "#8EA65A", "#6A823E")},
}

# The night look of the levels that drive into the night.
NIGHT = {"sky": ("#060A1C", "#24304E"), "land": "#0C1020"}
# Themes whose levels drive into the night.
NIGHT_THEMES = {12}

# Backdrop placement: a dome around the car, its pictures repeated around it,
# on the game's backdrop layer (core/GameLayers.h).
BACKDROP_LAYER = 25
SKY_RADIUS = 900.0
SKY_REPEAT = 2
# The silhouettes' parallax layer: a long strip in front of the dome that
# follows the car at half its speed.
LAYER_Z = 260.0
LAYER_WIDTH = 5000.0
LAYER_HEIGHT = 90.0
LAYER_REPEAT = 6
LAYER_SPEED = 0.5
