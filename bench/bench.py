"""Prints a table of medians and ratios. The two sides of each ratio are measured in turn, in this one run."""

import contextlib
import os
import random
import re
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

from installation import BUILD, UPDATE_KEY, Installation, put
from update_server import Handler, UpdateServer

MIB = 1 << 20
HOSTED = BUILD / "bench/hosted_program"


def row(work, measured, against, result, goal, met):
    print(
        f"| {work:<50} | {measured:>10} | {against:>10} | {result:>9} | {goal:<7} | {'met' if met else 'MISSED':<6} |",
        flush=True,
    )


def ratio_row(work, measured, against, goal):
    row(
        work,
        f"{measured * 1000:.1f} ms",
        f"{against * 1000:.1f} ms",
        f"{measured / against:.2f}",
        goal,
        measured / against <= goal,
    )


def medians(repeats, *works, before=lambda: None):
    """The median seconds of each work, after one round to warm up."""
    times = [[] for _ in works]
    for _ in range(repeats + 1):
        for work, seconds in zip(works, times):
            before()
            start = time.perf_counter()
            work()
            seconds.append(time.perf_counter() - start)
    return [statistics.median(seconds[1:]) for seconds in times]


def expect_program_ran(process):
    with process:
        assert process.stdout.read(3) == b"ran" and process.wait() == 0, "the managed program did not run"


class Product:
    """An installation, and a server that offers it files for "third"."""

    def __init__(self, root, server):
        self.site = Installation(root / "installation")
        self.site.environment["http_proxy"] = server.url
        self.server = server
        put(self.site.app / "Tandril.dll", HOSTED / "Tandril.dll")

    def start(self):
        expect_program_ran(self.site.start("noupdate=1", stdout=subprocess.PIPE))

    def update(self, downloads=0):
        self.server.requests.clear()
        expect_program_ran(self.site.start(stdout=subprocess.PIPE))
        assert len(self.server.requests) == 1 + downloads and not any(self.site.temp.iterdir()), "the update went wrong"


@contextlib.contextmanager
def product(count, size, current=True, handler=Handler):
    """Beyond its first few MiB a file is a hole, which costs the server no disk."""
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for number in range(count):
            put(root / f"server/deps/{number}.bin", random.randbytes(min(size, 4 * MIB)))
            os.truncate(root / f"server/deps/{number}.bin", size)
        with UpdateServer(root / "server", UPDATE_KEY, handler=handler) as server:
            result = Product(root, server)
            if current:
                shutil.copytree(root / "server/deps", result.site.third)
            yield result


def start_up():
    def application_host():
        expect_program_ran(subprocess.Popen(["wine", HOSTED / "Tandril.exe", "noupdate=1"], stdout=subprocess.PIPE))

    with product(0, 0, current=False) as ours:
        ratio_row("start with noupdate=1 / .NET's application host", *medians(31, ours.start, application_host), 1.0)


