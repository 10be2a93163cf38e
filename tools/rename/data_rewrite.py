"""Renames in scene data (JSON files) and in the Python asset generators.

Scene data changes only where it names code: the value of "type" in a component (and the
field keys of that component, and of the records inside it), "component" and "op" in an
event call, and the words of "comment" texts. Every other value (on-screen texts, object
names, paths, tags, advert unit names) stays exactly as it is. Edits are made in place on
the file's text, so its layout is kept.

Python generators get the same treatment through their syntax tree: string constants that
are a renamed type name, keys of dict literals that describe a component or an event call,
and keys naming a renamed operation in a plain lookup table (an action table, say).
"""
import ast
import io
import json
import re
import tokenize

import cpp_rewrite


# --- a JSON reader that remembers where each string is -------------------------------------
class Str:
    def __init__(self, value, start, end):
        self.value, self.start, self.end = value, start, end


class Obj:
    def __init__(self):
        self.items = []  # (key Str, value)

    def get(self, key):
        for k, v in self.items:
            if k.value == key:
                return v
        return None


_WS = re.compile(r"\s*")
_NUM = re.compile(r"-?\d+(\.\d+)?([eE][+-]?\d+)?")


def _parse(text, i):
    i = _WS.match(text, i).end()
    c = text[i]
    if c == "{":
        o, i = Obj(), i + 1
        i = _WS.match(text, i).end()
        if text[i] == "}":
            return o, i + 1
        while True:
            k, i = _parse(text, i)
            i = _WS.match(text, i).end()
            assert text[i] == ":", f"expected ':' at {i}"
            v, i = _parse(text, i + 1)
            o.items.append((k, v))
            i = _WS.match(text, i).end()
            if text[i] == ",":
                i += 1
                continue
            assert text[i] == "}", f"expected '}}' at {i}"
            return o, i + 1
    if c == "[":
        out, i = [], i + 1
        i = _WS.match(text, i).end()
        if text[i] == "]":
            return out, i + 1
        while True:
            v, i = _parse(text, i)
            out.append(v)
            i = _WS.match(text, i).end()
            if text[i] == ",":
                i += 1
                continue
            assert text[i] == "]", f"expected ']' at {i}"
            return out, i + 1
    if c == '"':
        j = i + 1
        while text[j] != '"':
            j += 2 if text[j] == "\\" else 1
        return Str(json.loads(text[i:j + 1]), i, j + 1), j + 1
    for word, val in (("true", True), ("false", False), ("null", None)):
        if text.startswith(word, i):
            return val, i + len(word)
    m = _NUM.match(text, i)
    assert m, f"unexpected character at {i}"
    return float(m.group(0)), m.end()


def _records(table):
    """Record types (plain structs inside a component): a type row, or a field row of a
    table without type rows, flagged `record`."""
    return {r.old for r in table.rows if r.kind == "type" and "record" in r.flags} | \
        {r.owner for r in table.rows if r.kind == "field" and "record" in r.flags}


def _walk_json(node, table, edits, owner=None, in_component=False):
    def rename(s, new):
        if isinstance(s, Str) and new and new != s.value:
            edits.append((s.start, s.end, json.dumps(new)))

    if isinstance(node, list):
        for v in node:
            _walk_json(v, table, edits, owner, in_component)
        return
    if not isinstance(node, Obj):
        return
    t, comp, op = node.get("type"), node.get("component"), node.get("op")
    this_owner = None
    if isinstance(t, Str):
        this_owner = table.old_owner(t.value)
        rename(t, table.types.get(t.value))
    if isinstance(comp, Str):
        rename(comp, table.types.get(comp.value))
    if isinstance(op, Str):
        target = table.old_owner(comp.value) if isinstance(comp, Str) else None
        row = table.member(target, op.value) if target else None
        rename(op, row.new if row else (None if target else table.unique_new(op.value, ("op",))))
    records = _records(table)
    for k, v in node.items:
        if k.value == "comment":
            _rename_comment(v, table, edits)
            continue
        if this_owner:
            row = table.member(this_owner, k.value)
            if row and row.kind == "field":
                rename(k, row.new)
        elif in_component and not isinstance(op, Str):
            news = {table.members[r][k.value].new for r in records if k.value in table.members.get(r, {})}
            if len(news) == 1:
                rename(k, news.pop())
        _walk_json(v, table, edits, this_owner or owner, in_component or isinstance(t, Str))


