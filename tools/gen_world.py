#!/usr/bin/env python3
"""Generates the environment templates (airports, town, forest, coast, mountains, city,
clouds) as JSON object trees of coloured primitives with their colliders, and the twelve level
objects that place them and add each level's rings, zones, spots and ambience.

Run from the repository root:  python3 tools/gen_world.py
The outputs under assets/templates/env_*.json and assets/levels/level_NN.json are committed;
edit this script, not them.
"""
import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")
OUT_LEVELS = os.path.join(os.path.dirname(__file__), "..", "assets", "levels")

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
               children=[obj("EdgeLights", parts=lights)], extra=[{"type": "RunwaySurface"}])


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
    return obj("Apron", (x, y, z), parts=parts, collider=box_collider((0, -0.45, 0), (w, 1, d)),
               extra=[{"type": "RunwaySurface"}])


def taxiway(pos, length):
    x, y, z = pos
    parts = [part("box", (0, 0.045, 0), (18, 0.09, length), C["asphalt"]),
             part("box", (0, 0.1, 0), (0.4, 0.02, length - 4), C["paint_yellow"])]
    return obj("Taxiway", (x, y, z), parts=parts, collider=box_collider((0, -0.45, 0), (18, 1, length)),
               extra=[{"type": "RunwaySurface"}])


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


AIRPORT_SIDE = 80  # the buildings stand to the east of the runway


def airfield_surface(length, width):
    """The airfield's own ground, from the runway's far shoulder to beyond the apron: grass an
    aeroplane may roll over between runway, taxiway and apron. Its top is a little above the
    open country's (whose "Environment" tag makes touching it a crash) and below the runway's."""
    x0, x1 = -width / 2 - 50, AIRPORT_SIDE + 120  # wider than any landing zone's shoulders
    z0, z1 = -40, length + 40
    return obj("AirfieldSurface", collider=box_collider(((x0 + x1) / 2, -0.49, (z0 + z1) / 2), (x1 - x0, 1, z1 - z0)))


def airport_ground(name, length=1400, width=40):
    """What an aeroplane rolls on or over: runway, taxiway, apron, the grass between them and
    the windsock."""
    side = AIRPORT_SIDE
    children = [runway(length, width),
                taxiway((side - 25, 0, length / 2), length - 100),
                apron((side + 40, 0, 220), 140, 120),
                airfield_surface(length, width),
                windsock((-width, 0, 150))]
    return obj(name, children=children)


def airport_buildings(name, small=False):
    """The obstacles beside the runway: terminal, tower, hangars and fuel tanks. They stand
    under a level's obstacle root, whose "Environment" tag makes touching them a crash."""
    side = AIRPORT_SIDE
    children = [terminal((side + 60, 0, 320), 70 if small else 100),
                tower((side + 10, 0, 420)),
                hangar("Hangar_1", (side + 40, 15, 120))]
    if not small:
        children.append(hangar("Hangar_2", (side + 40, 15, 60)))
        children.append(fuel_tanks((side + 100, 0, 500)))
    return obj(name, children=children)


def split_tagged(tree, name):
    """Moves the children tagged "Environment" out of a place into a tree of their own (named
    `name`): the place keeps its ground (roads, parks, street furniture), the other tree holds
    the obstacles."""
    kept = [c for c in tree.get("children", []) if c.get("tag") != "Environment"]
    moved = [c for c in tree.get("children", []) if c.get("tag") == "Environment"]
    ground = dict(tree, children=kept)
    return ground, obj(name, children=moved)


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


def _hash2(x, z, seed):
    m = 0xffffffff
    h = ((x & m) * 374761393 + (z & m) * 668265263 + (seed & m) * 2246822519) & m
    h = ((h ^ (h >> 13)) * 1274126177) & m
    return (h ^ (h >> 16)) / 4294967295.0


def _value_noise(x, z, seed):
    xi, zi = math.floor(x), math.floor(z)
    fx, fz = x - xi, z - zi
    ux, uz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a, b = _hash2(xi, zi, seed), _hash2(xi + 1, zi, seed)
    c, d = _hash2(xi, zi + 1, seed), _hash2(xi + 1, zi + 1, seed)
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uz


def terrain_height(lx, lz, size, height, noise_scale, seed, flat_centre, flat_size):
    """The drawn terrain's height at a point relative to its object (TerrainRenderer::heightAt)."""
    h, amp, freq, norm = 0.0, 1.0, noise_scale, 0.0
    for o in range(4):
        h += amp * _value_noise(lx * freq, lz * freq, seed + o * 17)
        norm += amp
        amp *= 0.5
        freq *= 2.1
    h = max(0.0, h / norm - 0.35) / 0.65
    edge = max(abs(lx) / (size[0] * 0.5), abs(lz) / (size[1] * 0.5))
    lift = 0.4 + 0.6 * min(1.0, max(0.0, (edge - 0.3) / 0.6))
    dx = max(0.0, abs(lx - flat_centre[0]) - flat_size[0] * 0.5)
    dz = max(0.0, abs(lz - flat_centre[1]) - flat_size[1] * 0.5)
    blend = min(1.0, max(0.0, math.sqrt(dx * dx + dz * dz) / 250.0))
    return h * height * lift * blend * blend


HILLS = dict(flat_size=(300, 1800), seed=3, size=(5000, 5000), height=90, flat_centre=(0, 700), resolution=160)


def hills(name, flat_size=HILLS["flat_size"], seed=HILLS["seed"], size=HILLS["size"], height=HILLS["height"],
          flat_centre=HILLS["flat_centre"], resolution=HILLS["resolution"]):
    """Rolling hills round a flat airfield. The collider is a height field sampled at the drawn
    mesh's vertices, so the hills an aeroplane sees are the hills it can hit; the level puts
    them under its obstacle root, which makes touching them a crash."""
    n = resolution + 1
    heights = []
    for i in range(n):
        for j in range(n):
            lx = -0.5 * size[0] + j * size[0] / resolution
            lz = -0.5 * size[1] + i * size[1] / resolution
            h = terrain_height(lx, lz, size, height, 0.0025, seed, flat_centre, flat_size)
            # Where the hills flatten out the open ground's box is the surface; the field dips
            # 2 m below it there, so that its large triangles never touch a wheel on a runway.
            heights.append(round(h - 2.0 * max(0.0, 1.0 - h / 2.0), 2))
    field = obj("HillsCollider", (-0.5 * size[0], FLIGHT_GROUND_TOP, -0.5 * size[1]),
                collider={"shape": "heightfield", "resolution": n, "size": [size[0], 0.0, size[1]], "heights": heights})
    return obj(name, extra=[{"type": "TerrainRenderer", "size": list(size), "resolution": resolution,
                             "hillHeight": height, "noiseScale": 0.0025, "seed": seed,
                             "flatCentre": list(flat_centre), "flatSize": list(flat_size)}],
               children=[field])


# ---------------------------------------------------------------------------------------------
# Farmland: what a low-flying pilot reads speed and height from. Fields in the hills' flat
# valleys, furrows on some, hedgerows along some field edges and trees in the hedges. Flat
# fields are two-triangle planes; hedges are boxes and trees single cones, all merged into one
# model without shadows (the renderer tiles it and simplifies the tiles with distance).

FIELD_COLOURS = ["#6f9f45", "#7fae4f", "#5d8f3c", "#8fb85a", "#a7c46a",   # grass, young crops
                 "#c9b458", "#d8c878", "#b59a55",                          # ripe crops
                 "#8a6a45", "#7a5c3c"]                                     # ploughed
HEDGE = "#3b6a31"
TREE_COLOURS = ["#2f5f2c", "#3f7f3a", "#35703a"]


def drawn_terrain(flat_size=HILLS["flat_size"], seed=HILLS["seed"], size=HILLS["size"], height=HILLS["height"],
                  flat_centre=HILLS["flat_centre"], resolution=HILLS["resolution"]):
    """The hills' drawn mesh (placed at the origin): its vertices under a rectangle, and its
    height at a point; None where the mesh does not reach (the open ground's box lies there)."""
    n = resolution + 1
    cell = size[0] / resolution
    grid = [[terrain_height(-0.5 * size[0] + j * cell, -0.5 * size[1] + i * cell, size, height, 0.0025, seed,
                            flat_centre, flat_size) for j in range(n)] for i in range(n)]

    class Mesh:
        @staticmethod
        def vertices(x0, z0, x1, z1):
            j0, j1 = math.floor((x0 + 0.5 * size[0]) / cell), math.ceil((x1 + 0.5 * size[0]) / cell)
            i0, i1 = math.floor((z0 + 0.5 * size[1]) / cell), math.ceil((z1 + 0.5 * size[1]) / cell)
            if j0 < 0 or i0 < 0 or j1 >= n or i1 >= n:
                return None
            return [(-0.5 * size[0] + j * cell, -0.5 * size[1] + i * cell, grid[i][j])
                    for i in range(i0, i1 + 1) for j in range(j0, j1 + 1)]

        @staticmethod
        def height(x, z):
            fx, fz = (x + 0.5 * size[0]) / cell, (z + 0.5 * size[1]) / cell
            j, i = math.floor(fx), math.floor(fz)
            if j < 0 or i < 0 or j + 1 >= n or i + 1 >= n:
                return None
            u, v = fx - j, fz - i
            return ((grid[i][j] * (1 - u) + grid[i][j + 1] * u) * (1 - v) +
                    (grid[i + 1][j] * (1 - u) + grid[i + 1][j + 1] * u) * v)
    return Mesh


