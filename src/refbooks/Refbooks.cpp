// The reference books' layer: their windows join this library.
