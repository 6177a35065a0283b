import datetime
import shutil

from installation import CORECLR, put, windows_path
from launcher_case import FAILURE, FIXTURES, MARKER, LauncherCase


class StartUp(LauncherCase):
    def test_the_program_gets_its_arguments_properties_and_libraries(self):
        for name in ("plain", "my 录屏 programs"):
            with self.subTest(name):
                self.install(name)
                site = self.site
                site.obs_program.mkdir(parents=True)
                put(site.third / "Extra.dll", FIXTURES / "probe/Extra.dll")
                put(site.third / "x64/native.dll", MARKER)

                report = self.run_program("noupdate=1", "third", "a b", "标题=值", "").report

                app, dotnet, third = map(windows_path, (site.app, site.runtime / "dotnet", site.third))
                del report["runtime"], report["TRUSTED_PLATFORM_ASSEMBLIES"]
                self.assertEqual(
                    report,
                    {
                        "arguments": "noupdate=1|third|a b|标题=值|",
                        "folder": windows_path(site.obs_program),
                        "APP_PATHS": app,
                        "APP_NI_PATHS": f"{app};{app}NI",
                        "NATIVE_DLL_SEARCH_DIRECTORIES": f"{app};{dotnet};{third}\\x64",
                        "PLATFORM_RESOURCE_ROOTS": f"{app};{dotnet}",
                        "extra": f"{third}\\Extra.dll",
                        "native": "42",
                    },
                )

    def test_trusted_assemblies_are_listed_folder_by_folder(self):
        site, dotnet = self.site, self.site.runtime / "dotnet"
        listed = [
            dotnet / "sub/a.dll",
            dotnet / "sub/deep/b.dll",
            site.app / "a.dll",
            site.app / "folder.dll",
            site.app / "Tandril.dll",
            site.third / "c.dll",
            site.third / "x64/z.dll",
            site.third / "x64/gpu/d.dll",
        ]
        (site.app / "folder.dll").mkdir()
        for file in listed + [site.app / "sub/no.dll", site.third / "sub/no.dll", site.third / "no.txt"]:
            if not file.exists():
                put(file, b"not a library")

        *entries, rest = self.run_program("noupdate=1").report["TRUSTED_PLATFORM_ASSEMBLIES"].split(";")

        own = [windows_path(dotnet / file.name) for file in CORECLR.iterdir()]
        self.assertCountEqual(entries[: len(own)], own)
        self.assertEqual(entries[len(own) :] + [rest], [windows_path(file) for file in listed] + [""])

    def test_libraries_are_preloaded_in_order_and_found_in_every_search_folder(self):
        site = self.site
        preloaded = [
            site.runtime / "ucrt/a.dll",
            site.runtime / "ucrt/b.bin",
            site.runtime / "cef/libcef.dll",
            site.third / "x64/c.dll",
            site.third / "x64/gpu/d.dll",
            site.third / "x64/z.bin",
        ]
        on_request = [site.obs_program / "e.dll", site.runtime / "dotnet/f.dll", site.runtime / "msvc14/g.dll"]
        for file in preloaded + on_request + [site.runtime / "ucrt/sub/no.dll", site.runtime / "cef/no.dll"]:
            put(file, MARKER)
        put(site.runtime / "ucrt/a.txt", b"not a library")

        outcome = self.run_program("noupdate=1", *(f"load={file.name}" for file in on_request))

        self.assertEqual(outcome.loaded, [windows_path(file) for file in preloaded + on_request])
        self.assertNotIn("detached", outcome.lines)

    def test_each_runtime_folder_falls_back_on_its_own(self):
        site, fallback = self.site, self.site.app.parent / "Common/x64"
        put(fallback / "cef/libcef.dll", MARKER)
        put(site.runtime / "cef/libcef.dll", MARKER)
        (site.runtime / "dotnet").rename(fallback / "dotnet")

        outcome = self.run_program("noupdate=1")

        self.assertEqual(outcome.loaded, [windows_path(site.runtime / "cef/libcef.dll")])
        self.assertEqual(self.log_entries()[0], f"[info] CoreCLR loaded from {windows_path(fallback / 'dotnet')}")

    def test_the_shell_is_asked_for_the_local_folder_only_when_roaming_has_another_name(self):
        site = self.site
        site.environment["SANDBOX_LOCAL"] = windows_path(site.temp)
        self.run_program("noupdate=1")
        del site.environment["SANDBOX_LOCAL"]
        site.roaming = site.roaming.rename(site.root / "Application Data")
        self.run_program("noupdate=1")

    def test_an_unusable_log_and_ucrt_do_not_stop_the_program(self):
        put(self.site.product / "logs", b"a file")
        (self.site.runtime / "ucrt").rmdir()
        put(self.site.runtime / "ucrt", b"a file")
        put(self.site.runtime / "cef/libcef.dll", MARKER)
        self.assertEqual(len(self.run_program("noupdate=1").loaded), 1)

    def test_only_minus_one_from_the_program_changes_the_exit_code(self):
        for returned, expected in ((3, 0), (-2, 0), (-1, FAILURE)):
            self.assertEqual(self.launch("noupdate=1", f"exit={returned}").exit_code, expected, returned)

    def test_each_run_appends_to_the_days_log(self):
        self.install("录" * 75)
        days = {datetime.date.today()}
        self.run_program("noupdate=1")
        self.run_program("noupdate=1")
        days.add(datetime.date.today())

        self.assertEqual(
            self.log_entries(),
            2
            * [
                f"[info] CoreCLR loaded from {windows_path(self.site.runtime / 'dotnet')}",
                "[info] Runtime started",
                "[info] AppDomain 1 created",
                f"[info] Executing {windows_path(self.site.app / 'Tandril.dll')}...",
            ],
        )
        names = {file.name for file in (self.site.product / "logs").iterdir()}
        self.assertLessEqual(names, {f"tandril_{day}.log" for day in days})
        self.assertTrue(self.site.third.is_dir())


