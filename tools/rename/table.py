"""The rename table: rows of kind, owner, old name, new name and flags (see renames.tsv)."""
import os
import re
from collections import defaultdict

KINDS = {"type", "file", "field", "op", "member", "function"}
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class Row:
    def __init__(self, kind, owner, old, new, flags, line):
        self.kind, self.owner, self.old, self.new = kind, owner, old, new
        self.flags = set(f for f in flags.split(",") if f)
        self.line = line

    @property
    def is_global(self):
        return self.kind in ("type", "function") or "global" in self.flags


class Table:
    def __init__(self, rows):
        self.rows = rows
        self.warnings = []
        # Words the platform code uses as data (string literals in app/ that no row
        # renames there): in prose they name that data, not the game's code.
        self.visible_words = set()
        # Old type names that game code spells out in its own "TYPE on '" log lines.
        self.spelled_diagnostics = set()
        self.types = {r.old: r.new for r in rows if r.kind == "type"}
        self.files = {r.old: r.new for r in rows if r.kind == "file"}
        # Every name an owner is known by (old and new), mapped to its old name.
        self.owner_alias = {}
        for r in rows:
            if r.owner:
                self.owner_alias[r.owner] = r.owner
        for old, new in self.types.items():
            self.owner_alias[old] = old
            self.owner_alias[new] = old
        self.members = defaultdict(dict)  # old owner -> {old: row}
        for r in rows:
            if r.kind in ("field", "op", "member"):
                self.members[r.owner][r.old] = r
        self.global_idents = {}
        for r in rows:
            if r.kind in ("type", "function") or (r.is_global and r.kind != "file"):
                self.global_idents.setdefault(r.old, r.new)
        self._global_re = _word_union(self.global_idents)
        self._file_re = None
        if self.files:
            alts = "|".join(re.escape(f) for f in sorted(self.files, key=len, reverse=True))
            self._file_re = re.compile(r"(?<![A-Za-z0-9_.\-])(" + alts + r")(?![A-Za-z0-9_])")

    @staticmethod
    def load(path):
        rows = []
        for n, line in enumerate(open(path, encoding="utf-8"), 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split("\t")
            parts += [""] * (5 - len(parts))
            kind, owner, old, new, flags = (p.strip() for p in parts[:5])
            rows.append(Row(kind, owner, old, new, flags, n))
        return Table(rows)

    # --- consistency ---------------------------------------------------------------------------
    def validate(self):
        bad = []
        olds = set()
        for r in self.rows:
            if r.kind not in KINDS:
                bad.append(f"line {r.line}: unknown kind '{r.kind}'")
            if r.kind in ("field", "op", "member") and not r.owner:
                bad.append(f"line {r.line}: {r.kind} '{r.old}' has no owner")
            if r.kind == "file":
                if os.path.splitext(r.old)[1] != os.path.splitext(r.new)[1]:
                    bad.append(f"line {r.line}: file '{r.old}' changes its extension")
            elif not IDENT.match(r.old) or not IDENT.match(r.new):
                bad.append(f"line {r.line}: '{r.old}' -> '{r.new}' is not an identifier")
            if r.old == r.new:
                bad.append(f"line {r.line}: '{r.old}' renames to itself")
            olds.add(r.old)
        seen = {}
        for r in self.rows:
            key = (r.kind == "file", r.owner if not r.is_global else "*", r.old)
            if key in seen and seen[key] != r.new:
                bad.append(f"line {r.line}: '{r.old}' already renamed to '{seen[key]}'")
            seen[key] = r.new
        # A new name that is also an old name would be renamed again by a second run.
        for r in self.rows:
            if r.new in olds:
                bad.append(f"line {r.line}: new name '{r.new}' is also an old name (not idempotent)")
        gl = defaultdict(set)
        for r in self.rows:
            if r.is_global and r.kind != "file":
                gl[r.old].add(r.new)
        for old, news in gl.items():
            if len(news) > 1:
                bad.append(f"global name '{old}' has several new names: {sorted(news)}")
        return bad

    # --- lookups ---------------------------------------------------------------------------------
    def old_owner(self, name):
        return self.owner_alias.get(name)

    def member(self, owner, old):
        """The row renaming member `old` of the owner known as `owner` (old or new name)."""
        o = self.old_owner(owner)
        return self.members.get(o, {}).get(old) if o else None

    def global_re(self):
        return self._global_re

    def rows_named(self, old, kinds):
        return [r for r in self.rows if r.old == old and r.kind in kinds]

    def unique_new(self, old, kinds):
        """The new name when every row of these kinds renaming `old` agrees; else None."""
        news = {r.new for r in self.rows_named(old, kinds)}
        return news.pop() if len(news) == 1 else None

    # --- files -----------------------------------------------------------------------------------
    def file_moves(self, files):
        present = set(files)
        moves = []
        for f in files:
            d, base = os.path.split(f)
            if base in self.files:
                target = (d + "/" if d else "") + self.files[base]
                if target in present:
                    self.warnings.append(f"{f}: not moved, {target} exists already")
                    continue
                moves.append((f, target))
        return moves

    def rename_file_mentions(self, text):
        if not self._file_re:
            return text
        text = self._file_re.sub(lambda m: self.files[m.group(1)], text)

        # docs write a header and its source as `name.{h,cpp}`
        def pair(m):
            stem = m.group(1)
            h, c = self.files.get(stem + ".h"), self.files.get(stem + ".cpp")
            if h and c and h[:-2] == c[:-4]:
                return h[:-2] + ".{h,cpp}"
            return m.group(0)
        return re.sub(r"(?<![A-Za-z0-9_])([a-z0-9_]+)\.\{h,cpp\}", pair, text)


def _word_union(mapping):
    if not mapping:
        return None
    alts = "|".join(re.escape(k) for k in sorted(mapping, key=len, reverse=True))
    return re.compile(r"(?<![A-Za-z0-9_])(" + alts + r")(?![A-Za-z0-9_])")
