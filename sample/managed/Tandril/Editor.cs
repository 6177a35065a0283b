/// <summary>The hit testing and editing, which the preview leaves to its host. The last block is the topmost.</summary>
sealed class Editor
{
    const float HandleRadius = 6; // pixels

    static readonly (float Place, HandlePosition Side)[] Columns =
        [(0, HandlePosition.Left), (0.5f, 0), (1, HandlePosition.Right)];
    static readonly (float Place, HandlePosition Side)[] Rows =
        [(0, HandlePosition.Top), (0.5f, 0), (1, HandlePosition.Bottom)];

    readonly string preview;
    readonly Vector2 canvas;
    readonly Block[] blocks;
    Block? selected;
    Vector2 grip;

    public Editor(string preview, Vector2 canvas, Block[] blocks)
    {
        (this.preview, this.canvas, this.blocks) = (preview, canvas, blocks);
        Select(blocks[^1]);
    }

    public void Press(nint lParam)
    {
        var (point, _) = ToCanvas(lParam);
        Select(BlockAt(point));
        grip = point - (selected?.Position ?? default);
    }

    public void Move(nint lParam, bool dragging)
    {
        var (point, unitsPerPixel) = ToCanvas(lParam);
        if (dragging)
            selected?.Position = point - grip;
        Scenara.set_sceneitem_hoverd(preview, BlockAt(point)?.Item ?? 0);
        Scenara.set_cursor(preview, HandleAt(point, HandleRadius * unitsPerPixel));
    }

    (Vector2 Point, float UnitsPerPixel) ToCanvas(nint lParam)
    {
        Scenara.get_preview_offset(preview, out var left, out var top);
        Scenara.get_preview_size(preview, out var width, out var height);
        var scale = canvas / new Vector2(Math.Max(width, 1), height);
        return (new Vector2(Scenara.get_x_lparam(lParam) - left, Scenara.get_y_lparam(lParam) - top) * scale, scale.Y);
    }

    void Select(Block? block)
    {
        selected = block;
        foreach (var each in blocks)
            obs_sceneitem_select(each.Item, each == block);
    }

    Block? BlockAt(Vector2 point) => blocks.LastOrDefault(block => block.Contains(point));

    HandlePosition HandleAt(Vector2 point, float radius) =>
        (from column in Columns
         from row in Rows
         where selected != null && Vector2.Distance(selected.At(column.Place, row.Place), point) <= radius
         select column.Side | row.Side).FirstOrDefault();
}