class RuntimeHost(LauncherCase):
    CALLS = [
        "GetCLRRuntimeHost",
        "SetStartupFlags 0x800003",
        "Start",
        "CreateAppDomainWithManager 'Sample Host AppDomain' 0x150 5",
        "ExecuteAssembly 7 1 noupdate=1",
        "UnloadAppDomain 7 1",
        "Stop",
        "Release",
    ]

    def replace_coreclr(self, replacement):
        coreclr = self.site.runtime / "dotnet/coreclr.dll"
        coreclr.unlink()
        if replacement:
            shutil.copyfile(replacement, coreclr)
        return coreclr

    def fail_to_launch(self):
        outcome = self.launch("noupdate=1")
        self.assertEqual(outcome.exit_code, FAILURE)
        return outcome

    def test_the_runtime_is_started_and_stopped_in_order(self):
        self.replace_coreclr(FIXTURES / "scripted_coreclr.dll")
        self.site.environment["FAIL_AT"] = "UnloadAppDomain"
        outcome = self.launch("noupdate=1")
        self.assertEqual((outcome.exit_code, outcome.lines), (0, self.CALLS))
        self.site.environment["http_proxy"] = "http://127.0.0.1:1"
        self.assertIn("ExecuteAssembly 7 0 none", self.launch().lines)

    def test_a_failed_step_is_logged_and_is_the_last(self):
        self.replace_coreclr(FIXTURES / "scripted_coreclr.dll")
        messages = [
            "Failed to get ICLRRuntimeHost4 instance.",
            "Failed to set startup flags.",
            "ERROR - Failed to start the runtime.",
            "Failed to create AppDomain.",
            f"Failed to execute {windows_path(self.site.app / 'Tandril.dll')}.",
        ]
        for step, message in enumerate(messages):
            with self.subTest(message):
                self.site.environment["FAIL_AT"] = self.CALLS[step].split()[0]
                self.assertEqual(self.fail_to_launch().lines, self.CALLS[: step + 1])
                self.assertEqual(self.log_entries()[-1], f"[error] {message}\nError code:-7fffbffb")

    def test_a_missing_coreclr_is_logged(self):
        coreclr = self.replace_coreclr(None)
        self.fail_to_launch()
        self.assertEqual(
            self.log_entries(),
            [
                f"[error] CoreCLR not loaded from {windows_path(coreclr)}. LoadLibrary error code: 126",
                "[error] CoreCLR.dll could not be found",
            ],
        )

    def test_a_library_that_is_no_coreclr_is_logged(self):
        self.replace_coreclr(MARKER)
        self.fail_to_launch()
        self.assertEqual(self.log_entries()[1:], ["[error] GetCLRRuntimeHost not found"])

    def test_the_real_runtime_refuses_a_folder_with_a_semicolon(self):
        self.install("a;b")
        self.fail_to_launch()
        self.assertRegex(self.log_entries()[-1], r"^\[error\] Failed to create AppDomain\.\nError code:-[0-9a-f]+$")

    def test_a_third_folder_that_cannot_be_made_is_one_error_line(self):
        put(self.site.product / "Core", b"a file")
        self.fail_to_launch()
        (error,) = self.log_entries()[2:]
        self.assertRegex(error, r"^\[error\] Failed to list the trusted assemblies: .*Core")

    def test_the_runtime_ends_the_process_for_a_program_that_cannot_run(self):
        program = self.site.app / "Tandril.dll"
        for reason, spoil in (
            ("thrown on request", lambda: None),
            ("BadImageFormatException", lambda: put(program, b"damaged")),
            ("FileNotFoundException", program.unlink),
        ):
            with self.subTest(reason):
                spoil()
                outcome = self.launch("noupdate=1", "throw")
                self.assertNotEqual(outcome.exit_code, 0)
                self.assertIn(reason, outcome.output)
                self.assertEqual(self.log_entries()[-1], f"[info] Executing {windows_path(program)}...")
