"""Renames in C++ sources (identifiers, registration strings) and in prose (Markdown).

C++ text is split into code, comments, string literals and raw string literals. Identifiers
are renamed in code; in comments only distinctive (global) names, qualified names and names
in backticks. String literals change only when they are exactly a renamed type name, the
name argument of a registration call (`t.field("x"`, `t.op("x"`, `b.field("x"`) of the type
being registered, or a name the table marks `str`. Raw strings (inline scene data in tests)
get their quoted type names renamed.

A member of an owner type (a field, operation or member row without the `global` flag) is
renamed
- unqualified, in files that define the owner (its class, its methods or its registration);
- after `.` or `->`, in files that define or name the owner, when no other owner named there
  has a member of the same old name with another new name;
- after `Owner::` (or a local alias `using G = Owner;`) anywhere.
"""
import re

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
REG_OWNER = re.compile(r"SKY_REGISTER_COMPONENT\(\s*(\w+)|(\w+)::describe\s*\(")


def split(text):
    """Segments (kind, text) with kind in code, comment, str, raw, char."""
    out, i, n, start = [], 0, len(text), 0

    def flush(upto):
        if upto > start:
            out.append(("code", text[start:upto]))

    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            flush(i)
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(("comment", text[i:j]))
            i = start = j
        elif c == "/" and text.startswith("/*", i):
            flush(i)
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(("comment", text[i:j]))
            i = start = j
        elif c == '"':
            # a raw string: R"delim( ... )delim" (prefix letters are part of the code before)
            if i > 0 and text[i - 1] == "R" and (i < 2 or not (text[i - 2].isalnum() or text[i - 2] == "_")
                                                 or text[i - 2] in "uUL8"):
                p = text.find("(", i)
                delim = text[i + 1:p]
                end = text.find(")" + delim + '"', p)
                end = n if end < 0 else end + len(delim) + 2
                flush(i)
                out.append(("raw", text[i:end]))
                i = start = end
                continue
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            flush(i)
            out.append(("str", text[i:j + 1]))
            i = start = j + 1
        elif c == "'" and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            flush(i)
            out.append(("char", text[i:j + 1]))
            i = start = j + 1
        else:
            i += 1
    flush(n)
    return out


class FileContext:
    """What one C++ file defines and names: owners, local aliases."""

    def __init__(self, code, table, path="", extra_code=""):
        self.table, self.path, self.code = table, path, code
        self.decl_code = code + "\n" + extra_code
        self.aliases = {}
        for m in re.finditer(r"\busing\s+(\w+)\s*=\s*(?:::)?(\w+)\s*;", code):
            o = table.old_owner(m.group(2))
            if o:
                self.aliases[m.group(1)] = o
        self.defines, self.names = set(), set()
        for m in IDENT.finditer(code):
            o = table.old_owner(m.group(0))
            if o:
                self.names.add(o)
        # An owner named in a header this file includes is named here too.
        for m in IDENT.finditer(extra_code):
            o = table.old_owner(m.group(0))
            if o:
                self.names.add(o)
        for name, o in list(table.owner_alias.items()):
            e = re.escape(name)
            if re.search(r"\b(class|struct)\s+" + e + r"\b(?!\s*;)", code) or \
               re.search(r"(^|\n)[^\n]*\b" + e + r"::~?\w+\s*\(", code) or \
               re.search(r"SKY_REGISTER_COMPONENT\(\s*" + e + r"\b", code):
                self.defines.add(o)

    def owner_of_qualifier(self, q):
        return self.aliases.get(q) or self.table.old_owner(q)

    def find_foreign_bodies(self, masked):
        self.masked = masked
        """Spans of class and struct bodies of types that own nothing in the table (a local
        struct with a member called `level`, say): bare names in them are theirs."""
        self.foreign = []
        for m in re.finditer(r"\b(?:class|struct)\s+(\w+)[^;{()]*\{", masked):
            if self.table.old_owner(m.group(1)):
                continue
            depth, i = 1, m.end()
            while i < len(masked) and depth:
                depth += {"{": 1, "}": -1}.get(masked[i], 0)
                i += 1
            self.foreign.append((m.end(), i))

    def in_foreign_body(self, pos):
        return any(a <= pos < b for a, b in getattr(self, "foreign", ()))

    def declares_elsewhere(self, word):
        """True when a type of the file's own (see find_foreign_bodies) uses this name."""
        pat = re.compile(r"(?<![\w.>:])" + re.escape(word) + r"(?!\w)")
        return any(pat.search(self.masked, a, b) for a, b in getattr(self, "foreign", ()))

    def receiver_types(self, var):
        """The type names a variable is declared with here or in an included header
        (`Type* var`, `Type& var`, `Ref<Type> var`, `auto* var = ...<Type>(...)`)."""
        if var in ("this", "auto", "return", "const"):
            return set()
        v = re.escape(var)
        found = set()
        if re.search(r"\bauto\s*[*&]*\s*" + v + r"\s*=", self.decl_code):
            for m in re.finditer(r"\b" + v + r"\s*=\s*&?[^;]*?<\s*(?:\w+::)*(\w+)\s*>\s*\(", self.decl_code):
                found.add(m.group(1))
        for m in re.finditer(r"(?<![\w:.>])(?:const\s+)?(?:\w+::)*(\w+)\s*(?:<\s*(?:\w+::)*(\w+)\s*>)?(?:\s*[*&]+\s*&?\s*|\s+)"
                      + v + r"\s*[=;,){]", self.decl_code):
            if m.group(1) not in ("auto", "return", "const", "delete", "new", "else", "case", "co_return", "throw"):
                found.add(m.group(2) if m.group(1) in ("Ref", "unique_ptr", "shared_ptr") and m.group(2) else m.group(1))
        return found

    def receiver_is(self, var, owner):
        """True when this file (or a header it includes) declares `var` as the owner type:
        `Owner* var`, `Owner& var`, `Ref<Owner> var`, or `var = ...<Owner>(...)`."""
        names = [n for n, o in self.table.owner_alias.items() if o == owner]
        v = re.escape(var)
        for n in names:
            e = r"(?:\w+::)*" + re.escape(n)
            if re.search(r"\b" + e + r"\s*>?\s*[*&]*\s*\b" + v + r"\b\s*[=;,){]", self.decl_code) or \
               re.search(r"\b" + v + r"\s*=\s*[^;]*<\s*" + e + r"\s*>\s*\(", self.decl_code) or \
               re.search(r"\b" + v + r"\s*\(\s*\)\s*(const\s*)?\{[^}]*<\s*" + e + r"\s*>", self.decl_code) or \
               re.search(r"\b" + e + r"\s*[*&]\s*" + v + r"\s*\(", self.decl_code):
                return True
        return False


