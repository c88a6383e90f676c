// A resource-only module: its string table is all it holds.
