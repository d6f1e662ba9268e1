"""The units authors read and write, from author_formats.toml's [conversions] and
[units] and the contract's constants: each formula checked and evaluated here,
and written out as C++ constexpr functions (formats/author_units.h) and a
JavaScript module (author-units.js) that compute it in the same order, so every
language gives the same double."""

import ast
import re

NOTICE = "Generated from formats/author_formats.toml by formats/generate.py: do not edit."
ARGUMENT = "value"
OPERATORS = {ast.Add: "+", ast.Sub: "-", ast.Mult: "*", ast.Div: "/"}


class FormatError(Exception):
    """What the formats' generator refuses, here and in generate.py."""


def constants(contract):
    """The names a formula may use: the motion model's numbers and the frame rate."""
    named = {key: value for key, value in contract["motion"].items() if isinstance(value, (int, float))}
    named["frames_per_second"] = contract["units"]["frames_per_second"]
    return named


def parse(formula, names, where, argument):
    """A formula's tree: numbers, the names it may use and + - * / with parentheses."""
    try:
        tree = ast.parse(formula, mode="eval").body
    except SyntaxError as error:
        raise FormatError(f"{where}: {formula!r} is not a formula ({error.msg})") from None
    allowed = set(names) | ({ARGUMENT} if argument else set())
    for node in ast.walk(tree):
        if isinstance(node, ast.Name) and node.id not in allowed:
            raise FormatError(f"{where}: {node.id!r} is not one of {', '.join(sorted(allowed))}")
        if isinstance(node, ast.Constant) and (isinstance(node.value, bool) or
                                               not isinstance(node.value, (int, float))):
            raise FormatError(f"{where}: {node.value!r} is not a number")
        if not isinstance(node, (ast.Name, ast.Constant, ast.BinOp, ast.Load, *OPERATORS)):
            raise FormatError(f"{where}: only numbers, names, + - * / and parentheses, not {type(node).__name__}")
    if argument and not any(isinstance(n, ast.Name) and n.id == ARGUMENT for n in ast.walk(tree)):
        raise FormatError(f"{where}: {formula!r} does not use {ARGUMENT!r}")
    return tree


def evaluate(tree, names, value=None):
    """In binary64, left to right, as C++ and JavaScript do."""
    if isinstance(tree, ast.Constant):
        return float(tree.value)
    if isinstance(tree, ast.Name):
        return float(value if tree.id == ARGUMENT else names[tree.id])
    left, right = evaluate(tree.left, names, value), evaluate(tree.right, names, value)
    return {ast.Add: left + right, ast.Sub: left - right, ast.Mult: left * right,
            ast.Div: left / right}[type(tree.op)]


def written(tree, names, argument_name):
    """The formula as C++ or JavaScript text, each constant as its double and every
    operation in parentheses, so its order is the formula's."""
    if isinstance(tree, ast.Constant):
        return repr(float(tree.value))
    if isinstance(tree, ast.Name):
        return argument_name if tree.id == ARGUMENT else repr(float(names[tree.id]))
    return (f"({written(tree.left, names, argument_name)} {OPERATORS[type(tree.op)]} "
            f"{written(tree.right, names, argument_name)})")


def resolve(f):
    """f["conversions"]: name -> (formula, tree, comment); f["units"]: name -> its spellings and factor."""
    names = constants(f["contract"])
    conversions = {}
    for name, entry in f.get("conversions", {}).items():
        where = f"conversions.{name}"
        if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
            raise FormatError(f"{where}: a conversion's name is written LikeThis")
        if set(entry) != {"formula", "about"}:
            raise FormatError(f"{where}: needs `formula` and `about`, nothing else")
        conversions[name] = {"formula": entry["formula"], "about": entry["about"],
                             "tree": parse(entry["formula"], names, where, argument=True)}
    units = {}
    spelled = {}
    for name, entry in f.get("units", {}).items():
        where = f"units.{name}"
        if set(entry) != {"spellings", "factor"}:
            raise FormatError(f"{where}: needs `spellings` and `factor`, nothing else")
        if not entry["spellings"] or not all(isinstance(s, str) and s.strip() == s and s for s in entry["spellings"]):
            raise FormatError(f"{where}: its spellings are texts without blanks around them, one at least")
        for spelling in entry["spellings"]:
            if spelling in spelled:
                raise FormatError(f"{where}: {spelling!r} already spells {spelled[spelling]}")
            spelled[spelling] = name
        factor = evaluate(parse(str(entry["factor"]), names, where, argument=False), names)
        if not factor > 0:
            raise FormatError(f"{where}: its factor {entry['factor']!r} is not above 0")
        units[name] = {"spellings": list(entry["spellings"]), "factor": factor}
    f["conversions"], f["units"] = conversions, units


def quantity_units(f, where, listed):
    """A quantity's units by name, as the (spelling, factor) pairs its readers take."""
    pairs = []
    for name in listed:
        if not isinstance(name, str) or name not in f["units"]:
            raise FormatError(f"{where}: no unit {name!r} in [units]")
        pairs += [[spelling, f["units"][name]["factor"]] for spelling in f["units"][name]["spellings"]]
    return pairs


def js_name(name):
    return name[:1].lower() + name[1:]


def cpp_header(f):
    names = constants(f["contract"])
    lines = [f"// {NOTICE}", "// The movement's numbers in an author's units, as constexpr functions.", "#pragma once", "",
             "namespace units {", ""]
    for name, c in f["conversions"].items():
        lines += [f"// {c['about']}: {c['formula']}",
                  f"constexpr double {name}(double value) {{ return {written(c['tree'], names, 'value')}; }}"]
    lines += ["", "}  // namespace units", ""]
    return "\n".join(lines)


def javascript_module(f):
    names = constants(f["contract"])
    lines = [f"// {NOTICE}", "// The movement's numbers in an author's units.", ""]
    for name, c in f["conversions"].items():
        lines += [f"// {c['about']}: {c['formula']}",
                  f"export const {js_name(name)} = (value) => {written(c['tree'], names, 'value')};"]
    return "\n".join(lines) + "\n"