def fit_plane(points):
    """Least-squares plane h = a + b x + c z through (x, z, h) points."""
    n = len(points)
    mx = sum(p[0] for p in points) / n
    mz = sum(p[1] for p in points) / n
    mh = sum(p[2] for p in points) / n
    sxx = sum((p[0] - mx) ** 2 for p in points)
    szz = sum((p[1] - mz) ** 2 for p in points)
    sxz = sum((p[0] - mx) * (p[1] - mz) for p in points)
    sxh = sum((p[0] - mx) * (p[2] - mh) for p in points)
    szh = sum((p[1] - mz) * (p[2] - mh) for p in points)
    det = sxx * szz - sxz * sxz
    if abs(det) < 1e-9:
        return mh, 0.0, 0.0, mx, mz
    b = (sxh * szz - szh * sxz) / det
    c = (szh * sxx - sxh * sxz) / det
    return mh, b, c, mx, mz


# What each place covers, relative to where a level puts it: rectangles (x0, x1, z0, z1) and
# circles (x, z, r) that fields keep out of.
PLACE_FOOTPRINTS = {
    "env_airport": ([(-80, 230, -60, 1470)], []),
    "env_airfield": ([(-80, 230, -60, 1070)], []),
    "env_lake": ([(-650, -190, 1610, 1990)], []),
    "env_city": ([(-220, 220, -190, 190)], []),
    "env_valley_pass": ([(-1600, 1600, 2000, 3600)], []),
    "env_forest_west": ([], [(-350, 600, 175)]),
    "env_forest_east": ([], [(420, 1100, 155)]),
    "env_forest_far": ([], [(-200, 2000, 235)]),
    "env_mountains": ([], [(0, 3200, 900)]),
    # The coast: the sea, and the beach with a strip of plain grass behind it.
    "env_sea": ([(-2200, -600, -800, 3200)], []),
    "env_beach": ([(-640, -450, -600, 3000)], []),
}
# Landmarks placed on their own, by name: fields keep this far from them.
LANDMARK_CLEARANCE = {"WindTurbine": 30, "Lighthouse": 40}


def footprints(children):
    rects, circles = [], []
    for c in children:
        ox, _, oz = c.get("position", [0, 0, 0])
        if c.get("name") in LANDMARK_CLEARANCE:
            circles.append((ox, oz, LANDMARK_CLEARANCE[c["name"]]))
        if c.get("tag") == "LevelComplete_Call":  # a landing zone: its trigger's ground
            size = next(k["size"] for k in c["components"] if k["type"] == "Collider")
            half_x, half_z = size[0] / 2, size[2] / 2
            if abs(c.get("rotation", [0, 0, 0])[1]) % 180 == 90:
                half_x, half_z = half_z, half_x
            rects.append((ox - half_x, ox + half_x, oz - half_z, oz + half_z))
        if c.get("template") not in PLACE_FOOTPRINTS:
            continue
        ox, _, oz = c.get("position", [0, 0, 0])
        rs, cs = PLACE_FOOTPRINTS[c["template"]]
        rects += [(x0 + ox, x1 + ox, z0 + oz, z1 + oz) for x0, x1, z0, z1 in rs]
        circles += [(x + ox, z + oz, r) for x, z, r in cs]
    return rects, circles


class OpenGround:
    """The open country's flat top, for levels without the hills: no mesh anywhere."""
    @staticmethod
    def vertices(x0, z0, x1, z1):
        return None

    @staticmethod
    def height(x, z):
        return None


def farmland(name, children, seed, area=(-1000, 1000, -900, 4000), cell=130, hills=True):
    """Fields over `area` around a level's places, on the flat ground of the hills placed at
    the origin (or on the open ground beyond them); without `hills`, on the open ground."""
    rng = random.Random(seed)
    mesh = drawn_terrain() if hills else OpenGround
    rects, circles = footprints(children)

    def blocked(x0, x1, z0, z1):
        for a0, a1, b0, b1 in rects:
            if x0 < a1 and x1 > a0 and z0 < b1 and z1 > b0:
                return True
        for cx, cz, r in circles:
            nx, nz = min(max(cx, x0), x1), min(max(cz, z0), z1)
            if (nx - cx) ** 2 + (nz - cz) ** 2 < r * r:
                return True
        return False

    fields, growth = [], []
    gx = area[0]
    while gx < area[1]:
        gz = area[2]
        while gz < area[3]:
            w, d = cell * rng.uniform(0.8, 1.2), cell * rng.uniform(0.8, 1.2)
            # One to three fields side by side in a farm's cell, split across its longer side.
            k = rng.choice([1, 2, 2, 3])
            for f in range(k):
                if w > d:
                    x0, x1, z0, z1 = gx + f * w / k, gx + (f + 1) * w / k, gz, gz + d
                else:
                    x0, x1, z0, z1 = gx, gx + w, gz + f * d / k, gz + (f + 1) * d / k
                x0, x1, z0, z1 = x0 + 3, x1 - 3, z0 + 3, z1 - 3
                if blocked(x0 - 10, x1 + 10, z0 - 10, z1 + 10):
                    continue
                ground = lay_field(mesh, (x0, x1, z0, z1))
                if ground is not None:
                    field_parts(fields, growth, rng, (x0, x1, z0, z1), ground, mesh)
                elif rng.random() < 0.12:
                    copse(growth, rng, mesh, (x0 + x1) / 2, (z0 + z1) / 2)
            gz += d
        gx += cell
    for p in fields + growth:  # centimetres are plenty, and keep the level files small
        for key in ("position", "scale", "rotation"):
            if key in p:
                p[key] = [round(v, 2) for v in p[key]]
    # One model, so each of its 500 m tiles is one draw; no shadows (the shadow map covers only
    # the ground right round the aeroplane, and hedges and trees cost less without).
    land = obj(name, parts=fields + growth)
    land["components"][0]["castShadow"] = False
    return land


# Fields lie on gentle ground only: a plane fitted to the terrain under the field, lifted clear
# of its highest point. Steeper hillsides stay plain terrain.
MAX_FIELD_SLOPE = 0.2
MAX_FIELD_BUMP = 2.5  # m the terrain may stand off the fitted plane


def lay_field(mesh, rect):
    """The field's ground as (height at its centre, slope along x, slope along z), or None
    where the terrain under it is too steep or uneven."""
    x0, x1, z0, z1 = rect
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    under = mesh.vertices(x0, z0, x1, z1)
    if under is None:
        return (-0.4, 0.0, 0.0)  # beyond the hills: the open ground's flat top
    a, b, c, mx, mz = fit_plane(under)
    if abs(b) > MAX_FIELD_SLOPE or abs(c) > MAX_FIELD_SLOPE:
        return None
    plane = lambda x, z: a + b * (x - mx) + c * (z - mz)
    bump = max(h - plane(x, z) for x, z, h in under)
    if bump > MAX_FIELD_BUMP or min(h - plane(x, z) for x, z, h in under) < -MAX_FIELD_BUMP:
        return None
    return (plane(cx, cz) + bump, b, c)


def ground_height(mesh, x, z):
    h = mesh.height(x, z)
    return -0.4 if h is None else h


def field_parts(fields, growth, rng, rect, ground, mesh):
    x0, x1, z0, z1 = rect
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    base, bx, bz = ground
    tilt = (-math.degrees(math.atan(bz)), 0, math.degrees(math.atan(bx)))
    at = lambda x, z, lift: (x, base + bx * (x - cx) + bz * (z - cz) + lift, z)
    colour = rng.choice(FIELD_COLOURS)
    fields.append(part("plane", at(cx, cz, 0.3), (w, 1, d), colour, rot=tilt))
    if colour in FIELD_COLOURS[5:] and rng.random() < 0.5:
        # Furrows or tramlines: darker stripes along the field, the surest speed cue low down.
        along_x = rng.random() < 0.5
        n = rng.randint(3, 5)
        for i in range(n):
            t = (i + 0.5) / n
            if along_x:
                fields.append(part("plane", at(cx, z0 + t * d, 0.38), (w - 4, 1, 2.2), shade(colour, 0.8), rot=tilt))
            else:
                fields.append(part("plane", at(x0 + t * w, cz, 0.38), (2.2, 1, d - 4), shade(colour, 0.8), rot=tilt))
    for side in range(4):
        if rng.random() > 0.15:
            continue
        if side < 2:
            z = z0 - 1.5 if side == 0 else z1 + 1.5
            ends = [(x0, z), (x1, z)]
            line = [(x0 + t, z) for t in frange(rng.uniform(8, 30), w, rng.uniform(30, 55))]
            size = (w, 1.6)
        else:
            x = x0 - 1.5 if side == 2 else x1 + 1.5
            ends = [(x, z0), (x, z1)]
            line = [(x, z0 + t) for t in frange(rng.uniform(8, 30), d, rng.uniform(30, 55))]
            size = (1.6, d)
        # A hedge stands from the lower end's ground to 2.2 m above the higher end's.
        low = min(ground_height(mesh, *e) for e in ends + [((ends[0][0] + ends[1][0]) / 2, (ends[0][1] + ends[1][1]) / 2)])
        high = max(ground_height(mesh, *e) for e in ends)
        mid = ((ends[0][0] + ends[1][0]) / 2, (ends[0][1] + ends[1][1]) / 2)
        growth.append(part("box", (mid[0], (low - 0.3 + high + 2.2) / 2, mid[1]),
                           (size[0], high + 2.2 - (low - 0.3), size[1]), HEDGE))
        for tx, tz in line:
            if rng.random() < 0.25:
                h = rng.uniform(7, 12)
                r = h * rng.uniform(0.45, 0.6)
                y = ground_height(mesh, tx, tz) - 0.3
                growth.append(part("cone", (tx, y + h / 2, tz), (r, h, r), rng.choice(TREE_COLOURS)))


