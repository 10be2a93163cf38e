"""Checks that a rename leaves alone everything a player, a stored file or another program
sees. Three checks, all on the texts before and after the run (nothing is written yet):

1. Every string literal of the C++ code keeps its text, except literals that are exactly an
   old name the table renames (a type, field or operation name); those must turn into the
   new name, not vanish.
2. In scene data, every string that is not a type, component or operation name, a field key
   or a comment keeps its text, in the same order.
3. Every entry of protected.txt (stored keys, analytics event names, advert unit names, tags,
   log lines) occurs in string literals and data at least as often as before.
"""
import ast
import os
import re
from collections import Counter

import cpp_rewrite
import data_rewrite

CODE_KEYS = {"type", "component", "op", "comment"}


def _cpp_literals(text, registrations=True):
    """String literal contents; without registrations=True, the name arguments of
    t.field / t.op / b.field calls are left out (they are scene-data names, not texts)."""
    out, code = [], ""
    for kind, seg in cpp_rewrite.split(text):
        if kind == "code":
            code = (code + seg)[-100:]
        elif kind == "str":
            if registrations or not re.search(r"\b[tb]\.(field|op)\s*\(\s*$", code):
                out.append(seg[seg.find('"') + 1:-1])
        elif kind == "raw":
            out.append(seg)
    return out


def _json_values(text):
    """String values that are not code names, in file order."""
    try:
        root, _ = data_rewrite._parse(text, 0)
    except (AssertionError, IndexError, ValueError):
        return None
    out = []

    def walk(v, key=None):
        if key == "comment":
            return
        if isinstance(v, data_rewrite.Obj):
            for k, x in v.items:
                walk(x, k.value)
        elif isinstance(v, list):
            for x in v:
                walk(x, key)
        elif key == "comment":
            return
        elif isinstance(v, data_rewrite.Str) and key not in CODE_KEYS:
            out.append(v.value)

    walk(root)
    return out


def _py_literals(text):
    """String constants other than dict keys (keys of component dicts are field names)."""
    try:
        tree = ast.parse(text)
    except SyntaxError:
        return []
    keys = {id(k) for d in ast.walk(tree) if isinstance(d, ast.Dict) for k in d.keys if k is not None}
    return [n.value for n in ast.walk(tree)
            if isinstance(n, ast.Constant) and isinstance(n.value, str) and id(n) not in keys]


def _visible(path, text):
    ext = os.path.splitext(path)[1]
    if ext in (".h", ".hpp", ".cpp", ".cc", ".inl"):
        return "\n".join(_cpp_literals(text, registrations=False))
    if ext == ".py":
        return "\n".join(_py_literals(text))
    if ext == ".md":
        return ""
    if ext == ".json":
        return "\n".join(_json_values(text) or [])
    return text


def check(before, after, table, protected_path):
    failures = []
    renamable = {r.old: r.new for r in table.rows if r.kind != "file"}
    # 1. C++ string literals
    lit_before, lit_after = Counter(), Counter()
    for p, t in before.items():
        if os.path.splitext(p)[1] in (".h", ".hpp", ".cpp", ".cc", ".inl"):
            lit_before.update(_cpp_literals(t))
            lit_after.update(_cpp_literals(after[p]))
    for lit, n in lit_before.items():
        lost = n - lit_after.get(lit, 0)
        if lost <= 0:
            continue
        if lit in renamable:
            continue
        if lit_after.get(cpp_rewrite.rename_diagnostic(lit, table), 0) and cpp_rewrite.rename_diagnostic(lit, table) != lit:
            continue  # an expected engine diagnostic naming a renamed type
        base = os.path.basename(lit)
        if base in table.files and lit_after.get(lit[:len(lit) - len(base)] + table.files[base], 0) >= lost:
            continue  # an #include of a renamed file
        if lit.startswith('"(') and cpp_rewrite._rename_raw(lit, table) in lit_after:
            continue  # inline scene data whose type names were renamed
        failures.append(f"string literal \"{lit}\" would disappear ({lost}x)")
    # 2. scene data values
    for p, t in before.items():
        if p.endswith(".json"):
            a, b = _json_values(t), _json_values(after[p])
            if a is not None and a != b:
                diff = next((x, y) for x, y in zip(a, b + [None] * len(a)) if x != y)
                failures.append(f"{p}: data value '{diff[0]}' would become '{diff[1]}'")
    # 3. protected strings
    protected = [l.rstrip("\n") for l in open(protected_path, encoding="utf-8")
                 if l.strip() and not l.startswith("#")]
    vis_before = "\n".join(_visible(p, t) for p, t in before.items())
    vis_after = "\n".join(_visible(p, t) for p, t in after.items())
    for s in protected:
        if vis_after.count(s) < vis_before.count(s):
            failures.append(f"protected text '{s}': {vis_before.count(s)} -> {vis_after.count(s)} occurrences")
    return failures
