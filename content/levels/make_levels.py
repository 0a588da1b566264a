#!/usr/bin/env python3
"""Writes the level templates level01.json .. level12.json next to this script, and the stand-alone
item, judge and coin burst templates of content/runner/ (used by the levels, tests and benchmarks).

    python3 content/levels/make_levels.py

Every level is a runway along +z: fabric pieces in lanes, obstacles, two or three clothing gates,
two pairs of pattern gates (the gate object's name is its pattern key), the finish line and the
judges on the catwalk behind it, with a start and a win viewpoint. Difficulty rises with the level:
a faster runner, fewer spare pieces, more obstacles and more lane changes.

The stack trails behind its head (the spool): the head meets pieces, gates and obstacles first and
new pieces join at the tail. While the pieces are still fabric they sit close together; from the
first clothing gate on they keep 3 units apart, and the whole stack swings across behind the head,
so an obstacle must be behind the tail before the head changes lanes for the next one.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from pngwrite import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(os.path.dirname(HERE), "runner")

LANES = {"L": -2.2, "C": 0.0, "R": 2.2}
TRACK_HALF = 4.0
PATTERNS = [("Plain", "plain"), ("PinkStripes", "pink_stripes"), ("BlueDots", "blue_dots"),
            ("MintCheck", "mint_check"), ("GoldSilk", "gold_silk"), ("VioletStripes", "violet_stripes")]
GATE_PATTERNS = [p for p, _ in PATTERNS[1:]]
FABRIC_GAP = 1.3    # stage-0 gap between stacked pieces
FOLLOW = 20.0       # follow rate of a stacked piece: each one lags the one behind by 1/FOLLOW s
DRESS_GAP = 3.0     # gap once a piece has passed a clothing gate
# Steering. Each physics step slides the head by STEER_SPEED units per reference pixel (1080 wide)
# the finger moved since the step before, so the head goes as far as the finger and stops with it.
# 0.01 units a pixel: the band (2 x BAND_HALF = 5.2 units) is 520 pixels, about half the screen's
# width. One step slides by STEER_CLAMP pixels at most (a faster flick is slid over the next steps).
STEER_SPEED = 0.01
STEER_CLAMP = 60
BAND_HALF = 2.6     # the head's sideways band: the side lanes' pieces and a little more
JUDGE_SCALE = 1.15  # a little taller than the dresses of the stack
JUDGE_REACH = 3.0   # along the catwalk: one side's judges stand 3 apart, so their boxes meet
SKINS = ["skin_light", "skin_tan", "skin_deep"]
HAIRS = ["hair_black", "hair_brown", "hair_blond", "hair_red"]
BIKINIS = ["bikini_coral", "bikini_teal", "bikini_yellow", "bikini_black"]


def mat(name):
    return "runner/materials/" + name


def mesh(name):
    return "runner/meshes/" + name


def r3(v):
    return [round(float(c), 3) for c in v]


def obj(name, position=None, rotation=None, scale=None, tag=None, components=None, children=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh_ref, material, kind="MeshRenderer"):
    return {"type": kind, "mesh": mesh_ref, "material": mat(material)}


def prop(name, mesh_ref, material, position, scale=(1, 1, 1), rotation=None):
    return obj(name, position, rotation, scale, components=[renderer(mesh_ref, material)])


def shadow(diameter, lift=0.03):
    """A soft round shadow on the ground under a figure: one textured quad, drawn before every other
    see-through surface, so all shadows of a frame go in one instanced draw."""
    return obj("Shadow", (0, lift, 0), (90, 0, 0), (diameter, diameter, 1), components=[
        {"type": "MeshRenderer", "mesh": "quad", "material": mat("shadow"), "sortingOrder": -1}])


def shadow_texture(path, size=64):
    """White with a smooth round falloff of alpha: dark in the middle, nothing at the rim."""
    def pixel(x, y):
        r = math.hypot((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
        a = 0.0 if r >= 1 else (1 - r * r) ** 2
        return (255, 255, 255, int(round(255 * a)))
    write_png(path, size, size, pixel)


def trigger_box(center, size, enabled=True):
    c = {"type": "BoxCollider", "isTrigger": True, "center": r3(center), "size": r3(size)}
    if not enabled:
        c["enabled"] = False
    return c


# ---------------------------------------------------------------- figures

def fabric_piece(name, path, runner, stack, position, pattern="Plain"):
    """A piece of fabric with its four clothing stages as child models.

    Its animations ("Piece") pop and spin the piece but never move it: a piece joining the stack
    takes the height of the piece it joins, so a lift in the pick-up wave would be copied up the
    stack, piece after piece."""
    names = [p for p, _ in PATTERNS]
    mats = [mat(m) for _, m in PATTERNS]

    def model(model_name, tag, mesh_ref, kind, pos, scale, field):
        dc = {"type": "DressController", "collectibleBehaviour": path, field: path + "/" + model_name,
              "patternNames": names, "patternMats": mats}
        # Each stage model carries its own shadow: the piece shows one model at a time.
        return obj(model_name, pos, None, scale, tag=tag, components=[renderer(mesh_ref, "plain", kind), dc],
                   children=[shadow(1.7 / scale[0], 0.03 - pos[1])])

    behaviour = {"type": "CollectibleBehaviour", "rootController": runner, "collectiblesParent": stack,
                 "followSpeed": FOLLOW, "joinFactor": FABRIC_GAP, "destroySpeed": 3, "patternName": pattern}
    return obj(name, position, tag="collectible", components=[
        behaviour,
        trigger_box((0, 0.35, 0), (1.0, 0.7, 1.0)),           # as fabric
        trigger_box((0, 0.7, 0), (1.0, 1.4, 0.9), False),     # as a dress
        {"type": "Animator", "controller": "Piece"},
    ], children=[
        model("Cloth", "Fabric", mesh("cloth"), "SkinnedMeshRenderer", (0, 0, 0), (1, 1, 1), "fabricMesh"),
        model("Sewing", "Fabric", mesh("sewing"), "SkinnedMeshRenderer", (0, 0, 0), (1.1, 1, 1.1), "fabricMesh"),
        model("Dress", "Dress", mesh("dress"), "MeshRenderer", (0, 0.05, 0), (1.1, 1.1, 1.1), "dressMesh"),
        model("Gown", "Dress", mesh("gown"), "MeshRenderer", (0, 0.03, 0), (0.9, 0.9, 0.9), "dressMesh"),
    ])


def judge(name, path, runner, position, rotation, rng, speed=2.4, middle=0.0):
    """A judge in her bikini, with the two dresses she can be given hidden on her.

    Her animations move her figure, a child, so that her contact shape stays still while she
    waits (a shape that keeps moving costs the contact pass more)."""
    skin, hair, bikini = rng.choice(SKINS), rng.choice(HAIRS), rng.choice(BIKINIS)
    figure = path + "/Figure"
    girl = {"type": "GirlController", "dressMeshes": [figure + "/Dress", figure + "/Gown"], "bikinies": figure + "/Bikini",
            "speed": speed, "forwardSpeed": 0, "rootController": runner}
    # She faces the oncoming stack; her box reaches from her side of the band past the runway's
    # middle (`middle`: the way to the middle along her local x), so every piece within the band
    # touches a judge on its way. Dressed, she turns to walk down the catwalk.
    return obj(name, position, rotation, tag="girl", components=[
        girl,
        trigger_box((0.25 * middle, 1.0, 0), (4.0, 2.0, JUDGE_REACH)),
    ], children=[
        obj("Figure", scale=(JUDGE_SCALE,) * 3, components=[{"type": "Animator", "controller": "Judge"}], children=[
            prop("Body", mesh("judge"), skin, (0, 0, 0)),
            prop("Hair", mesh("hair"), hair, (0, 0, 0)),
            prop("Bikini", mesh("bikini"), bikini, (0, 0, 0)),
            obj("Dress", (0, 0.56, 0), None, (1.0, 1.0, 1.0), active=False,
                components=[renderer(mesh("dress"), "plain", "SkinnedMeshRenderer")]),
            obj("Gown", (0, 0.08, 0), None, (1.0, 1.0, 1.0), active=False,
                components=[renderer(mesh("gown"), "plain", "SkinnedMeshRenderer")]),
        ]),
        shadow(1.6, 0.02),
    ])


# ---------------------------------------------------------------- track pieces

def clothing_gate(name, z):
    post = lambda n, x: prop(n, "box", "gate_frame", (x, 1.6, 0), (0.35, 3.2, 0.35))
    return obj(name, (0, 0, z), tag="Transformer", components=[
        {"type": "ClothChanger"},
        trigger_box((0, 1.2, 0), (TRACK_HALF * 2, 2.4, 0.6)),
    ], children=[
        post("PostLeft", -TRACK_HALF - 0.2), post("PostRight", TRACK_HALF + 0.2),
        prop("Beam", "box", "gate_frame", (0, 3.3, 0), (TRACK_HALF * 2 + 0.8, 0.4, 0.4)),
        prop("Curtain", "box", "clothing_gate", (0, 1.5, 0), (TRACK_HALF * 2, 3.0, 0.08)),
        prop("NeedleBody", "cylinder", "blade", (0, 4.1, 0), (0.12, 0.55, 0.12), (0, 0, 90)),
        prop("NeedleTip", "cone", "blade", (1.3, 4.1, 0), (0.14, 0.5, 0.14), (0, 0, -90)),
    ])


def pattern_gate(key, material, x0, x1):
    """One half of a pattern pair: the object named after its pattern key."""
    width = x1 - x0
    cx = (x0 + x1) / 2
    return obj(key, (cx, 0, 0), tag="PatternChanger", components=[
        trigger_box((0, 1.2, 0), (width, 2.4, 0.6)),
        {"type": "PatternChanger", "plane": None},
    ], children=[
        prop("Panel", "box", material, (0, 2.6, 0), (width - 0.3, 0.9, 0.12)),
        prop("Curtain", "box", material, (0, 1.0, 0.05), (width - 0.3, 2.0, 0.04)),
        prop("Post", "box", "gate_frame", (width / 2 - 0.1, 1.55, 0), (0.2, 3.1, 0.25)),
    ])


def pattern_pair(name, z, left, right, level_path):
    lk, lm = left
    rk, rm = right
    lg = pattern_gate(lk, lm, -TRACK_HALF, 0)
    rg = pattern_gate(rk, rm, 0, TRACK_HALF)
    for g in (lg, rg):
        g["components"][1]["plane"] = level_path + "/Gates/" + name + "/" + g["name"] + "/Panel"
    return obj(name, (0, 0, z), children=[lg, rg])


def obstacle_group(name, kind, z):
    """Obstacles across the runway; answers the object and the lanes they leave free."""
    parts = []

    def barrier(n, x0, x1):
        w = x1 - x0
        parts.append(obj(n, ((x0 + x1) / 2, 0, 0), tag="Obstacle", components=[
            trigger_box((0, 0.7, 0), (w, 1.4, 0.8)),
        ], children=[
            prop("Block", "box", "obstacle", (0, 0.7, 0), (w, 1.4, 0.8)),
            prop("Cap", "box", "pole", (0, 1.45, 0), (w + 0.1, 0.1, 0.9)),
        ]))

    def blade(n, x):
        parts.append(obj(n, (x, 0, 0), tag="Obstacle", components=[
            trigger_box((0, 0.8, 0), (1.9, 1.6, 0.6)),
        ], children=[
            prop("Stand", "box", "pole", (0, 0.25, 0), (0.5, 0.5, 0.5)),
            obj("Saw", (0, 1.0, 0), (0, 0, 90), (1.8, 0.12, 1.8), components=[
                renderer("cylinder", "blade"), {"type": "SimpleRotator", "speedX": 0, "speedY": 0, "speedZ": 0}]),
        ]))

    if kind == "wall_LC":
        barrier("Wall", -TRACK_HALF, 1.0)
    elif kind == "wall_CR":
        barrier("Wall", -1.0, TRACK_HALF)
    elif kind == "pillar_C":
        barrier("Pillar", -1.0, 1.0)
    elif kind == "sides":
        barrier("WallLeft", -TRACK_HALF, -1.3)
        barrier("WallRight", 1.3, TRACK_HALF)
    elif kind == "blade_L":
        blade("Blade", LANES["L"])
    elif kind == "blade_R":
        blade("Blade", LANES["R"])
    elif kind == "blades_LR":
        blade("BladeLeft", LANES["L"])
        blade("BladeRight", LANES["R"])
    else:
        raise ValueError(kind)
    # Saws spin about their own axis.
    for p in parts:
        for c in p.get("children", []):
            if c["name"] == "Saw":
                c["components"][1]["speedY"] = 360
    return obj(name, (0, 0, z), children=parts)


def finish_line(z):
    return obj("FinishLine", (0, 0, z), tag="FinishLine", components=[
        trigger_box((0, 1.5, 0), (TRACK_HALF * 2 + 1, 3.0, 0.6)),
    ], children=[
        prop("Stripe", "box", "finish", (0, 0.02, 0), (TRACK_HALF * 2, 0.04, 1.6)),
        prop("PostLeft", "box", "gate_frame", (-TRACK_HALF - 0.3, 2.0, 0), (0.4, 4.0, 0.4)),
        prop("PostRight", "box", "gate_frame", (TRACK_HALF + 0.3, 2.0, 0), (0.4, 4.0, 0.4)),
        prop("Banner", "box", "finish", (0, 4.1, 0), (TRACK_HALF * 2 + 1, 0.8, 0.15)),
    ])


STRIP = 96.0
DECOR = {
    "tree": [("strip_crowns", "tree"), ("strip_trunks", "trunk")],
    "hedge": [("strip_hedges", "hedge")],
    "lamp": [("strip_poles", "pole"), ("strip_lights", "lamp")],
    "shop": [("strip_houses", None), ("strip_awnings", "awning")],
}


def scenery(length, theme, rng):
    kids = [
        prop("Ground", "plane", theme["ground"], (0, -0.25, length / 2 - 20), (60 / 10, 1, (length + 120) / 10)),
        prop("Runway", "box", "runway", (0, -0.1, length / 2 - 10), (TRACK_HALF * 2, 0.2, length + 40)),
        prop("EdgeLeft", "box", "runway_edge", (-TRACK_HALF - 0.1, 0, length / 2 - 10), (0.2, 0.12, length + 40)),
        prop("EdgeRight", "box", "runway_edge", (TRACK_HALF + 0.1, 0, length / 2 - 10), (0.2, 0.12, length + 40)),
    ]
    # Side decor in strips of 96 units, a few renderers each; the left side's strips are turned
    # round so their fronts face the runway.
    z = -10.0
    k = 0
    while z < length + 20:
        for side in (-1, 1):
            kind = rng.choice(theme["decor"])
            k += 1
            x = side * (TRACK_HALF + 3.2)
            position = (x, 0, z if side > 0 else z + STRIP)
            rotation = (0, 0 if side > 0 else 180, 0)
            for mesh_name, material in DECOR[kind]:
                material = material or rng.choice(["shop_pink", "shop_blue", "shop_yellow"])
                kids.append(prop("%s%d" % (mesh_name[6:].capitalize(), k), mesh(mesh_name), material, position,
                                 rotation=rotation))
        z += STRIP
    return obj("Scenery", children=kids)


THEMES = [
    {"ground": "ground", "decor": ["tree", "hedge", "lamp"]},
    {"ground": "hedge", "decor": ["shop", "lamp", "tree"]},
    {"ground": "ground", "decor": ["shop", "hedge", "lamp"]},
]

# ---------------------------------------------------------------- level plans
#
# Sections run in order along +z. "items" rows are lane strings ("LC" = a piece in the left and
# the centre lane), 3 units apart. Obstacle kinds: wall_LC, wall_CR (leave one side lane free),
# pillar_C (centre blocked), sides (only the centre free), blade_L, blade_R, blades_LR.

PLANS = [
    dict(speed=9.0, judges=14, gates=2, rows=[
        ("items", "C C C C LC LC"), ("obstacle", "pillar_C"), ("items", "L L L LC C C CR R R R"),
    ], post=["sides"]),
    dict(speed=9.3, judges=15, gates=2, rows=[
        ("items", "C C LC LC C"), ("obstacle", "wall_LC"), ("items", "R R R CR C C"),
        ("obstacle", "pillar_C"), ("items", "L L L LC LC"),
    ], post=["blade_L"]),
    dict(speed=9.6, judges=16, gates=3, rows=[
        ("items", "C C C LC LC"), ("obstacle", "wall_CR"), ("items", "L L L LC C C"),
        ("obstacle", "sides"), ("items", "C C C C LCR"),
    ], post=["blade_R"]),
    dict(speed=9.9, judges=14, gates=2, rows=[
        ("items", "C LC C CR C"), ("obstacle", "pillar_C"), ("items", "L L R R"),
        ("obstacle", "wall_LC"), ("items", "R R CR C C"), ("obstacle", "blade_R"), ("items", "C LC LC"),
    ], post=["sides", "sides"]),
    dict(speed=10.2, judges=15, gates=3, rows=[
        ("items", "C C LC LC"), ("obstacle", "wall_CR"), ("items", "L L LC C"),
        ("obstacle", "blades_LR"), ("items", "C C C C"), ("obstacle", "wall_LC"), ("items", "R R CR CR"),
    ], post=["blade_L"]),
    dict(speed=10.5, judges=16, gates=2, rows=[
        ("items", "C C C LCR"), ("obstacle", "sides"), ("items", "C C C LC"), ("obstacle", "wall_CR"),
        ("items", "L L L LC"), ("obstacle", "pillar_C"), ("items", "L L L LC C"),
    ], post=["blade_R", "sides"]),
    dict(speed=10.8, judges=14, gates=3, rows=[
        ("items", "C LC C CR C"), ("obstacle", "wall_LC"), ("items", "R R R CR"), ("obstacle", "wall_CR"),
        ("items", "L L LC LC"), ("obstacle", "blades_LR"), ("items", "C C C C"),
    ], post=["sides", "blade_L"]),
    dict(speed=11.1, judges=15, gates=2, rows=[
        ("items", "C C LC LC"), ("obstacle", "pillar_C"), ("items", "L LR LR R"), ("obstacle", "wall_CR"),
        ("items", "L L LC C"), ("obstacle", "sides"), ("items", "C C C C"), ("obstacle", "wall_LC"),
        ("items", "R R CR"),
    ], post=["blade_R"]),
    dict(speed=11.4, judges=16, gates=3, rows=[
        ("items", "C C C LCR"), ("obstacle", "blades_LR"), ("items", "C C C C"), ("obstacle", "wall_LC"),
        ("items", "R R CR CR"), ("obstacle", "wall_CR"), ("items", "L L LC LC"), ("obstacle", "pillar_C"),
        ("items", "L L"),
    ], post=["sides", "blade_R"]),
    dict(speed=11.7, judges=14, gates=2, rows=[
        ("items", "C LC LC C"), ("obstacle", "wall_CR"), ("items", "L L L"), ("obstacle", "pillar_C"),
        ("items", "L LR R R"), ("obstacle", "wall_LC"), ("items", "R R CR C"), ("obstacle", "blades_LR"),
        ("items", "C C C C"),
    ], post=["blade_L", "sides"]),
    dict(speed=12.0, judges=15, gates=3, rows=[
        ("items", "C C LCR LC"), ("obstacle", "wall_CR"), ("items", "L L LC"), ("obstacle", "sides"),
        ("items", "C C C"), ("obstacle", "wall_LC"), ("items", "R R CR"), ("obstacle", "wall_CR"),
        ("items", "L L LC C"), ("obstacle", "pillar_C"), ("items", "R R"),
    ], post=["blade_R", "blade_L"]),
    dict(speed=12.3, judges=16, gates=3, rows=[
        ("items", "C C LC LC"), ("obstacle", "wall_LC"), ("items", "R R CR"), ("obstacle", "blades_LR"),
        ("items", "C C C"), ("obstacle", "wall_CR"), ("items", "L L LC"), ("obstacle", "sides"),
        ("items", "C C C"), ("obstacle", "wall_LC"), ("items", "R R CR C"),
    ], post=["sides", "blade_L", "sides"]),
]


def build_level(number, plan):
    rng = random.Random(1000 + number)
    name = "Level%02d" % number
    runner = name + "/Runner"
    stack = runner + "/Stack"
    items, gates, obstacles = [], [], []
    z = 12.0
    stack_len = 0.0   # rough length of the stack so far, for spacing the obstacles
    count = 0
    speed = plan["speed"]
    last_obstacle = -1e9

    def clearance(length, pieces):
        # Distance the head must be past one obstacle before the front of the stack may need
        # another lane: the stack's length plus how far the front runs while it follows the head.
        return length + speed * (pieces / FOLLOW + 0.6) + 10.0

    for kind, layout in plan["rows"]:
        if kind == "items":
            for row in layout.split():
                for lane in row:
                    count += 1
                    n = "Fabric%02d" % count
                    items.append(fabric_piece(n, name + "/Items/" + n, runner, stack,
                                              (LANES[lane], 0, z)))
                    stack_len += FABRIC_GAP
                z += 3.0
            z += 4.0
        else:
            z = max(z + 8.0, last_obstacle + clearance(stack_len, count))
            obstacles.append(obstacle_group("Obstacles%02d" % (len(obstacles) + 1), layout, z))
            last_obstacle = z
            z += 8.0
    dress_len = count * DRESS_GAP
    g1 = z + 14
    pats = GATE_PATTERNS[:]
    rng.shuffle(pats)
    pat_mat = dict(PATTERNS)
    gates.append(clothing_gate("ClothingGate1", g1))
    gates.append(pattern_pair("PatternPair1", g1 + 22, (pats[0], pat_mat[pats[0]]), (pats[1], pat_mat[pats[1]]), name))
    g2 = g1 + 44
    gates.append(clothing_gate("ClothingGate2", g2))
    z = g2 + 18
    for i, kind in enumerate(plan["post"]):
        z += 10.0 if i == 0 else clearance(dress_len, count)
        obstacles.append(obstacle_group("Obstacles%02d" % (len(obstacles) + 1), kind, z))
    z += dress_len + 20.0
    gates.append(pattern_pair("PatternPair2", z, (pats[2], pat_mat[pats[2]]), (pats[3], pat_mat[pats[3]]), name))
    if plan["gates"] >= 3:
        z += 24
        gates.append(clothing_gate("ClothingGate3", z))
    finish = z + 26
    judges = []
    for k in range(plan["judges"]):
        row, side = divmod(k, 2)
        x = -1.45 if side == 0 else 1.45
        jz = finish + 6 + row * 3.0 + (1.5 if side else 0)
        n = "Judge%02d" % (k + 1)
        # Turned half round to face the runner, her local x points to the world's left.
        judges.append(judge(n, name + "/Judges/" + n, runner, (x, 0.25, jz), (0, 180, 0), rng, middle=-1.0 if side == 0 else 1.0))
    last_judge = finish + 6 + ((plan["judges"] - 1) // 2) * 3.0 + 1.5
    length = last_judge + 40
    theme = THEMES[(number - 1) % len(THEMES)]

    catwalk = obj("Catwalk", (0, 0, finish), children=[
        prop("Stage", "box", "catwalk", (0, 0.12, (last_judge - finish) / 2 + 18), (6.4, 0.24, last_judge - finish + 36)),
        prop("EdgeLeft", "box", "catwalk_edge", (-3.25, 0.15, (last_judge - finish) / 2 + 18), (0.12, 0.3, last_judge - finish + 36)),
        prop("EdgeRight", "box", "catwalk_edge", (3.25, 0.15, (last_judge - finish) / 2 + 18), (0.12, 0.3, last_judge - finish + 36)),
    ])

    # The stack parent is turned half round: its +z, along which pieces join, points back down the
    # track, so the stack trails behind the head. The head is turned back within it, so its right
    # is the world's right and a drag to the right moves it to the right.
    head = obj("Head", (0, 0, 0), (0, 180, 0), tag="inStack", components=[
        {"type": "CollectibleBehaviour", "rootController": runner, "collectiblesParent": stack,
         "firstChild": True, "isCollected": True, "patternName": "Plain"},
        trigger_box((0, 0.6, 0), (1.3, 1.2, 1.1)),
    ], children=[
        obj("Spool", (0, 0, 0), None, (0.9, 0.9, 0.9), components=[renderer(mesh("spool"), "spool")], children=[
            prop("Core", "cylinder", "spool_wood", (0, 0.65, 0), (0.75, 0.52, 0.75)),
            shadow(2.3 / 0.9, 0.03 / 0.9),
        ]),
    ])
    runner_obj = obj("Runner", (0, 0, 0), components=[
        {"type": "RootController", "rootObject": stack + "/Head", "forwardSpeed": plan["speed"],
         "horizontalSpeed": STEER_SPEED, "xOffset": BAND_HALF, "inputClampValue": STEER_CLAMP,
         "finishController": name + "/FinishController"},
        {"type": "Rigidbody", "isKinematic": True},
    ], children=[
        obj("Stack", (0, 0, 0), (0, 180, 0), components=[{"type": "CollectedObjectsParent", "animWaitTime": 0.03}], children=[head]),
        obj("CameraTarget", (0, 0, 0)),
    ])
    rig = obj("CameraRig", (0, 0, 0), components=[
        {"type": "CameraBehaviour", "rootController": runner, "target": runner + "/CameraTarget",
         "target2": name + "/WinPoint", "rotSpeed": 2},
    ], children=[
        obj("Main Camera", (0, 17, -20), (37, 0, 0), tag="MainCamera", components=[
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 400, "backgroundColor": "#BFE6FF"},
            {"type": "CameraController", "target": None},
        ]),
    ])
    # Running view: the head a little below the middle, the track ahead and the first pieces of the
    # stack trailing behind it. The main camera flies here at the start and keeps the offset.
    start_cam = obj("StartCam", (0, 14, -16), (34, 0, 0), components=[
        {"type": "Camera", "enabled": False, "fieldOfView": 60, "farClipPlane": 400}])
    # After a success the rig stands at WinPoint (the running view then shows the judges' line from
    # just before the finish) and the camera settles lower and closer, still facing down the
    # catwalk: no turn through the scenery, the judges and their walk in frame.
    win_cam = obj("WinCam", (0, 8.5, finish + 5), (31, 0, 0), components=[
        {"type": "Camera", "enabled": False, "fieldOfView": 55, "farClipPlane": 400}])
    win_point = obj("WinPoint", (0, 0, finish + 13))

    level = obj(name, components=[
        {"type": "LevelScreen", "startCam": name + "/StartCam", "winCam": name + "/WinCam",
         "requiredScores": 1, "health": 3, "coins": 0},
    ], children=[
        scenery(length, theme, rng),
        runner_obj, rig, start_cam, win_cam, win_point,
        obj("Items", children=items),
        obj("Gates", children=gates),
        obj("Obstacles", children=obstacles),
        finish_line(finish),
        catwalk,
        obj("Judges", children=judges),
        obj("FinishController", components=[
            {"type": "FinishController", "collectibleParent": stack, "GirlsParent": name + "/Judges", "rootController": runner}]),
    ])
    return level, dict(items=count, finish=finish, judges=plan["judges"], length=length)


# ---------------------------------------------------------------- coins on the track
#
# Rows of coins along the lanes, between the fabric pieces of a lane, so a runner that gathers a
# lane's pieces also takes its coins; later levels fill more of the gaps. The head of the stack is
# on the player layer and collects them; each coin shrinks on its way to a point above the runner
# and bursts there.

PLAYER_LAYER = 10
ENEMY_LAYER = 11
COIN_DURATION = 0.4


def coin_share(number):
    """Share of the gaps between two pieces of one lane that hold a coin."""
    return min(1.0, 0.35 + 0.06 * number)


def coin(name, position, target):
    return obj(name, position, (90, 0, 0), (0.7, 0.08, 0.7), tag="Coin", components=[
        renderer("cylinder", "coin"),
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0], "size": [1.4, 8.0, 1.4]},
        {"type": "Coin3D", "coinValue": 1, "playerCollisionMask": 1 << PLAYER_LAYER,
         "enemyCollisionMask": 1 << ENEMY_LAYER, "targetObject": target, "duration": COIN_DURATION,
         "endParticle": {"template": "runner/coin_burst"}},
        {"type": "SimpleRotator", "speedX": 0, "speedY": 0, "speedZ": 180},
    ])


def child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def add_coins(level, number):
    """Adds the coin rows, the coins' target above the runner, and puts the head on the player layer."""
    name = level["name"]
    rng = random.Random(5000 + number)
    runner = child(level, "Runner")
    head = child(child(runner, "Stack"), "Head")
    head["layer"] = PLAYER_LAYER
    runner["children"].append(obj("CoinTarget", (0, 3.2, 1.5)))
    target = name + "/Runner/CoinTarget"
    pieces = sorted((p["position"][0], p["position"][2]) for p in child(level, "Items")["children"])
    coins = []
    for (x0, z0), (x1, z1) in zip(pieces, pieces[1:]):
        if x0 == x1 and 0 < z1 - z0 <= 3.01 and rng.random() < coin_share(number):
            coins.append(coin("Coin%02d" % (len(coins) + 1), (x0, 0.8, (z0 + z1) / 2), target))
    level["children"].append(obj("Coins", children=coins))
    return len(coins)


