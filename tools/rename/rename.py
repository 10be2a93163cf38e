#!/usr/bin/env python3
"""Applies the game's rename table (tools/rename/renames.tsv) to the tree it is run in.

    python3 tools/rename/rename.py            # rename, then check nothing protected changed
    python3 tools/rename/rename.py --dry-run  # report what would change, write nothing

It rewrites C++ identifiers, the names scene data uses (component type names, field keys,
operation names in event calls), file names (with git mv) and every #include and CMake list
that mentions them, the asset generators in tools/, tests and docs. It never rewrites what a
player, a stored file or another program sees: string literals in code stay as they are
unless they are exactly a renamed type name, a registration name (t.field / t.op / b.field)
or a name the table marks `str`; in scene data only type, component and operation values,
field keys and comments change. Every change is computed in memory and checked before any
file is written (see protect.py); a failed check writes nothing and exits with status 1.

The run is idempotent: no new name is an old name, so a second run finds nothing to do.
It works by names, not places, so it also renames code that was moved to other folders or
written later with the old names.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cpp_rewrite  # noqa: E402
import data_rewrite  # noqa: E402
import protect  # noqa: E402
from table import Table  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP_DIRS = {".git", "build", "node_modules"}
CPP_EXT = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def tree_files(root):
    """Tracked and untracked (not ignored) files, minus this tool's own folder."""
    out = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=root,
                         check=True, capture_output=True).stdout.decode()
    tool = os.path.relpath(HERE, root).replace(os.sep, "/") + "/"
    files = []
    for f in out.split("\0"):
        if not f or f.startswith(tool) or f.split("/")[0] in SKIP_DIRS:
            continue
        if os.path.isfile(os.path.join(root, f)):
            files.append(f)
    return sorted(set(files))


def kind_of(path):
    base = os.path.basename(path)
    ext = os.path.splitext(base)[1]
    if ext in CPP_EXT:
        return "cpp"
    if ext == ".json":
        return "json"
    if ext == ".py":
        return "py"
    if ext == ".md":
        return "md"
    if base == "CMakeLists.txt" or ext in (".cmake", ".sh", ".txt", ".yml", ".yaml") or base in ("play", "test"):
        return "other"
    return None


def _read(root, rel, table, here):
    """The text of an included file (by its new or its old name, from the tree's root or
    from the including file's folder), or None."""
    if rel.startswith("app/"):
        return None
    d, base = os.path.split(rel)
    back = {new: old for old, new in table.files.items()}
    for folder in (d, os.path.join(os.path.dirname(here), d)):
        for name in (base, back.get(base)):
            p = os.path.join(root, folder, name) if name else None
            if p and os.path.isfile(p):
                return open(p, encoding="utf-8").read()
    return None


def platform_words(root, files, table):
    """Names used as data: identifier-like string literals of app/ and of the game's binding
    table that no row renames there (input actions, say), and the object names and tags of
    scene data."""
    words = set()
    for f in files:
        if kind_of(f) == "json":
            try:
                data = json.load(open(os.path.join(root, f), encoding="utf-8"))
            except ValueError:
                continue
            stack = [data]
            while stack:
                v = stack.pop()
                if isinstance(v, dict):
                    for k, x in v.items():
                        if k in ("name", "tag") and isinstance(x, str):
                            words.add(x)
                        stack.append(x)
                elif isinstance(v, list):
                    stack.extend(v)
    keep = set(table.types) | {r.old for r in table.rows if "str" in r.flags}
    for f in files:
        if (f.startswith("app/") or f == "game/bindings.cpp") and kind_of(f) == "cpp":
            text = open(os.path.join(root, f), encoding="utf-8").read()
            for kind, seg in cpp_rewrite.split(text):
                body = seg[seg.find('"') + 1:-1] if kind == "str" else ""
                if re.fullmatch(r"[A-Za-z_]\w*", body) and body not in keep:
                    words.add(body)
    return words


def spelled_diagnostics(root, files, table):
    found = set()
    for f in files:
        if kind_of(f) == "cpp" and not f.startswith("tests/"):
            text = open(os.path.join(root, f), encoding="utf-8").read()
            for kind, seg in cpp_rewrite.split(text):
                if kind == "str":
                    found |= {m for m in re.findall(r"(?<![\w])([A-Za-z_]\w*) on '", seg) if m in table.types}
    return found


