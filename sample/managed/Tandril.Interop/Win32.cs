using System.Runtime.InteropServices;

namespace Tandril.Interop;

/// <summary>Enough of Windows for one window, since the "dotnet" runtime folder holds no desktop framework.</summary>
public static class Win32
{
    public const uint WM_DESTROY = 0x2, WM_SIZE = 0x5, WM_CLOSE = 0x10, WM_KEYDOWN = 0x100, WM_TIMER = 0x113;
    public const uint WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201;
    public const uint WS_OVERLAPPEDWINDOW = 0xCF0000, WS_CLIPCHILDREN = 0x2000000, WS_VISIBLE = 0x10000000;
    public const uint GW_CHILD = 5;
    public const nint MK_LBUTTON = 1, VK_ESCAPE = 0x1B, COLOR_BTNFACE = 15;

    public delegate nint WindowProc(nint window, uint message, nint wParam, nint lParam);

    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)]
    public struct WindowClass
    {
        public uint Style;
        public WindowProc Proc;
        public int ClassExtra, WindowExtra;
        public nint Instance, Icon, Cursor, Background;
        public string? MenuName, Name;
    }

    public record struct Rect(int Left, int Top, int Right, int Bottom);
    public record struct Message(nint Window, uint Id, nint WParam, nint LParam, uint Time, int X, int Y);

    [DllImport("user32", CharSet = CharSet.Unicode)]
    public static extern nint CreateWindowExW(uint extendedStyle, string windowClass, string title, uint style,
        int x, int y, int width, int height, nint parent = 0, nint menu = 0, nint instance = 0, nint parameter = 0);

    [DllImport("user32")] public static extern ushort RegisterClassW(in WindowClass windowClass);
    [DllImport("user32")] public static extern nint DefWindowProcW(nint window, uint message, nint wParam, nint lParam);
    [DllImport("user32")] public static extern int GetMessageW(out Message message, nint window, uint first, uint last);
    [DllImport("user32")] public static extern nint DispatchMessageW(in Message message);
    [DllImport("user32")] public static extern bool PostMessageW(nint window, uint message, nint wParam, nint lParam);
    [DllImport("user32")] public static extern void PostQuitMessage(int exitCode);
    [DllImport("user32")] public static extern bool InSendMessage();
    [DllImport("user32")] public static extern bool GetClientRect(nint window, out Rect rect);
    [DllImport("user32")] public static extern nint GetWindow(nint window, uint relation);
    [DllImport("user32")] public static extern nint SetTimer(nint window, nint id, uint milliseconds, nint callback);
}
