using System.Numerics;
using System.Runtime.InteropServices;

namespace Tandril.Interop;

/// <summary>What the sample needs of libobs, which the launcher has put into the DLL search.</summary>
public static class Obs
{
    const string Dll = "obs";
    public const int VideoFormatRgba = 6;

    public struct VideoInfo
    {
        public string GraphicsModule;
        public uint FpsNumerator, FpsDenominator, BaseWidth, BaseHeight, OutputWidth, OutputHeight;
        public int OutputFormat;
        public uint Adapter;
        public byte GpuConversion;
        public int ColorSpace, Range, ScaleType;
    }

    [DllImport(Dll)]
    [return: MarshalAs(UnmanagedType.U1)]
    public static extern bool obs_startup(string locale, string? configPath, nint profilerNames);

    [DllImport(Dll)] public static extern void obs_shutdown();
    [DllImport(Dll)] public static extern void obs_add_data_path(string path);
    [DllImport(Dll)] public static extern int obs_reset_video(ref VideoInfo video);
    [DllImport(Dll)] public static extern void obs_load_all_modules();
    [DllImport(Dll)] public static extern nint obs_data_create();
    [DllImport(Dll)] public static extern void obs_data_set_int(nint data, string name, long value);
    [DllImport(Dll)] public static extern void obs_data_release(nint data);
    [DllImport(Dll)] public static extern nint obs_source_create_private(string id, string name, nint settings);
    [DllImport(Dll)] public static extern void obs_source_release(nint source);
    [DllImport(Dll)] public static extern nint obs_scene_create_private(string name);
    [DllImport(Dll)] public static extern nint obs_scene_get_source(nint scene);
    [DllImport(Dll)] public static extern nint obs_scene_add(nint scene, nint source);
    [DllImport(Dll)] public static extern void obs_sceneitem_set_pos(nint item, in Vector2 position);
    [DllImport(Dll)] public static extern void obs_sceneitem_set_rot(nint item, float degrees);

    [DllImport(Dll)]
    public static extern void obs_sceneitem_select(nint item, [MarshalAs(UnmanagedType.U1)] bool select);
}
