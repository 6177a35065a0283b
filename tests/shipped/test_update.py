import base64
import gzip
import json
import os
import random
import resource
import subprocess
import threading
import zlib
from urllib.parse import urlsplit

from installation import UPDATE_KEY, put, windows_path
from launcher_case import MARKER, PROBE, LauncherCase
from update_server import DOCUMENT_PATH, Handler, UpdateServer, sign

PRODUCTION = "http://updates.orvane.example/static/host.json"
TEST = "http://test-updates.orvane.example/static/host.json"
SECTIONS = ["manifest", "wrapper", "plugins", "deps"]


class ScriptedHandler(Handler):
    """The sample server, but for the paths that a test has given an answer of its own."""

    def do_GET(self):
        self.server.answers.get(urlsplit(self.path).path, Handler.do_GET)(self)


def answer(body, status=200, length=None, **headers):
    def send(handler):
        named = {name.replace("_", "-"): value for name, value in headers.items()}
        handler.start_response(len(body) if length is None else length, named, status)
        handler.wfile.write(body)

    return send


def contents(folder):
    """The files below folder, but for the runtime's and the log."""
    files = (file for file in folder.rglob("*") if file.is_file() and not file.is_symlink() and file.suffix != ".log")
    return {file.relative_to(folder).as_posix(): file.read_bytes() for file in files}


class UpdateCase(LauncherCase):
    def setUp(self):
        self.server = self.enterContext(UpdateServer(self.scratch(), UPDATE_KEY, handler=ScriptedHandler))
        self.server.answers = {}
        super().setUp()

    def install(self, name="user"):
        super().install(name)
        site = self.site
        site.environment["http_proxy"] = self.server.url
        self.folders = dict(zip(SECTIONS, (site.app, site.obs_program, site.obs_plugins, site.third)))

    def offer(self, files):
        """Publishes files, named "section/path", and returns the document."""
        for name, content in files.items():
            put(self.server.root / name, content)
        document = self.server.list_document()
        self.server.publish(document)
        return document

    def update(self, *arguments):
        """Starts the launcher, which must reach the managed program, and returns the files that it asked for."""
        self.server.requests.clear()
        self.outcome = self.run_program(*arguments)
        return [url.partition("/files/")[2] for url in self.server.requests if "/files/" in url]


