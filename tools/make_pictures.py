#!/usr/bin/env python3
"""Writes the placeholder pictures the engine opens by fixed path.

Every picture is drawn from code, so running this again gives byte-identical
files: python3 tools/make_pictures.py [repo root]. Only the standard library
is used (PNG is written with zlib by hand). Later pictures of the game are
added to PICTURES below.
"""
import os
import struct
import sys
import zlib

# ---- PNG writing -----------------------------------------------------------


def write_png(path, width, height, pixels, alpha=True):
    """pixels: bytearray of width*height*4 RGBA bytes, first row at the top."""
    channels = 4 if alpha else 3
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        start = y * width * 4
        row = pixels[start:start + width * 4]
        if alpha:
            rows += row
        else:
            for x in range(width):
                rows += row[x * 4:x * 4 + 3]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    del channels


# ---- Drawing ---------------------------------------------------------------


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(colour) * (width * height))

    def fill_rect(self, x0, y0, x1, y1, colour):
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.width, x1), min(self.height, y1)
        if x0 >= x1 or y0 >= y1:
            return
        line = bytes(colour) * (x1 - x0)
        for y in range(y0, y1):
            start = (y * self.width + x0) * 4
            self.pixels[start:start + len(line)] = line

    def vertical_gradient(self, top, bottom):
        for y in range(self.height):
            t = y / max(1, self.height - 1)
            colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
            self.fill_rect(0, y, self.width, y + 1, colour)

    def polygon(self, points, colour):
        """Even-odd scanline fill of a polygon given in pixel coordinates."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            yc = y + 0.5
            crossings = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= yc) != (by <= yc):
                    crossings.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            crossings.sort()
            for a, b in zip(crossings[0::2], crossings[1::2]):
                self.fill_rect(int(round(a)), y, int(round(b)), y + 1, colour)

    def text(self, message, cx, cy, scale, colour):
        """Block letters centred on (cx, cy); each font pixel is scale x scale."""
        advance = 6 * scale
        width = len(message) * advance - scale
        x = cx - width // 2
        y = cy - (7 * scale) // 2
        for ch in message:
            glyph = FONT.get(ch, FONT["?"])
            for row, bits in enumerate(glyph):
                for col in range(5):
                    if bits & (0x10 >> col):
                        self.fill_rect(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                       y + (row + 1) * scale, colour)
            x += advance


# 5 x 7 block letters, one int of 5 bits per row, top row first.
FONT = {
    " ": [0, 0, 0, 0, 0, 0, 0],
    "!": [0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04],
    "?": [0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04],
    ".": [0, 0, 0, 0, 0, 0x0C, 0x0C],
    "-": [0, 0, 0, 0x1F, 0, 0, 0],
    "0": [0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E],
    "1": [0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E],
    "2": [0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F],
    "3": [0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E],
    "4": [0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02],
    "5": [0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E],
    "6": [0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E],
    "7": [0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08],
    "8": [0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E],
    "9": [0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C],
    "A": [0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11],
    "B": [0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E],
    "C": [0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E],
    "D": [0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C],
    "E": [0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F],
    "F": [0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10],
    "G": [0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F],
    "H": [0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11],
    "I": [0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E],
    "J": [0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C],
    "K": [0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11],
    "L": [0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F],
    "M": [0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11],
    "N": [0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11],
    "O": [0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E],
    "P": [0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10],
    "Q": [0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D],
    "R": [0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11],
    "S": [0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E],
    "T": [0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04],
    "U": [0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E],
    "V": [0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04],
    "W": [0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A],
    "X": [0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11],
    "Y": [0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04],
    "Z": [0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F],
}

WHITE = (255, 255, 255, 255)

# ---- The pictures ----------------------------------------------------------


def solid(width, height, colour):
    canvas = Canvas(width, height, colour)
    return canvas


def background():
    canvas = Canvas(960, 540)
    canvas.vertical_gradient((58, 40, 70, 255), (150, 96, 70, 255))
    # A row of hotel windows, so a misplaced or stretched copy is easy to see.
    for i in range(8):
        x = 60 + i * 110
        canvas.fill_rect(x, 320, x + 70, 430, (250, 214, 120, 255))
    canvas.text("HOTEL VELLMOOR", 480, 150, 8, WHITE)
    canvas.text("BACKGROUND", 480, 240, 4, (230, 230, 230, 255))
    return canvas


def splash():
    canvas = Canvas(1920, 1080)
    canvas.vertical_gradient((20, 60, 110, 255), (200, 120, 60, 255))
    canvas.fill_rect(260, 300, 1660, 640, (255, 246, 224, 255))
    canvas.text("HOTEL VELLMOOR!", 960, 470, 14, (120, 30, 40, 255))
    canvas.text("SPLASH PAGE", 960, 800, 8, WHITE)
    return canvas


def now_loading():
    canvas = Canvas(640, 96)
    canvas.text("NOW LOADING...", 320, 48, 7, WHITE)
    return canvas


def cursor_hands():
    # Two frames side by side: "Idle" (an arrow) and "Click" (a pressed
    # arrow, darker and nudged), 128 x 128 each, the tip at the frame's
    # top-left quarter.
    canvas = Canvas(256, 128)
    arrow = [(20, 8), (20, 104), (44, 82), (60, 118), (76, 110), (60, 76), (92, 76)]
    outline = [(x, y) for x, y in arrow]
    canvas.polygon([(x - 4, y - 6) for x, y in outline], (0, 0, 0, 255))
    canvas.polygon([(x + 2, y + 2) for x, y in outline], (0, 0, 0, 255))
    canvas.polygon(arrow, WHITE)
    pressed = [(128 + x + 4, y + 4) for x, y in arrow]
    canvas.polygon([(x - 4, y - 6) for x, y in pressed], (0, 0, 0, 255))
    canvas.polygon([(x + 2, y + 2) for x, y in pressed], (0, 0, 0, 255))
    canvas.polygon(pressed, (255, 200, 60, 255))
    return canvas


def soft_dot(size):
    # White with an alpha that falls from the centre to the rim, so tinted
    # particles read as round puffs rather than squares.
    canvas = Canvas(size, size)
    centre = (size - 1) / 2.0
    radius = size / 2.0
    for y in range(size):
        for x in range(size):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5 / radius
            a = int(round(255 * max(0.0, 1.0 - d) ** 0.5)) if d < 1.0 else 0
            i = (y * size + x) * 4
            canvas.pixels[i:i + 4] = bytes((255, 255, 255, a))
    return canvas


def motion_editor():
    # The editor's gizmo sheet, 7 frames of 64 x 64 in one row, white so the
    # editor tints them: 0-2 the centre of Translate, Scale and Rotate, 3 the
    # up arrow and 4 the right arrow of Translate, 5 the scale handle, 6 the
    # rotate handle.
    size = 64
    canvas = Canvas(size * 7, size)
    white = (255, 255, 255, 255)

    def ring(x0, outer, inner):
        c = (size - 1) / 2.0
        for y in range(size):
            for x in range(size):
                d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
                if inner <= d <= outer:
                    canvas.fill_rect(x0 + x, y, x0 + x + 1, y + 1, white)

    canvas.fill_rect(20, 20, 44, 44, white)
    canvas.fill_rect(size + 16, 16, size + 48, 48, white)
    canvas.fill_rect(size + 22, 22, size + 42, 42, (0, 0, 0, 0))
    ring(2 * size, 14, 0)
    x0 = 3 * size
    canvas.polygon([(x0 + 32, 4), (x0 + 52, 28), (x0 + 38, 28), (x0 + 38, 60), (x0 + 26, 60), (x0 + 26, 28),
                    (x0 + 12, 28)], white)
    x0 = 4 * size
    canvas.polygon([(x0 + 60, 32), (x0 + 36, 52), (x0 + 36, 38), (x0 + 4, 38), (x0 + 4, 26), (x0 + 36, 26),
                    (x0 + 36, 12)], white)
    canvas.fill_rect(5 * size + 14, 14, 5 * size + 50, 50, white)
    ring(6 * size, 26, 18)
    return canvas


PICTURES = [
    ("Data/Assets/Bgm.png", background),
    ("Data/Assets/White540.png", lambda: solid(540, 540, WHITE)),
    ("Data/Assets/White.png", lambda: solid(32, 32, WHITE)),
    ("Data/Assets/Particles/default_particle.png", lambda: soft_dot(32)),
    ("Data/Assets/Menus/Splash Page.png", splash),
    ("Data/Assets/Menus/Text_NowLoading.png", now_loading),
    ("Data/Assets/UI/Cursor_Hands.PNG", cursor_hands),
    ("Data/Assets/Motion_Editor.png", motion_editor),
]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    for relative, make in PICTURES:
        canvas = make()
        write_png(os.path.join(root, relative), canvas.width, canvas.height, canvas.pixels)
        print(relative, canvas.width, "x", canvas.height)


if __name__ == "__main__":
    main()
