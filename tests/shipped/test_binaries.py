import re
import subprocess
import unittest

from installation import BUILD

WINDOWS_DLLS = {
    f"{name}.dll" for name in "advapi32 bcrypt crypt32 kernel32 msvcrt shell32 shlwapi user32 ws2_32".split()
}


class Binaries(unittest.TestCase):
    def inspect(self, name, other_imports=frozenset()):
        """Checks what every deliverable must be, and returns its headers as objdump prints them."""
        dump = subprocess.check_output(["x86_64-w64-mingw32-objdump", "-x", BUILD / "dist" / name], text=True)
        for fact in ("file format pei-x86-64", "DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT", ".reloc", "no symbols"):
            self.assertTrue(fact in dump, fact)
        self.assertEqual(re.findall(r"(?:Major|Minor)SubsystemVersion\s+(\d+)", dump), ["6", "0"])
        imports = {dll.lower() for dll in re.findall(r"DLL Name: (\S+)", dump)}
        self.assertEqual(imports - WINDOWS_DLLS, other_imports)
        return dump

    def test_the_launcher_is_a_hardened_gui_program_that_needs_only_windows(self):
        self.assertTrue("(Windows GUI)" in self.inspect("Velarun.exe"))

    def test_the_preview_exports_its_ten_functions_and_needs_only_windows_and_libobs(self):
        names = (
            self.inspect("Scenara.dll", {"obs.dll"}).partition("[Ordinal/Name Pointer] Table\n")[2].partition("\n\n")[0]
        )
        self.assertEqual(
            [line.split()[-1] for line in names.splitlines()],
            [
                "create",
                "destory",
                "get_preview_offset",
                "get_preview_size",
                "get_x_lparam",
                "get_y_lparam",
                "set_cursor",
                "set_postion",
                "set_sceneitem_hoverd",
                "set_size",
            ],
        )
