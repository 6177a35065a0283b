import shutil

from installation import put
from launcher_case import FIXTURES, MARKER, LauncherCase


class ErrorBox(LauncherCase):
    def assert_stops_with(self, text):
        outcome = self.launch(through=[FIXTURES / "answer_box.exe"])
        self.assertCountEqual(outcome.lines, ["错误", text, "OK", "exit code 0xffffffff"])

    def test_a_missing_runtime_folder_is_shown_and_nothing_runs(self):
        for name in ("dotnet", "cef", "ucrt", "msvc14"):
            with self.subTest(name):
                self.install()
                put(self.site.runtime / "cef/libcef.dll", MARKER)
                shutil.rmtree(self.site.runtime / name)
                self.assert_stops_with("缺少运时库文件")
                self.assertEqual(self.site.log(), "")

    def test_the_users_folders_are_made_before_the_runtime_is_looked_for(self):
        shutil.rmtree(self.site.local)
        self.assert_stops_with("缺少运时库文件")
        self.assertEqual(list((self.site.local / "Programs/Orvane").iterdir()), [])
        self.assertEqual([file.name for file in self.site.product.iterdir()], ["logs"])

    def test_without_a_roaming_folder_nothing_is_created(self):
        self.site.roaming.rmdir()
        before = set(self.site.root.rglob("*"))
        self.assert_stops_with("找不到应用数据文件夹")
        self.assertEqual(set(self.site.root.rglob("*")), before)