class Update(UpdateCase):
    def test_fills_four_folders_then_asks_only_for_the_document_then_repairs(self):
        self.install("my 录屏 programs")
        (self.site.app / "Tandril.dll").unlink()
        files = {
            "manifest/Tandril.dll": PROBE.read_bytes(),
            "wrapper/data/a/b.effect": b"effect",
            "wrapper/obs.dll": MARKER.read_bytes(),
            "plugins/empty.dll": b"",
            "deps/子/库.txt": b"library",
        }
        self.offer(files)

        def assert_current():
            for name, content in files.items():
                section, path = name.split("/", 1)
                self.assertEqual((self.folders[section] / path).read_bytes(), content, name)
            self.assertEqual(contents(self.site.temp), {})

        self.assertEqual(
            [name.split("/")[0] for name in self.update("load=obs.dll")],
            ["manifest", "wrapper", "wrapper", "plugins", "deps"],
        )
        assert_current()
        self.assertEqual(self.outcome.report["folder"], windows_path(self.site.obs_program))
        self.assertEqual(self.outcome.loaded, [windows_path(self.site.obs_program / "obs.dll")])

        self.update()
        self.assertEqual(self.server.requests, [PRODUCTION])

        put(self.site.obs_program / "data/a/b.effect", b"defect")
        os.link(self.site.obs_program / "data/a/b.effect", self.site.root / "old")
        self.assertEqual(self.update(), ["wrapper/data/a/b.effect"])
        assert_current()
        self.assertEqual((self.site.root / "old").read_bytes(), b"defect", "the file was written over, not replaced")

    def test_options_choose_the_server_or_none(self):
        for arguments, requests in (
            (["debug=1"], [TEST]),
            (["debug=true", "noupdate=0", "noupdate=1"], [TEST]),
            (["debug=TRUE", "NoUpdate=1", "noupdate"], [PRODUCTION]),
            (["noupdate=true", "debug=1"], []),
        ):
            self.update(*arguments)
            self.assertEqual(self.server.requests, requests, arguments)

    def test_only_third_loses_unlisted_files_and_names_compare_as_in_windows(self):
        kept = {"sub/slash.txt": b"1", "CASE-É.txt": b"2", "upper-hash.txt": b"3"}
        document = self.offer({f"deps/{name}": content for name, content in kept.items()})
        deps = document["deps"]
        deps["sub/slash.txt"] = deps.pop("sub\\slash.txt")
        deps["case-é.TXT"] = deps.pop("CASE-É.txt")
        deps["upper-hash.txt"]["hash"] = deps["upper-hash.txt"]["hash"].upper()
        deps["not-an-entry.txt"] = "text"
        self.server.publish(document)
        for name, content in (kept | {"not-an-entry.txt": b"", "a-read-only.txt": b"", "old/deep.txt": b""}).items():
            put(self.site.third / name, content)
        (self.site.third / "a-read-only.txt").chmod(0o444)
        for folder in self.folders.values():
            put(folder / "unlisted.txt", b"")

        self.assertEqual(self.update(), [])

        self.assertEqual(contents(self.site.third), kept | {"a-read-only.txt": b""})
        self.assertEqual(
            [name for name, folder in self.folders.items() if (folder / "unlisted.txt").exists()], SECTIONS[:3]
        )

    def test_files_behind_a_link_are_synced_but_never_removed(self):
        real_third, elsewhere = self.scratch(), self.scratch()
        self.site.third.parent.mkdir(parents=True)
        self.site.third.symlink_to(real_third)
        (real_third / "link").symlink_to(elsewhere)
        (real_third / "void").symlink_to(self.scratch())
        put(real_third / "void\u3000", b"")  # is listed as "void"
        put(real_third / "stale.txt", b"")
        put(elsewhere / "precious.txt", b"mine")
        self.offer({"deps/link/listed.txt": b"new"})

        self.update()

        self.assertCountEqual(os.listdir(real_third), ["link", "void", "void\u3000"])
        self.assertTrue((real_third / "void").is_dir())
        self.assertEqual(contents(elsewhere), {"precious.txt": b"mine", "listed.txt": b"new"})

    def test_a_temporary_folder_on_another_volume_works(self):
        self.site.temp = self.scratch("/dev/shm")
        self.assertNotEqual(self.site.temp.stat().st_dev, self.site.root.stat().st_dev)
        put(self.site.third / "a.txt", b"old")
        self.offer({"deps/a.txt": b"new", "deps/failing.txt": b""})
        self.server.answers["/files/deps/failing.txt"] = answer(b"left behind", status=500)
        self.update()
        self.assertEqual(contents(self.site.third), {"a.txt": b"new"})
        self.assertEqual(list(contents(self.site.temp).values()), [b"left behind"])

    def test_a_download_that_cannot_be_written_gives_its_space_back(self):
        # A limit on the size of files stands in for a full disk, which only root could mount.
        limit = 8 << 20
        put(self.site.third / "large.bin", b"old")
        self.offer({"deps/large.bin": bytes(12 << 20), "deps/small.txt": b"small"})
        self.launch(
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)),
            restore_signals=False,  # Python ignores SIGXFSZ, and so the write fails instead of ending the process
        )
        self.assertEqual(contents(self.site.third), {"large.bin": b"old", "small.txt": b"small"})
        self.assertEqual(os.listdir(self.site.temp), [])

    def test_a_compressed_body_is_kept_past_its_content_length(self):
        # Sent in two pieces, the first of which decodes to exactly as many bytes as the whole encoding has.
        first, rest = bytes(5000), b"the rest"
        packer = zlib.compressobj(wbits=31)
        head = packer.compress(first) + packer.flush(zlib.Z_FULL_FLUSH)
        tail = packer.compress(rest) + packer.flush()
        # A gzip header may name a file; a long name pads the encoding to that length.
        name = b"x" * (len(first) - len(head) - len(tail) - 1) + b"\0"
        head = head[:3] + b"\x08" + head[4:10] + name + head[10:]
        self.assertEqual((len(head + tail), gzip.decompress(head + tail)), (len(first), first + rest))

        def send_in_two(handler):
            answer(head, length=len(first), Content_Encoding="gzip")(handler)
            self.wait_until(lambda: first in contents(self.site.temp).values())
            handler.wfile.write(tail)

        self.offer({"deps/a.bin": first + rest})
        self.server.answers["/files/deps/a.bin"] = send_in_two
        self.update()
        self.assertTrue(contents(self.site.third) == {"a.bin": first + rest})

    def test_a_file_of_over_two_gibibytes_arrives_whole(self):
        size = 2**31 + 12345
        put(self.server.root / "deps/big.bin", b"start")
        os.truncate(self.server.root / "deps/big.bin", size)
        self.offer({})
        self.update()
        self.assertEqual((self.site.third / "big.bin").stat().st_size, size)

    def test_killed_at_any_moment_it_leaves_whole_files_and_the_next_start_finishes(self):
        old = {f"{number}.bin": b"old" for number in range(4)}
        new = {name: random.Random(name).randbytes(1 << 20) for name in old}
        self.offer({f"deps/{name}": content for name, content in new.items()})

        # Each file is cut off once halfway, and once as its last byte is sent, which races with the check and the move.
        for name, sent in ((name, sent) for name in new for sent in (1 << 19, 1 << 20)):
            with self.subTest(name=name, sent=sent):
                self.install()
                for each, content in old.items():
                    put(self.site.third / each, content)
                reached, killed = threading.Event(), threading.Event()

                def stall(handler):
                    answer(new[name][:sent], length=len(new[name]))(handler)
                    reached.set()
                    killed.wait(60)

                self.server.answers = {f"/files/deps/{name}": stall}
                with self.site.start(stdout=subprocess.DEVNULL) as process:
                    self.assertTrue(reached.wait(60))
                    process.kill()
                killed.set()

                for each in old:
                    self.assertTrue((self.site.third / each).read_bytes() in (old[each], new[each]), each)
                self.server.answers = {}
                self.update()
                self.assertTrue(contents(self.site.third) == new)


