#!/usr/bin/env python3
"""Tests of tools/fuzz_dict.py: the level and prefab fuzz targets' dictionaries
name every key the readers know, and their seeds carry the edge values."""
import glob
import os
import re
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools"))
import fuzz_dict  # noqa: E402


def tokens(path):
    with open(path, encoding="utf-8") as f:
        return set(re.findall(r'^"(.*)"\s*$', f.read(), re.MULTILINE))


def without_indices(name):
    return re.sub(r"\d+", "#", name)


class FuzzDictTest(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="fuzz_dict_")
        self.addCleanup(shutil.rmtree, self.out)

    def test_every_element_of_the_shipped_levels_and_prefabs_is_in_the_dictionaries(self):
        fuzz_dict.write(self.out)
        for target in fuzz_dict.TARGETS:
            known = {without_indices(t[1:-1]) for t in tokens(os.path.join(self.out, "dicts", target + ".dict"))
                     if t.startswith("<") and t.endswith(">") and not t.startswith("</")}
            missing = set()
            for path in glob.glob(os.path.join(REPO, "Data", "Levels", "*.xml")) + \
                    glob.glob(os.path.join(REPO, "Data", "Prefabs", "*.xml")):
                for element in ElementTree.parse(path).getroot().iter():
                    if without_indices(element.tag) not in known:
                        missing.add(element.tag)
            # The other target's root elements belong to its own dictionary.
            missing -= {"Level", "LevelData", "LevelOrder"} if target == "prefab" else {"Prefab", "PrefabName"}
            missing -= {"LevelOrder"}
            self.assertEqual(sorted(missing), [], target)

    def test_a_new_behaviours_keys_join_by_themselves(self):
        scratch = os.path.join(self.out, "repo")
        for target in fuzz_dict.TARGETS:
            shutil.copytree(os.path.join(REPO, "fuzz", target), os.path.join(scratch, "fuzz", target))
        os.makedirs(os.path.join(scratch, "gameplay"))
        with open(os.path.join(scratch, "gameplay", "Wobbler.cpp"), "w", encoding="utf-8") as f:
            f.write('const Field fields[] = {{"Wobble", "Wobble Amount", &Wobbler::wobble}};\n'
                    'void Wobbler::Deserialize(XMLElement* e) { ReadXmlInt(e, "Turns", turns); }\n'
                    'void Wobbler::Save() { WriteXmlElement(doc, node, Indexed("Step", i).c_str(), step); }\n'
                    'constexpr const char* SwayKey = "Sway";\n'
                    'const Field hidden[] = {{"Tilt", nullptr, &Wobbler::tilt}};\n')
        keys = fuzz_dict.write(os.path.join(self.out, "generated"), repo=scratch)
        self.assertTrue({"Wobble", "Turns", "Step0", "Sway", "Tilt"} <= set(keys), keys)
        level = tokens(os.path.join(self.out, "generated", "dicts", "level.dict"))
        for token in ("<Wobble>", "</Wobble>", "<Turns ", "<Step0>", ">3e9<", '=\\x222147483647\\x22', ">nan<"):
            self.assertIn(token, level)

    def test_seeds_carry_each_edge_value_in_every_stored_number(self):
        fuzz_dict.write(self.out)
        for target in fuzz_dict.TARGETS:
            seeds = sorted(glob.glob(os.path.join(self.out, "seeds", target, "*.xml")))
            self.assertEqual(len(seeds), len(fuzz_dict.EDGE_VALUES), target)
            for path, value in zip(seeds, fuzz_dict.EDGE_VALUES):
                root = ElementTree.parse(path).getroot()  # still well-formed
                texts = [e.text.strip() for e in root.iter() if e.text and re.fullmatch(r"\s*[-0-9.e+]+\s*|\s*-?(nan|inf)\s*", e.text)]
                self.assertTrue(texts and all(t == value for t in texts), (path, texts[:5]))
                for element in root.iter():
                    for name in ("Size", "Count"):
                        if name in element.attrib:
                            self.assertRegex(element.attrib[name], r"^\d+$", path)


if __name__ == "__main__":
    unittest.main()