def copse(growth, rng, mesh, x, z):
    """A few trees together on a hillside too steep for a field."""
    for _ in range(rng.randint(2, 4)):
        tx, tz = x + rng.uniform(-25, 25), z + rng.uniform(-25, 25)
        h = rng.uniform(8, 14)
        r = h * rng.uniform(0.45, 0.6)
        y = ground_height(mesh, tx, tz) - 0.5
        growth.append(part("cone", (tx, y + h / 2, tz), (r, h, r), rng.choice(TREE_COLOURS)))


def frange(start, stop, step):
    while start < stop:
        yield start
        start += step


def shade(colour, k):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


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


# A place's template root stands at the origin with the place where it belongs below it: a
# level's "position" for a template replaces the root's own, so it must be an offset.
def sea(name, centre, size, with_trigger=True):
    comps = [{"type": "WaterSurface", "size": list(size)}]
    water = obj("Water", (centre[0], 0.3, centre[1]), extra=comps)
    if with_trigger:
        water["children"] = [obj("WaterTrigger", collider=box_collider((0, -3, 0), (size[0], 6, size[1]), trigger=True),
                                 extra=[{"type": "WaterHazard"}])]
    return obj(name, children=[water])


def beach(name, centre, size):
    return obj(name, children=[obj("Sand", (centre[0], 0, centre[1]),
                                   parts=[part("box", (0, 0.12, 0), (size[0], 0.24, size[1]), C["sand"])])])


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



def valley_pass(name, centre_z=2800, length=1400, gap=200, seed=23):
    """Two ridges of peaks either side of a corridor along z (|x| < gap), so a pass can be flown
    straight through; the corridor floor is open."""
    rng = random.Random(seed)
    children = []
    n = 0
    z = centre_z - length / 2
    while z <= centre_z + length / 2:
        for side in (-1, 1):
            h = rng.uniform(300, 480)
            r = h * rng.uniform(0.55, 0.75)
            x = side * (gap + r * 0.75 + rng.uniform(0, 60))
            parts = [part("cone", (0, h / 2, 0), (r * 2, h, r * 2), C["rock"]),
                     part("cone", (0, h * 0.86, 0), (r * 0.56, h * 0.28, r * 0.56), C["snow"])]
            children.append(obj("Peak_%d" % n, (x, 0, z + rng.uniform(-40, 40)), parts=parts, tag="Environment",
                                collider=box_collider((0, h * 0.3, 0), (r * 1.2, h * 0.6, r * 1.2))))
            n += 1
        z += rng.uniform(220, 300)
    return obj(name, children=children)