def coin_burst():
    """The burst a coin leaves at its target: sparks and a golden flash that swells and vanishes."""
    return obj("CoinBurst", components=[
        {"type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": True,
         "startLifetime": [0.2, 0.4], "startSpeed": [2, 4], "startSize": [0.1, 0.2], "startColor": "#FFD54A",
         "rateOverTime": 0, "bursts": [{"time": 0, "count": 12}], "shape": "Sphere", "radius": 0.2},
        {"type": "ParticleRenderer"},
    ], children=[
        obj("Flash", scale=(0.5, 0.5, 0.5), components=[
            renderer("sphere", "coin"), {"type": "Animator", "controller": "CoinBurst"}]),
    ])


def write(path, root):
    with open(path, "w") as out:
        out.write('{"objects": [\n')
        out.write(json.dumps(root, separators=(",", ":")))
        out.write("\n]}\n")


def main():
    for i, plan in enumerate(PLANS, start=1):
        level, info = build_level(i, plan)
        coins = add_coins(level, i)
        write(os.path.join(HERE, "level%02d.json" % i), level)
        print("level%02d: %d pieces, %d coins, finish at %.0f, %d judges" % (i, info["items"], coins, info["finish"], info["judges"]))
    # Stand-alone templates: references point inside themselves; code sets the runner.
    rng = random.Random(7)
    piece = fabric_piece("Fabric", "Fabric", None, None, (0, 0, 0))
    write(os.path.join(RUNNER, "fabric.json"), piece)
    write(os.path.join(RUNNER, "judge.json"), judge("Judge", "Judge", None, (0, 0, 0), (0, 0, 0), rng))
    write(os.path.join(RUNNER, "coin_burst.json"), coin_burst())
    os.makedirs(os.path.join(RUNNER, "textures"), exist_ok=True)
    shadow_texture(os.path.join(RUNNER, "textures", "shadow.png"))


if __name__ == "__main__":
    main()