def _rename_comment(v, table, edits):
    if isinstance(v, Str):
        new = cpp_rewrite.rewrite_prose(v.value, table)
        if new != v.value:
            edits.append((v.start, v.end, json.dumps(new, ensure_ascii=False)))
    elif isinstance(v, list):
        for x in v:
            _rename_comment(x, table, edits)
    elif isinstance(v, Obj):
        for _, x in v.items:
            _rename_comment(x, table, edits)


def _apply(text, edits):
    for start, end, rep in sorted(edits, reverse=True):
        text = text[:start] + rep + text[end:]
    return text


def rewrite_json(text, table, path=""):
    try:
        json.loads(text)
        root, _ = _parse(text, 0)
    except (ValueError, AssertionError, IndexError) as e:
        table.warnings.append(f"{path}: not valid JSON ({e}); left alone")
        return text
    edits = []
    _walk_json(root, table, edits)
    return _apply(text, edits)


# --- Python ------------------------------------------------------------------------------------
def _offsets(src):
    starts, pos = [0], 0
    for line in src.splitlines(keepends=True):
        pos += len(line)
        starts.append(pos)
    return starts


def rewrite_python(text, table):
    try:
        tree = ast.parse(text)
    except SyntaxError:
        table.warnings.append("a Python file does not parse; left alone")
        return text
    lines = text.splitlines(keepends=True)
    starts = _offsets(text)

    def span(node):
        # ast columns count UTF-8 bytes
        a = starts[node.lineno - 1] + len(lines[node.lineno - 1].encode()[:node.col_offset].decode())
        b = starts[node.end_lineno - 1] + len(lines[node.end_lineno - 1].encode()[:node.end_col_offset].decode())
        return a, b

    edits = {}

    def rename(node, new):
        if isinstance(node, ast.Constant) and isinstance(node.value, str) and new and new != node.value:
            a, b = span(node)
            src = text[a:b]
            if src[1:-1] == node.value:  # a plain one-quote literal
                edits[a] = (a, b, src[0] + new + src[-1])

    def const(n):
        return n.value if isinstance(n, ast.Constant) and isinstance(n.value, str) else None

    for node in ast.walk(tree):
        if isinstance(node, ast.Constant) and const(node) in table.types:
            rename(node, table.types[node.value])
        if not isinstance(node, ast.Dict):
            continue
        keys = {const(k): v for k, v in zip(node.keys, node.values) if k is not None and const(k)}
        owner = table.old_owner(const(keys["type"])) if "type" in keys and const(keys["type"]) else None
        if owner:
            for k in node.keys:
                row = table.member(owner, const(k)) if k is not None and const(k) else None
                if row and row.kind == "field":
                    rename(k, row.new)
        if "op" in keys and const(keys["op"]):
            target = table.old_owner(const(keys.get("component"))) if const(keys.get("component")) else None
            row = table.member(target, const(keys["op"])) if target else None
            rename(keys["op"], row.new if row else (None if target else table.unique_new(const(keys["op"]), ("op",))))
        if not ({"type", "op", "text", "name"} & set(keys)):
            for k in node.keys:
                if k is not None and const(k):
                    rename(k, table.unique_new(const(k), ("op",)))
    out = _apply(text, list(edits.values()))
    return _rename_python_comments(out, table)


def _rename_python_comments(text, table):
    edits = []
    starts = _offsets(text)
    try:
        for tok in tokenize.generate_tokens(io.StringIO(text).readline):
            if tok.type == tokenize.COMMENT:
                new = cpp_rewrite.rewrite_prose(tok.string, table)
                if new != tok.string:
                    a = starts[tok.start[0] - 1] + tok.start[1]
                    edits.append((a, a + len(tok.string), new))
    except tokenize.TokenError:
        return text
    return _apply(text, edits)
