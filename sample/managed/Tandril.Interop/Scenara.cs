using System.Runtime.InteropServices;

namespace Tandril.Interop;

[Flags]
public enum HandlePosition { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 }

/// <summary>The preview library. Its contract is in preview/scenara.h.</summary>
public static class Scenara
{
    const string Dll = "Scenara";

    [DllImport(Dll)]
    [return: MarshalAs(UnmanagedType.U1)] // a C bool is one byte
    public static extern bool create(nint parent, string name, int x, int y, uint cx, uint cy, nint source);

    [DllImport(Dll)] public static extern void destory(string name);
    [DllImport(Dll)] public static extern void get_preview_offset(string name, out int x, out int y);
    [DllImport(Dll)] public static extern void get_preview_size(string name, out uint cx, out uint cy);
    [DllImport(Dll)] public static extern int get_x_lparam(nint lParam);
    [DllImport(Dll)] public static extern int get_y_lparam(nint lParam);
    [DllImport(Dll)] public static extern void set_cursor(string name, HandlePosition handle);
    [DllImport(Dll)] public static extern void set_postion(string name, int x, int y);
    [DllImport(Dll)] public static extern void set_sceneitem_hoverd(string name, nint item);
    [DllImport(Dll)] public static extern void set_size(string name, uint cx, uint cy);
}
