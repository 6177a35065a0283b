"""Runs the whole product: a bare installation, the update server, and the sample program that the launcher fetches."""

import argparse
import contextlib
import shutil
import subprocess
import sys
import time

from PIL import ImageChops, ImageGrab

from installation import BUILD, UPDATE_KEY, Installation, put
from update_server import UpdateServer

# The sample's blocks, and the overlay's lines.
LIGHT, ORANGE, VIOLET = (240, 240, 240), (240, 128, 32), (96, 80, 192)
SELECTION, HOVER = (26, 230, 168), (0, 128, 255)


def publish(root):
    """Fills the update server's four folders."""
    put(root / "manifest/Tandril.dll", BUILD / "sample/program/Tandril.dll")
    put(root / "manifest/Scenara.dll", BUILD / "dist/Scenara.dll")
    shutil.copytree(BUILD / "dist/resources", root / "manifest/resources")
    for name in ("obs.dll", "libobs-opengl.dll"):
        put(root / "wrapper" / name, BUILD / "deps/bin" / name)
    shutil.copytree(BUILD / "deps/bin/data", root / "wrapper/data")
    put(root / "plugins/color_block.dll", BUILD / "sample/color_block.dll")
    put(root / "deps/Tandril.Interop.dll", BUILD / "sample/program/Tandril.Interop.dll")


class Sample:
    """The launcher on its first start, with everything in root, for the length of a `with` block."""

    def __init__(self, root):
        self.site = Installation(root / "installation")
        self.output = root / "output.txt"
        publish(root / "server")
        self.server = UpdateServer(root / "server", UPDATE_KEY)
        self.site.environment["http_proxy"] = self.server.url

    def __enter__(self):
        with contextlib.ExitStack() as stack, self.output.open("wb") as output:
            stack.enter_context(self.server)
            self.process = stack.enter_context(self.site.start(stdout=output, stderr=subprocess.STDOUT))
            stack.callback(self.process.kill)
            self.cleanup = stack.pop_all()
        return self

    def __exit__(self, *error):
        self.cleanup.close()

    def wait_for_picture(self, what, condition):
        """The first screenshot that meets the condition."""
        deadline = time.monotonic() + 90
        while not condition(picture := ImageGrab.grab()):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(
                    f"The screen never showed {what}.\n{self.site.log()}{self.output.read_text(errors='replace')}"
                )
            time.sleep(0.1)
        return picture

    def wait_for_preview(self):
        return self.wait_for_picture(
            "the preview", lambda p: all(find(p, color) for color in (LIGHT, ORANGE, VIOLET, SELECTION))
        )

    def close(self):
        xdotool("key", "Escape")
        return self.process.wait(timeout=60)


def find(picture, color):
    """The bounds (left, top, right, bottom) of the pixels of exactly that colour, or None."""
    red, green, blue = (band.point(lambda v, c=c: 255 * (v == c)) for band, c in zip(picture.split(), color))
    return ImageChops.darker(red, ImageChops.darker(green, blue)).getbbox()


def centre(bounds):
    return (bounds[0] + bounds[2]) // 2, (bounds[1] + bounds[3]) // 2


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


def take_screenshot(sample, file):
    """Of the window, with the mouse over the rotated block."""
    xdotool("mousemove", *centre(find(sample.wait_for_preview(), ORANGE)))
    picture = sample.wait_for_picture("the hovered block", lambda p: find(p, HOVER))
    picture.crop(picture.getbbox()).save(file)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--screenshot", action="store_true", help="take one and close the window")
    options = parser.parse_args()

    root = BUILD / "run"
    shutil.rmtree(root, ignore_errors=True)
    with Sample(root) as sample:
        print(f"Started {sample.site.launcher}, with the update server at {sample.server.url}", flush=True)
        if options.screenshot:
            take_screenshot(sample, root / "screenshot.png")
            print(f"The screenshot is {root / 'screenshot.png'}")
            exit_code = sample.close()
        else:
            print("Close the window to end.", flush=True)
            exit_code = sample.process.wait()
        print(f"The launcher made {len(sample.server.requests)} requests. Its log:\n{sample.site.log()}", end="")
        print(f"What libobs printed is in {sample.output}")
    return exit_code


if __name__ == "__main__":
    sys.exit(main())