def large_files():
    count = 200
    with product(count, 500 * MIB // count) as ours:
        files = list(ours.site.third.iterdir())
        whole, start, md5sum = medians(9, ours.update, ours.start, lambda: subprocess.check_output(["md5sum", *files]))
        ratio_row("pass over 500 MiB, less the start / md5sum", whole - start, md5sum, 1.25)

        def empty_third():
            shutil.rmtree(ours.site.third)
            ours.site.third.mkdir()

        def curl_and_md5sum():
            for path, file in ours.server.files.items():
                subprocess.run(
                    ["curl", "-fsS", "--noproxy", "*", "-o", ours.site.third / file.name, ours.server.url + path],
                    check=True,
                )
                subprocess.check_output(["md5sum", ours.site.third / file.name])

        times = medians(5, lambda: ours.update(downloads=count), curl_and_md5sum, before=empty_third)
        ratio_row("first download of 500 MiB / curl and md5sum", *times, 1.5)


def small_files():
    with product(10_000, 1024) as many, product(1000, 1024) as few:
        with_many, many_start, with_few, few_start = medians(7, many.update, many.start, few.update, few.start)
        ratio_row("pass over 10,000 files / 1,000, less the starts", with_many - many_start, with_few - few_start, 12)


def peak_memory_after_download(size):
    """Read when the launcher asks for the next file, because the runtime's own peak would hide it later."""
    peaks = []

    class Measuring(Handler):
        def do_GET(self):
            if self.path.endswith("/last"):
                peaks.append(
                    1024 * int(re.search(r"VmHWM:\s*(\d+)", Path(f"/proc/{process.pid}/status").read_text())[1])
                )
            super().do_GET()

    with product(1, size, current=False, handler=Measuring) as ours:
        put(ours.server.root / "deps/last", b"")
        ours.server.publish(ours.server.list_document())
        for _ in range(3):
            process = ours.site.start(stdout=subprocess.PIPE)
            expect_program_ran(process)
            assert (ours.site.third / "0.bin").stat().st_size == size, "the download went wrong"
            shutil.rmtree(ours.site.third)
    return statistics.median(peaks) / MIB


def peak_memory():
    large, small = peak_memory_after_download(2049 * MIB), peak_memory_after_download(MIB)
    row(
        "peak memory, downloading 2049 MiB / 1 MiB",
        f"{large:.1f} MiB",
        f"{small:.1f} MiB",
        f"{large - small:+.1f} MiB",
        "+8 MiB",
        large - small <= 8,
    )


def preview_bench(mode, **environment):
    command = ["wine", BUILD / "bench/preview_bench.exe", mode]
    environment |= os.environ | {"WINEPATH": f"Z:{BUILD}/dist"}
    output = subprocess.check_output(command, cwd=BUILD / "deps/bin", env=environment, text=True)
    return {name: float(value) for name, value in re.findall(r"^(\w+_\d+) ([\d.]+)$", output, re.MULTILINE)}


# Under Wine the graphics driver is Mesa's software renderer, whose memory comes from glibc. The library's never does,
# so the second run of each pair, with one setting of glibc's allocator changed, shows how much is the driver's.


def frames():
    values = preview_bench("frames")
    ratio_row("frame with 500 selected items / 50", values["frame_seconds_500"], values["frame_seconds_50"], 11)
    many, few = values["frame_allocations_500"], values["frame_allocations_50"]
    # glibc gives a large frame's scratch memory back to the kernel, and the next frame faults it in again.
    values = preview_bench("frames", MALLOC_TOP_PAD_=str(256 * MIB))
    ratio_row(
        "  the same, the driver keeping its scratch memory", values["frame_seconds_500"], values["frame_seconds_50"], 11
    )
    row(
        "allocations by the library in those frames",
        f"{many:.0f}",
        f"{few:.0f}",
        f"{many + few:.0f}",
        "none",
        many + few == 0,
    )


def rounds():
    def level_row(work, values, name, slack, unit=1):
        late, early = values[f"{name}_1000"] / unit, values[f"{name}_10"] / unit
        row(work, f"{late:.0f}", f"{early:.0f}", f"{late - early:+.0f}", "level", late - early < slack)

    # The slack is for what is made on first use. It is far less than one handle or allocation in each round would add.
    values = preview_bench("rounds")
    level_row("handles after 1,000 displays / 10", values, "handles", slack=10)
    level_row("threads after 1,000 displays / 10", values, "threads", slack=1)
    level_row("libobs allocations after 1,000 displays / 10", values, "libobs", slack=10)
    level_row("KiB in Windows heaps after 1,000 displays / 10", values, "heap", slack=4, unit=1024)
    level_row("resident MiB after 1,000 displays / 10", values, "memory", slack=8, unit=MIB)
    # The driver's aligned buffers of a MiB fragment glibc's heap, unless each is mapped on its own.
    values = preview_bench("rounds", MALLOC_MMAP_THRESHOLD_=str(128 * 1024))
    level_row("  the same, the driver's buffers mapped one by one", values, "memory", slack=8, unit=MIB)


if __name__ == "__main__":
    print(f"| {'work / against':<50} | {'work':>10} | {'against':>10} | {'result':>9} | {'goal':<7} | {'':<6} |")
    print("|" + "|".join("-" * (width + 2) for width in (50, 10, 10, 9, 7, 6)) + "|")
    for benchmark in (start_up, large_files, small_files, peak_memory, frames, rounds):
        benchmark()
