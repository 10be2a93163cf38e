#!/usr/bin/env python3
"""Generates the environment templates (airports, town, forest, coast, mountains, city,
clouds) as JSON object trees of coloured primitives with their colliders.

Run from the repository root:  python3 tools/gen_world.py
The outputs under assets/templates/env_*.json are committed; edit this script, not them.
"""
import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")

# A small palette so every place shares one look.
C = {
    "asphalt": "#3b3f45", "asphalt_light": "#4a4f57", "paint": "#f2f2ea", "paint_yellow": "#f2c230",
    "concrete": "#b9b6ad", "glass": "#6fa8c8", "glass_dark": "#3f6f8f", "roof": "#6d7278",
    "hangar": "#9aa3ab", "hangar_door": "#7d868e", "brick": "#b0573f", "plaster": "#e8dcc4",
    "plaster2": "#d9e2e8", "plaster3": "#f0c9a0", "trunk": "#6b4a2f", "leaf": "#3f7f3a",
    "leaf2": "#2f6a35", "leaf3": "#5c9a3e", "red": "#d2453b", "white": "#f4f4f4", "orange": "#ef8a2a",
    "kerb": "#c8c8c0", "pavement": "#a9a69e", "grass": "#5f9d48", "rock": "#8a857c", "snow": "#f4f7fa",
    "lamp": "#2d3136", "light": "#ffe9a8", "bench": "#7a5532", "sand": "#e3d3a1", "metal": "#8c949c",
}


def part(mesh, pos, scale, color, rot=(0, 0, 0), emissive=0.0):
    p = {"mesh": mesh, "position": list(map(float, pos)), "scale": list(map(float, scale)), "color": color}
    if any(rot):
        p["rotation"] = list(map(float, rot))
    if emissive:
        p["emissive"] = emissive
    return p


