/// <summary>An assembly that the tests put into "third" and nowhere else.</summary>
public static class Extra
{
    public static string Location => typeof(Extra).Assembly.Location;
}
