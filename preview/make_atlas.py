"""make_atlas.py FONT PNG: draws the glyph atlas of the distance labels.

The font is Roboto, copyright Google Inc., under the Apache License 2.0.
"""

import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont, PngImagePlugin

GLYPHS = "1234567890px"
GRID = 4
# A glyph is shown at 8 x 16 pixels. At twice that, the GPU's bilinear filter averages exactly the texels of one
# pixel, and a glyph that falls between pixels blurs less than it would at its own size.
SCALE = 2
CELL_WIDTH, CELL_HEIGHT = 8 * SCALE, 16 * SCALE
# Digits are 10 pixels high at this size, so their top and the baseline both lie on a pixel's edge.
FONT_SIZE, BASELINE = 14 * SCALE, 12 * SCALE
# The effect that draws the labels ignores vertex colours, so the guides' green is in the artwork. It stands on a dark
# plate, for light video: at this size an outline would clog the digits.
INK, PLATE = (26, 230, 168, 255), (0, 0, 0, 224)

font = ImageFont.truetype(sys.argv[1], FONT_SIZE)
atlas = Image.new("RGBA", (GRID * CELL_WIDTH, GRID * CELL_HEIGHT))
draw = ImageDraw.Draw(atlas)
for index, glyph in enumerate(GLYPHS):
    left, top = index % GRID * CELL_WIDTH, index // GRID * CELL_HEIGHT
    atlas.paste(PLATE, (left, top + SCALE, left + CELL_WIDTH, top + CELL_HEIGHT - SCALE))
    draw.text((left + CELL_WIDTH / 2, top + BASELINE), glyph, INK, font, anchor="ms")

notice = PngImagePlugin.PngInfo()
notice.add_text("Copyright", "Glyphs from Roboto, copyright Google Inc., Apache License 2.0")
output = Path(sys.argv[2])
output.parent.mkdir(parents=True, exist_ok=True)
atlas.save(output, pnginfo=notice)
