"""The test tools' levels: the unit tester's bench and a dance arrow button
under the function tester. Both are in the level order, for the editor's
level list and for scripted plays, but no screen of the game leads to them."""
import xml.etree.ElementTree as ET

from game_levels.common import CharBuffer, Obj, base, sprite


class FloatArray(CharBuffer):
    """A fixed float array as the sprite stores its colour."""

    def __init__(self, *values):
        self.values = values

    def write(self, parent, tag):
        attributes = {"Size": str(len(self.values))}
        attributes.update({"elem%d" % i: base.num(v) for i, v in enumerate(self.values)})
        ET.SubElement(parent, tag, **attributes)


def unit_test_level():
    return [base.camera(), Obj("Unit Tester").beh("UnitTesting")]


TT = "Data/Assets/TestTools/"


def disco_button(name, at):
    """The dance bar's arrow button: its effects, and the overlay its flash tints
    (clear until a flash runs)."""
    overlay = (Obj("Overlay")
               .comp("SpriteRenderer", **sprite(TT + "TestArrowOverlay.png", 11, ColorArray=FloatArray(1, 1, 1, 0)))
               .beh("ColourFlash"))
    return (Obj(name, at)
            .comp("SpriteRenderer", **sprite(TT + "TestArrowButton.png", 10))
            .comp("ParticleEmitter", layer=12, playOnAwake_=False, isEmitting_=False, particleCount_=16)
            .beh("Bloom")
            .beh("Jitter")
            .beh("Pulsate")
            .beh("InputButton")
            .child(overlay))


def function_test_level():
    button = disco_button("DiscoButton", (0, 0)).beh("FunctionTester")
    return [base.camera(),
            Obj("Function Tester Keys", (0, -3.5))
            .comp("TextRenderer", fontSize_=28, alignment_=1, fontColour_=base.colour(1, 0.97, 0.88),
                  TextField=CharBuffer("5 pop-in   6 shake   8 flash   9 move to (3, 3)")),
            button]


LEVELS = {
    "UnitTest": unit_test_level,
    "FunctionTest": function_test_level,
}

OWN = [("UnitTest", "UnitTest"), ("FunctionTest", "FunctionTest")]
