#!/usr/bin/env python3
"""Tests of tools/make_assets.py.

    make_assets_test.py core      descriptions, recipes, catalogue merging, the shipped sounds
    make_assets_test.py pictures  the shipped pictures and catalogue (needs Pillow; exit 77 without)

The pictures half runs under whichever Python can import Pillow (python3-pil
installs it for Debian's /usr/bin/python3) and installs nothing.
"""
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOL = os.path.join(REPO, "tools", "make_assets.py")
sys.path.insert(0, os.path.join(REPO, "tools"))
import asset_sounds  # noqa: E402
import make_assets  # noqa: E402


def has_pillow(python):
    return subprocess.run([python, "-c", "import PIL"], capture_output=True).returncode == 0


def write_json(path, document):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f)


def files_under(base, extensions):
    """The files of base/Data with those extensions, as paths from base."""
    found = set()
    for here, _, files in os.walk(os.path.join(base, "Data")):
        for name in files:
            if os.path.splitext(name)[1].lower() in extensions:
                found.add(os.path.relpath(os.path.join(here, name), base).replace(os.sep, "/"))
    return found


def run_tool(*args):
    result = subprocess.run([sys.executable, TOOL, "--root", REPO] + list(args), capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError("make_assets %s failed:\n%s%s" % (" ".join(args), result.stdout, result.stderr))
    return result


def assert_same_trees(test, first, second, relatives):
    for relative in sorted(relatives):
        test.assertTrue(filecmp.cmp(os.path.join(first, relative), os.path.join(second, relative), shallow=False),
                        relative)


class TempFolder(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="make_assets_")
        self.addCleanup(shutil.rmtree, self.temp)


# ---- Without Pillow ----------------------------------------------------------------


class DescriptionTest(TempFolder):
    def read(self, document):
        path = os.path.join(self.temp, "Data", "Assets", "Things", "assets.json")
        write_json(path, document)
        return make_assets.read_description(self.temp, path)

    def test_bad_descriptions_are_refused_with_their_place(self):
        sheet = {"file": "s.png", "frame_size": [8, 8], "columns": 2, "rows": 1}
        cases = [
            ("a name climbing out of its folder", {"pictures": [{"file": "../x.png", "size": [4, 4]}]}, "plain file name"),
            ("a name in a subfolder", {"pictures": [{"file": "sub/x.png", "size": [4, 4]}]}, "plain file name"),
            ("a hidden name", {"sounds": [{"file": ".x.wav", "recipe": {"silence": 1}}]}, "plain file name"),
            ("a misspelt key", {"pictures": [{"file": "x.png", "size": [4, 4], "colur": "#ffffff"}]}, "unknown key colur"),
            ("an empty size", {"pictures": [{"file": "x.png", "size": [0, 4]}]}, "from 1 to"),
            ("a colour that is no colour", {"pictures": [{"file": "x.png", "size": [4, 4], "colour": "red"}]}, "a colour is"),
            ("colour and gradient", {"pictures": [{"file": "x.png", "size": [4, 4], "colour": "#000000",
                                                   "gradient": ["#000000", "#ffffff"]}]}, "not both"),
            ("an unknown font", {"pictures": [{"file": "x.png", "size": [4, 4], "font": "Comic.ttf"}]}, "font is one of"),
            ("more frames than cells", {"sheets": [dict(sheet, frames=["a", "b", "c"])]}, "at most 2 frames"),
            ("an animation off the sheet", {"sheets": [dict(sheet, animations=[{"name": "Run", "from": [2, 0]}])]},
             "from 0 to 1"),
            ("an animation without a name", {"sheets": [dict(sheet, animations=[{"from": [0, 0]}])]}, "expected a text"),
            ("a shape of two kinds", {"pictures": [{"file": "x.png", "size": [4, 4],
                                                    "draw": [{"rect": [0, 0, 1, 1], "ellipse": [0, 0, 1, 1]}]}]},
             "exactly one of"),
            ("an unknown section", {"music": []}, "unknown key music"),
            ("a sound without a recipe", {"sounds": [{"file": "x.wav"}]}, "needs a recipe"),
            # Numbers beyond the picture: refused before anything is drawn.
            ("a label at infinity", {"pictures": [{"file": "x.png", "size": [4, 4], "label_at": [float("inf"), 0]}]},
             "is outside"),
            ("a label at NaN", {"pictures": [{"file": "x.png", "size": [4, 4], "label_at": [2, float("nan")]}]},
             "is outside"),
            ("a text at 1e308", {"pictures": [{"file": "x.png", "size": [4, 4],
                                               "draw": [{"text": "a", "at": [1e308, 0], "size": 5}]}]}, "is outside"),
            ("an ellipse of 525e6", {"pictures": [{"file": "x.png", "size": [4, 4],
                                                   "draw": [{"ellipse": [0, 0, 525e6, 525e6]}]}]}, "is outside"),
            ("a rect beyond an int", {"pictures": [{"file": "x.png", "size": [4, 4],
                                                    "draw": [{"rect": [-3e9, 0, 1, 1]}]}]}, "is outside"),
            ("a polygon point at -1e38", {"pictures": [{"file": "x.png", "size": [4, 4],
                                                        "draw": [{"polygon": [[0, 0], [1, 0], [-1e38, 1]]}]}]},
             "is outside"),
            ("a repeat far off the picture", {"pictures": [{"file": "x.png", "size": [4, 4],
                                                            "draw": [{"rect": [0, 0, 1, 1],
                                                                      "repeat": [3, 2147483647, 0]}]}]}, "is outside"),
            ("an animation of 3e9 frames a second",
             {"sheets": [dict(sheet, animations=[{"name": "Run", "from": [0, 0], "speed": 3e9}])]}, "is outside"),
        ]
        for what, document, message in cases:
            with self.subTest(what):
                with self.assertRaises(make_assets.DescriptionError) as caught:
                    self.read(document)
                self.assertIn("Data/Assets/Things/assets.json", str(caught.exception))
                self.assertIn(message, str(caught.exception))

    def test_a_file_described_twice_is_refused(self):
        write_json(os.path.join(self.temp, "Data", "A", "assets.json"),
                   {"pictures": [{"file": "x.png", "size": [4, 4]}, {"file": "x.png", "size": [8, 8]}]})
        with self.assertRaisesRegex(make_assets.DescriptionError, "Data/A/x.png is described twice"):
            make_assets.read_all(self.temp)

    def test_defaults_fill_what_an_entry_leaves_out(self):
        items = self.read({"defaults": {"size": [30, 10], "colour": "#102030", "frame_size": [5, 5]},
                           "pictures": [{"file": "a.png"}, {"file": "b.png", "size": [7, 7]}],
                           "sheets": [{"file": "s.png", "columns": 1, "rows": 1}]})
        self.assertEqual([i["path"] for i in items], ["Data/Assets/Things/a.png", "Data/Assets/Things/b.png",
                                                      "Data/Assets/Things/s.png"])
        self.assertEqual(items[0]["spec"]["size"], (30, 10))
        self.assertEqual(items[1]["spec"]["size"], (7, 7))
        self.assertEqual(items[0]["spec"]["colour"], (0x10, 0x20, 0x30, 255))
        self.assertEqual(items[2]["spec"]["frame_size"], (5, 5))

    def test_sheet_frames_get_labels_and_inherit_the_sheet(self):
        items = self.read({"sheets": [{"file": "Walk.png", "frame_size": [20, 20], "columns": 2, "rows": 2,
                                       "colour": "#ff0000", "frames": ["first", {"colour": "#00ff00"}]}]})
        frames = items[0]["frames"]
        self.assertEqual([f["label"] for f in frames], ["first", "Walk\n1", "Walk\n2", "Walk\n3"])
        self.assertEqual([f["colour"] for f in frames],
                         [(255, 0, 0, 255), (0, 255, 0, 255), (255, 0, 0, 255), (255, 0, 0, 255)])

    def test_undescribed_colours_follow_the_file_name(self):
        items = self.read({"pictures": [{"file": "a.png", "size": [4, 4], "label": ""},
                                        {"file": "b.png", "size": [4, 4], "label": ""}],
                           "sheets": [{"file": "s.png", "frame_size": [4, 4], "columns": 3, "rows": 1}]})
        self.assertNotEqual(items[0]["spec"]["colour"], items[1]["spec"]["colour"])
        self.assertEqual(len({f["colour"] for f in items[2]["frames"]}), 1, "a sheet's frames share one fill")


class ToolRefusalTest(TempFolder):
    def test_a_bad_number_ends_the_tool_with_its_message_and_status_1(self):
        write_json(os.path.join(self.temp, "Data", "A", "assets.json"),
                   {"sounds": [{"file": "x.wav", "recipe": {"chords": {"roots": [5e6], "beat": 0.1, "shape": "sine",
                                                                        "seed": 1}}}]})
        result = subprocess.run([sys.executable, TOOL, "--root", self.temp, "--only", "sounds"], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertTrue(result.stderr.startswith("make_assets: Data/A/assets.json: sounds[0] (x.wav): "),
                        result.stderr)
        self.assertNotIn("Traceback", result.stderr)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)


class FuzzTest(unittest.TestCase):
    def test_random_documents_are_made_or_refused_with_the_tools_message(self):
        import fuzz_assets
        found = fuzz_assets.fuzz(runs=300, seed=36, log=lambda message: None)
        self.assertEqual([problem for _, problem in found], [])


class RecipeTest(unittest.TestCase):
    def test_bad_recipes_name_the_bad_part(self):
        cases = [
            ("an unknown kind", {"hum": {}}, "unknown kind 'hum'"),
            ("a missing parameter", {"tone": {"freq": 440}}, "recipe.tone: missing seconds"),
            ("a misspelt parameter", {"noise": {"seconds": 0.1, "levle": 1}}, "unknown levle"),
            ("a sound of hours", {"silence": 7200}, "outside 0 to"),
            ("a negative length", {"tone": {"freq": 440, "seconds": -1}}, "outside 0 to"),
            ("an unknown wave", {"tone": {"freq": 440, "seconds": 0.1, "shape": "pulse"}}, "shape is one of"),
            ("a bad note", {"blip": {"freq": {"note": "A"}}}, "expected a number"),
            ("a nested fault", {"mix": [{"silence": 0.1}, {"envelope": {"of": {"decay": {"of": {"silence": 0.1}}}}}]},
             "recipe.mix[1].envelope.of.decay: missing rate"),
            ("two kinds in one", {"silence": 0.1, "tone": {}}, "one key"),
            ("a fractional seed", {"shatter": {"seed": 1.5}}, "whole number"),
            # Beyond what a sound can hold: refused before anything is rendered.
            ("a chord's root of 5e6", {"chords": {"roots": [5e6], "beat": 0.1, "shape": "sine", "seed": 1}},
             "is outside"),
            ("a note of 1e6", {"blip": {"freq": {"note": 1e6}}}, "is outside"),
            ("a note times 1e300", {"blip": {"freq": {"note": 0, "times": 1e300}}}, "is outside"),
            ("a frequency above half the rate", {"tone": {"freq": 3e9, "seconds": 0.1}}, "is outside"),
            ("a negative frequency", {"tone": {"freq": -1, "seconds": 0.1}}, "is outside"),
            ("a level of 1e308", {"tone": {"freq": 440, "seconds": 0.1, "level": 1e308}}, "is outside"),
            ("a decay rate of -1e300", {"decay": {"of": {"silence": 0.1}, "rate": -1e300}}, "is outside"),
            ("an attack of 3e9 s", {"envelope": {"of": {"silence": 0.1}, "attack": 3e9}}, "is outside"),
            ("a smoothing beyond 1", {"noise": {"seconds": 0.1, "smooth": 2}}, "is outside"),
            ("chords longer than a sound", {"chords": {"roots": [0] * 100, "beat": 100, "shape": "sine", "seed": 1}},
             "longer than"),
            ("pieces longer than a sound together", {"concat": [{"silence": 100}, {"silence": 100}]}, "longer than"),
        ]
        for what, recipe, message in cases:
            with self.subTest(what):
                with self.assertRaises(asset_sounds.RecipeError) as caught:
                    asset_sounds.render(recipe)
                self.assertIn(message, str(caught.exception))

    def test_notes_and_mixing(self):
        a4 = asset_sounds.render({"tone": {"freq": {"note": 0}, "seconds": 0.01}})
        self.assertEqual(a4, asset_sounds.tone(440.0, 0.01))
        octave = asset_sounds.render({"tone": {"freq": {"note": 0, "times": 2}, "seconds": 0.01}})
        self.assertEqual(octave, asset_sounds.tone(880.0, 0.01))
        # Mixing lasts as long as the longest part; joining adds the lengths.
        self.assertEqual(len(asset_sounds.render({"mix": [{"silence": 0.1}, {"silence": 0.2}]})),
                         int(0.2 * asset_sounds.RATE))
        self.assertEqual(len(asset_sounds.render({"concat": [{"silence": 0.1}, {"silence": 0.2}]})),
                         int(0.1 * asset_sounds.RATE) + int(0.2 * asset_sounds.RATE))


CATALOGUE_BEFORE = """<TextureLibrary>
    <TextureLibraryData Name="TextureLibraryData" Size="4"/>
    <TextureData0 ImageName0="Dragged.png" PathName0="Data/Assets/Dragged.png" UVx0="2.5" UVy0="1" Png0="false" AnimSize0="1"/>
    <AnimationData0frame0 FrameName0="Spin &amp; stop" startX0="0" startY0="0" EndX0="1" EndY0="0" Speed0="12.5"/>
    <TextureData1 ImageName1="Renamed.png" PathName1="Data/Assets/Sheets/Walk.png" UVx1="1" UVy1="1" Png1="true" AnimSize1="0"/>
    <TextureData2 ImageName2="Walk.png" PathName2="Data/Old/Walk.png" UVx2="1" UVy2="1" Png2="true" AnimSize2="0"/>
    <TextureData3 ImageName3="Shared.png" PathName3="Data/Elsewhere/Shared.png" UVx3="1" UVy3="1" Png3="true" AnimSize3="0"/>
    <TextureData4 ImageName4="Beyond.png" PathName4="Data/Assets/Beyond.png" UVx4="1" UVy4="1" Png4="true" AnimSize4="0"/>
</TextureLibrary>
"""

CATALOGUE_AFTER = """<TextureLibrary>
    <TextureLibraryData Name="TextureLibraryData" Size="4"/>
    <TextureData0 ImageName0="Dragged.png" PathName0="Data/Assets/Dragged.png" UVx0="2.5" UVy0="1" Png0="false" AnimSize0="1"/>
    <AnimationData0frame0 FrameName0="Spin &amp; stop" startX0="0" startY0="0" EndX0="1" EndY0="0" Speed0="12.5"/>
    <TextureData1 ImageName1="Plain.png" PathName1="Data/Assets/Sheets/Plain.png" UVx1="1" UVy1="1" Png1="false" AnimSize1="0"/>
    <TextureData2 ImageName2="Shared.png" PathName2="Data/Elsewhere/Shared.png" UVx2="1" UVy2="1" Png2="true" AnimSize2="0"/>
    <TextureData3 ImageName3="Walk.png" PathName3="Data/Assets/Sheets/Walk.png" UVx3="4" UVy3="2" Png3="true" AnimSize3="2"/>
    <AnimationData3frame0 FrameName0="Walk" startX0="0" startY0="0" EndX0="3" EndY0="0" Speed0="8"/>
    <AnimationData3frame1 FrameName1="Jump" startX1="0" startY1="1" EndX1="1" EndY1="1" Speed1="0.5"/>
</TextureLibrary>
"""


class CatalogueTest(TempFolder):
    def setUp(self):
        super().setUp()
        write_json(os.path.join(self.temp, "Data", "Assets", "Sheets", "assets.json"), {
            "pictures": [{"file": "Plain.png", "size": [4, 4], "catalogue": True, "alpha": False},
                         {"file": "Shared.png", "size": [4, 4], "catalogue": True},
                         {"file": "Loose.png", "size": [4, 4]}],
            "sheets": [{"file": "Walk.png", "frame_size": [8, 8], "columns": 4, "rows": 2, "animations": [
                {"name": "Walk", "from": [0, 0], "to": [3, 0], "speed": 8},
                {"name": "Jump", "from": [0, 1], "to": [1, 1], "speed": 0.5}]}]})
        write_json(os.path.join(self.temp, "Data", "Assets", "Other", "assets.json"), {
            "pictures": [{"file": "Shared.png", "size": [4, 4], "catalogue": True}]})
        self.catalogue = os.path.join(self.temp, "catalogue.xml")
        with open(self.catalogue, "w") as f:
            f.write(CATALOGUE_BEFORE)

    def merged(self):
        warnings = []
        items = make_assets.read_all(self.temp)
        entries = make_assets.merge_catalogue(make_assets.read_catalogue(self.catalogue), items, warnings.append)
        return make_assets.catalogue_bytes(entries).decode("utf-8"), warnings

    def test_described_entries_replace_what_they_own_and_the_rest_stays(self):
        # Kept as written: the editor's entry. Dropped: the old entry under the
        # sheet's path (renamed) and under its name (moved), the image past
        # Size, and nothing is added for a name two folders share.
        text, warnings = self.merged()
        self.maxDiff = None
        self.assertEqual(text, CATALOGUE_AFTER)
        self.assertEqual(len(warnings), 2)
        self.assertTrue(all("Shared.png" in w and "stays out of the catalogue" in w for w in warnings))

    def test_merging_again_changes_nothing(self):
        text, _ = self.merged()
        with open(self.catalogue, "w") as f:
            f.write(text)
        again, _ = self.merged()
        self.assertEqual(again, text)

    def test_a_damaged_catalogue_is_left_alone(self):
        cases = [("not XML", "<TextureLibrary><TextureData0"),
                 ("a promised image missing", '<TextureLibrary><TextureLibraryData Size="1"/></TextureLibrary>'),
                 ("a promised animation missing", '<TextureLibrary><TextureLibraryData Size="1"/>'
                  '<TextureData0 ImageName0="a" PathName0="b" AnimSize0="1"/></TextureLibrary>')]
        for what, text in cases:
            with self.subTest(what):
                with open(self.catalogue, "w") as f:
                    f.write(text)
                with self.assertRaises(make_assets.DescriptionError):
                    make_assets.read_catalogue(self.catalogue)

    def test_no_catalogue_yet(self):
        self.assertEqual(make_assets.read_catalogue(os.path.join(self.temp, "none.xml")), [])


class ShippedSoundsTest(TempFolder):
    def test_every_clip_comes_from_its_description_byte_for_byte(self):
        first, second = os.path.join(self.temp, "a"), os.path.join(self.temp, "b")
        run_tool("--only", "sounds", "--out", first)
        run_tool("--only", "sounds", "--out", second)
        made = files_under(first, {".wav"})
        shipped = files_under(REPO, {".wav"})
        self.assertEqual(made, shipped, "every shipped clip is described, every described clip shipped")
        assert_same_trees(self, first, second, made)
        assert_same_trees(self, first, REPO, made)


# ---- With Pillow ------------------------------------------------------------------


class ShippedPicturesTest(TempFolder):
    def test_every_picture_and_the_catalogue_come_from_the_descriptions(self):
        first, second = os.path.join(self.temp, "a"), os.path.join(self.temp, "b")
        run_tool("--out", first)
        run_tool("--out", second)
        made = files_under(first, {".png", ".xml"})
        shipped = files_under(REPO, {".png"}) | {make_assets.CATALOGUE}
        self.assertEqual(made, shipped, "every shipped picture is described, every described picture shipped")
        assert_same_trees(self, first, second, made)
        assert_same_trees(self, first, REPO, made)


class DrawingTest(TempFolder):
    def test_a_sheet_is_its_grid_of_bordered_labelled_frames(self):
        from PIL import Image
        import io
        import asset_pictures
        write_json(os.path.join(self.temp, "Data", "S", "assets.json"), {"sheets": [
            {"file": "Grid.png", "frame_size": [60, 40], "columns": 3, "rows": 2, "colour": "#ffffff",
             "border": 2, "border_colour": "#ff0000", "label_colour": "#000000"}]})
        item = make_assets.read_all(self.temp)[0]
        image = Image.open(io.BytesIO(asset_pictures.sheet(REPO, item["spec"], item["frames"])))
        self.assertEqual(image.size, (180, 80))
        cells = []
        for index in range(6):
            x0, y0 = (index % 3) * 60, (index // 3) * 40
            self.assertEqual(image.getpixel((x0, y0)), (255, 0, 0, 255), "frame %d has its border" % index)
            self.assertEqual(image.getpixel((x0 + 4, y0 + 4)), (255, 255, 255, 255), "frame %d is filled" % index)
            cells.append(image.crop((x0, y0, x0 + 60, y0 + 40)).tobytes())
        self.assertEqual(len(set(cells)), 6, "each frame carries its own number")


PILLOW_TESTS = (ShippedPicturesTest, DrawingTest)
CORE_TESTS = (DescriptionTest, ToolRefusalTest, FuzzTest, RecipeTest, CatalogueTest, ShippedSoundsTest)


def main():
    half = sys.argv[1] if len(sys.argv) > 1 else "core"
    if half == "pictures" and not has_pillow(sys.executable):
        for other in ("/usr/bin/python3",):
            if os.path.exists(other) and os.path.realpath(other) != os.path.realpath(sys.executable) \
                    and has_pillow(other):
                os.execv(other, [other] + sys.argv)
        print("SKIP: no Python here imports Pillow (python3-pil); tools/make_assets.sh installs it")
        return 77
    loader = unittest.TestLoader()
    suite = unittest.TestSuite(loader.loadTestsFromTestCase(case)
                               for case in (PILLOW_TESTS if half == "pictures" else CORE_TESTS))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