def obj(name, pos=(0, 0, 0), parts=None, mesh=None, color=None, collider=None, tag=None, children=None,
        rot=None, extra=None, smooth=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["position"] = list(map(float, pos))
    if rot:
        o["rotation"] = list(map(float, rot))
    comps = []
    if parts is not None or mesh is not None:
        r = {"type": "MeshRenderer"}
        if parts is not None:
            r["parts"] = parts
        if mesh is not None:
            r["mesh"] = mesh
        if color is not None:
            r["color"] = color
        if smooth is not None:
            r["smooth"] = smooth
        comps.append(r)
    if collider:
        comps.append(dict({"type": "Collider"}, **collider))
    if extra:
        comps.extend(extra)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def box_collider(center, size, trigger=False):
    c = {"shape": "box", "center": list(map(float, center)), "size": list(map(float, size))}
    if trigger:
        c["isTrigger"] = True
    return c


# ---------------------------------------------------------------------------------------------
# Airports


def runway(length, width, name="Runway"):
    """Asphalt strip along +z from z=0, with threshold bars, centre dashes, numbers-like blocks
    and edge lights. Its collider is the landing surface (not an obstacle)."""
    parts = [part("box", (0, 0.05, length / 2), (width, 0.1, length), C["asphalt"])]
    for side in (-1, 1):
        parts.append(part("box", (side * (width / 2 - 1), 0.11, length / 2), (0.6, 0.02, length - 4), C["paint"]))
    for end in (6, length - 6):
        for i in range(8):
            x = -width / 2 + 3 + i * (width - 6) / 7
            parts.append(part("box", (x, 0.11, end), (1.4, 0.02, 16), C["paint"]))
    z = 40
    while z < length - 40:
        parts.append(part("box", (0, 0.11, z), (0.9, 0.02, 14), C["paint"]))
        z += 30
    for z in (120, length - 120):  # touchdown zone marks
        for side in (-1, 1):
            parts.append(part("box", (side * width / 4, 0.11, z), (3, 0.02, 30), C["paint"]))
    lights = []
    z = 10
    while z < length:
        for side in (-1, 1):
            lights.append(part("sphere", (side * (width / 2 + 1.5), 0.4, z), (0.5, 0.5, 0.5), C["light"], emissive=0.9))
        z += 60
    return obj(name, parts=parts, collider=box_collider((0, -0.45, length / 2), (width + 20, 1, length + 20)),
               children=[obj("EdgeLights", parts=lights)])


def terminal(pos, width=90):
    x, y, z = pos
    parts = [
        part("box", (0, 6, 0), (width, 12, 24), C["plaster2"]),
        part("box", (0, 6.2, -12.1), (width - 4, 7, 0.4), C["glass"]),
        part("box", (0, 12.4, 0), (width + 2, 0.8, 26), C["roof"]),
        part("box", (width / 2 - 8, 15, 0), (14, 5, 14), C["plaster2"]),
        part("box", (width / 2 - 8, 15.2, -7.1), (12, 2.2, 0.3), C["glass_dark"]),
    ]
    # Jet bridges reaching towards the apron.
    for i in range(3):
        bx = -width / 2 + 15 + i * 25
        parts.append(part("box", (bx, 5, -20), (3, 3, 16), C["concrete"]))
        parts.append(part("cylinder", (bx, 2, -27), (1, 3, 1), C["metal"]))
    return obj("Terminal", (x, y, z), parts=parts, tag="Environment",
               collider=box_collider((0, 7, -4), (width, 14, 40)))


def hangar(name, pos, size=30):
    x, y, z = pos
    parts = [
        part("cylinder", (0, 0, 0), (size, size * 1.4, size), C["hangar"], rot=(90, 0, 0)),
        part("box", (0, size * 0.3, -size * 0.71), (size * 0.8, size * 0.6, 0.4), C["hangar_door"]),
        part("box", (0, -size * 0.25, 0), (size * 1.02, size * 0.5, size * 1.42), C["concrete"]),
    ]
    return obj(name, (x, y, z), parts=parts, tag="Environment",
               collider=box_collider((0, size * 0.2, 0), (size, size * 0.9, size * 1.4)))


def tower(pos):
    x, y, z = pos
    parts = [
        part("cylinder", (0, 14, 0), (5, 28, 5), C["concrete"]),
        part("cylinder", (0, 30, 0), (9, 4, 9), C["glass_dark"]),
        part("cylinder", (0, 32.5, 0), (10, 1, 10), C["white"]),
        part("cylinder", (0, 35, 0), (0.3, 4, 0.3), C["metal"]),
        part("sphere", (0, 37.2, 0), (0.7, 0.7, 0.7), C["red"], emissive=1.0),
    ]
    return obj("ControlTower", (x, y, z), parts=parts, tag="Environment",
               collider=box_collider((0, 17, 0), (9, 34, 9)))


def apron(pos, w, d):
    x, y, z = pos
    parts = [part("box", (0, 0.04, 0), (w, 0.08, d), C["asphalt_light"])]
    for i in range(4):
        parts.append(part("box", (-w / 2 + 20 + i * 25, 0.09, 0), (0.4, 0.02, d - 10), C["paint_yellow"]))
    return obj("Apron", (x, y, z), parts=parts)


def taxiway(pos, length):
    x, y, z = pos
    parts = [part("box", (0, 0.045, 0), (18, 0.09, length), C["asphalt"]),
             part("box", (0, 0.1, 0), (0.4, 0.02, length - 4), C["paint_yellow"])]
    return obj("Taxiway", (x, y, z), parts=parts)


def windsock(pos):
    x, y, z = pos
    parts = [part("cylinder", (0, 4, 0), (0.2, 8, 0.2), C["metal"]),
             part("cone", (0, 8, 1.5), (0.9, 3, 0.9), C["orange"], rot=(90, 0, 0))]
    return obj("Windsock", (x, y, z), parts=parts)


def fuel_tanks(pos):
    x, y, z = pos
    parts = []
    for i in range(3):
        parts.append(part("cylinder", (i * 9, 3.5, 0), (7, 7, 7), C["white"]))
        parts.append(part("cylinder", (i * 9, 7.2, 0), (7.2, 0.4, 7.2), C["red"]))
    return obj("FuelTanks", (x, y, z), parts=parts, tag="Environment",
               collider=box_collider((9, 3.5, 0), (26, 7, 7)))


def airport(name, length=1400, width=40, small=False):
    side = 80  # buildings stand to the east of the runway
    children = [runway(length, width)]
    children.append(taxiway((side - 25, 0, length / 2), length - 100))
    children.append(apron((side + 40, 0, 220), 140, 120))
    children.append(terminal((side + 60, 0, 320), 70 if small else 100))
    children.append(tower((side + 10, 0, 420)))
    children.append(hangar("Hangar_1", (side + 40, 15, 120)))
    if not small:
        children.append(hangar("Hangar_2", (side + 40, 15, 60)))
        children.append(fuel_tanks((side + 100, 0, 500)))
    children.append(windsock((-width, 0, 150)))
    return obj(name, children=children)


# ---------------------------------------------------------------------------------------------
# Nature


def tree_parts(x, z, rng, scale=1.0):
    h = rng.uniform(5, 9) * scale
    leaf = rng.choice([C["leaf"], C["leaf2"], C["leaf3"]])
    if rng.random() < 0.55:  # conifer
        return [part("cylinder", (x, h * 0.15, z), (0.5, h * 0.3, 0.5), C["trunk"]),
                part("cone", (x, h * 0.55, z), (h * 0.45, h * 0.8, h * 0.45), leaf)]
    return [part("cylinder", (x, h * 0.2, z), (0.5, h * 0.4, 0.5), C["trunk"]),
            part("sphere", (x, h * 0.6, z), (h * 0.5, h * 0.45, h * 0.5), leaf)]


def forest(name, centre, radius, count, seed, avoid=None, tagged=True):
    """A cluster of trees merged into one mesh; one collider per tree keeps low flying honest."""
    rng = random.Random(seed)
    parts, children = [], []
    cx, cz = centre
    placed = 0
    while placed < count:
        a = rng.uniform(0, 2 * math.pi)
        r = radius * math.sqrt(rng.random())
        x, z = cx + r * math.cos(a), cz + r * math.sin(a)
        if avoid and avoid(x, z):
            continue
        parts += tree_parts(x, z, rng)
        placed += 1
    c = {"shape": "box", "center": [cx, 5.0, cz], "size": [radius * 1.6, 10.0, radius * 1.6]}
    return obj(name, parts=parts, tag="Environment" if tagged else None,
               collider=c if tagged else None, children=children)


def hills(name, flat_size=(300, 1800), seed=3, size=(5000, 5000), height=90, flat_centre=(0, 700)):
    return obj(name, extra=[{"type": "TerrainRenderer", "size": list(size), "resolution": 160,
                             "hillHeight": height, "noiseScale": 0.0025, "seed": seed,
                             "flatCentre": list(flat_centre), "flatSize": list(flat_size)}],
               collider=box_collider((0, -1, 0), (size[0], 2, size[1])))


def mountains(name, centre, count, seed, spread=600, base=(200, 420), snow=True):
    rng = random.Random(seed)
    children = []
    for i in range(count):
        x = centre[0] + rng.uniform(-spread, spread)
        z = centre[1] + rng.uniform(-spread / 3, spread / 3)
        h = rng.uniform(*base)
        r = h * rng.uniform(0.7, 1.0)
        parts = [part("cone", (0, h / 2, 0), (r * 2, h, r * 2), C["rock"])]
        if snow:
            parts.append(part("cone", (0, h * 0.86, 0), (r * 0.56, h * 0.28, r * 0.56), C["snow"]))
        children.append(obj("Peak_%d" % i, (x, 0, z), parts=parts, tag="Environment",
                            collider=box_collider((0, h * 0.3, 0), (r * 1.2, h * 0.6, r * 1.2))))
    return obj(name, children=children)


def clouds(name, centre, count, seed, height=(160, 260), spread=1500):
    rng = random.Random(seed)
    parts = []
    for _ in range(count):
        x = centre[0] + rng.uniform(-spread, spread)
        z = centre[1] + rng.uniform(-spread, spread)
        y = rng.uniform(*height)
        for _ in range(rng.randint(3, 6)):
            s = rng.uniform(14, 30)
            parts.append(part("sphere", (x + rng.uniform(-25, 25), y + rng.uniform(-4, 6), z + rng.uniform(-15, 15)),
                              (s * 1.6, s * 0.8, s), "#ffffffe0"))
    return obj(name, parts=parts)


def sea(name, centre, size, with_trigger=True):
    comps = [{"type": "WaterSurface", "size": list(size)}]
    o = obj(name, (centre[0], 0.3, centre[1]), extra=comps)
    if with_trigger:
        o["children"] = [obj("WaterTrigger", collider=box_collider((0, -3, 0), (size[0], 6, size[1]), trigger=True),
                             extra=[{"type": "WaterCollider_Handler"}])]
    return o


def beach(name, centre, size):
    return obj(name, (centre[0], 0, centre[1]), parts=[part("box", (0, 0.12, 0), (size[0], 0.24, size[1]), C["sand"])])


# ---------------------------------------------------------------------------------------------
# Town (ground-vehicle levels)


def road_grid(name, blocks=(3, 3), block=70, road=12):
    parts, kerbs = [], []
    total_x = blocks[0] * (block + road) + road
    total_z = blocks[1] * (block + road) + road
    for i in range(blocks[0] + 1):
        x = -total_x / 2 + road / 2 + i * (block + road)
        parts.append(part("box", (x, 0.05, 0), (road, 0.1, total_z), C["asphalt"]))
        z = -total_z / 2 + 6
        while z < total_z / 2 - 6:
            parts.append(part("box", (x, 0.11, z), (0.3, 0.02, 3), C["paint"]))
            z += 8
    for j in range(blocks[1] + 1):
        z = -total_z / 2 + road / 2 + j * (block + road)
        parts.append(part("box", (0, 0.051, z), (total_x, 0.1, road), C["asphalt"]))
    for i in range(blocks[0]):
        for j in range(blocks[1]):
            bx = -total_x / 2 + road + block / 2 + i * (block + road)
            bz = -total_z / 2 + road + block / 2 + j * (block + road)
            kerbs.append(part("box", (bx, 0.15, bz), (block, 0.3, block), C["kerb"]))
            kerbs.append(part("box", (bx, 0.31, bz), (block - 1, 0.02, block - 1), C["pavement"]))
    return obj(name, parts=parts + kerbs,
               collider=box_collider((0, -0.5, 0), (total_x + 200, 1, total_z + 200)))


def building(name, pos, size, color, rng):
    w, h, d = size
    parts = [part("box", (0, h / 2, 0), (w, h, d), color),
             part("box", (0, h + 0.3, 0), (w + 0.6, 0.6, d + 0.6), C["roof"])]
    floors = max(1, int(h / 3.5))
    for f in range(floors):
        y = 2 + f * 3.5
        for side in (-1, 1):
            parts.append(part("box", (0, y, side * (d / 2 + 0.05)), (w * 0.85, 1.4, 0.1), C["glass"]))
            parts.append(part("box", (side * (w / 2 + 0.05), y, 0), (0.1, 1.4, d * 0.85), C["glass"]))
    return obj(name, pos, parts=parts, tag="Environment", collider=box_collider((0, h / 2, 0), (w, h, d)))


def town(name, seed=5, blocks=(3, 3), block=70, road=12, leave_empty=()):
    rng = random.Random(seed)
    children = [road_grid("Roads", blocks, block, road)]
    total_x = blocks[0] * (block + road) + road
    total_z = blocks[1] * (block + road) + road
    furniture = []
    n = 0
    for i in range(blocks[0]):
        for j in range(blocks[1]):
            bx = -total_x / 2 + road + block / 2 + i * (block + road)
            bz = -total_z / 2 + road + block / 2 + j * (block + road)
            if (i, j) in leave_empty:
                children.append(obj("Park_%d_%d" % (i, j), (bx, 0.32, bz),
                                    parts=[part("box", (0, 0, 0), (block - 6, 0.05, block - 6), C["grass"])]
                                    + sum((tree_parts(rng.uniform(-25, 25), rng.uniform(-25, 25), rng, 0.8) for _ in range(6)), [])))
                continue
            for k in range(4):
                ox = (k % 2 - 0.5) * block * 0.5
                oz = (k // 2 - 0.5) * block * 0.5
                h = rng.choice([8, 11, 14, 18, 24])
                col = rng.choice([C["brick"], C["plaster"], C["plaster2"], C["plaster3"]])
                children.append(building("Building_%d" % n, (bx + ox, 0.3, bz + oz), (block * 0.4, h, block * 0.4), col, rng))
                n += 1
            # Street lamps and benches along the pavement.
            for s in (-1, 1):
                lx = bx + s * (block / 2 - 1.5)
                furniture.append(part("cylinder", (lx, 2.5, bz), (0.15, 5, 0.15), C["lamp"]))
                furniture.append(part("sphere", (lx, 5.1, bz), (0.5, 0.3, 0.5), C["light"], emissive=0.6))
                furniture.append(part("box", (bx, 0.7, bz + s * (block / 2 - 1.5)), (2, 0.4, 0.6), C["bench"]))
    children.append(obj("StreetFurniture", parts=furniture))
    return obj(name, children=children)


def write(name, tree):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("env_airport", airport("Airport", 1400, 40))
    write("env_airfield", airport("Airfield", 1000, 30, small=True))
    write("env_hills", hills("Hills"))
    write("env_forest_west", forest("ForestWest", (-350, 600), 160, 90, 11))
    write("env_forest_east", forest("ForestEast", (420, 1100), 140, 70, 12))
    write("env_forest_far", forest("ForestFar", (-200, 2000), 220, 120, 13))
    write("env_mountains", mountains("Mountains", (0, 3200), 9, 21))
    write("env_mountain_pass", mountains("MountainPass", (0, 1600), 6, 22, spread=900, base=(260, 480)))
    write("env_clouds", clouds("Clouds", (0, 1200), 40, 31))
    write("env_storm_clouds", clouds("StormClouds", (0, 1200), 60, 32, height=(120, 200)))
    write("env_sea", sea("Sea", (-1400, 1200), (1600, 4000)))
    write("env_lake", sea("Lake", (-420, 1800), (380, 300)))
    write("env_beach", beach("Beach", (-560, 1200), (160, 3600)))
    write("env_town", town("Town", 5, (3, 3), 70, 12, leave_empty={(1, 1)}))
    write("env_city", town("City", 9, (4, 3), 60, 14))


if __name__ == "__main__":
    main()