def _member_new(table, ctx, word, before, prose=False):
    """The new name of identifier `word` given the text before it, or None."""
    g = table.global_idents.get(word)
    if g is not None:
        return g
    owners = {o for o, rows in table.members.items() if word in rows}
    if not owners:
        return None
    m = re.search(r"(\w+)\s*::\s*$", before)
    if m:
        o = ctx.owner_of_qualifier(m.group(1))
        row = table.members.get(o, {}).get(word) if o else None
        return row.new if row else None
    if prose:
        return None
    access = re.search(r"(\w+)\s*(\(\s*\))?\s*(\.|->)\s*$", before)
    accessed = access is not None or re.search(r"(\.|->)\s*$", before) is not None
    pool = owners & ctx.defines
    if accessed:
        pool = owners & (ctx.defines | ctx.names)
    news = {table.members[o][word].new for o in pool}
    templ = re.search(r"<\s*(?:\w+::)*(\w+)\s*>\s*\(\s*\)\s*(\.|->)\s*$", before)
    if templ and news:
        o = table.old_owner(templ.group(1))
        return table.members[o][word].new if o in pool else None
    if access and news:
        declared = ctx.receiver_types(access.group(1))
        if declared:
            typed = {table.old_owner(d) or ctx.aliases.get(d) for d in declared} & pool
            if not typed:
                return None  # a receiver of another type (a Collider's isTrigger, say)
            news = {table.members[o][word].new for o in typed}
            return news.pop() if len(news) == 1 else None
    if accessed and access and news and ctx.declares_elsewhere(word):
        # The file has a type of its own with a member of this name: rename only accesses
        # whose receiver is known to be the owner.
        typed = {o for o in pool if ctx.receiver_is(access.group(1), o)}
        news = {table.members[o][word].new for o in typed}
    if len(news) > 1 and access:
        typed = {o for o in pool if ctx.receiver_is(access.group(1), o)}
        if typed:
            news = {table.members[o][word].new for o in typed}
        elif access.group(1) == "this":
            news = {table.members[o][word].new for o in pool & ctx.defines}
    if len(news) == 1:
        return news.pop()
    if len(news) > 1:
        table.warnings.append(f"{ctx.path}: '{word}' is ambiguous here ({sorted(pool)}); left alone")
    return None


def _rename_idents(text, table, ctx, at_line_start=True, offset=0):
    """Identifiers in code (preprocessor lines are left alone: `#pragma once`)."""
    out, last = [], 0
    for m in IDENT.finditer(text):
        word = m.group(0)
        if word not in table.global_idents and ctx.in_foreign_body(offset + m.start()) and \
                not re.search(r"(::|\.|->)\s*$", text[max(0, m.start() - 8):m.start()]):
            continue  # a bare name inside a type of the file's own
        before = text[max(0, m.start() - 80):m.start()]
        line = text[text.rfind("\n", 0, m.start()) + 1:m.start()]
        if line.lstrip().startswith("#") and ("\n" in text[:m.start()] or at_line_start):
            continue
        new = _member_new(table, ctx, word, before, False)
        if new is not None and new != word:
            out.append(text[last:m.start()])
            out.append(new)
            last = m.end()
    out.append(text[last:])
    return "".join(out)


