"""Labelled placeholder pictures and sprite sheets, drawn with Pillow.

A picture is a filled, bordered rectangle with its label written in one of
the shipped fonts, plus any shapes its description lists. Everything is drawn
from the description alone and encoded with fixed settings, so the same
description gives the same PNG bytes on every run: no time or text chunks,
one compression level, and FreeType's basic layout (the complex-script layout
library may or may not be installed, and would shift glyphs).
"""
import io
import os

from PIL import Image, ImageDraw, ImageFont

FONT_FOLDER = os.path.join("Data", "Fonts")
MIN_FONT_SIZE = 6


_font_cache = {}


def font(root, name, size):
    key = (name, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(os.path.join(root, FONT_FOLDER, name), size,
                                              layout_engine=ImageFont.Layout.BASIC)
    return _font_cache[key]


def _text_box(draw, text, face):
    left, top, right, bottom = draw.multiline_textbbox((0, 0), text, font=face, align="center")
    return left, top, right, bottom


def fitted_size(root, draw, text, face_name, width, height):
    """The largest font size at which the text fits the box, at least MIN_FONT_SIZE."""
    low, high = MIN_FONT_SIZE, max(MIN_FONT_SIZE, height)
    while low < high:
        middle = (low + high + 1) // 2
        left, top, right, bottom = _text_box(draw, text, font(root, face_name, middle))
        if right - left <= width and bottom - top <= height:
            low = middle
        else:
            high = middle - 1
    return low


def draw_text(root, draw, text, centre, face_name, size, colour):
    face = font(root, face_name, size)
    left, top, right, bottom = _text_box(draw, text, face)
    x = centre[0] - (left + right) / 2.0
    y = centre[1] - (top + bottom) / 2.0
    draw.multiline_text((round(x), round(y)), text, font=face, fill=colour, align="center")


def _fill(image, box, spec):
    """Fills box (x0, y0, x1, y1) with a colour or a top-to-bottom gradient."""
    x0, y0, x1, y1 = box
    draw = ImageDraw.Draw(image)
    if spec.get("gradient"):
        top, bottom = spec["gradient"]
        rows = y1 - y0
        for y in range(rows):
            t = y / max(1, rows - 1)
            colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
            draw.rectangle((x0, y0 + y, x1 - 1, y0 + y), fill=colour)
    else:
        draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=spec["colour"])


def _radial_fade(image, box):
    """Alpha falling from the centre of the box to its rim: tinted copies read as round puffs."""
    x0, y0, x1, y1 = box
    width, height = x1 - x0, y1 - y0
    cx, cy = (width - 1) / 2.0, (height - 1) / 2.0
    radius = min(width, height) / 2.0
    alpha = image.getchannel("A")
    values = []
    for y in range(height):
        for x in range(width):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 / radius
            fade = max(0.0, 1.0 - d) ** 0.5 if d < 1.0 else 0.0
            values.append(int(round(alpha.getpixel((x0 + x, y0 + y)) * fade)))
    patch = Image.new("L", (width, height))
    patch.putdata(values)
    alpha.paste(patch, (x0, y0))
    image.putalpha(alpha)


def _shapes(root, image, origin, shapes):
    draw = ImageDraw.Draw(image)
    ox, oy = origin
    for shape in shapes:
        count, dx, dy = shape.get("repeat", (1, 0, 0))
        for k in range(count):
            sx, sy = ox + dx * k, oy + dy * k
            colour = shape["colour"]
            if "rect" in shape:
                x0, y0, x1, y1 = shape["rect"]
                draw.rectangle((sx + x0, sy + y0, sx + x1 - 1, sy + y1 - 1), fill=colour)
            elif "ellipse" in shape:
                x0, y0, x1, y1 = shape["ellipse"]
                draw.ellipse((sx + x0, sy + y0, sx + x1 - 1, sy + y1 - 1), fill=colour)
            elif "polygon" in shape:
                draw.polygon([(sx + x, sy + y) for x, y in shape["polygon"]], fill=colour)
            else:
                cx, cy = shape["at"]
                draw_text(root, draw, shape["text"], (sx + cx, sy + cy), shape["font"], shape["size"], colour)


def draw_tile(root, image, box, spec):
    """One picture, or one frame of a sheet, in box (x0, y0, x1, y1) of image."""
    x0, y0, x1, y1 = box
    _fill(image, box, spec)
    border = spec["border"]
    if border > 0:
        draw = ImageDraw.Draw(image)
        draw.rectangle((x0, y0, x1 - 1, y1 - 1), outline=spec["border_colour"], width=border)
    _shapes(root, image, (x0, y0), spec["draw"])
    label = spec["label"]
    if label:
        draw = ImageDraw.Draw(image)
        margin = border + max(2, (x1 - x0) // 20)
        room_w = (x1 - x0) - 2 * margin
        room_h = (y1 - y0) - 2 * margin
        size = spec["font_size"] or fitted_size(root, draw, label, spec["font"], room_w, min(room_h, (y1 - y0) // 2))
        cx, cy = spec["label_at"] if spec["label_at"] else ((x1 - x0) / 2.0, (y1 - y0) / 2.0)
        draw_text(root, draw, label, (x0 + cx, y0 + cy), spec["font"], size, spec["label_colour"])
    if spec["fade"] == "radial":
        _radial_fade(image, box)


def png_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG", optimize=False, compress_level=9)
    return buffer.getvalue()


def picture(root, spec):
    width, height = spec["size"]
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw_tile(root, image, (0, 0, width, height), spec)
    return png_bytes(image)


def sheet(root, spec, frames):
    """frames: one tile description per cell, row by row."""
    fw, fh = spec["frame_size"]
    image = Image.new("RGBA", (fw * spec["columns"], fh * spec["rows"]), (0, 0, 0, 0))
    for index, frame in enumerate(frames):
        column, row = index % spec["columns"], index // spec["columns"]
        draw_tile(root, image, (column * fw, row * fh, (column + 1) * fw, (row + 1) * fh), frame)
    return png_bytes(image)
