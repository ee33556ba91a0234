#!/usr/bin/env python3
"""Writes the level and prefab fuzz targets' dictionaries and edge-value seeds.

    tools/fuzz_dict.py OUT_FOLDER

The stored keys come from the readers and writers themselves: every key a
component or behaviour hands to the XML readers and writers, lists as
bases of Indexed, IndexedName or a PageKey-like helper, or names in a table of stored fields ({"key",
"label", &field}, or nullptr for the label), so a new behaviour's keys join the targets by themselves.
For each target, OUT_FOLDER/dicts/<target>.dict is its checked-in dictionary
(fuzz/<target>/<target>.dict) with those keys and the edge values added, and
OUT_FOLDER/seeds/<target>/ holds its checked-in seeds with every stored
number replaced by each edge value in turn.
"""
import os
import re
import sys

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SOURCE_FOLDERS = ("engine", "platform", "scene", "graphics", "physics", "audio", "menus", "gameplay", "screens",
                  "minigames", "editor")
TARGETS = ("level", "prefab")

# Numbers at the edges: zero, one below, beyond an int and a float, the
# largest and smallest int, and the values no number should become.
EDGE_VALUES = ("0", "-1", "3e9", "-3e9", "1e38", "-1e38", "2147483647", "-2147483648", "nan", "inf", "-inf",
               "4294967296", "1e40")

_KEY = r'"([A-Za-z_][A-Za-z0-9_]*)"'
PATTERNS = [
    re.compile(r"\bReadXml\w*\(\s*[\w.>()-]+\s*,\s*" + _KEY),
    re.compile(r"\b(?:WriteXml|Append)\w*\(\s*\w+\s*,\s*[\w.>()-]+\s*,\s*" + _KEY),
    re.compile(r"\bXmlLookup::\w+\(\s*[\w.>()-]+\s*,\s*" + _KEY),
    re.compile(r"\b(?:FirstChildElement|Attribute|SetAttribute|InsertNewChildElement)\(\s*" + _KEY),
    # A table of stored fields: {"key", "label", &field} or {"key", "label", field},
    # the label nullptr for a row the inspector does not show.
    re.compile(r"\{\s*" + _KEY + r'\s*,\s*(?:"[^"]*"|nullptr)\s*,\s*&?\w'),
    # A key a hand-written field names once: constexpr const char* NameKey = "Name".
    re.compile(r"\bconstexpr\s+const\s+char\s*\*\s*\w+Key\s*=\s*" + _KEY),
]
# Keys made from a base and an index (Indexed, IndexedName, or a reader's own
# PageKey-like helper): the base with the first indices.
INDEXED = re.compile(r"\b(?:Indexed|IndexedName|\w+Key)\(\s*(?:std::string\()?" + _KEY)


def stored_keys(repo=REPO):
    keys = set()
    for folder in SOURCE_FOLDERS:
        for here, _, files in os.walk(os.path.join(repo, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(here, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for pattern in PATTERNS:
                    keys.update(pattern.findall(text))
                for base in INDEXED.findall(text):
                    keys.update((base, base + "0", base + "1", base + "0p0"))
    return sorted(keys)


def _quote(token):
    return '"' + token.replace("\\", "\\\\").replace('"', '\\x22') + '"'


def dictionary(target, keys, repo=REPO):
    with open(os.path.join(repo, "fuzz", target, target + ".dict"), encoding="utf-8") as f:
        shipped = f.read()
    known = set(re.findall(r'^(".*")\s*$', shipped, re.MULTILINE))
    lines = [shipped.rstrip("\n"), "", "# Added by tools/fuzz_dict.py: every key the readers know, and edge values."]
    for key in keys:
        for token in ("<%s>" % key, "</%s>" % key, "<%s " % key, ' %s="' % key):
            quoted = _quote(token)
            if quoted not in known:
                known.add(quoted)
                lines.append(quoted)
    for value in EDGE_VALUES:
        for token in (">%s<" % value, '="%s"' % value):
            quoted = _quote(token)
            if quoted not in known:
                known.add(quoted)
                lines.append(quoted)
    return "\n".join(lines) + "\n"


_ELEMENT_NUMBER = re.compile(r">\s*-?[0-9][0-9.eE+-]*\s*<")
_ATTRIBUTE_NUMBER = re.compile(r'(\s(?!Size=|Count=)[A-Za-z_][\w]*=)"-?[0-9][0-9.eE+-]*"')


def edge_seeds(text):
    """For each edge value, the seed with every stored number (but sizes and counts) set to it."""
    for index, value in enumerate(EDGE_VALUES):
        seed = _ELEMENT_NUMBER.sub(">%s<" % value, text)
        seed = _ATTRIBUTE_NUMBER.sub(lambda m: '%s"%s"' % (m.group(1), value), seed)
        yield "edge-%02d-%s.xml" % (index, re.sub(r"[^a-z0-9]+", "_", value.lower()).strip("_") or "neg"), seed


def write(out, repo=REPO):
    keys = stored_keys(repo)
    for target in TARGETS:
        os.makedirs(os.path.join(out, "dicts"), exist_ok=True)
        with open(os.path.join(out, "dicts", target + ".dict"), "w", encoding="utf-8") as f:
            f.write(dictionary(target, keys, repo))
        seeds = os.path.join(out, "seeds", target)
        os.makedirs(seeds, exist_ok=True)
        corpus = os.path.join(repo, "fuzz", target, "corpus")
        for name in sorted(os.listdir(corpus)):
            if not name.startswith("every-component"):
                continue
            with open(os.path.join(corpus, name), encoding="utf-8") as f:
                text = f.read()
            for seed_name, seed in edge_seeds(text):
                with open(os.path.join(seeds, os.path.splitext(name)[0] + "-" + seed_name), "w",
                          encoding="utf-8") as f:
                    f.write(seed)
    return keys


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    keys = write(argv[1])
    print("fuzz_dict: %d stored keys in the level and prefab dictionaries" % len(keys))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
