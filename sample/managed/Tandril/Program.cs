/// <summary>A window with a scene in a preview. The launcher runs it with libobs's folder as the current one.</summary>
static class Program
{
    const string Preview = "main";
    const int Margin = 12;
    static readonly Vector2 Canvas = new(1920, 1080);
    static readonly WindowProc Proc = OnMessage; // a field, so that it outlives the call that registers it
    static Editor? editor;

    [STAThread] // libobs starts COM on this thread
    static int Main()
    {
        if (!StartObs())
            return -1;

        var scene = obs_scene_create_private("scene");
        editor = new Editor(Preview, Canvas, [
            new Block(scene, 0xFFF0F0F0, position: new(1240, 120), size: new(600, 520)),
            new Block(scene, 0xFF2080F0, position: new(320, 560), size: new(360, 260), degrees: 20),
            new Block(scene, 0xFFC05060, position: new(560, 240), size: new(480, 270)),
        ]);

        RegisterClassW(new WindowClass { Name = "Tandril", Proc = Proc, Background = COLOR_BTNFACE + 1 });
        var window = CreateWindowExW(0, "Tandril", "Tandril sample: click and drag the blocks; Esc closes",
            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 1000, 660);

        // The display takes over our one reference to the scene.
        if (!Scenara.create(window, Preview, 0, 0, 1, 1, obs_scene_get_source(scene)))
            return -1;
        FillWindow(window);
        WineChildWindow.Start(window);

        while (GetMessageW(out var message, 0, 0, 0) > 0)
            DispatchMessageW(message);
        obs_shutdown();
        return 0;
    }

    static bool StartObs()
    {
        if (!obs_startup("en-US", null, 0))
            return false;
        obs_add_data_path("data/"); // no section of the update document reaches libobs's own ../../data
        var video = new VideoInfo
        {
            GraphicsModule = "libobs-opengl",
            FpsNumerator = 30,
            FpsDenominator = 1,
            BaseWidth = (uint)Canvas.X,
            BaseHeight = (uint)Canvas.Y,
            OutputWidth = 640,
            OutputHeight = 360,
            OutputFormat = VideoFormatRgba,
        };
        if (obs_reset_video(ref video) != 0)
            return false;
        obs_load_all_modules();
        return true;
    }

    static void FillWindow(nint window)
    {
        GetClientRect(window, out var client);
        Scenara.set_postion(Preview, Margin, Margin);
        Scenara.set_size(Preview, Inside(client.Right), Inside(client.Bottom));

        static uint Inside(int length) => (uint)Math.Max(length - 2 * Margin, 0);
    }

    static nint OnMessage(nint window, uint message, nint wParam, nint lParam)
    {
        // The preview sends its input; the mouse over our own margin, in other coordinates, is posted.
        var forwarded = InSendMessage();
        switch (message)
        {
            case WM_MOUSEMOVE when forwarded: editor?.Move(lParam, dragging: (wParam & MK_LBUTTON) != 0); break;
            case WM_LBUTTONDOWN when forwarded: editor?.Press(lParam); break;
            case WM_KEYDOWN when wParam == VK_ESCAPE: PostMessageW(window, WM_CLOSE, 0, 0); break;
            case WM_SIZE: FillWindow(window); break;
            case WM_TIMER: WineChildWindow.Show(window); break;
            case WM_CLOSE: Scenara.destory(Preview); break; // while libobs still has a window to draw into
            case WM_DESTROY: PostQuitMessage(0); break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