class BadInput(UpdateCase):
    def assert_nothing_changes(self):
        put(self.site.third / "stale.txt", b"")
        before = contents(self.site.root)
        self.assertEqual(self.update(), [])
        self.assertTrue(contents(self.site.root) == before)

    def test_a_document_that_is_not_signed_with_our_key_is_ignored(self):
        self.offer({"deps/a.txt": b"a"})
        body, good = self.server.body, self.server.signature
        other_key = self.scratch() / "other.key"
        subprocess.run(["openssl", "genrsa", "-out", other_key, "3072"], check=True)
        sha1 = subprocess.check_output(["openssl", "dgst", "-sha1", "-sign", UPDATE_KEY], input=body)
        for name, response in {
            "missing": answer(body),
            "empty": answer(body, X_Signature=""),
            "not base64": answer(body, X_Signature="%%% é"),
            "cut": answer(body, X_Signature=good[:-4]),
            "too long": answer(body, X_Signature=good * 100),
            "other key": answer(body, X_Signature=sign(body, other_key)),
            "other digest": answer(body, X_Signature=base64.b64encode(sha1).decode()),
            "changed body": answer(body + b" ", X_Signature=good),
            "error status": answer(body, status=500, X_Signature=good),
            "cut connection": answer(body, length=len(body) + 1, X_Signature=good),
            "not HTTP": lambda handler: handler.wfile.write(b"\0\xff nonsense"),
        }.items():
            with self.subTest(name):
                self.server.answers[DOCUMENT_PATH] = response
                self.assert_nothing_changes()

        self.server.answers[DOCUMENT_PATH] = answer(
            gzip.compress(body), Content_Encoding="gzip", x_signature=f" {good}\t"
        )
        self.assertEqual(self.update(), ["deps/a.txt"])

    def test_a_signed_body_that_is_no_document_is_ignored(self):
        self.offer({"deps/a.txt": b"a"})
        good = self.server.body
        for body in (
            b"",
            b"null",
            b"[]",
            b"{}",
            good[:-1],
            good + b"x",
            b"\xef\xbb\xbf" + good,
            b"/**/" + good,
            b"[" * 10**6,
        ):
            with self.subTest(body[:20]):
                self.server.publish(body)
                self.assert_nothing_changes()

    def test_a_missing_member_ends_the_pass_there_and_one_of_another_type_is_skipped(self):
        document = self.offer({f"{section}/a.txt": b"a" for section in SECTIONS})
        missing = object()
        for path, value, synced in (
            ("manifest", missing, []),
            ("manifest", [], ["wrapper", "plugins", "deps"]),
            ("obs", 1, ["manifest", "deps"]),
            ("obs", {}, ["manifest"]),
            ("obs/wrapper", None, ["manifest", "plugins", "deps"]),
            ("obs/wrapper/x64", missing, ["manifest"]),
            ("obs/wrapper/x64", None, ["manifest", "plugins", "deps"]),
            ("obs/plugins", missing, ["manifest", "wrapper"]),
            ("obs/plugins/x64/z.txt", {"url": ""}, ["manifest", "wrapper"]),
            ("obs/plugins/x64/z.txt", {"hash": ""}, ["manifest", "wrapper"]),
            ("deps", missing, ["manifest", "wrapper", "plugins"]),
        ):
            with self.subTest(path=path, value=value):
                self.install()
                parent = changed = json.loads(json.dumps(document))
                *levels, member = path.split("/")
                for level in levels:
                    parent = parent[level]
                if value is missing:
                    del parent[member]
                else:
                    parent[member] = value
                self.server.publish(changed)

                self.assertEqual(self.update(), [f"{section}/a.txt" for section in synced])
                for section in ("wrapper", "plugins"):
                    self.assertEqual(self.folders[section].exists(), section in synced)

    def test_hostile_names_write_nothing(self):
        document = self.offer({"deps/z.txt": b"z"})
        outside = windows_path(self.site.root / "outside.txt")
        climbing = ("../x", "a\\..\\..\\x", "..\0/x", "...\\x", "...\\...\\x")
        for name in (outside, outside[2:], "\\\\?\\" + outside, "Z:x", *climbing, "NUL", ""):
            document["deps"][name] = document["deps"]["z.txt"]
        self.server.publish(document)
        before = contents(self.site.root)

        self.assertEqual(self.update(), ["deps/z.txt"])

        self.assertEqual(contents(self.site.root).keys() - before, {"AppData/Roaming/Orvane/Tandril/Core/third/z.txt"})

    def test_a_name_that_is_not_utf8_ends_the_pass_in_its_turn(self):
        self.offer({f"deps/{name}.txt": b"" for name in "amz"})
        self.server.publish(self.server.body.replace(b'"m.txt"', b'"m\xe4\xb8"'))
        self.assertEqual(self.update(), ["deps/a.txt"])

    def test_a_failed_entry_keeps_its_old_file_and_the_next_entry_follows(self):
        failing = ["changed", "cut", "no-hash", "not-found", "redirected", "url-of-a-file", "url-of-nothing"]
        document = self.offer(
            {f"deps/{name}": b"new" for name in failing + ["folder", "z-last"]} | {"manifest/Velarun.exe": b"new"}
        )
        deps = document["deps"]
        deps["no-hash"]["hash"] = 1
        deps["url-of-a-file"]["url"] = f"file:///Z:{self.server.root}/deps/z-last"
        deps["url-of-nothing"]["url"] = None
        self.server.publish(document)
        self.server.answers = {
            "/files/deps/changed": answer(b"bad"),
            "/files/deps/cut": answer(b"new", length=4),
            "/files/deps/not-found": answer(b"new", status=404),
            "/files/deps/redirected": answer(b"", status=302, Location=deps["z-last"]["url"]),
        }
        for name in failing:
            put(self.site.third / name, b"old")
        (self.site.third / "folder").mkdir()

        self.update()

        self.assertEqual(contents(self.site.third), dict.fromkeys(failing, b"old") | {"z-last": b"new"})
        self.assertEqual(self.site.launcher.read_bytes()[:2], b"MZ")
        # Only a download with the wrong digest is deleted: "changed" and "no-hash".
        self.assertCountEqual(contents(self.site.temp).values(), 4 * [b"new"] + 3 * [b""])
