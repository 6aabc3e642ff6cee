"""Body sheets, their pictures and the animator controllers shared by every
body of one rig kind and attack type (recipes/characters.json)."""
import copy

import figures
from pack import Sheet
from raster import Image

PICTURES = "Sprites/Pictures/"


def looks(recipe):
    by_name = {}
    out = []
    for fig in recipe["figures"]:
        look = copy.deepcopy(by_name[fig["like"]]["look"]) if "like" in fig else {}
        look.update(copy.deepcopy(fig.get("look", {})))
        entry = dict(fig, look=look)
        by_name[fig["name"]] = entry
        out.append(entry)
    return out


def controller(path, c):
    """States Idle, Run, Attack, Hit, Dead. Dead is reached from any state and has
    no way out; Attack and Hit only start from a living state."""
    trig = lambda name: [{"parameter": name, "mode": "If"}]
    living = ["Idle", "Run"]
    transitions = [{"from": "*", "to": "Dead", "conditions": trig("Dead"), "canTransitionToSelf": False}]
    for s in living + ["Hit"]:
        transitions.append({"from": s, "to": "Attack", "conditions": trig("Attack")})
    for s in living + ["Attack", "Hit"]:
        transitions.append({"from": s, "to": "Hit", "conditions": trig("Hit")})
    transitions += [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.01}]},
        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.01}]},
        {"from": "Attack", "to": "Idle", "exitTime": 1},
        {"from": "Hit", "to": "Idle", "exitTime": 1},
    ]
    return {
        "sheet": c["sheet"],
        "fps": c.get("idleFps", 3),
        "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Attack", "type": "trigger"},
                       {"name": "Hit", "type": "trigger"}, {"name": "Dead", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "frames": ["Idle_0", "Idle_1"]},
            {"name": "Run", "fps": c.get("runFps", 10), "frames": ["Run_0", "Run_1", "Run_2", "Run_3"]},
            {"name": "Attack", "loop": False, "duration": c["attack"], "frames": ["Attack_0", "Attack_1", "Attack_2"]},
            {"name": "Hit", "loop": False, "duration": c.get("hit", 0.25), "frames": ["Hit_0"]},
            {"name": "Dead", "loop": False, "duration": c.get("dead", 0.5), "frames": ["Dead_0", "Dead_1"]},
        ],
        "transitions": transitions,
    }


def walker_controller(c):
    """Idle and walk in four directions, chosen by "orientation" (0 up, 2 left,
    4 down, 6 right) and whether "speed" (distance moved in a physics step) is
    above nothing."""
    states, transitions = [], []
    moving = c.get("moving", 0.0001)
    for code, d in ((0, "Up"), (2, "Left"), (4, "Down"), (6, "Right")):
        states.append({"name": "Idle_" + d, "frames": [d + "_0"]})
        states.append({"name": "Walk_" + d, "fps": c.get("fps", 8), "frames": ["%s_%d" % (d, i) for i in range(4)]})
        face = {"parameter": "orientation", "mode": "Equals", "threshold": code}
        transitions.append({"from": "*", "to": "Walk_" + d, "canTransitionToSelf": False,
                            "conditions": [face, {"parameter": "speed", "mode": "Greater", "threshold": moving}]})
        transitions.append({"from": "*", "to": "Idle_" + d, "canTransitionToSelf": False,
                            "conditions": [face, {"parameter": "speed", "mode": "Less", "threshold": moving}]})
    return {"sheet": c["sheet"], "fps": 4,
            "parameters": [{"name": "speed", "type": "float", "default": 0},
                           {"name": "orientation", "type": "int", "default": 4}],
            "defaultState": "Idle_Down", "states": states, "transitions": transitions}


def picture(frame):
    """The idle frame on a square canvas, feet on the bottom edge."""
    b = frame.bounds()
    w, h = b[2] - b[0], b[3] - b[1]
    side = max(w, h, 24)
    side += side % 2
    img = Image(side, side)
    img.blit(frame.crop(b[0], b[1], w, h), (side - w) // 2, side - h)
    return img


def build(out, recipe):
    figs = looks(recipe)
    pictures = {}   # one sheet per folder of the paths the game loads, sprites named like loose files
    for fig in figs:
        if fig["controller"] not in recipe["controllers"]:
            raise ValueError("%s: no controller %s" % (fig["name"], fig["controller"]))
        frames, pivot = figures.draw(fig["look"], fig.get("recolour"))
        sheet = Sheet(fig["sheet"], frames[0].w * 6)
        for name, img in zip(figures.FRAMES, frames):
            sheet.add(name, img, pivot=pivot)
        out.add_sheet(sheet)
        for path in fig.get("pictures", []):
            folder, name = path[len("Sprites/"):].rsplit("/", 1)
            sheet = pictures.setdefault(folder, Sheet(PICTURES + folder, 256))
            sheet.add(name, picture(frames[0]), alias=path)
    for folder in sorted(pictures):
        out.add_sheet(pictures[folder])
    by_name = {f["name"]: f for f in figs}
    for path, w in sorted(recipe.get("walkers", {}).items()):
        frames, pivot = figures.draw_walker(by_name[w["like"]]["look"] if "like" in w else w["look"])
        sheet = Sheet(path, frames[0][1].w * 4)
        for name, img in frames:
            sheet.add(name, img, pivot=pivot)
        out.add_sheet(sheet)
    for path, c in sorted(recipe.get("walkerControllers", {}).items()):
        out.add_json(path + ".controller.json", walker_controller(c))
    for path, c in sorted(recipe["controllers"].items()):
        if c["sheet"] not in out.sheets:
            raise ValueError("%s: no body sheet %s" % (path, c["sheet"]))
        out.add_json(path + ".controller.json", controller(path, c))
    return figs
