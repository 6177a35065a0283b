using System.Runtime.InteropServices;
using System.Text;

/// <summary>
/// Reports what the launcher handed it, as lines "name=value". Arguments ask for more: "third" calls into that folder,
/// "load=NAME" loads a library through the DLL search, "throw" throws, and "exit=N" sets the exit code.
/// </summary>
static class Probe
{
    const uint LoadLibrarySearchDefaultDirs = 0x1000;

    static readonly string[] Properties =
    [
        "TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS", "APP_NI_PATHS", "NATIVE_DLL_SEARCH_DIRECTORIES",
        "PLATFORM_RESOURCE_ROOTS",
    ];

    [DllImport("native")]
    static extern int marker_answer();

    [DllImport("kernel32", CharSet = CharSet.Unicode)]
    static extern nint LoadLibraryExW(string name, nint file, uint flags);

    static int Main(string[] arguments)
    {
        Report("runtime", RuntimeInformation.FrameworkDescription);
        Report("arguments", string.Join('|', arguments));
        Report("folder", Environment.CurrentDirectory);
        foreach (var property in Properties)
            Report(property, AppContext.GetData(property));

        var exitCode = 0;
        foreach (var argument in arguments)
        {
            switch (argument.Split('='))
            {
                case ["third"]: ReportThird(); break;
                case ["load", var name]: LoadLibraryExW(name, 0, LoadLibrarySearchDefaultDirs); break;
                case ["throw"]: throw new InvalidOperationException("thrown on request");
                case ["exit", var code]: exitCode = int.Parse(code); break;
            }
        }
        return exitCode;
    }

    // A method of its own, so that Main compiles where Extra.dll is absent.
    static void ReportThird()
    {
        Report("extra", Extra.Location);
        Report("native", marker_answer());
    }

    static void Report(string name, object? value) =>
        Console.OpenStandardOutput().Write(Encoding.UTF8.GetBytes($"{name}={value}\n"));
}