def clashes(texts, after, table):
    """A new type name that the tree already uses for something else while the old name is
    still there (a test's own helper type, say) would merge two things into one name."""
    words = set()
    olds = set()
    for p, t in texts.items():
        if kind_of(p) == "cpp":
            code = cpp_rewrite.code_only(t)
            olds |= set(cpp_rewrite.IDENT.findall(code)) & set(table.types)
            words |= set(re.findall(r"\b(?:class|struct|enum|using|namespace)\s+(\w+)", code))
    found = [f"new type name '{table.types[o]}' (for '{o}') is already used in the code"
             for o in sorted(olds) if table.types[o] in words]
    # A member's new name that a file renaming it already uses (a local variable, say)
    # would silently merge the two.
    for p, t in texts.items():
        if kind_of(p) != "cpp" or after.get(p, t) == t:
            continue
        code, code_after = cpp_rewrite.code_only(t), cpp_rewrite.code_only(after[p])
        idents = Counter(cpp_rewrite.IDENT.findall(code))
        idents_after = Counter(cpp_rewrite.IDENT.findall(code_after))
        bare = set(re.findall(r"(?<![\w.>:])([A-Za-z_]\w*)", code))
        ctx = cpp_rewrite.FileContext(code, table, p)
        for r in table.rows:
            if r.kind not in ("field", "op", "member") or idents_after[r.old] >= idents[r.old]:
                continue  # not renamed in this file
            if r.new in bare and r.owner in ctx.defines and not _same_meaning(table, r, p, code):
                found.append(f"{p}: '{r.old}' -> '{r.new}', but '{r.new}' is already used there")
    return found


def _same_meaning(table, row, path, code):
    """The new name is already there because another row renames to it as well (two owners
    that share a name), or it is the same member reached through a hook interface."""
    others = [r for r in table.rows if r.new == row.new and r is not row and r.old in code]
    return bool(others)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dry-run", action="store_true", help="report, write nothing")
    ap.add_argument("--root", default=".", help="tree to rename (default: the current folder)")
    ap.add_argument("--table", default=os.path.join(HERE, "renames.tsv"),
                    help="the rename table (default: renames.tsv beside this script)")
    args = ap.parse_args()
    root = os.path.abspath(args.root)

    table = Table.load(args.table)
    problems = table.validate()
    if problems:
        print("rename table is not consistent:\n  " + "\n  ".join(problems))
        return 1

    files = tree_files(root)
    moves = table.file_moves(files)
    table.visible_words = platform_words(root, files, table)
    table.spelled_diagnostics = spelled_diagnostics(root, files, table)
    before, after = {}, {}
    for path in files:
        kind = kind_of(path)
        if kind is None:
            continue
        try:
            text = open(os.path.join(root, path), encoding="utf-8").read()
        except UnicodeDecodeError:
            continue
        before[path] = text
        new = table.rename_file_mentions(text)
        if kind == "cpp":
            new = cpp_rewrite.rewrite(new, table, path,
                                      include=lambda inc, here=path: _read(root, inc, table, here))
        elif kind == "json":
            new = data_rewrite.rewrite_json(new, table, path)
        elif kind == "py":
            new = data_rewrite.rewrite_python(new, table)
        elif kind == "md":
            new = cpp_rewrite.rewrite_prose(new, table)
        after[path] = new

    failures = protect.check(before, after, table, os.path.join(HERE, "protected.txt"))
    failures += clashes(before, after, table)
    changed = [p for p in files if p in after and after[p] != before[p]]
    for w in table.warnings:
        print("warning: " + w)
    if failures:
        print("protected text would change; nothing written:\n  " + "\n  ".join(failures))
        return 1
    if not args.dry_run:
        write(root, changed, after, moves)
    print(f"{len(changed)} files with changed text, {len(moves)} files renamed")
    for p in changed:
        print("  edit  " + p)
    for old, new in moves:
        print(f"  move  {old} -> {new}")
    if not changed and not moves:
        print("nothing to rename: the tree already uses the new names")
    return 0


def write(root, changed, after, moves):
    for p in changed:
        with open(os.path.join(root, p), "w", encoding="utf-8") as f:
            f.write(after[p])
    tracked = set(subprocess.run(["git", "ls-files", "-z"], cwd=root, check=True,
                                 capture_output=True).stdout.decode().split("\0"))
    for old, new in moves:
        if old in tracked:
            subprocess.run(["git", "mv", old, new], cwd=root, check=True)
        else:
            os.replace(os.path.join(root, old), os.path.join(root, new))


if __name__ == "__main__":
    sys.exit(main())