def _rename_prose_idents(text, table, ctx):
    """Identifiers in comments and docs: distinctive names, Owner::member or Owner.member, and
    a member name alone in backticks when every owner renames it the same way."""
    out, last = [], 0
    for m in IDENT.finditer(text):
        word = m.group(0)
        new = table.global_idents.get(word)
        q = re.search(r"(\w+)(::|\.)$", text[max(0, m.start() - 80):m.start()])
        if new is not None and word in table.visible_words and not q:
            new = None  # also a name the program itself uses as data (an input action, say)
        elif new is None:
            q = re.search(r"(\w+)(::|\.)$", text[max(0, m.start() - 80):m.start()])
            o = ctx.owner_of_qualifier(q.group(1)) if q else None
            row = table.members.get(o, {}).get(word) if o else None
            if row:
                new = row.new
            elif m.start() > 0 and text[m.start() - 1] == "`" and text[m.end():m.end() + 1] in ("`", "(") \
                    and word not in table.visible_words:
                new = table.unique_new(word, ("field", "op", "member"))
        if new is not None and new != word:
            out.append(text[last:m.start()])
            out.append(new)
            last = m.end()
    out.append(text[last:])
    return "".join(out)


def _registration_owner(full, pos):
    owner = None
    for m in REG_OWNER.finditer(full, 0, pos):
        owner = m.group(1) or m.group(2)
    return owner


def rename_diagnostic(body, table):
    """Diagnostics built from a component's registered type name ("TYPE on 'OBJECT' ...")
    change with the type's name; a test literal that expects such a line follows it. Lines
    the game spells out itself keep their text, and so do the tests that expect them."""
    def sub(m):
        if m.group(1) in table.spelled_diagnostics:
            return m.group(0)
        return table.types.get(m.group(1), m.group(1)) + m.group(2)
    return re.sub(r"(?<![\w])([A-Za-z_]\w*)( on ')", sub, body)


def _rename_string(seg, table, ctx, code_before, full, pos):
    q = seg.find('"')
    prefix, body = seg[:q], seg[q + 1:-1]
    if not re.fullmatch(r"[A-Za-z_]\w*", body):
        new = rename_diagnostic(body, table) if ctx.path.startswith("tests/") else body
        return f'{prefix}"{new}"' if new != body else seg
    if body in table.types:
        return f'{prefix}"{table.types[body]}"'
    if re.search(r"\b[tb]\.(field|op)\s*\(\s*$", code_before):
        owner = _registration_owner(full, pos)
        row = table.member(owner, body) if owner else None
        if row is None and owner:
            g = [r for r in table.rows_named(body, ("field", "op", "member")) if r.is_global]
            row = g[0] if g else None
        return f'{prefix}"{row.new}"' if row else seg
    for r in table.rows_named(body, ("field", "op", "member")):
        if "str" in r.flags and (r.is_global or r.owner in ctx.defines or r.owner in ctx.names):
            return f'{prefix}"{r.new}"'
    return seg


def _rename_raw(seg, table):
    def sub(m):
        return '"' + table.types.get(m.group(1), m.group(1)) + '"'
    return re.sub(r'"([A-Za-z_]\w*)"', sub, seg)


def code_only(text):
    return "".join(t for k, t in split(text) if k == "code")


def rewrite(text, table, path="", include=None):
    """`include(name)` returns the text of a quoted #include target, or None."""
    segs = split(text)
    code = "".join(t for k, t in segs if k == "code")
    extra = []
    if include:
        for m in re.finditer(r'#include\s+"([^"]+)"', text):
            inc = include(m.group(1))
            if inc:
                extra.append(code_only(inc))
    ctx = FileContext(code, table, path, "\n".join(extra))
    ctx.find_foreign_bodies("".join(t if k == "code" else " " * len(t) for k, t in segs))
    out, pos, code_tail = [], 0, ""
    for kind, seg in segs:
        if kind == "code":
            new = _rename_idents(seg, table, ctx, at_line_start=not out or "".join(out[-1:]).endswith("\n") or pos == 0,
                                 offset=pos)
            code_tail = (code_tail + seg)[-200:]
        elif kind == "comment":
            new = _rename_prose_idents(seg, table, ctx)
        elif kind == "str":
            new = _rename_string(seg, table, ctx, code_tail, text, pos)
        elif kind == "raw":
            new = _rename_raw(seg, table)
        else:
            new = seg
        out.append(new)
        pos += len(seg)
    return "".join(out)


class _ProseContext:
    def __init__(self, table):
        self.aliases, self.defines, self.names, self.table, self.path = {}, set(), set(), table, ""

    def owner_of_qualifier(self, q):
        return self.table.old_owner(q)


def rewrite_prose(text, table):
    """Markdown and other prose: global names, Owner.member / Owner::member, `member`."""
    return _rename_prose_idents(text, table, _ProseContext(table))
