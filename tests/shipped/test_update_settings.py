import subprocess
import tempfile
import unittest
from pathlib import Path

from installation import BUILD, UPDATE_KEY


class UpdateSettings(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))

    def public_key(self, name, *options):
        private = subprocess.check_output(["openssl", "genpkey", "-quiet", *options])
        subprocess.run(["openssl", "pkey", "-pubout", "-out", self.folder / name], input=private, check=True)
        return self.folder / name

    def configure(self, **settings):
        command = [
            "cmake",
            "--preset",
            "default",
            "-B",
            self.folder / "build",
            "-UVELARUN_*",
            "-DVELARUN_PRODUCT_ONLY=ON",
        ]
        command += [f"-DVELARUN_{name}={value}" for name, value in settings.items()]
        return subprocess.run(command, cwd=BUILD.parent, capture_output=True, text=True)

    def test_ones_own_servers_and_key_are_built_in(self):
        key = self.public_key("own.pub", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:3072")
        result = self.configure(
            UPDATE_URL="http://a.example", TEST_UPDATE_URL="http://b-1.example", UPDATE_PUBLIC_KEY=key
        )
        self.assertEqual(result.returncode, 0, result.stderr)

        settings = (self.folder / "build/generated/updater/settings.h").read_text()
        der = subprocess.check_output(["openssl", "pkey", "-pubin", "-in", key, "-outform", "DER"])
        self.assertIn('production_update_url[] = "http://a.example"', settings)
        self.assertIn('test_update_url[] = "http://b-1.example"', settings)
        self.assertIn("".join(f"{byte:#04x}," for byte in der), settings)
        self.assertFalse((self.folder / "build/keys").exists())

    def test_a_value_of_the_wrong_form_stops_the_configuration(self):
        for name, value in (
            ("UPDATE_URL", "https://a.example"),
            ("UPDATE_URL", "http://a.example:80"),
            ("UPDATE_URL", ""),
            ("TEST_UPDATE_URL", "http://a.example/"),
            ("UPDATE_PUBLIC_KEY", "KEY-NOTFOUND"),
            ("UPDATE_PUBLIC_KEY", UPDATE_KEY),
            (
                "UPDATE_PUBLIC_KEY",
                self.public_key("short.pub", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048"),
            ),
            ("UPDATE_PUBLIC_KEY", self.public_key("dh.pub", "-algorithm", "DH", "-pkeyopt", "group:ffdhe3072")),
        ):
            with self.subTest(value):
                result = self.configure(**{name: value})
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"VELARUN_{name} must", result.stderr)
