// The documents' layer: the estimate workbook and the template fillers join this library.
