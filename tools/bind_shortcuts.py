#!/usr/bin/env python3
"""Gives every on-screen control of the scenes its keyboard and gamepad action: a KeyShortcut
component on each button whose click (or press) calls one of the operations below, a BarAxis
on the throttle bars and the device-tilt axes on the flight interface. Idempotent.

Run from the repository root:  python3 tools/bind_shortcuts.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

ACTIONS = {
    "startEngine": "StartEngine",
    "pauseGame": "Pause",
    "applyBrakes": "Brake",
    "toggleLandingGear": "LandingGear",
    "switchControls": "ChangeControls",
    "calibrateTilt": "Calibrate",
    "toggleDoubleSpeed": "DoubleSpeed",
    "respawn": "Respawn",
    "confirmObjective": "Confirm",
    "confirmSecondaryObjective": "Confirm",
    "resumeGame": "Confirm",
    "nextLevel": "Confirm",
    "dismissRatePrompt": "Confirm",
    "ConsentAccepted": "Confirm",
    "acceptConsent": "Confirm",
    "play": "Confirm",
    "acceptConsent": "Confirm",
    "startGame": "Confirm",
}


def ops_of(comp):
    for key in ("onClick", "onPress"):
        for b in comp.get(key, []) or []:
            if isinstance(b, dict) and "op" in b:
                yield b["op"]


def visit(node, changed):
    comps = node.get("components", [])
    types = [c.get("type") for c in comps]
    # The mode cards all open the level selection; Enter presses the Play button alone.
    if "Button" in types and "KeyShortcut" not in types and not node.get("name", "").endswith("Mode"):
        for c in comps:
            if c.get("type") != "Button":
                continue
            action = next((ACTIONS[o] for o in ops_of(c) if o in ACTIONS), None)
            if action:
                comps.append({"type": "KeyShortcut", "action": action})
                changed.append((node.get("name"), action))
                break
    for ch in node.get("children", []) or []:
        visit(ch, changed)


def find(node, name):
    if node.get("name") == name:
        return node
    for ch in node.get("children", []) or []:
        r = find(ch, name)
        if r:
            return r
    return None


def main():
    for scene in ("scenes/gameplay.json", "scenes/menu.json"):
        path = os.path.join(ROOT, scene)
        tree = json.load(open(path))
        changed = []
        for o in tree["objects"]:
            visit(o, changed)
        if scene.endswith("gameplay.json"):
            # The throttle bars drive "Vertical" and follow the throttle keys; the flight
            # interface turns device tilt into "Mouse X" / "Mouse Y".
            for o in tree["objects"]:
                stack = [o]
                while stack:
                    n = stack.pop()
                    stack.extend(n.get("children", []) or [])
                    comps = n.get("components", [])
                    types = [c.get("type") for c in comps]
                    if "Scrollbar" in types and "BarAxis" not in types and "throttle" in n.get("name", "").lower():
                        comps.append({"type": "BarAxis", "axis": "Vertical", "increaseAction": "ThrottleUp",
                                      "decreaseAction": "ThrottleDown"})
                        changed.append((n.get("name"), "BarAxis"))
            for o in tree["objects"]:
                hud = find(o, "FlightHUD")
                if hud is not None:
                    comps = hud.setdefault("components", [])
                    if "TiltAxes" not in [c.get("type") for c in comps]:
                        comps.append({"type": "TiltAxes"})
                        changed.append(("FlightHUD", "TiltAxes"))
        with open(path, "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        for name, action in changed:
            print(f"{scene}: {name} -> {action}")


if __name__ == "__main__":
    main()
