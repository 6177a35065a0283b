/// <summary>A scene item that shows the sample plug-in's coloured rectangle.</summary>
sealed class Block
{
    readonly Matrix3x2 shape;

    public Block(nint scene, uint color, Vector2 position, Vector2 size, float degrees = 0)
    {
        var settings = obs_data_create();
        obs_data_set_int(settings, "color", color);
        obs_data_set_int(settings, "width", (long)size.X);
        obs_data_set_int(settings, "height", (long)size.Y);
        var source = obs_source_create_private("color_block", "block", settings);
        Item = obs_scene_add(scene, source);
        obs_source_release(source);
        obs_data_release(settings);

        shape = Matrix3x2.CreateScale(size) * Matrix3x2.CreateRotation(float.DegreesToRadians(degrees));
        obs_sceneitem_set_rot(Item, degrees);
        Position = position;
    }

    public nint Item { get; }

    public Vector2 Position
    {
        get;
        set => obs_sceneitem_set_pos(Item, field = value);
    }

    /// <summary>Where a point of the unit square lies on the canvas.</summary>
    public Vector2 At(float u, float v) => Position + Vector2.Transform(new(u, v), shape);

    public bool Contains(Vector2 point) =>
        Matrix3x2.Invert(shape, out var inverse)
        && Vector2.Transform(point - Position, inverse) is { X: >= 0 and <= 1, Y: >= 0 and <= 1 };
}
