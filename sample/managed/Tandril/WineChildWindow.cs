using System.Runtime.InteropServices;
using Microsoft.Win32;

/// <summary>
/// Not needed on Windows, where it does nothing. Debian's Wine 8.0 leaves an OpenGL child window without an X drawable,
/// so its frames never reach the screen. This points the child at the host's, and does so on a timer because Wine
/// undoes it after each move or resize.
/// </summary>
static class WineChildWindow
{
    const int X11Escape = 6789;
    static readonly bool UsesWindowManager = OperatingSystem.IsWindows()
        && Registry.GetValue(@"HKEY_CURRENT_USER\Software\Wine\X11 Driver", "Managed", null) is not "N";
    static nint deviceContext;

    record struct SetDrawable(int Code, nint Drawable, int SubwindowMode, Rect Area);

    [DllImport("user32")] static extern nint GetDC(nint window);
    [DllImport("user32", CharSet = CharSet.Unicode)] static extern nint GetPropW(nint window, string name);
    [DllImport("user32")] static extern int MapWindowPoints(nint from, nint to, ref Rect points, uint count);
    [DllImport("user32")] static extern bool GetWindowRect(nint window, out Rect rect);
    [DllImport("user32")] static extern bool OffsetRect(ref Rect rect, int dx, int dy);

    [DllImport("gdi32")]
    static extern int ExtEscape(nint dc, int escape, int size, in SetDrawable input, int outputSize, nint output);

    public static void Start(nint host)
    {
        if (DrawableOf(host) == 0)
            return;
        deviceContext = GetDC(GetWindow(host, GW_CHILD));
        SetTimer(host, 1, 50, 0);
    }

    public static void Show(nint host)
    {
        // Without a window manager Wine draws the frame itself, and the drawable then includes it.
        GetWindowRect(host, out var origin);
        if (UsesWindowManager)
        {
            GetClientRect(host, out origin);
            MapWindowPoints(host, 0, ref origin, 2);
        }
        GetWindowRect(GetWindow(host, GW_CHILD), out var area);
        OffsetRect(ref area, -origin.Left, -origin.Top);
        var request = new SetDrawable(0, DrawableOf(host), 1, area);
        ExtEscape(deviceContext, X11Escape, Marshal.SizeOf(request), request, 0, 0);
    }

    static nint DrawableOf(nint window) => GetPropW(window, "__wine_x11_whole_window");
}
