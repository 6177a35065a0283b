"""Stands in for the product's installer: lays out the launcher and its runtime folders, and starts it under Wine."""

import os
import shutil
import subprocess
from pathlib import Path

BUILD = Path(__file__).resolve().parent.parent / "build"
CORECLR = BUILD / "deps/share/coreclr"
UPDATE_KEY = BUILD / "keys/update.key"


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def put(path, content):
    """Writes bytes, or a copy of a file, to path, making its folders."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if isinstance(content, Path):
        shutil.copyfile(content, path)
    else:
        path.write_bytes(content)


class Installation:
    """One launcher with one user's folders, all below root."""

    def __init__(self, root):
        self.root = root
        self.app = root / "Program/bin"
        self.temp = root / "Temp"
        self.roaming = root / "AppData/Roaming"
        self.local = root / "AppData/Local"
        self.runtime = self.local / "Programs/Orvane/Common/x64"
        self.product = self.roaming / "Orvane/Tandril"
        self.obs_program = self.product / "components/obs/bin/64bit"
        self.obs_plugins = self.product / "components/obs/obs-plugins/64bit"
        self.third = self.product / "Core/third"
        self.launcher = self.app / "Velarun.exe"
        self.environment = {}

        put(self.launcher, BUILD / "dist/Velarun.exe")
        for folder in (self.temp, self.roaming, *(self.runtime / name for name in ("cef", "ucrt", "msvc14"))):
            folder.mkdir(parents=True)
        shutil.copytree(CORECLR, self.runtime / "dotnet", copy_function=os.symlink)

    def start(self, *arguments, through=(), **popen_options):
        """Starts the launcher, or the Windows command `through` with the launcher's command line after it."""
        environment = {name: value for name, value in os.environ.items() if not name.lower().endswith("_proxy")}
        # The scripts' Wine prefix takes the application-data folders from the first two, and TMP from the third.
        environment.update(
            SANDBOX_ROAMING=windows_path(self.roaming),
            SANDBOX_LOCAL=windows_path(self.local),
            WINETMP=windows_path(self.temp),
        )
        command = ["wine", *through, windows_path(self.launcher), *arguments]
        return subprocess.Popen(command, env=environment | self.environment, cwd=self.root, **popen_options)

    def log(self):
        return "".join(file.read_bytes().decode() for file in sorted(self.product.glob("logs/*.log")) if file.is_file())
