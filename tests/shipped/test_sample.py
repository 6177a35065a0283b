import tempfile
import unittest
from pathlib import Path

from run import HOVER, ORANGE, VIOLET, Sample, centre, find, take_screenshot, xdotool

HANDLE = (255, 255, 255)


class WholeProduct(unittest.TestCase):
    def test_a_first_start_fetches_everything_and_the_mouse_moves_an_item(self):
        root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        sample = self.enterContext(Sample(root))
        take_screenshot(sample, root / "screenshot.png")

        before = sample.wait_for_preview()
        x, y = centre(find(before, ORANGE))
        xdotool("mousemove", x, y, "mousedown", 1, "mousemove", x + 450, y + 40, "mouseup", 1)

        def moved(picture):
            bounds = find(picture, ORANGE)
            return bounds and all(abs(now - then) <= 2 for now, then in zip(centre(bounds), (x + 450, y + 40)))

        after = sample.wait_for_picture("the dragged block", moved)

        def has_handles(color):
            return find(after.crop(find(after, color)), HANDLE) is not None

        self.assertEqual((has_handles(ORANGE), has_handles(VIOLET), find(after, HOVER)), (True, False, None))
        self.assertEqual(after.getpixel(centre(find(before, VIOLET))), VIOLET)
        self.assertEqual(sample.close(), 0)
