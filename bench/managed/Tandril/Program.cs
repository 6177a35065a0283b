Console.Write("ran");