def campsite(name, seed=41):
    """A clearing in a pine forest with tents, caravans, a fire pit and a picnic table; the
    forest keeps a corridor open for the road along z (|x| < 14)."""
    rng = random.Random(seed)
    parts = []
    for k in range(5):  # tents
        x, z = 22 + (k % 3) * 9, 8 + (k // 3) * 12
        col = rng.choice([C["orange"], C["red"], "#3d7fc1", "#e3c23a"])
        parts.append(part("cone", (x, 1.3, z), (4, 2.6, 4), col))
    for k in range(2):  # caravans
        x, z = -24, -10 + k * 16
        parts += [part("box", (x, 1.6, z), (2.4, 2.4, 6), C["white"]),
                  part("box", (x + 1.21, 1.9, z), (0.05, 0.8, 3), C["glass"]),
                  part("box", (x, 0.4, z), (2.6, 0.3, 4), C["metal"])]
    parts += [part("cylinder", (30, 0.25, 34), (2.2, 0.5, 2.2), C["rock"]),
              part("cone", (30, 0.9, 34), (1.2, 1.0, 1.2), C["orange"], emissive=0.9),
              part("box", (36, 0.8, 34), (3, 0.1, 1.4), C["bench"]),
              part("box", (36, 0.45, 33), (3, 0.08, 0.4), C["bench"]),
              part("box", (36, 0.45, 35), (3, 0.08, 0.4), C["bench"]),
              part("box", (0, 0.03, 0), (90, 0.05, 80), "#7fa85a")]
    # The camp reception hut by the road.
    parts += [part("box", (-20, 2, 26), (6, 4, 5), C["plaster3"]), part("cone", (-20, 5, 26), (8, 2.5, 7), C["roof"])]
    trees = []
    placed = 0
    while placed < 260:
        x, z = rng.uniform(-260, 260), rng.uniform(-320, 420)
        if abs(x) < 16 or (abs(x) < 52 and -45 < z < 45) or (abs(x) < 50 and 320 < z < 400):
            continue
        trees += tree_parts(x, z, rng, 1.2)
        placed += 1
    return obj(name, children=[obj("CampGround", parts=parts), obj("Pines", parts=trees)])


# ---------------------------------------------------------------------------------------------
# Levels: one object tree per level, "Level_N", child 0 "StartPoint". Flight levels take off
# from a runway threshold facing +z; the autopilot flies them, so ring courses keep to
# 150-400 m between rings, at most 35 degrees between successive legs and 60-250 m up.

# Height of a spawned aeroplane's origin above the runway: the tallest gear stands on it and
# the smaller aeroplanes settle the last few metres when they are released.
START_HEIGHT = 5.8


def start_point(pos, yaw=0):
    return obj("StartPoint", pos, rot=(0, yaw, 0) if yaw else None)


def glowing_torus(name, scale, color, emissive):
    """A torus standing upright that glows in its own colour: a single-mesh renderer's emission
    adds light whatever the weather, where a composite part's would only brighten its paint."""
    o = obj(name, rot=(90, 0, 0), mesh="torus", color=color)
    o["scale"] = list(map(float, scale))
    o["components"][0].update({"emissive": emissive, "castShadow": False})
    return o


def ring(name, pos, yaw, next_ring=None, active=False, islast=False, size=36, color="#ff5a24"):
    """A glowing ring facing along its leg, with a trigger box across its opening."""
    s = size
    glow = [glowing_torus("Glow", (s, s * 0.35, s), color, 0.8),
            glowing_torus("Core", (s * 0.82, s * 0.2, s * 0.82), "#fff4c0", 0.6)]
    o = obj(name, pos, tag="Ring", rot=(0, yaw, 0), children=glow,
            collider=box_collider((0, 0, 0), (s * 0.9, s * 0.9, 6), trigger=True),
            extra=[{"type": "Ring", "nextRing": next_ring, "isLast": islast}])
    if not active:
        o["active"] = False
    return o


def look_camera(name="ZoneCamera", pos=(0, 0, 0), depth=10, target=None, active=False):
    o = obj(name, pos, extra=[{"type": "Camera", "fieldOfView": 50, "depth": depth},
                              {"type": "SimpleCameraLookAt", "target": target}])
    if not active:
        o["active"] = False
    return o


def landing_zone(name, centre, length, width, yaw=0, camera_at=(60, 12, 0)):
    """A landing target on a runway: tagged "LevelComplete_Call", child 0 the camera that
    watches the landing, child 1 a beacon marker. Inactive until the last ring opens it (an
    aeroplane standing on the runway at the start must not complete it)."""
    parts = []
    for side in (-1, 1):
        parts.append(part("box", (side * width / 2, 0.15, 0), (1.2, 0.1, length), "#3ee07a", emissive=0.9))
    for end in (-1, 1):
        parts.append(part("box", (0, 0.15, end * length / 2), (width, 0.1, 1.2), "#3ee07a", emissive=0.9))
    marker = [part("cylinder", (0, 30, 0), (2.5, 60, 2.5), "#3ee07a80", emissive=1.0),
              part("cone", (0, 64, 0), (7, 8, 7), "#3ee07a", rot=(180, 0, 0), emissive=1.0)]
    o = obj(name, centre, parts=parts, tag="LevelComplete_Call", rot=(0, yaw, 0) if yaw else None,
            # The trigger also takes in the shoulders: a landing that drifts off the centre line
            # onto the grass beside the runway still counts once the aeroplane has slowed down.
            collider=box_collider((0, 5, 0), (width + 60, 12, length), trigger=True),
            children=[look_camera("ZoneCamera", camera_at),
                      obj("Marker", (0, 0, -length / 2 + 20), parts=marker)])
    o["components"][0]["castShadow"] = False
    o["active"] = False
    return o


def fly_zone(name, pos, size, yaw=0, ring_look=False):
    """A fly-through target zone: with "Ring" in its name the zone itself is the glowing ring,
    otherwise child 1 is a beacon marker."""
    parts = None
    if ring_look:
        parts = [part("torus", (0, 0, 0), (size[0], size[0] * 0.3, size[0]), "#40d0ff", rot=(90, 0, 0), emissive=0.9)]
    marker = [part("cylinder", (0, 0, 0), (3, size[1], 3), "#40d0ff80", emissive=1.0)]
    o = obj(name, pos, parts=parts, tag="LevelComplete_Call", rot=(0, yaw, 0) if yaw else None,
            collider=box_collider((0, 0, 0), size, trigger=True),
            children=[look_camera("ZoneCamera", (40, 0, 0)), obj("Marker", (size[0] / 2 + 6, 0, 0), parts=marker)])
    return o


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def check_course(level, start, points):
    """The autopilot's envelope: spacing, turn between legs and height of every ring."""
    prev_h = 0.0
    prev = start
    for i, p in enumerate(points):
        d = math.hypot(p[0] - prev[0], p[2] - prev[2])
        h = heading(prev, p)
        if i > 0:
            turn = (h - prev_h + 180) % 360 - 180
            assert abs(turn) <= 35.5, "level %d ring %d: turn %.1f" % (level, i + 1, turn)
            assert 150 <= d <= 400.5, "level %d ring %d: %.0f m from the last" % (level, i + 1, d)
        assert 60 <= p[1] <= 250, "level %d ring %d: height %.0f" % (level, i + 1, p[1])
        prev_h, prev = h, p


def plan_course(first, first_heading, legs):
    """Ring positions from a first ring and (turn degrees, length, height) per further leg."""
    pts = [first]
    h = first_heading
    x, y, z = first
    for turn, length, height in legs:
        h += turn
        x += length * math.sin(math.radians(h))
        z += length * math.cos(math.radians(h))
        pts.append((round(x, 1), height, round(z, 1)))
    return pts


def final_legs(before=(0, 380, 75), last=(0, 350, 62)):
    """The last two legs of a landing course: straight along the runway, the last ring 650 to
    900 m before the autopilot's touchdown point and low enough to join the glide path."""
    return [before, last]


def ring_chain(level, start, points, last_next=None, islast=None, names=None):
    """Rings along the points, chained in order; the first is active. The last ring leads to
    `last_next` (a landing zone) or ends the course."""
    check_course(level, start, points)
    names = names or ["Ring (%d)" % (i + 1) for i in range(len(points))]
    rings = []
    for i, p in enumerate(points):
        nxt = p if i + 1 >= len(points) else points[i + 1]
        prv = start if i == 0 else points[i - 1]
        yaw = heading(prv, nxt) if i + 1 < len(points) else heading(prv, p)
        yaw = heading(prv, p) * 0.5 + yaw * 0.5 if abs(((heading(prv, p) - yaw + 180) % 360) - 180) < 90 else yaw
        link = ("Level_%d/Rings/%s" % (level, names[i + 1])) if i + 1 < len(points) else last_next
        rings.append(ring(names[i], p, round(yaw, 1), next_ring=link, active=(i == 0),
                          # A course that hands on to a landing zone has no last ring: `isLast`
                          # switches off the collider that flies through, and the aeroplane
                          # must keep its hull for the landing.
                          islast=(i + 1 == len(points) and last_next is None) if islast is None
                          else (islast and i + 1 == len(points))))
    return rings


def announcement(name, at, secondary=-1, pre_landing=False, size=(160, 120, 40)):
    """A zone around a ring that, the first time the aeroplane flies through, opens the
    secondary objective dialog with text `secondary` (the gameplay scene's `secObjective`:
    0 Greenfield ahead, 1 gear down and touch down gently, 2 keep clear of the mountains)
    and/or plays the pre-landing announcement."""
    return obj(name, at, collider=box_collider((0, 0, 0), size, trigger=True),
               extra=[{"type": "AnnouncementZone", "secondaryObjective": secondary, "preLanding": pre_landing}])


def env(template, pos=(0, 0, 0), yaw=0, name=None):
    o = {"template": template, "position": list(map(float, pos))}
    if name:
        o["name"] = name
    if yaw:
        o["rotation"] = [0.0, float(yaw), 0.0]
    return o


# Top of the open country's collider in flight levels: well below the airfield surfaces (0.01)
# and runways (0.05). A light aeroplane's wheels sink some 20 cm into them on a hard touch, and
# must never reach the ground below, whose touch is a crash. The grass is drawn at -0.4.
FLIGHT_GROUND_TOP = -1.0


def ground_plane(color="#6a9a4c", driven=False):
    """Open country to the horizon under every level, and a solid floor everywhere. In flight
    levels it is tagged "Environment": an aeroplane that comes down away from an airfield (or a
    town's roads) has crashed; airfields and roads lie on it with colliders of their own, a
    little higher. Vehicles in driven levels run on it, at the height of the roads."""
    top = 0.0 if driven else FLIGHT_GROUND_TOP
    ground = obj("Ground", parts=[part("box", (0, -0.45, 0), (30000, 0.1, 30000), color)],
                 collider=box_collider((0, top - 1, 0), (30000, 2, 30000)),
                 tag=None if driven else "Environment")
    # The lowest surface of every level can shadow nothing that shows, yet it would cover the
    # shadow map's whole area at every frame, so it casts none. What lies on it keeps its
    # shadow: a runway's top stands half a metre over the grass and shades a strip beside it.
    ground["components"][0]["castShadow"] = False
    return ground


def level_root(n, start, children, ground="#6a9a4c", driven=False, farmland_area=None, farmland_cell=130):
    """The level object. Flight levels on the hills get farmland round their places; a level
    without the hills gets it over `farmland_area` when one is given."""
    if not driven and any(c.get("template") == "env_hills" and not any(c.get("position", [0, 0, 0]))
                          for c in children):
        children = children + [farmland("Farmland", children, seed=100 + n)]
    elif not driven and farmland_area:
        children = children + [farmland("Farmland", children, seed=100 + n, area=farmland_area,
                                        cell=farmland_cell, hills=False)]
    root = obj("Level_%d" % n, children=[start, ground_plane(ground, driven)] + children)
    root["active"] = True
    return root


def canvas(name, children, order=5):
    return {"name": name, "components": [{"type": "Canvas", "sortingOrder": order}, {"type": "RectTransform"}],
            "children": children}


def rect(anchor, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def warning_banner(name="WarningBanner"):
    """The banner a warning zone shows: child 0 holds the text."""
    return {"name": name, "active": False,
            "components": [rect((0.5, 0.8), (0, 0), (760, 80)), {"type": "Image", "color": "#c0392bd0", "cornerRadius": 16}],
            "children": [{"name": "Text", "components": [rect((0.5, 0.5), (0, 0), (740, 70)),
                                                         {"type": "Text", "text": "", "fontSize": 34, "bold": True}]}]}


def boat(name, pos, yaw=0, color="#f4f4f4", size=1.0, running=True, zone=False):
    s = size
    parts = [part("box", (0, 0.6 * s, 0), (3 * s, 1.2 * s, 9 * s), color),
             part("cone", (0, 0.6 * s, 5.2 * s), (3 * s, 1.6 * s, 1.2 * s), color, rot=(90, 0, 0)),
             part("box", (0, 1.9 * s, -1 * s), (2.2 * s, 1.4 * s, 3 * s), C["plaster2"]),
             part("cylinder", (0, 4 * s, 1 * s), (0.15, 6 * s, 0.15), C["metal"]),
             part("box", (0, 1.25 * s, 0), (3.05 * s, 0.15, 9.05 * s), C["red"])]
    comps = [{"type": "Boat", "waveSpeed": 1.3, "bobHeight": 0.25}]
    if not running:
        comps[0]["enabled"] = False
    if zone:
        comps.append({"type": "BoatZone"})
        comps.append({"type": "Collider", "shape": "sphere", "radius": 220, "isTrigger": True})
    return obj(name, pos, parts=parts, rot=(0, yaw, 0) if yaw else None, extra=comps)


def airliner_parts(body="#f4f4f4", tail="#2b6cb0", s=1.0):
    return [part("capsule", (0, 0, 0), (3.2 * s, 30 * s, 3.2 * s), body, rot=(90, 0, 0)),
            part("box", (0, -0.4 * s, 1 * s), (30 * s, 0.5 * s, 5 * s), body),
            part("box", (0, 3 * s, -13 * s), (0.5 * s, 6 * s, 4 * s), tail),
            part("box", (0, 0.5 * s, -13 * s), (10 * s, 0.4 * s, 3 * s), body),
            part("cylinder", (-6 * s, -1.6 * s, 2 * s), (1.6 * s, 3.5 * s, 1.6 * s), C["metal"], rot=(90, 0, 0)),
            part("cylinder", (6 * s, -1.6 * s, 2 * s), (1.6 * s, 3.5 * s, 1.6 * s), C["metal"], rot=(90, 0, 0)),
            part("sphere", (15 * s, -0.3 * s, 1 * s), (0.6, 0.6, 0.6), "#ff3030", emissive=1.0),
            part("sphere", (-15 * s, -0.3 * s, 1 * s), (0.6, 0.6, 0.6), "#30ff60", emissive=1.0)]


def traffic_plane(name, path, speed, pos, pause=None, tail="#2b6cb0"):
    """An aeroplane flying a waypoint path; a trigger body so speed zones can retune it."""
    comps = [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
             {"type": "PathFollower", "path": path, "speed": speed, "faceAlongPath": True, "snapToStart": True,
              "turnRate": 40},
             {"type": "Collider", "size": [30, 6, 30], "isTrigger": True}]
    if pause:
        comps.append({"type": pause})
    return obj(name, pos, parts=airliner_parts(tail=tail), extra=comps)


def car_parts(color):
    return [part("box", (0, 0.7, 0), (1.8, 0.8, 4.3), color),
            part("box", (0, 1.35, -0.3), (1.6, 0.6, 2.2), C["glass_dark"]),
            part("cylinder", (-0.8, 0.33, 1.3), (0.66, 0.3, 0.66), "#222222", rot=(0, 0, 90)),
            part("cylinder", (0.8, 0.33, 1.3), (0.66, 0.3, 0.66), "#222222", rot=(0, 0, 90)),
            part("cylinder", (-0.8, 0.33, -1.3), (0.66, 0.3, 0.66), "#222222", rot=(0, 0, 90)),
            part("cylinder", (0.8, 0.33, -1.3), (0.66, 0.3, 0.66), "#222222", rot=(0, 0, 90))]


def traffic_car(name, path, speed, pos, kind, color):
    """Road traffic on a looped path that stops while the player is close (`kind` is
    pausemovement or avoidAccident); the trigger around it is the "close" volume."""
    return obj(name, pos, parts=car_parts(color),
               extra=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                      {"type": "PathFollower", "path": path, "speed": speed, "faceAlongPath": True,
                       "snapToStart": True, "turnRate": 120},
                      {"type": "Collider", "size": [14, 30, 24], "center": [0, 8, 0], "isTrigger": True},
                      {"type": kind}])


def path_obj(name, points, loop=False, pid=None):
    o = obj(name, extra=[{"type": "WaypointPath", "points": [list(map(float, p)) for p in points], "loop": loop}])
    if pid:
        o["id"] = pid
    return o


def speed_zone(name, pos, size, speed):
    return obj(name, pos, collider=box_collider((0, 0, 0), size, trigger=True), extra=[{"type": "TrafficSpeedZone", "speed": speed}])


def asphalt_road(name, x, z0, z1, width=12, y=0.06):
    L = z1 - z0
    parts = [part("box", (0, 0, 0), (width, 0.1, L), C["asphalt"])]
    z = -L / 2 + 4
    while z < L / 2 - 4:
        parts.append(part("box", (0, 0.06, z), (0.3, 0.02, 3), C["paint"]))
        z += 8
    return obj(name, (x, y, (z0 + z1) / 2), parts=parts)


def bus_stop(name, pos, yaw=0):
    """A shelter with a sign on the pavement beside a stop."""
    parts = [part("box", (0, 1.4, 0), (1.2, 2.8, 5), "#6fa8c880"),
             part("box", (0, 2.9, 0), (2, 0.15, 5.6), C["roof"]),
             part("box", (-0.3, 0.5, 0), (0.4, 0.1, 4), C["bench"]),
             part("cylinder", (-1.0, 1.6, 3.2), (0.12, 3.2, 0.12), C["metal"]),
             part("box", (-1.0, 3.2, 3.2), (0.1, 0.8, 0.8), "#1565c0", emissive=0.3)]
    return obj(name, pos, parts=parts, rot=(0, yaw, 0) if yaw else None)


def spot_marker(name, pos, color="#f5c518"):
    """The marker over a parking bay, shown when its bay is the next one: a downward arrow
    that bobs 7 m up and a thin see-through beam under it, seen from streets away. It fades
    as the vehicle draws near (SpotMarkerFade) and is gone well before the vehicle reaches the
    bay, so it never hides the vehicle; there the bay's painted lines guide. Child 0 is the
    arrow (the part that bobs). Single meshes, so the fade can change their colour's alpha."""
    arrow = obj("Arrow", (0, 7, 0), rot=(180, 0, 0), mesh="cone", color=color + "e0")
    arrow["scale"] = [1.6, 2.0, 1.6]
    arrow["components"][0]["emissive"] = 0.8
    arrow["components"][0]["castShadow"] = False
    beam = obj("Beam", (0, 3, 0), mesh="cylinder", color=color + "50")
    beam["scale"] = [0.18, 6.0, 0.18]
    beam["components"][0]["emissive"] = 0.6
    beam["components"][0]["castShadow"] = False
    o = obj(name, pos, children=[arrow, beam], extra=[{"type": "SpotMarkerFade"}])
    o["active"] = False
    return o


def roadside(name, pos, yaw=0):
    o = {"template": "roadside_character", "name": name, "position": list(map(float, pos))}
    if yaw:
        o["rotation"] = [0.0, float(yaw), 0.0]
    return o


def windturbine(pos, yaw=0):
    x, y, z = pos
    parts = [part("cylinder", (0, 30, 0), (2.4, 60, 2.4), C["white"]),
             part("box", (0, 60, 1.5), (2.5, 2.5, 5), C["white"]),
             part("box", (0, 75, 4.2), (1.2, 30, 0.4), C["white"]),
             part("box", (13, 52.5, 4.2), (26, 1.2, 0.4), C["white"], rot=(0, 0, 30)),
             part("box", (-13, 52.5, 4.2), (26, 1.2, 0.4), C["white"], rot=(0, 0, -30))]
    return obj("WindTurbine", (x, y, z), parts=parts, rot=(0, yaw, 0) if yaw else None, tag="Environment",
               collider=box_collider((0, 45, 0), (6, 90, 6)))


def lighthouse(name, pos, beacon=False):
    parts = [part("cylinder", (0, 14, 0), (6, 28, 6), C["white"]),
             part("cylinder", (0, 8, 0), (6.1, 4, 6.1), C["red"]),
             part("cylinder", (0, 20, 0), (6.1, 4, 6.1), C["red"]),
             part("cylinder", (0, 30, 0), (4, 4, 4), C["glass"]),
             part("cone", (0, 33.5, 0), (5, 3, 5), C["red"])]
    return obj(name, pos, parts=parts, tag="Environment", collider=box_collider((0, 16, 0), (6, 32, 6)))


# --- the twelve levels -----------------------------------------------------------------------

RUNWAY_START = (0, START_HEIGHT, 25)
# Inland of the beach on the coast levels: the farms round the home airport (x, z ranges).
COAST_FARMLAND = (-470, 1000, -900, 3400)


def level_1():
    """Home airport in the hills: take off and fly five rings; the last one ends the level."""
    pts = plan_course((0, 70, 1850), 0, [(10, 330, 80), (15, 330, 95), (15, 330, 105), (-15, 330, 100)])
    kids = [env("env_hills"), env("env_airport"), env("env_forest_west"), env("env_forest_east"),
            env("env_forest_far", (-150, 0, 300)), env("env_clouds", (0, 0, 800)),
            obj("Rings", children=ring_chain(1, RUNWAY_START, pts, islast=True))]
    return level_root(1, start_point(RUNWAY_START), kids)


def level_2():
    """The coast: the airport by the sea; the first-flight tutorial, four rings out over the
    beach, and a brake-hint zone on the runway."""
    pts = plan_course((0, 65, 1850), 0, [(-25, 320, 75), (-30, 320, 85), (-25, 320, 80)])
    hint = canvas("HintCanvas", [{"name": "HintText", "components": [
        rect((0.5, 0.9), (0, 0), (900, 44)),
        {"type": "Text", "text": "Hint: tilt gently - the aeroplane follows your hands", "fontSize": 24},
        {"type": "HintRotator", "hints": [
            "Open the throttle fully before you pull up",
            "Tilt gently - the aeroplane follows your hands",
            "Fly through the middle of each ring",
            "Press the brake after touching down"]}]}], order=3)
    kids = [env("env_airport"), env("env_sea", (0, 0, 0)), env("env_beach", (0, 0, 0)),
            env("env_forest_east", (-100, 0, -200)), env("env_clouds", (-400, 0, 900)),
            lighthouse("Lighthouse", (-520, 0, 700)),
            boat("FishingBoat", (-760, 0.3, 1500), 30), boat("Yacht", (-900, 0.3, 900), -60, "#e8f0ff", 0.8),
            # The brake-hint zone binds the scene's brake button, so it lives in the gameplay
            # scene ("Level_2_BrakeHint", switched with this level), not in the level file.
            hint,
            obj("Rings", children=ring_chain(2, RUNWAY_START, pts, islast=True))]
    # Farms inland of the beach, round the airport and along the coast.
    return level_root(2, start_point(RUNWAY_START), kids, farmland_area=COAST_FARMLAND)


def town_frame(n, start, extra, cutscene=None):
    return level_root(n, start, extra + ([cutscene] if cutscene else []), driven=True)


def level_3():
    """The town by bus: pick passengers up at stop A on the west avenue, drop them at stop B.
    The bus leaves the depot south of town; an opening fly-over shows the route."""
    lane_x = -41 + 3.2
    a = (lane_x, 0.05, -60)
    b = (lane_x, 0.05, 78)
    start = start_point((lane_x, 0.6, -235))
    walk = [(-32.5, 0.32, -55.5), (-34.6, 0.32, -55.5), (-36.0, 0.32, -55.6)]
    cam_rig = obj("CameraRig", (lane_x + 60, 45, -230), children=[
        obj("CutsceneCamera", extra=[{"type": "Camera", "fieldOfView": 55, "depth": 20},
                                     {"type": "SimpleCameraLookAt", "target": "Level_3/StopA"}])],
        extra=[{"type": "BezierFlight", "flightSeconds": 5.4,
                "pathPoints": ["Level_3/Cutscene/Path/P0", "Level_3/Cutscene/Path/P1",
                               "Level_3/Cutscene/Path/P2", "Level_3/Cutscene/Path/P3"]}])
    # Titles over the fly-over, in two stages (IntroCutscene: child 0's child 0 for 4.1 s,
    # then child 1), started as the level opens; the intro ends with the objective dialog.
    def title(name, text, active):
        return {"name": name, "active": active,
                "components": [rect((0.5, 0.16), (0, 0), (900, 90)), {"type": "Image", "color": "#0e1a2ad0", "cornerRadius": 20}],
                "children": [{"name": "Text", "components": [rect((0.5, 0.5), (0, 0), (880, 80)),
                                                             {"type": "Text", "text": text, "fontSize": 38, "bold": True}]}]}
    titles = canvas("Titles", [
        {"name": "StageOne", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
         "children": [title("Caption", "Passengers are waiting at stop A", False)]},
        title("StageTwo", "Pick them up and take them to stop B", False)], order=6)
    titles["components"] += [{"type": "IntroCutscene"},
                             {"type": "StartEvent", "onStarted": [
                                 {"target": "Level_3/Cutscene/Titles", "component": "IntroCutscene", "op": "startCutscene"}]}]
    cut = obj("Cutscene", children=[cam_rig, obj("Path", children=[
        obj("P0", (lane_x + 60, 45, -230)), obj("P1", (lane_x + 70, 60, 40)),
        # It ends low behind the bus at its start, looking up the road to stop A, so the hand-over
        # to the chase camera behind the bus is a short step, not a cut from a tree top.
        obj("P2", (lane_x + 50, 35, -150)), obj("P3", (lane_x, 6, -248))]), titles])
    kids = [obj("ParkingPos1", a), obj("ParkingPos2", b),
            spot_marker("Points1", a), spot_marker("Points2", b),
            env("env_hills", (0, 0, -700)), env("env_town"), env("env_forest_west", (-300, 0, -800)),
            asphalt_road("DepotRoad", -41, -300, -129), asphalt_road("EastRoad", 41, -300, -129),
            obj("Depot", (-80, 0, -260), parts=[part("box", (0, 5, 0), (30, 10, 40), C["hangar"]),
                                                part("box", (0, 10.4, 0), (32, 0.8, 42), C["roof"]),
                                                part("box", (15.1, 3.5, 0), (0.3, 7, 14), C["hangar_door"])],
                tag="Environment", collider=box_collider((0, 5, 0), (30, 10, 40))),
            bus_stop("StopA", (-33.5, 0.3, -60)), bus_stop("StopB", (-33.5, 0.3, 78)),
            {"template": "passenger_group", "name": "Passengers", "position": [-31.5, 0.32, -56.0], "rotation": [0, -90, 0]},
            obj("PassengerLogic", extra=[{"type": "PassengerBoarding"}]),
            obj("PassengerWaypoints", extra=[{"type": "WaypointManager"}],
                children=[obj("BoardingPath", extra=[{"type": "WaypointPath"}],
                              children=[obj("W%d" % i, p) for i, p in enumerate(walk)])]),
            obj("RespawnZone", (lane_x - 1.5, 2, -150), collider=box_collider((0, 0, 0), (12, 4, 6), trigger=True),
                extra=[{"type": "RespawnZone"}]),
            roadside("Pedestrian_1", (-34.0, 0.32, -20), 180), roadside("Pedestrian_2", (-47.5, 0.32, 10), 0),
            roadside("Pedestrian_3", (-34.2, 0.32, 30), 90), roadside("Pedestrian_4", (-48.0, 0.32, -95), 0)]
    return town_frame(3, start, kids, cut)


def level_4():
    """Mountains: over the foothills into a pass, a warning opens the alternative ring, and the
    valley airfield beyond."""
    legs = [(0, 380, 110), (0, 380, 140), (0, 380, 160), (0, 380, 160), (0, 380, 150), (0, 380, 120),
            (0, 380, 95)] + final_legs()
    pts = plan_course((0, 80, 1850), 0, legs)
    rings = ring_chain(4, RUNWAY_START, pts, last_next="Level_4/ValleyLanding")
    # The warning zone opens the west ring 3 s after the aeroplane enters it, so the ring stands
    # ahead of it then: beside "Ring (6)", leading on to "Ring (7)".
    alt = ring("Ring (Alt)", (pts[5][0] - 30, pts[5][1], pts[5][2]), 0,
               next_ring="Level_4/Rings/Ring (7)", color="#ff6a3d")
    rings.append(alt)
    field_z = pts[-1][2] + 900 - (500 - 0.3 * 900)
    ui = canvas("LevelUI", [warning_banner()])
    kids = [env("env_hills"), env("env_airport"), env("env_forest_east"),
            env("env_valley_pass", (0, 0, 0)), env("env_mountains", (-1500, 0, 1000), name="WestRange"),
            env("env_mountains", (1600, 0, 1800), name="EastRange"),
            env("env_airfield", (0, 0, field_z), name="ValleyAirfield"),
            env("env_forest_far", (800, 0, field_z - 1200)),
            env("env_clouds", (0, 0, 2600)),
            landing_zone("ValleyLanding", (0, 0.1, field_z + 500), 900, 40),
            obj("Rings", children=rings),
            announcement("PassAdvice", pts[1], secondary=2),
            announcement("LandingAdvice", pts[-3], secondary=1, pre_landing=True),
            # Early enough that the west ring, opened 3 s after entry, still lies well ahead.
            obj("WindWarning", (0, 150, pts[2][2] + 150), collider=box_collider((0, 0, 0), (380, 300, 20), trigger=True),
                extra=[{"type": "WarningZone", "banner": "Level_4/LevelUI/WarningBanner",
                        "message": "Strong winds in the pass! The west ring is open", "opensAlternativeRing": True,
                        "alternativeRing": "Level_4/Rings/Ring (Alt)"}]),
            ui]
    return level_root(4, start_point(RUNWAY_START), kids)


def level_5():
    """Two airfields and a lake: fly north from Riverside to Greenfield and land; boats bob on
    the lake, the fishing boat rocks only while an aeroplane is near."""
    pts = plan_course((0, 75, 1350), 0, [(-20, 380, 90), (-20, 380, 100), (0, 380, 110), (20, 380, 100),
                                          (20, 380, 90), (0, 380, 85)] + final_legs())
    field_z = pts[-1][2] + 900 - (500 - 0.3 * 900)
    field_x = pts[-1][0]
    kids = [env("env_hills", (0, 0, 0)), env("env_airfield", name="Riverside"),
            env("env_airfield", (field_x, 0, field_z), name="Greenfield"),
            env("env_lake", (-300, 0, 800)), env("env_forest_west", (0, 0, 200)), env("env_forest_east", (0, 0, 1500)),
            env("env_clouds", (0, 0, 1800)),
            boat("Boat_1", (-760, 0.3, 2600), 40), boat("Boat_2", (-620, 0.3, 2520), -20, "#ffd36b", 0.7),
            boat("FishingBoat", (-700, 0.3, 2700), 100, "#e04040", 0.9, running=False, zone=True),
            landing_zone("GreenfieldLanding", (field_x, 0.1, field_z + 500), 900, 40),
            obj("Rings", children=ring_chain(5, RUNWAY_START, pts, last_next="Level_5/GreenfieldLanding", islast=False)),
            announcement("GreenfieldAdvice", pts[-3], secondary=0, pre_landing=True)]
    return level_root(5, start_point(RUNWAY_START), kids)


def level_6():
    """Home again: a ring course out over the hills; "Ring (3)" costs an engine and the
    aeroplane glides back round to land on the home runway."""
    # North, a wide right-hand turn, south past the airport and round onto the centreline.
    legs = [(0, 350, 90), (30, 350, 100), (30, 350, 100), (30, 350, 100), (30, 350, 100), (30, 350, 100),
            (30, 350, 100), (0, 380, 95), (0, 380, 90), (0, 380, 90), (0, 380, 85), (0, 380, 85), (0, 380, 80),
            (30, 350, 80), (30, 350, 80), (30, 350, 80), (30, 350, 75), (30, 350, 70), (30, 320, 70)]
    pts = plan_course((0, 80, 1850), 0, legs)
    kids = [env("env_hills"), env("env_airport"), env("env_forest_west"), env("env_forest_east"),
            env("env_forest_far", (-150, 0, 300)), env("env_clouds", (300, 0, 1000)),
            landing_zone("HomeLanding", (0, 0.1, 700), 1200, 50),
            obj("Rings", children=ring_chain(6, RUNWAY_START, pts, last_next="Level_6/HomeLanding")),
            announcement("LandingAdvice", pts[-3], secondary=1, pre_landing=True)]
    return level_root(6, start_point(RUNWAY_START), kids)


def level_7():
    """The city beside the airport: checkpoints over the towers, traffic in the sky and on the
    ring road, then back to the runway."""
    legs = [(0, 350, 100), (30, 350, 110), (30, 350, 120), (30, 350, 120), (30, 350, 120), (30, 350, 120),
            (30, 350, 120), (0, 380, 120), (0, 380, 120), (0, 380, 110), (0, 380, 100), (0, 380, 100), (0, 380, 90),
            (30, 350, 85), (30, 350, 80), (30, 350, 80), (30, 350, 75), (30, 350, 70), (30, 320, 70)]
    pts = plan_course((0, 80, 1850), 0, legs)
    city = (1250, 0, 700)
    ui = canvas("LevelUI", [warning_banner()])
    sky_a = [(-600, 220, 3200), (900, 220, 3600), (2600, 220, 2400), (2600, 220, -400)]
    sky_b = [(2200, 180, -900), (1400, 180, 300), (600, 180, 2200), (-400, 180, 3400)]
    road = [(city[0] - 170, 0.1, city[2] - 130), (city[0] + 170, 0.1, city[2] - 130),
            (city[0] + 170, 0.1, city[2] + 130), (city[0] - 170, 0.1, city[2] + 130)]
    # The last ring opens the two city checkpoints; flying through either completes the level
    # (the level's aeroplane is in fly-through mode, LevelLandingMode below).
    gate = (city[0] + 40, 170, city[2] + 260)
    tower = (city[0] - 60, 150, city[2] - 200)
    checkpoints = obj("CityCheckpoints", gate, children=[
        fly_zone("CityRing Gate", (0, 0, 0), (50, 50, 8), 180, ring_look=True),
        fly_zone("TowerCheckpoint", tuple(t - g for t, g in zip(tower, gate)), (70, 70, 10), 180)])
    checkpoints["active"] = False
    kids = [env("env_hills"), env("env_airport"), env("env_city", city), env("env_forest_west"),
            env("env_clouds", (800, 0, 1000)),
            obj("Rings", children=ring_chain(7, RUNWAY_START, pts, last_next="Level_7/CityCheckpoints")),
            checkpoints,
            obj("TrafficPaths", children=[path_obj("SkyLaneA", sky_a), path_obj("SkyLaneB", sky_b),
                                          path_obj("RingRoad", road, loop=True)]),
            traffic_plane("Traffic_1", "Level_7/TrafficPaths/SkyLaneA", 45, sky_a[0]),
            traffic_plane("Traffic_2", "Level_7/TrafficPaths/SkyLaneB", 40, sky_b[0], tail="#c0392b"),
            speed_zone("SpeedZone_A", (900, 220, 3600), (80, 60, 80), 70),
            speed_zone("SpeedZone_B", (1400, 180, 300), (80, 60, 80), 25),
            speed_zone("disableplane", (2600, 220, -400), (80, 60, 80), 10),
            obj("disableplane", (-400, 180, 3400), collider=box_collider((0, 0, 0), (80, 60, 80), trigger=True),
                extra=[{"type": "TrafficSpeedZone", "speed": 10}]),
            traffic_car("Bus_RingRoad", "Level_7/TrafficPaths/RingRoad", 9, road[0], "TrafficPauseZone", "#f2c230"),
            traffic_car("Taxi_RingRoad", "Level_7/TrafficPaths/RingRoad", 11, road[2], "TrafficYieldZone", "#ffcc00"),
            obj("AirspaceWarning", (city[0], 150, city[2]), collider=box_collider((0, 0, 0), (340, 200, 260), trigger=True),
                extra=[{"type": "WarningZone", "banner": "Level_7/LevelUI/WarningBanner",
                        "message": "City airspace: keep above the towers", "opensAlternativeRing": False}]),
            ui]
    root = level_root(7, start_point(RUNWAY_START), kids)
    root.setdefault("components", []).append({"type": "LevelLandingMode", "requiresLanding": False})
    return root


def level_8():
    """The campsite in the forest: reverse the camper into its bay, then drive on to the
    clearing at the end of the forest track."""
    bay = (4.0, 0.05, 10)
    start = start_point((3.0, 0.6, -230))
    target = obj("ForestClearing", (3, 2, 360), tag="Ring",
                 parts=[part("torus", (0, 0, 0), (14, 3, 14), "#3ee07a", rot=(90, 0, 0), emissive=0.9)],
                 collider=box_collider((0, 0, 0), (12, 6, 6), trigger=True),
                 extra=[{"type": "Ring", "nextRing": None, "isLast": False}])
    target["components"][0]["castShadow"] = False
    target["active"] = False
    ui = canvas("LevelUI", [warning_banner()])
    kids = [obj("ParkingPos1", bay), obj("ParkingPos2", (3.0, 0.05, 360)),
            spot_marker("Points1", bay), spot_marker("Points2", (3.0, 0.05, 360), "#3ee07a"),
            env("env_hills", (0, 0, -500)), env("env_campsite"),
            asphalt_road("ForestTrack", 0, -300, 420, width=10),
            obj("Campfire", (30, 1.2, 34), extra=[{"type": "ParticleEmitter", "preset": "smoke", "rate": 6}]),
            obj("BayWarning", (4, 2, 10), collider=box_collider((0, 0, 0), (5, 4, 14), trigger=True),
                extra=[{"type": "WarningZone", "banner": "Level_8/LevelUI/WarningBanner",
                        "message": "Back the camper in, then drive on to the forest clearing",
                        "opensAlternativeRing": False, "alternativeRing": None}]),
            # The clearing opens only after a reverse parking; nosing in opens nothing.
            obj("ClearingGate", extra=[{"type": "ReverseParkingGate", "target": "Level_8/ForestClearing"}]),
            target, ui,
            roadside("Camper_1", (10, 0.1, -20), -90), roadside("Camper_2", (-9, 0.1, 30), 90)]
    return level_root(8, start, kids, driven=True)


def level_9():
    """Town taxi: pick up the waiting passengers on the east avenue and drive them on; at the
    drop-off they pay the fare, counted out in the fare dialog, which ends the level."""
    lane_x = 41 + 2.6
    a = (lane_x, 0.05, -50)
    b = (lane_x, 0.05, 95)
    start = start_point((lane_x, 0.6, -230))
    walk = [(48.0, 0.32, -50.0), (46.0, 0.32, -50.0), (45.2, 0.32, -49.8)]
    ui = canvas("LevelUI", [warning_banner()])
    # The fare is paid at the drop-off: the zone sits over the last metres before the second
    # spot and belongs to its marker, which the parking shows only once the passengers are
    # being picked up, so no fare is asked of an empty car.
    drop_marker = spot_marker("Points2", b)
    drop_marker["children"].append(
        obj("FareZone", (0, 1.95, -12), collider=box_collider((0, 0, 0), (8, 4, 16), trigger=True),
            extra=[{"type": "WarningZone", "banner": "Level_9/LevelUI/WarningBanner",
                    "message": "Your passengers want to pay the fare", "opensAlternativeRing": True,
                    "alternativeRing": "Level_9/FareCollector/FareDialog"}]))
    kids = [obj("ParkingPos1", a), obj("ParkingPos2", b),
            spot_marker("Points1", a), drop_marker,
            env("env_hills", (0, 0, -700)), env("env_town", name="Town"), env("env_forest_east", (-900, 0, -900)),
            asphalt_road("SouthRoad", 41, -300, -129),
            bus_stop("TaxiRank", (48.5, 0.3, -50)), bus_stop("DropOff", (48.5, 0.3, 95)),
            {"template": "passenger_group", "name": "Passengers", "position": [49.5, 0.32, -50.5], "rotation": [0, 90, 0]},
            obj("PassengerLogic", extra=[{"type": "PassengerBoarding", "waypoints": "Level_9/PassengerWaypoints"}]),
            obj("PassengerWaypoints", extra=[{"type": "WaypointManager"}],
                children=[obj("BoardingPath", extra=[{"type": "WaypointPath"}],
                              children=[obj("W%d" % i, p) for i, p in enumerate(walk)])]),
            {"template": "fare_dialog", "name": "FareCollector"},
            ui,
            roadside("Pedestrian_1", (36.0, 0.32, 10), 0), roadside("Pedestrian_2", (49.5, 0.32, 20), 180)]
    return level_root(9, start, kids, driven=True)


def level_10():
    """A night storm over the sea: rings against the clock, another airliner sweeping past on
    a curve, and the lighthouse searchlight tracking it."""
    pts = plan_course((0, 70, 1850), 0, [(-25, 330, 85), (-30, 330, 95), (-25, 330, 100), (-15, 330, 105),
                                          (0, 330, 100), (15, 330, 95), (15, 330, 90), (0, 330, 90)])
    # Under the altitude and speed readouts, clear of the banner advert along the top.
    timer = canvas("TimerCanvas", [{"name": "TimerText", "components": [
        rect((0.5, 0.735), (0, 0), (260, 64)),
        {"type": "Text", "text": "150", "fontSize": 46, "bold": True, "color": "#ffffff"},
        {"type": "Animator", "enabled": False}]}], order=4)
    timer["components"].append({"type": "LevelCountdown", "timerText": "Level_10/TimerCanvas/TimerText",
                                "secondsLeft": 150, "minutesAndSeconds": True})
    fly = obj("FlyBy", (-1600, 160, 2600), parts=airliner_parts(tail="#8e44ad"),
              extra=[{"type": "BezierFlight", "flightSeconds": 40,
                      "pathPoints": ["Level_10/FlyByPath/P0", "Level_10/FlyByPath/P1",
                                     "Level_10/FlyByPath/P2", "Level_10/FlyByPath/P3"]}])
    kids = [env("env_airport"), env("env_sea"), env("env_beach"), env("env_storm_clouds", (-500, 0, 1500)),
            env("env_forest_east", (-100, 0, -200)),
            lighthouse("Lighthouse", (-520, 0, 2300)),
            obj("Searchlight", (-520, 31, 2300), parts=[part("cylinder", (0, 0, 60), (6, 120, 6), "#fff6b080", rot=(90, 0, 0), emissive=1.0)],
                extra=[{"type": "SimpleCameraLookAt", "target": "Level_10/FlyBy"}]),
            obj("FlyByPath", children=[obj("P0", (-1600, 160, 2600)), obj("P1", (400, 200, 3800)),
                                       obj("P2", (-1200, 180, 4200)), obj("P3", (1500, 220, 2200))]),
            fly,
            obj("Rings", children=ring_chain(10, RUNWAY_START, pts, islast=True)),
            timer]
    return level_root(10, start_point(RUNWAY_START), kids, farmland_area=COAST_FARMLAND)


def level_11():
    """A coastal cargo run: from the home airport down the coast to the harbour airfield; the
    harbour beacon flashes and the container ship shows only when seen."""
    legs = [(-20, 380, 100), (0, 380, 110), (0, 380, 110), (20, 380, 110), (0, 380, 100), (0, 380, 90)] + final_legs()
    pts = plan_course((0, 75, 1850), 0, legs)
    fx, fz = pts[-1][0], pts[-1][2] + 650 - (450 - 0.3 * 800)
    beacon = obj("HarbourBeacon", (fx - 70, 0, fz + 60),
                 parts=[part("cylinder", (0, 10, 0), (1.2, 20, 1.2), C["metal"])],
                 children=[obj("Lamp_Red", (0, 21, 0), parts=[part("sphere", (0, 0, 0), (3, 3, 3), "#ff2020", emissive=1.0)]),
                           obj("Lamp_Off", (0, 21, 0), parts=[part("sphere", (0, 0, 0), (3, 3, 3), "#402020")]),
                           obj("Lamp_White", (0, 21, 0), parts=[part("sphere", (0, 0, 0), (3, 3, 3), "#ffffff", emissive=1.0)])],
                 extra=[{"type": "FlipBook"}])
    ship = obj("ContainerShip", (-900, 0.3, fz - 400), rot=(0, 20, 0),
               parts=[part("box", (0, 4, 0), (22, 8, 140), "#2c3e50"), part("box", (0, 9, -55), (18, 10, 16), C["white"])]
               + [part("box", (0, 10, -40 + k * 12), (18, 4, 10), c) for k, c in enumerate(
                   ["#c0392b", "#2980b9", "#27ae60", "#f39c12", "#8e44ad", "#c0392b", "#16a085", "#d35400"])],
               extra=[{"type": "OffscreenHider"}])
    kids = [env("env_airport"), env("env_sea", (0, 0, 0)), env("env_beach", (0, 0, 0)), env("env_forest_east", (-100, 0, -200)),
            env("env_sea", (0, 0, 4000), name="SeaSouth"), env("env_beach", (0, 0, 3600), name="BeachSouth"),
            env("env_airfield", (fx, 0, fz), name="HarbourAirfield"), env("env_clouds", (-300, 0, 2500)),
            lighthouse("Lighthouse", (-540, 0, 2200)), windturbine((350, 0, 2000)), windturbine((420, 0, 2300)),
            beacon, ship, boat("Tug", (-760, 0.3, fz - 200), 15, "#e67e22", 0.8),
            landing_zone("HarbourLanding", (fx, 0.1, fz + 450), 800, 34),
            obj("Rings", children=ring_chain(11, RUNWAY_START, pts, last_next="Level_11/HarbourLanding", islast=False)),
            announcement("LandingAdvice", pts[-3], secondary=1, pre_landing=True)]
    # The coast down to the harbour airfield.
    return level_root(11, start_point(RUNWAY_START), kids, farmland_area=(-470, 1000, -900, 5200), farmland_cell=145)


def level_12():
    """The grand tour: from the coastal airfield out over the sea, north along the coast past
    Skyport, a wide turn under the mountains and home to land southbound at Skyport
    International."""
    sx, sz = -350, -3000
    start = (sx, START_HEIGHT, sz + 25)
    legs = [(-30, 370, 90), (0, 370, 100), (0, 370, 100), (30, 370, 110)]
    legs += [(0, 395, 120)] * 7
    legs += [(30, 240, 140), (30, 240, 150), (30, 240, 150), (30, 240, 140), (30, 240, 120), (30, 240, 100)]
    legs += [(0, 346, 62)]
    pts = plan_course((sx, 75, sz + 1450), 0, legs)
    # Southbound on the home runway: the zone's touchdown point is 360 m from its far end.
    kids = [env("env_airfield", (sx, 0, sz), name="CoastAirfield"), env("env_sea", (0, 0, -2500), name="SeaSouth"),
            env("env_sea"), env("env_beach", (0, 0, -2500), name="BeachSouth"), env("env_beach"),
            env("env_airport"), env("env_mountains", (0, 0, 1500)), env("env_forest_west", (900, 0, 0)),
            env("env_forest_east"), env("env_forest_far", (600, 0, 800)),
            env("env_clouds", (-600, 0, -1200)), env("env_clouds", (200, 0, 1500), name="CloudsNorth"),
            lighthouse("Lighthouse", (-600, 0, -1200)), windturbine((300, 0, -1500)), windturbine((380, 0, -1250)),
            boat("Ferry", (-1100, 0.3, -600), 10, "#f4f4f4", 1.6), boat("Yacht", (-800, 0.3, 400), -40, "#e8f0ff", 0.8),
            landing_zone("HomeLanding", (0, 0.1, 700), 1200, 50, yaw=180),
            obj("Rings", children=ring_chain(12, start, pts, last_next="Level_12/HomeLanding", islast=False)),
            announcement("LandingAdvice", pts[-3], secondary=1, pre_landing=True)]
    # From the coastal airfield north to Skyport, short of the mountains.
    return level_root(12, start_point(start), kids, farmland_area=(-470, 1100, -3400, 3000), farmland_cell=160)


LEVELS = [level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9, level_10, level_11,
          level_12]


# Obstacles leave the level object: a contact is a crash only when the root of the touched
# object's hierarchy is tagged "Environment", and a level object sits under the scene's
# "Levels" root. Each level's obstacles become one scene root, "Level_N_Obstacles" (template
# level_NN_obstacles, tagged "Environment"). The gameplay scene places it beside "Levels" and
# gives the level object a LevelEnvironment naming it ("/Level_N_Obstacles"), which switches it
# on and off with the level; the reference lives in the scene because a level file checked on
# its own has no scene to resolve it in. The open ground and the hills are obstacles too;
# runways, airfield surfaces, roads, water and zones stay.
OBSTACLE_TEMPLATES = {"env_forest_west", "env_forest_east", "env_forest_far", "env_mountains",
                      "env_mountain_pass", "env_valley_pass", "env_hills"}
BUILDINGS_OF = {"env_airport": "env_airport_buildings", "env_airfield": "env_airfield_buildings",
                "env_town": "env_town_buildings", "env_city": "env_city_buildings"}


def has_environment_tag(node):
    return node.get("tag") == "Environment" or any(has_environment_tag(c) for c in node.get("children", []))


def split_obstacles(n, level):
    """Returns the level without its obstacles and the obstacle root (None when it has none)."""
    kept, moved = [], []
    for child in level["children"]:
        template = child.get("template")
        if template in OBSTACLE_TEMPLATES or (template is None and has_environment_tag(child)):
            moved.append(child)
            continue
        kept.append(child)
        if template in BUILDINGS_OF:
            buildings = dict(child, template=BUILDINGS_OF[template])
            if "name" in child:
                buildings["name"] = child["name"] + "Buildings"
            moved.append(buildings)
    for child in kept:  # a new place with obstacles must be listed above
        if child.get("template"):
            with open(os.path.join(OUT, child["template"] + ".json")) as f:
                assert not has_environment_tag(json.load(f)), \
                    "level %d: template %s has obstacles but stays in the level" % (n, child["template"])
    level = dict(level, children=kept)
    if not moved:
        return level, None
    return level, obj("Level_%d_Obstacles" % n, tag="Environment", children=moved)


def write_levels():
    os.makedirs(OUT_LEVELS, exist_ok=True)
    for n, build in enumerate(LEVELS, start=1):
        level, obstacles = split_obstacles(n, build())
        path = os.path.join(OUT_LEVELS, "level_%02d.json" % n)
        with open(path, "w") as f:
            json.dump(level, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path))
        if obstacles:
            write("level_%02d_obstacles" % n, obstacles)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("env_airport", airport_ground("Airport", 1400, 40))
    write("env_airport_buildings", airport_buildings("AirportBuildings"))
    write("env_airfield", airport_ground("Airfield", 1000, 30))
    write("env_airfield_buildings", airport_buildings("AirfieldBuildings", small=True))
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
    for name, tree in (("env_town", town("Town", 5, (3, 3), 70, 12, leave_empty={(1, 1)})),
                       ("env_city", town("City", 9, (4, 3), 60, 14))):
        ground, buildings = split_tagged(tree, tree["name"] + "Buildings")
        write(name, ground)
        write(name + "_buildings", buildings)
    write("env_valley_pass", valley_pass("ValleyPass"))
    write("env_campsite", campsite("Campsite"))
    write_levels()


if __name__ == "__main__":
    main()
